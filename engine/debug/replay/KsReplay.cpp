/*
 * Records and replays the input of a play as a list of frame records whose frame numbers strictly
 * increase. Recording stores a record only for steps with key or mouse input, tagged with the step
 * counter `frame`. Playback walks the list with `_marker`, advances `frame` each step and applies
 * a record only when its frame number comes up. init makes the list, store grows it, and save and
 * load turn it to and from text with the seed on the first line.
 */
#include "engine/debug/replay/KsReplay.h"

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/debug/replay/ReplayText.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/math/util/KsArrayUtil.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {
// Lines of up to this many characters hold no record (the empty piece after the last line
// end among them).
constexpr std::size_t LONGEST_SKIPPED_LINE = 3;
}  // namespace

void KsReplay::destroy() {
    if (!_frames) return;
    // Counts down from frameCount - 1 and checks each index against the list size, so a count
    // larger than the list reads past no end; null entries are skipped.
    for (int i = frameCount - 1; i >= 0; --i) {
        if (i < static_cast<int>(_frames->size()) && (*_frames)[static_cast<std::size_t>(i)])
            (*_frames)[static_cast<std::size_t>(i)]->destroy();
    }
    _frames.reset();
}

void KsReplay::create(int newSeed) {
    destroy();
    init();
    seed = newSeed;
    rewind();
}

void KsReplay::load(std::string_view text) {
    init();
    const auto lines = replaytext::split(text, '\n');
    // lines[0] always exists, because split returns at least one piece; an empty text gives seed 0
    // and no records.
    seed = replaytext::intOf(lines[0]);
    int lastFrame = -1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].size() <= LONGEST_SKIPPED_LINE) continue;
        Ref<FrameRecord> record = platform::make<FrameRecord>()->load(lines[i]);
        // lastFrame starts at -1, so the first record needs frame 0 or more. For frames 0, 5, 5, 3
        // only 0 and 5 are kept.
        if (record->frame <= lastFrame) continue;
        lastFrame = record->frame;
        store(record);
    }
    rewind();
}

std::optional<std::string> KsReplay::save() const {
    if (frameCount <= 0 || !_frames) return std::nullopt;
    std::string text = std::to_string(seed) + "\n";
    for (const auto& record : *_frames) {
        if (record) text += record->save() + "\n";
    }
    return text;
}

void KsReplay::recordFrame() {
    std::optional<FrameRecord::Keys> keys;
    if (KsG::keys) keys = KsG::keys->record();
    Ref<MouseRecord> mouse = KsG::mouse ? KsG::mouse->record() : nullptr;
    // A step with no input advances the counter but stores nothing, so the stored frame numbers
    // have gaps.
    if (!keys && !mouse) {
        ++frame;
        return;
    }
    store(platform::make<FrameRecord>()->create(frame++, keys, mouse));
}

void KsReplay::playNextFrame() {
    // Inputs are reset every step, so a key is held only on steps whose record lists it.
    if (KsG::inputs) KsG::inputs->reset();
    // Records dropped by destroy count as played.
    if (_marker >= frameCount || !_frames || _marker >= static_cast<int>(_frames->size())) {
        finished = true;
        return;
    }
    const Ref<FrameRecord>& record = (*_frames)[static_cast<std::size_t>(_marker)];
    // frame advances whether or not the record matches. With records at frames 0 and 5, steps 1 to
    // 4 compare 5 with 1 to 4 and return, step 5 applies the record, and step 6 sets finished.
    if (record->frame != frame++) return;
    ++_marker;
    if (record->keys && KsG::keys) KsG::keys->playback(*record->keys);
    if (record->mouse && KsG::mouse) KsG::mouse->playback(record->mouse);
}

void KsReplay::rewind() {
    _marker = 0;
    frame = 0;
    finished = false;
}

void KsReplay::init() {
    _capacity = INITIAL_CAPACITY;
    _frames.emplace();
    KsArrayUtil::setLength(*_frames, _capacity);
    frameCount = 0;
}

void KsReplay::store(const Ref<FrameRecord>& record) {
    // After destroy the list is null. init then starts a new one and sets frameCount back to 0.
    if (!_frames) init();
    _frames->push_back(record);
    ++frameCount;
    // The 100th record makes frameCount 100, so the capacity becomes 200 and is passed to
    // KsArrayUtil::setLength.
    if (frameCount >= _capacity) {
        _capacity *= 2;
        KsArrayUtil::setLength(*_frames, _capacity);
    }
}

void KsReplay::registerClass() {
    using R = KsReplay;
    platform::ClassInfo::define<R>("kestrel.system.replay.KsReplay")
        .field("seed", &R::seed)
        .field("frame", &R::frame)
        .field("frameCount", &R::frameCount)
        .field("finished", &R::finished)
        .field("_frames", &R::_frames)
        .field("_capacity", &R::_capacity)
        .field("_marker", &R::_marker)
        .method("destroy", &R::destroy)
        .method("create", &R::create)
        .method(
            "load",
            [](R& replay, const std::vector<platform::Dynamic>& args) {
                // When no argument or a null one is given, an empty text is loaded.
                replay.load(args.empty() || args[0].isNull() ? std::string() : args[0].toString());
                return platform::Dynamic();
            })
        .method("save", &R::save)
        .method("recordFrame", &R::recordFrame)
        .method("playNextFrame", &R::playNextFrame)
        .method("rewind", &R::rewind)
        .method("init", &R::init);
}

}  // namespace kestrel
