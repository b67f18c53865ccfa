#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/input/IKsInputManager.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
class Stage;
}  // namespace platform

namespace kestrel {

class KsTouch;

// The touch manager (KsG.touches): follows the stage's touch events with one KsTouch per
// finger, kept in the order the touches began and found by touch point ID; ended touches are
// retired to a list of inactive ones and reused, last retired first.
class KsTouchManager : public platform::Object, public IKsInputManager {
public:
    using Touches = std::vector<platform::Ref<KsTouch>>;

    KsTouchManager();
    ~KsTouchManager() override;

    static void registerClass();

    // The platform's number of simultaneous touch points, stored by the constructor.
    static int maxTouchPoints;

    Touches list;
    Touches _inactiveTouches;
    std::unordered_map<int, platform::Ref<KsTouch>> _touchesCache;

    virtual platform::Ref<KsTouch> getByID(int touchPointID) const;
    virtual platform::Ref<KsTouch> getFirst() const;
    void destroy() override;
    // The touches that began (respectively ended) since the last update, into `touches`
    // (emptied first) or a new list.
    virtual Touches justStarted(Touches* touches = nullptr) const;
    virtual Touches justReleased(Touches* touches = nullptr) const;
    void reset() override;
    virtual void handleTouchBegin(platform::Event* event);
    virtual void handleTouchEnd(platform::Event* event);
    virtual void handleTouchMove(platform::Event* event);
    virtual platform::Ref<KsTouch> add(const platform::Ref<KsTouch>& touch);
    // An active touch for a new touch point: the last inactive one, or a new one.
    virtual platform::Ref<KsTouch> recycle(int x, int y, int touchPointID);
    void update() override;
    void onFocus() override;
    void onFocusLost() override;
    // After destroy: follows the stage's touch events again, with no touch.
    void restore() override;

private:
    Touches touchesInState(int state, Touches* touches) const;
    void listen(bool on);

    platform::Stage* _stage = nullptr;
    bool _destroyed = false;
};

}  // namespace kestrel
