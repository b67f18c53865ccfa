#pragma once

#include <optional>
#include <string>

#include "engine/graphics/animation/KsBaseAnimation.h"
#include "engine/graphics/animation/KsFrameList.h"

namespace kestrel {

// A named list of sprite frame numbers played at a frame rate, once or in a loop, forwards or
// backwards. A new animation is paused and finished until it is played.
class KsAnimation : public KsBaseAnimation {
public:
    KsAnimation(KsAnimationController* Parent, std::optional<std::string> Name,
                platform::Ref<KsFrameList> Frames, int FrameRate = 0, bool Looped = true);

    static void registerClass();

    // Written through set_frameRate.
    int frameRate = 0;
    // Position in the frame list; written through set_curFrame.
    int curFrame = 0;
    // Seconds per frame, 0 for a frame rate of 0 or less.
    double delay = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    bool reversed = false;
    platform::Ref<KsFrameList> _frames;
    double _frameTimer = 0;

    void destroy() override;
    void update(double elapsed) override;
    platform::Ref<KsBaseAnimation> clone(KsAnimationController* Parent) override;

    // Resumes (same direction, not forced, and still able to run) or restarts from Frame;
    // a negative Frame picks a random position.
    virtual void play(bool Force = false, bool Reversed = false, int Frame = 0);
    virtual void restart();
    // Stops where it is: position and timer are kept.
    virtual void stop();
    virtual int set_frameRate(int value);
    virtual int set_curFrame(int Frame);
    virtual int get_numFrames() const;

    int get_frameRate() const { return frameRate; }
    int get_curFrame() const { return curFrame; }

private:
    int last() const { return get_numFrames() - 1; }
    int nextPosition() const;
    // A random position of the list (0 for an empty list).
    int randomPosition() const;
};

}  // namespace kestrel
