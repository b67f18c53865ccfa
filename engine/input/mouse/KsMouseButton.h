#pragma once

#include "engine/input/KsInput.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
}

namespace kestrel {

class KsPoint;

// A mouse button: an input that remembers where and when it was last pressed and adds a swipe
// to KsG.swipes when it is released.
class KsMouseButton : public KsInput {
public:
    explicit KsMouseButton(int id);

    static void registerClass();

    platform::Ref<KsPoint> justPressedPosition;
    double justPressedTimeInTicks = -1;

    void update() override;
    virtual void destroy();
    virtual void onDown(platform::Event* event);
    virtual void onUp(platform::Event* event);

    static platform::Ref<KsMouseButton> getFromID(int id);
};

}  // namespace kestrel
