#include "engine/core/frontEnds/LogFrontEnd.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Log.h"
#include "engine/debug/LogStyle.h"
#include "engine/system/KsSound.h"
#include "platform/media/Sound.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ScopedFlag.h"
#include "platform/runtime/Trace.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// The overlay that lines go to, or null before the game object has built it.
KsDebugger* overlayOrNull() { return KsG::game ? KsG::game->debugger.get() : nullptr; }

// Set while the standard trace writes, so that a redirect sink does not feed the line back
// into the log (which would loop when the log itself falls back to the standard trace).
bool insideStandardTrace = false;

// A traced line without its "file:line: " prefix: the position plays no part in the log.
std::string traceText(const std::string& line) {
    std::size_t prefixEnd = line.find(": ");
    return prefixEnd == std::string::npos ? line : line.substr(prefixEnd + 2);
}

}  // namespace

LogFrontEnd::TraceFunction LogFrontEnd::standardTrace() {
    return TraceFunction([](const Dynamic& data, const Dynamic& position) {
        std::string file = "?";
        int line = 0;
        if (position.isAnon()) {
            if (position.field("fileName").isString()) file = position.field("fileName").asString();
            line = position.field("lineNumber").toInt();
        }
        platform::ScopedFlag inside(insideStandardTrace);
        platform::Trace::write(file, line, data);
    });
}

LogFrontEnd::LogFrontEnd() : _standardTraceFunction(standardTrace()) {}

void LogFrontEnd::add(const Dynamic& data) { advanced(data, LogStyle::NORMAL, false); }

void LogFrontEnd::warn(const Dynamic& data) { advanced(data, LogStyle::WARNING, true); }

void LogFrontEnd::error(const Dynamic& data) { advanced(data, LogStyle::ERROR, true); }

void LogFrontEnd::notice(const Dynamic& data) { advanced(data, LogStyle::NOTICE, false); }

void LogFrontEnd::advanced(const Dynamic& data, const Ref<LogStyle>& style, bool fireOnce) {
    KsDebugger* debugger = overlayOrNull();
    if (!debugger || !debugger->log) {
        if (_standardTraceFunction) _standardTraceFunction(data, nullptr);
        return;
    }
    Ref<LogStyle> used = style ? style : LogStyle::NORMAL;
    Dynamic items = data.isArray() ? data : Dynamic::array({data});
    if (!debugger->log->add(items, used, fireOnce)) return;

    if (!used->errorSound.empty()) playErrorSound(used->errorSound);
    if (used->openConsole) {
        debugger->set_visible(true);
        if (KsG::debugger) KsG::debugger->visible = true;
    }
    if (used->callbackFunction) used->callbackFunction();
}

void LogFrontEnd::playErrorSound(const std::string& soundId) {
    if (!KsG::sound) return;
    Ref<platform::Sound> sound = platform::Assets::getSound(soundId + ".ogg", true);
    // Without the sound, loading would log a warning that beeps again.
    if (!sound) return;
    Ref<KsSound> loaded = KsG::sound->load(Dynamic(sound));
    if (loaded) loaded->play();
}

void LogFrontEnd::clear() {
    KsDebugger* debugger = overlayOrNull();
    if (debugger && debugger->log) debugger->log->clear();
}

bool LogFrontEnd::set_redirectTraces(bool value) {
    if (value) {
        // The sink keeps this front end alive while it is installed.
        Ref<LogFrontEnd> self(this);
        platform::Trace::setSink([self](const std::string& line) {
            if (insideStandardTrace) {
                // The fallback of a line logged before the overlay exists: print it plainly.
                std::fputs((line + "\n").c_str(), stdout);
                return;
            }
            self->processTraceData(Dynamic(traceText(line)), nullptr);
        });
    } else {
        platform::Trace::setSink(nullptr);
    }
    redirectTraces = value;
    return value;
}

void LogFrontEnd::processTraceData(const Dynamic& data, const Dynamic& position) {
    std::vector<Dynamic> items{data};
    Dynamic extra = position.isAnon() ? position.field("customParams") : Dynamic();
    for (int i = 0; i < extra.length(); ++i) items.push_back(extra.at(i));
    advanced(Dynamic::array(std::move(items)), LogStyle::NORMAL, false);
}

void LogFrontEnd::registerClass() {
    using L = LogFrontEnd;
    platform::ClassInfo::define<L>("kestrel.system.frontEnds.LogFrontEnd")
        .property("redirectTraces", &L::get_redirectTraces, &L::set_redirectTraces,
                  &L::redirectTraces)
        .method("add", &L::add)
        .method("warn", &L::warn)
        .method("error", &L::error)
        .method("notice", &L::notice)
        .method("advanced", &L::advanced, {Dynamic(), Dynamic(false)})
        .method("clear", &L::clear)
        .method("set_redirectTraces", &L::set_redirectTraces)
        .method("processTraceData", &L::processTraceData, {Dynamic()});
}

}  // namespace kestrel
