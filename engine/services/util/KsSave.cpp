#include "engine/services/util/KsSave.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Log.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Error.h"
#include "platform/system/SharedObject.h"
#include "platform/system/SharedObjectFlushStatus.h"

namespace kestrel {

using platform::Dynamic;

namespace {

constexpr const char* BIND_ERROR =
    "There was a problem binding to\nthe shared object data from KsSave.";
constexpr const char* FLUSH_ERROR =
    "There was a problem flushing\nthe shared object data from KsSave.";
constexpr const char* PENDING_WARNING = "KsSave is requesting extra storage space.";
constexpr const char* UNBOUND_WARNING =
    "You must call KsSave.bind()\nbefore you can read or write data.";

void logWarning(const char* text) {
    if (KsG::log) KsG::log->warn(Dynamic(text));
}

// The log shows its lines in the debugger's overlay. Until the game has built it, the log hands
// them to the trace output: standard output, with no source position ("?:0: ...").
bool logHasOverlay() {
    return KsG::log && KsG::game && KsG::game->debugger && KsG::game->debugger->log;
}

// A failure is always said on standard error (reportFailure); the log adds it to the overlay,
// and is left out before there is one, where it would only repeat it on standard output.
void logError(const char* text) {
    if (logHasOverlay()) KsG::log->error(Dynamic(text));
}

// The log is only seen with the debugger open: a save that fails says so, with the cause, on
// standard error too, as one line.
void reportFailure(const char* text, const std::exception& error) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "%s (%s)\n", line.c_str(), error.what());
    std::fflush(stderr);
}

}  // namespace

void KsSave::destroy() {
    _sharedObject = nullptr;
    name.clear();
    data = nullptr;
    _onComplete = nullptr;
    _closeRequested = false;
}

bool KsSave::bind(const std::string& slotName) {
    destroy();
    name = slotName;
    try {
        _sharedObject = platform::SharedObject::getLocal(slotName);
    } catch (const std::exception& error) {
        reportFailure(BIND_ERROR, error);
        logError(BIND_ERROR);
        destroy();
        return false;
    }
    data = _sharedObject->get_data();
    return true;
}

bool KsSave::close(int minFileSize, const CompleteCallback& onComplete) {
    _closeRequested = true;
    return flush(minFileSize, onComplete);
}

bool KsSave::flush(int minFileSize, const CompleteCallback& onComplete) {
    if (!checkBinding()) return false;
    _onComplete = onComplete;
    std::string answer;
    try {
        answer = _sharedObject->flush(minFileSize);
    } catch (const std::exception& error) {
        reportFailure(FLUSH_ERROR, error);
        return onDone(KsSaveStatus::ERROR);
    }
    return onDone(answer == platform::SharedObjectFlushStatus::FLUSHED ? KsSaveStatus::SUCCESS
                                                                       : KsSaveStatus::PENDING);
}

bool KsSave::erase() {
    if (!checkBinding()) return false;
    // A file that cannot be deleted is answered with false; the slot stays bound.
    bool cleared = _sharedObject->clear();
    data = _sharedObject->get_data();
    return cleared;
}

bool KsSave::onDone(KsSaveStatus result) {
    if (result == KsSaveStatus::PENDING) logWarning(PENDING_WARNING);
    if (result == KsSaveStatus::ERROR) logError(FLUSH_ERROR);
    bool success = result == KsSaveStatus::SUCCESS;
    if (_onComplete) {
        // Taken first: the callback may bind or flush the slot again.
        CompleteCallback callback = _onComplete;
        callback(success);
    }
    if (_closeRequested) destroy();
    return success;
}

bool KsSave::checkBinding() {
    if (_sharedObject) return true;
    logWarning(UNBOUND_WARNING);
    return false;
}

void KsSave::registerClass() {
    using S = KsSave;
    platform::EnumInfo::definePlain<KsSaveStatus>("kestrel.util.KsSaveStatus",
                                                  {"SUCCESS", "PENDING", "ERROR"});
    platform::ClassInfo::define<S>("kestrel.util.KsSave")
        .field("data", &S::data)
        .field("name", &S::name)
        .field("_sharedObject", &S::_sharedObject)
        .field("_onComplete", &S::_onComplete)
        .field("_closeRequested", &S::_closeRequested)
        .method("destroy", &S::destroy)
        .method("bind", &S::bind)
        .method("close", &S::close, {Dynamic(0), Dynamic()})
        .method("flush", &S::flush, {Dynamic(0), Dynamic()})
        .method("erase", &S::erase)
        .method("onDone", &S::onDone)
        .method("checkBinding", &S::checkBinding);
}

}  // namespace kestrel
