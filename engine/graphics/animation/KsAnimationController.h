#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/animation/KsFrameList.h"
#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsAnimation;
class KsFrame;
class KsPrerotatedAnimation;
class KsSprite;

// A sprite's animation manager: its named animations, the one playing, an optional pre-rotated
// animation, and the number of the frame the sprite shows (frameIndex). It is the only place
// that changes the sprite's frame for an animation.
//
// `_sprite` is a back reference to the owning sprite (cleared by destroy).
class KsAnimationController : public platform::Object, public IKsDestroyable {
public:
    // Frame-change notification: (current animation's name or null, its position or the new
    // frame index, the new frame index).
    using FrameCallback = platform::Callback<void(std::optional<std::string>, int, int)>;
    using FrameNames = std::vector<std::string>;

    explicit KsAnimationController(KsSprite* Sprite);

    static void registerClass();

    // Lengths that frameSortFunction cuts off frame names; set by byPrefixHelper before it sorts.
    static inline int prefixLength = 0;
    static inline int postfixLength = 0;

    // Written through set_frameIndex.
    int frameIndex = -1;
    FrameCallback callback;
    KsSprite* _sprite = nullptr;
    platform::Ref<KsAnimation> _curAnim;
    std::map<std::string, platform::Ref<KsAnimation>> _animations;
    platform::Ref<KsPrerotatedAnimation> _prerotated;

    virtual void update(double elapsed);
    virtual platform::Ref<KsAnimationController> copyFrom(
        const platform::Ref<KsAnimationController>& controller);
    virtual void createPrerotated(KsAnimationController* Controller = nullptr);
    virtual void destroyAnimations();
    void destroy() override;
    virtual void clearPrerotated();
    virtual void clearAnimations();

    // Frame numbers at or above the sprite's frame count are dropped (into a copy, so the
    // caller's list is never changed); when nothing is dropped the animation keeps the list.
    virtual void add(const std::string& Name, const platform::Ref<KsFrameList>& Frames,
                     int FrameRate = 30, bool Looped = true);
    void add(const std::string& Name, std::vector<int> Frames, int FrameRate = 30,
             bool Looped = true);
    void add(const std::string& Name, std::initializer_list<int> Frames, int FrameRate = 30,
             bool Looped = true) {
        add(Name, std::vector<int>(Frames), FrameRate, Looped);
    }
    virtual void append(const std::string& Name, const std::vector<int>& Frames);
    virtual void addByNames(const std::string& Name, const FrameNames& Names, int FrameRate = 30,
                            bool Looped = true);
    virtual void appendByNames(const std::string& Name, const FrameNames& Names);
    virtual void addByStringIndices(const std::string& Name, const std::string& Prefix,
                                    const std::vector<std::string>& Indices,
                                    const std::string& Postfix, int FrameRate = 30,
                                    bool Looped = true);
    virtual void appendByStringIndices(const std::string& Name, const std::string& Prefix,
                                       const std::vector<std::string>& Indices,
                                       const std::string& Postfix);
    virtual void addByIndices(const std::string& Name, const std::string& Prefix,
                              const std::vector<int>& Indices, const std::string& Postfix,
                              int FrameRate = 30, bool Looped = true);
    virtual void appendByIndices(const std::string& Name, const std::string& Prefix,
                                 const std::vector<int>& Indices, const std::string& Postfix);
    virtual int findSpriteFrame(const std::string& Prefix, int Index, const std::string& Postfix);
    virtual void addByPrefix(const std::string& Name, const std::string& Prefix, int FrameRate = 30,
                             bool Looped = true);
    virtual void appendByPrefix(const std::string& Name, const std::string& Prefix);

    // Makes the named animation current and plays it; an unknown name is logged (a null name
    // first stops and drops the current animation).
    virtual void play(const std::optional<std::string>& AnimName, bool Force = false,
                      bool Reversed = false, int Frame = 0);
    virtual void pause();
    virtual void resume();
    virtual platform::Ref<KsAnimation> getByName(const std::string& Name);
    virtual void randomFrame();
    virtual void fireCallback();

    virtual void byNamesHelper(KsFrameList& AddTo, const FrameNames& Names);
    virtual void byStringIndicesHelper(KsFrameList& AddTo, const std::string& Prefix,
                                       const std::vector<std::string>& Indices,
                                       const std::string& Postfix);
    virtual void byIndicesHelper(KsFrameList& AddTo, const std::string& Prefix,
                                 const std::vector<int>& Indices, const std::string& Postfix);
    virtual void byPrefixHelper(KsFrameList& AddTo, std::vector<platform::Ref<KsFrame>>& AnimFrames,
                                const std::string& Prefix);
    virtual void findByPrefix(std::vector<platform::Ref<KsFrame>>& AnimFrames,
                              const std::string& Prefix);

    virtual int set_frameIndex(int Frame);
    virtual std::optional<std::string> get_frameName();
    virtual std::optional<std::string> set_frameName(const std::optional<std::string>& Value);
    virtual std::optional<std::string> get_name();
    virtual std::optional<std::string> set_name(const std::optional<std::string>& AnimName);
    virtual platform::Ref<KsAnimation> get_curAnim();
    virtual platform::Ref<KsAnimation> set_curAnim(const platform::Ref<KsAnimation>& Anim);
    virtual bool get_paused();
    virtual bool set_paused(bool Value);
    virtual bool get_finished();
    virtual bool set_finished(bool Value);
    virtual int get_frames();
    virtual int getFrameIndex(const platform::Ref<KsFrame>& Frame);

    int get_frameIndex() const { return frameIndex; }

    // Ascending order of the numbers in two frames' names (prefixLength and postfixLength cut).
    static int frameSortFunction(const platform::Ref<KsFrame>& frame1,
                                 const platform::Ref<KsFrame>& frame2);

private:
    void warnUnknown(const std::optional<std::string>& name);
    // The animation under the name, or null after logging the warning.
    platform::Ref<KsAnimation> findOrWarn(const std::string& name);
    void storeIfAny(const std::string& name, const platform::Ref<KsFrameList>& frames,
                    int frameRate, bool looped);
    bool hasFrames() const;
    int spriteNumFrames() const;
};

}  // namespace kestrel
