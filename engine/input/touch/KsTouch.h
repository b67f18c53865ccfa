#pragma once

#include "engine/input/IKsInput.h"
#include "engine/input/KsPointer.h"
#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Point;
}

namespace kestrel {

class KsInput;
class KsPoint;

// One finger on the screen: a pointer with an input state whose ID is the platform's touch
// point ID. It remembers where and when it was pressed and adds a swipe to KsG.swipes when it
// is released. Touches are recycled by the touch manager.
class KsTouch : public KsPointer, public IKsInput, public IKsDestroyable {
public:
    explicit KsTouch(int x = 0, int y = 0, int touchPointID = 0);
    ~KsTouch() override;

    static void registerClass();

    // Null after destroy.
    platform::Ref<KsInput> input;
    // The last stage position, then its conversion into the game object's coordinates.
    platform::Ref<platform::Point> flashPoint;
    platform::Ref<KsPoint> justPressedPosition;
    double justPressedTimeInTicks = -1;

    void destroy() override;
    // Places the touch for a new touch point and releases it; press data are kept.
    virtual void recycle(int x, int y, int touchPointID);
    virtual void update();
    // Moves the touch to a stage position.
    virtual void setXY(int x, int y);
    virtual int get_touchPointID() const;
    bool get_justReleased() const override;
    bool get_released() const override;
    bool get_pressed() const override;
    bool get_justPressed() const override;

private:
    bool hasState(int state) const;
};

}  // namespace kestrel
