/*
 * Checks the game's gamepad manager, fed raw joystick events through the headless backend, and
 * lone KsGamepad objects built directly. An event from an unknown device makes its gamepad, and a
 * button event makes that button. Out-of-range device and button numbers are refused, and removed
 * devices free IDs that the next gamepad reuses. Other tests cover axis reads under both dead-zone
 * modes, hat and ball values, the global dead zone, and the any-input and first-button queries.
 * send and axes wrap JoystickEvent creation, so each test lists only device, index and values.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/input/KsInput.h"
#include "engine/input/gamepad/KsGamepad.h"
#include "engine/input/gamepad/KsGamepadButton.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsAxes;
using kestrel::KsG;
using kestrel::KsGamepad;
using kestrel::KsGamepadDeadZoneMode;
using kestrel::KsGamepadManager;
using platform::JoystickEvent;
using platform::Ref;
using S = kestrel::KsInputState;

// The game's gamepad manager, fed through the headless backend's raw joystick events.
class KsGamepadTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override { start(); }
    KsGamepadManager& pads() { return *KsG::gamepads; }
    // id is the button, hat or ball index; x and y are the hat or ball values.
    void send(const char* type, int device, int id = 0, double x = 0, double y = 0) {
        headless().backend().joystick(
            platform::make<JoystickEvent>(type, false, false, device, id, x, y));
    }
    // Sends one AXIS_MOVE carrying the whole axis vector, indexed by axis number.
    void axes(int device, std::vector<double> values) {
        auto event = platform::make<JoystickEvent>(JoystickEvent::AXIS_MOVE, false, false, device);
        event->axis = std::move(values);
        headless().backend().joystick(event);
    }
};

// No DEVICE_ADDED comes first. Device 2 grows _gamepads to three slots with slots 0 and 1 left
// empty. Button 5 grows buttons to six entries, and only the one at index 5 is created.
TEST_F(KsGamepadTest, AnInputOfAnUnknownDeviceMakesItsGamepadAndButton) {
    send(JoystickEvent::BUTTON_DOWN, 2, 5);
    ASSERT_EQ(pads()._gamepads.size(), 3u);
    EXPECT_FALSE(pads()._gamepads[0]);
    EXPECT_FALSE(pads()._gamepads[1]);
    Ref<KsGamepad> pad = pads()._gamepads[2];
    ASSERT_TRUE(pad);
    ASSERT_EQ(pad->buttons.size(), 6u);
    EXPECT_FALSE(pad->buttons[4]);
    EXPECT_EQ(pad->buttons[5]->current, S::JUST_PRESSED);
    EXPECT_EQ(pads().lastActive, pad);
    EXPECT_EQ(pads().firstActive, pad);
    EXPECT_TRUE(pads().anyJustPressed(5));

    // The first update keeps button 5 JUST_PRESSED (its last state catches up) and the second
    // makes it PRESSED, so both updates are needed.
    pads().update();
    pads().update();
    EXPECT_TRUE(pad->pressed(5));
    EXPECT_FALSE(pad->checkStatus(5, S::JUST_PRESSED));
    send(JoystickEvent::BUTTON_UP, 2, 5);
    // The release is seen at once, with no update in between.
    EXPECT_TRUE(pads().anyJustReleased(5));
}

TEST_F(KsGamepadTest, RemovedDevicesLeaveHolesThatTheNextGamepadFills) {
    send(JoystickEvent::DEVICE_ADDED, 0);
    send(JoystickEvent::DEVICE_ADDED, 1);
    Ref<KsGamepad> second = pads()._gamepads[1];
    send(JoystickEvent::HAT_MOVE, 0, 0, 1, 0);
    // lastActive stays the second pad added, because input from a device that already has a pad
    // doesn't move it.
    EXPECT_EQ(pads().lastActive, second) << "input of a known device changes nothing";
    send(JoystickEvent::DEVICE_REMOVED, 0);
    // firstActive is left null after device 0's removal, and the next added gamepad sets it again.
    EXPECT_FALSE(pads().firstActive);
    EXPECT_EQ(pads().get_numActiveGamepads(), 1);
    send(JoystickEvent::DEVICE_ADDED, 3);
    Ref<KsGamepad> third = pads()._gamepads[3];
    // _gamepads is indexed by device number, but getByID uses the gamepad ID: device 3 sits in
    // slot 3 yet takes ID 0, which device 0 freed.
    EXPECT_EQ(pads().getByID(0), third);
    EXPECT_EQ(pads().getByID(1), second);
    EXPECT_FALSE(pads().getByID(2));
    EXPECT_FALSE(pads().getByID(-1));
    EXPECT_EQ(pads().firstActive, third);
}

TEST_F(KsGamepadTest, DeviceAndButtonNumbersOutOfRangeAreRefused) {
    // Covers below zero, exactly the limit, and a huge value: none of them may add a slot or set
    // lastActive, and a removal of one is ignored.
    for (int device : {-1, KsGamepadManager::MAX_DEVICES, 1 << 30}) {
        SCOPED_TRACE(device);
        send(JoystickEvent::BUTTON_DOWN, device, 1);
        send(JoystickEvent::HAT_MOVE, device, 0, 1, 1);
        send(JoystickEvent::DEVICE_REMOVED, device);
    }
    EXPECT_TRUE(pads()._gamepads.empty());
    EXPECT_FALSE(pads().lastActive);

    // Device 0 is in range, so its gamepad is made, but both button numbers are out of range and
    // no button is stored.
    send(JoystickEvent::BUTTON_DOWN, 0, -4);
    send(JoystickEvent::BUTTON_DOWN, 0, KsGamepad::MAX_BUTTONS);
    Ref<KsGamepad> pad = pads()._gamepads[0];
    EXPECT_TRUE(pad->buttons.empty()) << "loose buttons are not kept";
    EXPECT_FALSE(pad->anyButton());
}

// Independent mode tests each axis against the dead zone alone, and a value equal to the edge
// reads 0. Circular mode tests the stick's length: 0.1, 0.1 gives about 0.141, below the edge, so
// both read 0. 0.12, 0.1 gives about 0.156, so both pass unscaled.
TEST_F(KsGamepadTest, AxesOutsideTheDeadZonePass) {
    struct Case {
        KsGamepadDeadZoneMode mode;
        double x, y;
        double readX, readY;
    };
    const auto independent = KsGamepadDeadZoneMode::INDEPENDANT_AXES;
    const auto circular = KsGamepadDeadZoneMode::CIRCULAR;
    const Case cases[] = {
        {independent, 0.15, 0.151, 0, 0.151},  // the edge itself is dead
        {independent, -0.2, 0, -0.2, 0},      {independent, 0.12, 0.1, 0, 0},
        {circular, 0.1, 0.1, 0, 0},        // length about 0.141
        {circular, 0.12, 0.1, 0.12, 0.1},  // length about 0.156: both pass unscaled
        {circular, 0.2, 0, 0.2, 0},
    };
    // X reads axis 0 and Y reads axis 1.
    const KsGamepad::AxisMap stick = {{KsAxes::X, 0}, {KsAxes::Y, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.x << ", " << c.y << " circular " << (c.mode == circular));
        auto pad = platform::make<KsGamepad>(0);
        pad->deadZoneMode = c.mode;
        pad->axis = {c.x, c.y};
        EXPECT_DOUBLE_EQ(pad->getXAxis(stick), c.readX);
        EXPECT_DOUBLE_EQ(pad->getYAxis(stick), c.readY);
        // Reading axis 0 alone matches only in independent mode; in circular mode the result
        // depends on both axes.
        if (c.mode == independent) {
            EXPECT_DOUBLE_EQ(pad->getAxis(0), c.readX);
        }
    }
    auto pad = platform::make<KsGamepad>(0);
    // The pad reported no axes here, so axis 9 and an empty AxisMap both fall back to 0.
    EXPECT_DOUBLE_EQ(pad->getAxis(9), 0) << "an axis the device did not report";
    EXPECT_DOUBLE_EQ(pad->getXAxis({}), 0) << "a stick without axis numbers";
}

TEST_F(KsGamepadTest, HatAndBallKeepValuesOnTheDeadZoneEdge) {
    // Ball x sits on the dead-zone edge and is kept; y of 0.1 is under it and stored as 0.
    send(JoystickEvent::BALL_MOVE, 0, 0, 0.15, 0.1);
    send(JoystickEvent::HAT_MOVE, 0, 0, -1, 0);
    Ref<KsGamepad> pad = pads()._gamepads[0];
    EXPECT_DOUBLE_EQ(pad->ball->x, 0.15);
    EXPECT_DOUBLE_EQ(pad->ball->y, 0);
    EXPECT_TRUE(pad->get_dpadLeft());
    EXPECT_FALSE(pad->get_dpadUp());
    // Losing focus clears the hat directions and the ball.
    pads().onFocusLost();
    EXPECT_FALSE(pad->get_dpadLeft());
    EXPECT_DOUBLE_EQ(pad->ball->x, 0);
}

TEST_F(KsGamepadTest, TheGlobalDeadZoneReachesExistingAndNewGamepads) {
    send(JoystickEvent::DEVICE_ADDED, 0);
    // The setter reaches pad 0, which already exists, and pad 1, created after it.
    pads().set_globalDeadZone(0.3);
    send(JoystickEvent::DEVICE_ADDED, 1);
    EXPECT_DOUBLE_EQ(pads()._gamepads[0]->deadZone, 0.3);
    EXPECT_DOUBLE_EQ(pads()._gamepads[1]->deadZone, 0.3);
    pads().set_globalDeadZone(0);
    send(JoystickEvent::DEVICE_ADDED, 2);
    EXPECT_DOUBLE_EQ(pads()._gamepads[0]->deadZone, 0);
    // Zero is pushed to existing pads, but a pad created afterwards keeps DEFAULT_DEAD_ZONE.
    EXPECT_DOUBLE_EQ(pads()._gamepads[2]->deadZone, KsGamepad::DEFAULT_DEAD_ZONE);
}

TEST_F(KsGamepadTest, AnyInputCountsButtonsAxesHatAndBallWithoutDeadZone) {
    send(JoystickEvent::DEVICE_ADDED, 0);
    send(JoystickEvent::DEVICE_ADDED, 1);
    EXPECT_FALSE(pads().anyInput());
    EXPECT_EQ(pads().getFirstActiveGamepadID(), -1);
    // 0.02 on axis 3 is far under the dead zone, yet anyInput counts it.
    axes(1, {0, 0, 0, 0.02});
    EXPECT_TRUE(pads().anyInput());
    EXPECT_EQ(pads().getFirstActiveGamepadID(), 1);
    std::vector<int> ids = pads().getActiveGamepadIDs();
    // The IDs are appended to the list passed in: first {1}, then {1, 1}.
    ids = pads().getActiveGamepadIDs(ids);
    EXPECT_EQ(ids, (std::vector<int>{1, 1})) << "the given list is appended to";
    pads().reset();
    EXPECT_FALSE(pads().anyInput());
    // reset makes anyInput false again but keeps all four axis entries, set to zero.
    EXPECT_EQ(pads()._gamepads[1]->axis.size(), 4u) << "reset zeroes the axes it has";
}

TEST_F(KsGamepadTest, FirstButtonQueriesFindButtonsByState) {
    auto pad = platform::make<KsGamepad>(0);
    // getButton makes buttons on demand; button 1 is made but never pressed, so the first-button
    // queries skip it.
    pad->getButton(0)->press();
    pad->getButton(1);
    EXPECT_EQ(pad->firstPressedButtonID(), 0);
    // A just-pressed button counts both as pressed and as just pressed.
    EXPECT_EQ(pad->firstJustPressedButtonID(), 0);
    EXPECT_EQ(pad->firstJustReleasedButtonID(), -1);
    pad->getButton(0)->release_();
    EXPECT_EQ(pad->firstPressedButtonID(), -1);
    EXPECT_EQ(pad->firstJustReleasedButtonID(), 0);
}

TEST_F(KsGamepadTest, ByNameEnumerationsReadWithTheirTypeName) {
    auto pad = platform::make<KsGamepad>(0);
    platform::Dynamic mode = platform::Reflect::field(platform::Dynamic(pad), "deadZoneMode");
    // A reflected enum value reads as its type name and value name; a new pad starts in
    // INDEPENDANT_AXES.
    EXPECT_EQ(mode.toString(), "KsGamepadDeadZoneMode.INDEPENDANT_AXES");
}

}  // namespace
