/*
 * Keeps a sprite's animations in a map keyed by name and plays at most one of them at a time.
 * Frame lists are built from frame numbers, from frame names, from a prefix and postfix around a
 * number, or by scanning for a prefix. Each builder turns frames of the sprite's frames collection
 * into positions in that collection's frames vector, and storeIfAny wraps the list in a new
 * KsAnimation. Each frame change reaches the sprite through set_frameIndex, which also fires the
 * callback. The static prefixLength and postfixLength are shared by every controller:
 * byPrefixHelper sets them just before frameSortFunction reads them.
 */
#include "engine/graphics/animation/KsAnimationController.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/BitmapData.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/graphics/animation/KsAnimation.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/animation/KsPrerotatedAnimation.h"
#include "engine/math/KsRandom.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/StringMap.h"
#include "platform/runtime/Trace.h"

namespace kestrel {

namespace {

// An empty prefix matches every text.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& postfix) {
    // The size test comes first because text.size() - postfix.size() is unsigned and would wrap
    // around for a short text.
    return text.size() >= postfix.size() &&
           text.compare(text.size() - postfix.size(), postfix.size(), postfix) == 0;
}

// The number in a frame's name between the cut prefix and postfix; 0 when none stands there.
int numberInName(const KsFrame& frame, int prefixLength, int postfixLength) {
    // A frame without a name reads as the empty string, which yields 0 below.
    const std::string name = frame.name.value_or("");
    // For "run12.png" with prefixLength 3 and postfixLength 4: size 9, end 5, and the text from 3
    // of length 2 is "12", giving 12.
    int end = static_cast<int>(name.size()) - postfixLength;
    // A postfix longer than the name makes end negative, which also lands here.
    if (prefixLength < 0 || end <= prefixLength) return 0;
    // Text that does not parse also gives 0, so such frames sort together with frame number 0.
    return platform::NumberParse::parseInt(
               name.substr(static_cast<std::size_t>(prefixLength),
                           static_cast<std::size_t>(end - prefixLength)))
        .value_or(0);
}

// Misuse the game can continue from goes to the engine log as a warning.
void logWarning(const std::string& text) {
    // Without a log front end the text goes to the trace output instead.
    if (KsG::log) {
        KsG::log->warn(platform::Dynamic(text));
    } else {
        KS_TRACE(platform::Dynamic(text));
    }
}

}  // namespace

KsAnimationController::KsAnimationController(KsSprite* Sprite) : _sprite(Sprite) {}

void KsAnimationController::registerClass() {
    using C = KsAnimationController;
    using platform::Dynamic;
    // The value lists after some methods match the header's default arguments for their trailing
    // parameters.
    platform::ClassInfo& info =
        platform::ClassInfo::define<C>("kestrel.animation.KsAnimationController")
            .property("curAnim", &C::get_curAnim, &C::set_curAnim, &C::_curAnim)
            .property("frameIndex", &C::get_frameIndex, &C::set_frameIndex, &C::frameIndex)
            .property("frameName", &C::get_frameName, &C::set_frameName)
            .property("name", &C::get_name, &C::set_name)
            .property("paused", &C::get_paused, &C::set_paused)
            .property("finished", &C::get_finished, &C::set_finished)
            .property("frames", &C::get_frames)
            .field("callback", &C::callback)
            .field("_sprite", &C::_sprite)
            .field("_curAnim", &C::_curAnim)
            .field("_prerotated", &C::_prerotated)
            .staticField("prefixLength", &C::prefixLength)
            .staticField("postfixLength", &C::postfixLength)
            .method("update", &C::update)
            .method("copyFrom", &C::copyFrom)
            .method("createPrerotated", &C::createPrerotated, {Dynamic()})
            .method("destroyAnimations", &C::destroyAnimations)
            .method("destroy", &C::destroy)
            .method("clearPrerotated", &C::clearPrerotated)
            .method("clearAnimations", &C::clearAnimations)
            .method("add",
                    [](C& c, const std::vector<Dynamic>& a) {
                        // add is overloaded, so it is registered as a lambda that reads loose
                        // arguments: missing frames convert from null, a missing name becomes
                        // "null", and a missing or null rate or loop flag becomes 30 or true.
                        auto frames = platform::Convert<std::vector<int>>::from(
                            a.size() > 1 ? a[1] : Dynamic());
                        c.add(a.size() > 0 ? a[0].toString() : "null", std::move(frames),
                              a.size() > 2 && !a[2].isNull() ? a[2].toInt() : 30,
                              a.size() > 3 && !a[3].isNull() ? a[3].toBool() : true);
                        return Dynamic();
                    })
            .method("append", &C::append)
            .method("addByNames", &C::addByNames, {Dynamic(30), Dynamic(true)})
            .method("appendByNames", &C::appendByNames)
            .method("addByStringIndices", &C::addByStringIndices, {Dynamic(30), Dynamic(true)})
            .method("appendByStringIndices", &C::appendByStringIndices)
            .method("addByIndices", &C::addByIndices, {Dynamic(30), Dynamic(true)})
            .method("appendByIndices", &C::appendByIndices)
            .method("findSpriteFrame", &C::findSpriteFrame)
            .method("addByPrefix", &C::addByPrefix, {Dynamic(30), Dynamic(true)})
            .method("appendByPrefix", &C::appendByPrefix)
            .method("play", &C::play, {Dynamic(false), Dynamic(false), Dynamic(0)})
            .method("pause", &C::pause)
            .method("resume", &C::resume)
            .method("getByName", &C::getByName)
            .method("randomFrame", &C::randomFrame)
            .method("fireCallback", &C::fireCallback)
            .method("getFrameIndex", &C::getFrameIndex)
            .staticMethod("frameSortFunction", &C::frameSortFunction)
            .noFactory()
            .info();
    // The named animations read by name as a map (a snapshot).
    platform::ClassInfo::Member animations;
    // The map is built fresh on each read, so later adds and removals do not show in a map already
    // read.
    animations.name = "_animations";
    animations.get = [](platform::Object& o) {
        auto map = platform::make<platform::StringMap>();
        for (const auto& [key, anim] : static_cast<C&>(o)._animations) map->set(key, Dynamic(anim));
        return Dynamic(map);
    };
    info.addMember(std::move(animations));
}

void KsAnimationController::update(double elapsed) {
    // A current animation takes priority; the pre-rotated animation follows the sprite's angle
    // only while no named animation is current.
    if (_curAnim) {
        _curAnim->update(elapsed);
    } else if (_prerotated && _sprite != nullptr) {
        _prerotated->set_angle(_sprite->angle);
    }
}

platform::Ref<KsAnimationController> KsAnimationController::copyFrom(
    const platform::Ref<KsAnimationController>& controller) {
    // Each animation is re-added through add, which filters frame numbers against this sprite's
    // count; when nothing is dropped, both controllers hold the same frame list object, so an
    // append on one shows in the other.
    destroyAnimations();
    for (const auto& [animName, anim] : controller->_animations) {
        if (anim) add(animName, anim->_frames, anim->frameRate, anim->looped);
    }
    // The pre-rotated animation is created afresh for this controller's sprite, not copied.
    if (controller->_prerotated) createPrerotated();
    // Plays the source's current animation by name with default arguments; the source animation's
    // position is not copied, only frameIndex below.
    if (auto current = controller->get_name()) set_name(current);
    set_frameIndex(controller->frameIndex);
    return platform::Ref<KsAnimationController>(this);
}

void KsAnimationController::createPrerotated(KsAnimationController* Controller) {
    // Clears the named animations and any earlier pre-rotated animation before the new one is
    // made.
    destroyAnimations();
    // Controller, when given, becomes the owner passed to the pre-rotated animation and the sprite
    // whose baked angle is read; the result is still stored on this controller.
    KsAnimationController* owner = Controller != nullptr ? Controller : this;
    double baked = owner->_sprite != nullptr ? owner->_sprite->bakedRotationAngle : 0;
    _prerotated = platform::make<KsPrerotatedAnimation>(owner, baked);
}

void KsAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void KsAnimationController::destroy() {
    // After destroy, _sprite is null, so hasFrames fails and every builder and set_frameIndex does
    // nothing.
    destroyAnimations();
    _animations.clear();
    callback = nullptr;
    _sprite = nullptr;
}

void KsAnimationController::clearPrerotated() {
    if (_prerotated) _prerotated->destroy();
    _prerotated = nullptr;
}

void KsAnimationController::clearAnimations() {
    // The map is emptied before any animation's destroy runs, so no destroyed animation is
    // reachable through it during the loop.
    auto animations = std::move(_animations);
    // A moved-from map is valid but its contents are unspecified; clear makes it empty.
    _animations.clear();
    for (auto& entry : animations) {
        if (entry.second) entry.second->destroy();
    }
    _curAnim = nullptr;
}

void KsAnimationController::add(const std::string& Name, const platform::Ref<KsFrameList>& Frames,
                                int FrameRate, bool Looped) {
    // A null list stores nothing and leaves any same-named animation in place.
    if (!Frames) return;
    platform::Ref<KsFrameList> kept = Frames;
    int numFrames = spriteNumFrames();
    // Walks backwards so an erase never shifts a position not yet visited. With items {0,5,2,7}
    // and 4 frames: 7 is dropped at i=3 (copy made first), 5 at i=1, leaving {0,2}. Only the upper
    // bound is checked.
    for (int i = Frames->length() - 1; i >= 0; --i) {
        if (kept->items[static_cast<std::size_t>(i)] < numFrames) continue;
        // Copy before the first removal so that the caller's list never changes.
        if (kept == Frames) kept = platform::make<KsFrameList>(Frames->items);
        kept->items.erase(kept->items.begin() + i);
    }
    // A name already in use is replaced; _curAnim is not updated and still refers to the animation
    // it held.
    storeIfAny(Name, kept, FrameRate, Looped);
}

void KsAnimationController::add(const std::string& Name, std::vector<int> Frames, int FrameRate,
                                bool Looped) {
    // The vector is moved into the new list, not copied.
    add(Name, platform::make<KsFrameList>(std::move(Frames)), FrameRate, Looped);
}

void KsAnimationController::append(const std::string& Name, const std::vector<int>& Frames) {
    // The animation's list may be the very list passed to add, which then sees these pushes too.
    auto anim = findOrWarn(Name);
    if (!anim || !anim->_frames) return;
    int numFrames = spriteNumFrames();
    // Same filter as add: numbers at or above the sprite's frame count are skipped.
    for (int frame : Frames) {
        if (frame < numFrames) anim->_frames->push(frame);
    }
}

void KsAnimationController::addByNames(const std::string& Name, const FrameNames& Names,
                                       int FrameRate, bool Looped) {
    if (!hasFrames()) return;
    auto list = platform::make<KsFrameList>();
    // Names not in the frames collection are skipped without a warning.
    byNamesHelper(*list, Names);
    storeIfAny(Name, list, FrameRate, Looped);
}

void KsAnimationController::appendByNames(const std::string& Name, const FrameNames& Names) {
    auto anim = findOrWarn(Name);
    if (!anim || !anim->_frames || !hasFrames()) return;
    byNamesHelper(*anim->_frames, Names);
}

void KsAnimationController::addByStringIndices(const std::string& Name, const std::string& Prefix,
                                               const std::vector<std::string>& Indices,
                                               const std::string& Postfix, int FrameRate,
                                               bool Looped) {
    if (!hasFrames()) return;
    auto list = platform::make<KsFrameList>();
    // Looks up exact names, so "walk" + "01" + ".png" matches only "walk01.png"; leading zeros
    // must agree, unlike addByIndices.
    byStringIndicesHelper(*list, Prefix, Indices, Postfix);
    storeIfAny(Name, list, FrameRate, Looped);
}

void KsAnimationController::appendByStringIndices(const std::string& Name,
                                                  const std::string& Prefix,
                                                  const std::vector<std::string>& Indices,
                                                  const std::string& Postfix) {
    auto anim = findOrWarn(Name);
    if (!anim || !anim->_frames || !hasFrames()) return;
    byStringIndicesHelper(*anim->_frames, Prefix, Indices, Postfix);
}

void KsAnimationController::addByIndices(const std::string& Name, const std::string& Prefix,
                                         const std::vector<int>& Indices,
                                         const std::string& Postfix, int FrameRate, bool Looped) {
    if (!hasFrames()) return;
    auto list = platform::make<KsFrameList>();
    // Each index costs one scan of the frames through findSpriteFrame, which compares parsed
    // numbers, so "walk01" and "walk1" both match 1.
    byIndicesHelper(*list, Prefix, Indices, Postfix);
    storeIfAny(Name, list, FrameRate, Looped);
}

void KsAnimationController::appendByIndices(const std::string& Name, const std::string& Prefix,
                                            const std::vector<int>& Indices,
                                            const std::string& Postfix) {
    auto anim = findOrWarn(Name);
    if (!anim || !anim->_frames || !hasFrames()) return;
    byIndicesHelper(*anim->_frames, Prefix, Indices, Postfix);
}

int KsAnimationController::findSpriteFrame(const std::string& Prefix, int Index,
                                           const std::string& Postfix) {
    if (!hasFrames()) return -1;
    const auto& frames = _sprite->frames->frames;
    // Only positions below both the sprite's frame count and the vector's size are searched; the
    // first match wins.
    int count = std::min(spriteNumFrames(), static_cast<int>(frames.size()));
    for (int i = 0; i < count; ++i) {
        const auto& frame = frames[static_cast<std::size_t>(i)];
        if (!frame || !frame->name) continue;
        const std::string& name = *frame->name;
        if (!startsWith(name, Prefix) || !endsWith(name, Postfix)) continue;
        // Prefix and postfix may overlap: "ab" passes both tests for Prefix "ab" and Postfix "b",
        // but is shorter than 3, and the unsigned length below would wrap.
        if (name.size() < Prefix.size() + Postfix.size()) continue;
        auto number = platform::NumberParse::parseInt(
            name.substr(Prefix.size(), name.size() - Prefix.size() - Postfix.size()));
        // Text that does not parse is skipped rather than read as 0.
        if (number && *number == Index) return i;
    }
    return -1;
}

void KsAnimationController::addByPrefix(const std::string& Name, const std::string& Prefix,
                                        int FrameRate, bool Looped) {
    if (!hasFrames()) return;
    std::vector<platform::Ref<KsFrame>> found;
    findByPrefix(found, Prefix);
    // No matching frame stores nothing and leaves any same-named animation in place.
    if (found.empty()) return;
    auto list = platform::make<KsFrameList>();
    // Sorts the found frames by the number in their names and pushes their positions.
    byPrefixHelper(*list, found, Prefix);
    storeIfAny(Name, list, FrameRate, Looped);
}

void KsAnimationController::appendByPrefix(const std::string& Name, const std::string& Prefix) {
    auto anim = findOrWarn(Name);
    if (!anim || !anim->_frames || !hasFrames()) return;
    std::vector<platform::Ref<KsFrame>> found;
    findByPrefix(found, Prefix);
    if (!found.empty()) byPrefixHelper(*anim->_frames, found, Prefix);
}

void KsAnimationController::play(const std::optional<std::string>& AnimName, bool Force,
                                 bool Reversed, int Frame) {
    // A null name stops and drops the current animation, then logs a warning reading "null".
    if (!AnimName) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
        warnUnknown(AnimName);
        return;
    }
    auto found = _animations.find(*AnimName);
    if (found == _animations.end() || !found->second) {
        warnUnknown(AnimName);
        return;
    }
    // A switch to a different animation stops the old one; replaying the same one leaves resume or
    // restart to KsAnimation::play.
    if (_curAnim && _curAnim->name != AnimName) _curAnim->stop();
    _curAnim = found->second;
    _curAnim->play(Force, Reversed, Frame);
}

void KsAnimationController::pause() {
    // Sets the flag only; the shown frame does not change.
    if (_curAnim) _curAnim->paused = true;
}

void KsAnimationController::resume() {
    if (_curAnim) _curAnim->paused = false;
}

platform::Ref<KsAnimation> KsAnimationController::getByName(const std::string& Name) {
    auto found = _animations.find(Name);
    // Returns null for an unknown name without logging, unlike findOrWarn.
    return found == _animations.end() ? nullptr : found->second;
}

void KsAnimationController::randomFrame() {
    // The current animation is dropped so that update no longer advances it over the random frame.
    if (_curAnim) _curAnim->stop();
    _curAnim = nullptr;
    // Clamped to 0 so a sprite without frames still passes a valid range; set_frameIndex then
    // ignores the result.
    int last = std::max(0, spriteNumFrames() - 1);
    // Without a random generator the frame is 0.
    set_frameIndex(KsG::random ? KsG::random->int_(0, last) : 0);
}

void KsAnimationController::fireCallback() {
    if (!callback) return;
    // The position is the animation's place in its list when one is current, else the frame index
    // itself.
    std::optional<std::string> animName = _curAnim ? _curAnim->name : std::nullopt;
    int position = _curAnim ? _curAnim->curFrame : frameIndex;
    callback(animName, position, frameIndex);
}

void KsAnimationController::byNamesHelper(KsFrameList& AddTo, const FrameNames& Names) {
    if (!hasFrames()) return;
    for (const auto& frameName : Names) {
        // framesHash maps names to frames; the frame's position comes from a scan of the frames
        // vector.
        auto found = _sprite->frames->framesHash.find(frameName);
        if (found == _sprite->frames->framesHash.end()) continue;
        AddTo.push(getFrameIndex(found->second));
    }
}

void KsAnimationController::byStringIndicesHelper(KsFrameList& AddTo, const std::string& Prefix,
                                                  const std::vector<std::string>& Indices,
                                                  const std::string& Postfix) {
    if (!hasFrames()) return;
    for (const auto& index : Indices) {
        auto found = _sprite->frames->framesHash.find(Prefix + index + Postfix);
        if (found == _sprite->frames->framesHash.end()) continue;
        AddTo.push(getFrameIndex(found->second));
    }
}

void KsAnimationController::byIndicesHelper(KsFrameList& AddTo, const std::string& Prefix,
                                            const std::vector<int>& Indices,
                                            const std::string& Postfix) {
    for (int index : Indices) {
        int position = findSpriteFrame(Prefix, index, Postfix);
        if (position != -1) AddTo.push(position);
    }
}

void KsAnimationController::byPrefixHelper(KsFrameList& AddTo,
                                           std::vector<platform::Ref<KsFrame>>& AnimFrames,
                                           const std::string& Prefix) {
    // An empty list leaves the static lengths untouched.
    if (AnimFrames.empty()) return;
    // The postfix is read from the first found frame only: from its first "." after the prefix.
    std::string firstName = AnimFrames.front() ? AnimFrames.front()->name.value_or("") : "";
    std::string postfix;
    if (firstName.size() >= Prefix.size()) {
        auto dot = firstName.find('.', Prefix.size());
        // With Prefix "run" and first name "run_03.png" the dot is at 6, so postfix is ".png" and
        // postfixLength 4; a name without a dot gives an empty postfix. Every frame is cut by
        // these lengths, whatever its own ending.
        if (dot != std::string::npos) postfix = firstName.substr(dot);
    }
    // These statics are shared by all controllers and keep these values after the call.
    prefixLength = static_cast<int>(Prefix.size());
    postfixLength = static_cast<int>(postfix.size());
    // std::sort is not stable, so frames with the same number can end up in any order.
    std::sort(AnimFrames.begin(), AnimFrames.end(),
              [](const platform::Ref<KsFrame>& a, const platform::Ref<KsFrame>& b) {
                  return frameSortFunction(a, b) < 0;
              });
    for (const auto& frame : AnimFrames) AddTo.push(getFrameIndex(frame));
}

void KsAnimationController::findByPrefix(std::vector<platform::Ref<KsFrame>>& AnimFrames,
                                         const std::string& Prefix) {
    if (!hasFrames()) return;
    // Scans the whole frames vector, not only positions below the sprite's frame count as
    // findSpriteFrame does.
    for (const auto& frame : _sprite->frames->frames) {
        if (frame && frame->name && startsWith(*frame->name, Prefix)) AnimFrames.push_back(frame);
    }
}

int KsAnimationController::set_frameIndex(int Frame) {
    if (!hasFrames()) return frameIndex;
    int numFrames = spriteNumFrames();
    // A sprite without frames has nothing to show; leave everything as it is.
    if (numFrames <= 0) return frameIndex;
    // Frame 9 with 4 frames becomes 1; C++ keeps the sign, so a negative Frame stays negative,
    // fails the range test below, and passes a null frame.
    Frame = Frame % numFrames;
    // An unchanged index neither touches the sprite nor fires the callback, so the callback fires
    // only on a change.
    if (Frame == frameIndex) return frameIndex;
    const auto& frames = _sprite->frames->frames;
    platform::Ref<KsFrame> shown;
    // The frame count can exceed the vector's size; a position beyond the vector shows a null
    // frame.
    if (Frame >= 0 && Frame < static_cast<int>(frames.size()))
        shown = frames[static_cast<std::size_t>(Frame)];
    _sprite->set_frame(shown);
    frameIndex = Frame;
    // Fired after frameIndex is stored, so the callback sees the new value.
    fireCallback();
    return frameIndex;
}

std::optional<std::string> KsAnimationController::get_frameName() {
    // Reads the name of the frame the sprite shows, not one derived from frameIndex.
    if (_sprite == nullptr || !_sprite->frame) return std::nullopt;
    return _sprite->frame->name;
}

std::optional<std::string> KsAnimationController::set_frameName(
    const std::optional<std::string>& Value) {
    // Value is returned unchanged in every case; a null or unknown name changes nothing.
    if (!hasFrames() || !Value) return Value;
    auto found = _sprite->frames->framesHash.find(*Value);
    if (found == _sprite->frames->framesHash.end()) return Value;
    // The current animation is stopped so it no longer overrides the chosen frame.
    if (_curAnim) {
        _curAnim->stop();
        _curAnim = nullptr;
    }
    if (found->second) set_frameIndex(getFrameIndex(found->second));
    return Value;
}

std::optional<std::string> KsAnimationController::get_name() {
    return _curAnim ? _curAnim->name : std::nullopt;
}

std::optional<std::string> KsAnimationController::set_name(
    const std::optional<std::string>& AnimName) {
    // Uses play's defaults; a null name stops the current animation.
    play(AnimName);
    return AnimName;
}

platform::Ref<KsAnimation> KsAnimationController::get_curAnim() { return _curAnim; }

platform::Ref<KsAnimation> KsAnimationController::set_curAnim(
    const platform::Ref<KsAnimation>& Anim) {
    // Assigning the animation already current does not replay it; Anim need not be one of the
    // named animations.
    if (Anim != _curAnim) {
        if (_curAnim) _curAnim->stop();
        if (Anim) Anim->play();
    }
    _curAnim = Anim;
    return Anim;
}

bool KsAnimationController::get_paused() { return _curAnim ? _curAnim->paused : false; }

bool KsAnimationController::set_paused(bool Value) {
    if (_curAnim) _curAnim->paused = Value;
    return Value;
}

// With no current animation the controller reports itself finished.
bool KsAnimationController::get_finished() { return _curAnim ? _curAnim->finished : true; }

bool KsAnimationController::set_finished(bool Value) {
    // false changes nothing; true marks the animation finished without moving its position.
    if (Value && _curAnim) {
        _curAnim->finished = true;
        // Show the frame listed at the animation's last position.
        auto frames = _curAnim->_frames;
        // The list holds sprite frame numbers, so the value at its last entry is used directly as
        // a frame index, which also fires the callback.
        if (frames && frames->length() > 0) set_frameIndex(frames->get(frames->length() - 1));
    }
    return Value;
}

int KsAnimationController::get_frames() { return spriteNumFrames(); }

int KsAnimationController::getFrameIndex(const platform::Ref<KsFrame>& Frame) {
    if (!hasFrames()) return -1;
    const auto& frames = _sprite->frames->frames;
    // Matches the same frame object, not an equal name, and returns its position in the whole
    // frames vector.
    auto found = std::find(frames.begin(), frames.end(), Frame);
    return found == frames.end() ? -1 : static_cast<int>(found - frames.begin());
}

int KsAnimationController::frameSortFunction(const platform::Ref<KsFrame>& frame1,
                                             const platform::Ref<KsFrame>& frame2) {
    // Reads the static lengths, so it sorts correctly only after byPrefixHelper has set them; with
    // 3 and 4, "run10.png" against "run9.png" gives 10 against 9 and returns 1.
    int a = frame1 ? numberInName(*frame1, prefixLength, postfixLength) : 0;
    int b = frame2 ? numberInName(*frame2, prefixLength, postfixLength) : 0;
    return a > b ? 1 : (a < b ? -1 : 0);
}

void KsAnimationController::warnUnknown(const std::optional<std::string>& name) {
    std::string text = "No animation called \"" + name.value_or("null") + "\"";
    logWarning(text);
}

platform::Ref<KsAnimation> KsAnimationController::findOrWarn(const std::string& name) {
    auto anim = getByName(name);
    if (!anim) warnUnknown(name);
    return anim;
}

void KsAnimationController::storeIfAny(const std::string& name,
                                       const platform::Ref<KsFrameList>& frames, int frameRate,
                                       bool looped) {
    // An empty or null list stores nothing, leaving any same-named animation in place.
    if (!frames || frames->length() == 0) return;
    _animations[name] = platform::make<KsAnimation>(this, name, frames, frameRate, looped);
}

bool KsAnimationController::hasFrames() const { return _sprite != nullptr && _sprite->frames; }

int KsAnimationController::spriteNumFrames() const {
    // The sprite's own frame count, which can differ from the size of its frames vector.
    return _sprite != nullptr ? _sprite->numFrames : 0;
}

}  // namespace kestrel
