#pragma once

#include <functional>
#include <vector>

#include "engine/input/IKsInputManager.h"
#include "engine/input/KsInputState.h"
#include "engine/input/gamepad/KsGamepad.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
class Stage;
}  // namespace platform

namespace kestrel {

// The gamepad manager (KsG.gamepads): makes a gamepad the first time a joystick event names
// its device, routes button, axis, hat and ball events to it and answers questions across all
// connected gamepads.
class KsGamepadManager : public platform::Object, public IKsInputManager {
public:
    // Device numbers from 0 up to this bound are served; events of other numbers are ignored.
    static constexpr int MAX_DEVICES = 256;

    KsGamepadManager();
    ~KsGamepadManager() override;

    static void registerClass();

    platform::Ref<KsGamepad> firstActive;
    platform::Ref<KsGamepad> lastActive;
    double globalDeadZone = 0;
    // Indexed by device number; null for devices never connected or removed.
    std::vector<platform::Ref<KsGamepad>> _gamepads;
    // In the order made; a removed gamepad leaves a hole that the next one fills.
    std::vector<platform::Ref<KsGamepad>> _activeGamepads;

    // The entry of the active list at that position (not the device number), or null.
    virtual platform::Ref<KsGamepad> getByID(int index) const;
    virtual void removeByID(int deviceID);
    // The gamepad of the device, made when missing; null for a device number out of range.
    virtual platform::Ref<KsGamepad> createByID(int deviceID);
    virtual std::vector<int> getActiveGamepadIDs(std::vector<int> ids = {}) const;
    virtual std::vector<platform::Ref<KsGamepad>> getActiveGamepads(
        std::vector<platform::Ref<KsGamepad>> gamepads = {}) const;
    virtual int getFirstActiveGamepadID() const;
    virtual platform::Ref<KsGamepad> getFirstActiveGamepad() const;
    virtual bool anyButton(int state = KsInputState::PRESSED) const;
    virtual bool anyInput() const;
    virtual bool anyPressed(int buttonID) const;
    virtual bool anyJustPressed(int buttonID) const;
    virtual bool anyJustReleased(int buttonID) const;
    void destroy() override;
    void reset() override;
    virtual void handleButtonDown(platform::Event* event);
    virtual void handleButtonUp(platform::Event* event);
    virtual void handleAxisMove(platform::Event* event);
    virtual void handleBallMove(platform::Event* event);
    virtual void handleHatMove(platform::Event* event);
    virtual void handleDeviceAdded(platform::Event* event);
    virtual void handleDeviceRemoved(platform::Event* event);
    void update() override;
    void onFocus() override;
    void onFocusLost() override;
    // After destroy: follows the stage's gamepad events again; gamepads come as they are used.
    void restore() override;
    virtual int get_numActiveGamepads() const;
    virtual double set_globalDeadZone(double value);
    double get_globalDeadZone() const { return globalDeadZone; }

private:
    void listen(bool on);
    void handleButton(platform::Event* event, bool down);
    // Every non-null gamepad, in device order, until `visit` answers true.
    bool anyGamepad(const std::function<bool(KsGamepad&)>& visit) const;

    platform::Stage* _stage = nullptr;
    bool _destroyed = false;
};

}  // namespace kestrel
