#pragma once

#include "platform/display/Sprite.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// One pass of the post-process chain: a view that the frame is drawn into and that renders
// into the next pass, or to the screen when it is the last one. This form keeps the chain's
// bookkeeping (its time value and its target); it renders nothing of its own yet.
class PostProcess : public platform::Sprite {
public:
    PostProcess() = default;

    static void registerClass();

    // Seconds the pass has run, handed to its shader.
    double time = 0;

    // Adds the step's elapsed seconds to the time value.
    virtual void update(double elapsed);
    // Makes the following drawing go into this pass.
    virtual void capture();
    // Recreates the pass's buffers for the current size.
    virtual void rebuild();
    // The pass that this one renders into (null: the screen).
    virtual platform::Ref<PostProcess> get_to();
    virtual platform::Ref<PostProcess> set_to(const platform::Ref<PostProcess>& next);

    std::string toString() const override { return "[object PostProcess]"; }

private:
    platform::Ref<PostProcess> _to;
};

}  // namespace kestrel
