#pragma once

#include <map>
#include <vector>

#include "engine/input/KsInputState.h"
#include "engine/input/gamepad/KsAxes.h"
#include "engine/input/gamepad/KsGamepadDeadZoneMode.h"
#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsGamepadButton;
class KsPoint;

// One connected game controller with the platform's raw button and axis numbers: the buttons
// it has used, its axis values, its hat and ball, and queries that apply its dead zone.
class KsGamepad : public platform::Object, public IKsDestroyable {
public:
    // Which raw axis number stands for each stick axis.
    using AxisMap = std::map<KsAxes, int>;

    static constexpr double DEFAULT_DEAD_ZONE = 0.15;
    // Button numbers from 0 up to this bound are kept; others are answered by a loose button.
    static constexpr int MAX_BUTTONS = 1024;

    explicit KsGamepad(int id = 0, double globalDeadZone = 0);
    ~KsGamepad() override;

    static void registerClass();

    int id;
    // Indexed by button number; null for buttons never used. Empty after destroy.
    std::vector<platform::Ref<KsGamepadButton>> buttons;
    bool connected = true;
    double deadZone = DEFAULT_DEAD_ZONE;
    KsGamepadDeadZoneMode deadZoneMode = KsGamepadDeadZoneMode::INDEPENDANT_AXES;
    platform::Ref<KsPoint> hat;
    platform::Ref<KsPoint> ball;
    std::vector<double> axis;

    // The button of that number, made and kept when missing; a number out of range gives a
    // new button that is not kept.
    virtual platform::Ref<KsGamepadButton> getButton(int buttonID);
    virtual void update();
    virtual void reset();
    void destroy() override;
    // The button exists and its state is exactly `state`.
    virtual bool checkStatus(int buttonID, int state) const;
    virtual bool anyPressed(const std::vector<int>& buttonIDs) const;
    virtual bool anyJustPressed(const std::vector<int>& buttonIDs) const;
    virtual bool anyJustReleased(const std::vector<int>& buttonIDs) const;
    virtual bool pressed(int buttonID) const;
    virtual bool justPressed(int buttonID) const;
    virtual bool justReleased(int buttonID) const;
    virtual int firstPressedButtonID() const;
    virtual int firstJustPressedButtonID() const;
    virtual int firstJustReleasedButtonID() const;
    // The axis value when it lies outside the dead zone, else 0.
    virtual double getAxis(int axisID) const;
    virtual double getXAxis(const AxisMap& axes) const;
    virtual double getYAxis(const AxisMap& axes) const;
    virtual bool anyButton(int state = KsInputState::PRESSED) const;
    virtual bool anyInput() const;
    // The raw axis value, 0 for an axis the device did not report.
    virtual double getAxisValue(int axisID) const;
    virtual double getAnalogueAxisValue(KsAxes which, const AxisMap& axes) const;
    virtual bool get_dpadUp() const;
    virtual bool get_dpadDown() const;
    virtual bool get_dpadLeft() const;
    virtual bool get_dpadRight() const;

private:
    // The button of that number, or null (no button is made).
    KsGamepadButton* buttonAt(int buttonID) const;
    int firstButtonWith(bool (*matches)(int current)) const;
    // The axis value with the dead zone applied to it alone.
    double outsideDeadZone(double value) const;
};

}  // namespace kestrel
