/*
 * Converts one replay frame between its record form and its text line. save writes the frame
 * number, then "k" and the key pairs, then "m" and the mouse numbers. load splits the line at "k",
 * splits the rest at "m", and passes the two parts to readKeys and readMouse, which build the pair
 * and mouse objects. create and load both return the record itself, so a new record can be filled
 * in the same expression that makes it.
 */
#include "engine/debug/replay/FrameRecord.h"

#include <cmath>

#include "engine/debug/replay/ReplayText.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using replaytext::intOf;
using replaytext::split;

namespace {

// Null, not an empty list, unless at least one entry is a code:value pair: "65:1,x" gives one
// pair, and "x" gives null.
std::optional<FrameRecord::Keys> readKeys(std::string_view text) {
    std::optional<FrameRecord::Keys> keys;
    if (text.empty()) return keys;
    for (std::string_view entry : split(text, ',')) {
        const auto codeAndValue = split(entry, ':');
        if (codeAndValue.size() != 2) continue;
        if (!keys) keys.emplace();
        keys->push_back(
            platform::make<CodeValuePair>(intOf(codeAndValue[0]), intOf(codeAndValue[1])));
    }
    return keys;
}

platform::Ref<MouseRecord> readMouse(std::string_view text) {
    if (text.empty()) return nullptr;
    const auto numbers = split(text, ',');
    // A part such as "3,4", with fewer than four numbers, reads as no mouse.
    if (numbers.size() < 4) return nullptr;
    return platform::make<MouseRecord>(intOf(numbers[0]), intOf(numbers[1]), intOf(numbers[2]),
                                       intOf(numbers[3]));
}

}  // namespace

platform::Ref<FrameRecord> FrameRecord::create(double frameNumber,
                                               const std::optional<Keys>& newKeys,
                                               const platform::Ref<MouseRecord>& newMouse) {
    // A whole frame number passed as a double, as recordFrame does, comes through unchanged.
    frame = platform::toInt(std::floor(frameNumber));
    keys = newKeys;
    mouse = newMouse;
    return platform::Ref<FrameRecord>(this);
}

void FrameRecord::destroy() {
    keys.reset();
    mouse = nullptr;
}

std::string FrameRecord::save() const {
    std::string line = std::to_string(frame) + "k";
    // An empty key list writes nothing, like a null one, and so reads back as null.
    if (keys) {
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const platform::Ref<CodeValuePair>& pair = (*keys)[i];
            if (i > 0) line += ",";
            if (pair) line += std::to_string(pair->code) + ":" + std::to_string(pair->value);
        }
    }
    line += "m";
    if (mouse) {
        line += std::to_string(mouse->x) + "," + std::to_string(mouse->y) + "," +
                std::to_string(mouse->button) + "," + std::to_string(mouse->wheel);
    }
    return line;
}

platform::Ref<FrameRecord> FrameRecord::load(std::string_view line) {
    const auto parts = split(line, 'k');
    frame = intOf(parts[0]);
    // Cleared first, so that a line without keys or mouse keeps nothing of earlier content.
    keys.reset();
    mouse = nullptr;
    if (parts.size() < 2) return platform::Ref<FrameRecord>(this);
    // For "13k65:1m" the parts are "13" and "65:1m", then "65:1" and an empty mouse part, which
    // gives a null mouse.
    const auto keysAndMouse = split(parts[1], 'm');
    keys = readKeys(keysAndMouse[0]);
    if (keysAndMouse.size() > 1) mouse = readMouse(keysAndMouse[1]);
    return platform::Ref<FrameRecord>(this);
}

void FrameRecord::registerClass() {
    using F = FrameRecord;
    platform::ClassInfo::define<F>("kestrel.system.replay.FrameRecord")
        .field("frame", &F::frame)
        .field("keys", &F::keys)
        .field("mouse", &F::mouse)
        .method("create", &F::create, {platform::Dynamic(), platform::Dynamic()})
        .method("destroy", &F::destroy)
        .method("save", &F::save)
        .method("load", [](F& record, const std::vector<platform::Dynamic>& args) {
            // When no argument or a null one is given, an empty line is loaded: frame 0, no keys,
            // no mouse.
            const bool noLine = args.empty() || args[0].isNull();
            return platform::Dynamic(record.load(noLine ? std::string() : args[0].toString()));
        });
}

}  // namespace kestrel
