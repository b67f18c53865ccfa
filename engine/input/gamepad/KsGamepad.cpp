/*
 * Holds one controller's state as the manager reports it: a sparse list of buttons indexed by raw
 * number, a list of raw axis values, and hat and ball points taken from the KsPoint pool. Queries
 * never create buttons; only getButton does, so reading an unused button answers false without
 * growing the list. Axis reads go through the dead zone, either per axis or, in circular mode,
 * over the stick vector built from the X and Y axes that an AxisMap names. destroy disconnects the
 * pad; after that getButton hands out loose buttons, and the hat and ball are gone.
 */
#include "engine/input/gamepad/KsGamepad.h"

#include <algorithm>
#include <cmath>

#include "engine/input/gamepad/KsGamepadButton.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsVector.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Ref;
using S = KsInputState;

namespace {
constexpr int AXIS_COUNT = 6;
}  // namespace

KsGamepad::KsGamepad(int id, double globalDeadZone)
    : id(id), hat(KsPoint::get(0, 0)), ball(KsPoint::get(0, 0)), axis(AXIS_COUNT, 0.0) {
    // Zero means no global value was given, so the default of 0.15 stays.
    if (globalDeadZone != 0) deadZone = globalDeadZone;
}

KsGamepad::~KsGamepad() = default;

Ref<KsGamepadButton> KsGamepad::getButton(int buttonID) {
    // Out of range: a loose button, so that a stray number neither fails nor grows the list.
    if (buttonID < 0 || buttonID >= MAX_BUTTONS || !connected)
        return platform::make<KsGamepadButton>(buttonID);
    // Growing fills the gap with nulls: asking for button 5 on an empty list gives six slots, and
    // only slot 5 holds a button.
    if (buttonID >= static_cast<int>(buttons.size())) buttons.resize(buttonID + 1);
    Ref<KsGamepadButton>& button = buttons[buttonID];
    if (!button) button = platform::make<KsGamepadButton>(buttonID);
    return button;
}

KsGamepadButton* KsGamepad::buttonAt(int buttonID) const {
    // Reads without making a button, so unused or out-of-range numbers give null and the callers
    // answer false.
    if (buttonID < 0 || buttonID >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[buttonID].get();
}

void KsGamepad::update() {
    for (const auto& button : buttons) {
        if (button) button->update();
    }
}

void KsGamepad::reset() {
    for (const auto& button : buttons) {
        if (button) button->reset();
    }
    // The axis list keeps its size; only the values go to zero.
    std::fill(axis.begin(), axis.end(), 0.0);
    if (hat) hat->set(0, 0);
    if (ball) ball->set(0, 0);
}

void KsGamepad::destroy() {
    connected = false;
    buttons.clear();
    axis.clear();
    // The points go back with put and are cleared. The manager's hat and ball handlers check for
    // null, so they skip this pad afterwards.
    if (hat) hat->put();
    hat = nullptr;
    if (ball) ball->put();
    ball = nullptr;
}

bool KsGamepad::checkStatus(int buttonID, int state) const {
    KsGamepadButton* button = buttonAt(buttonID);
    // Exact match: a button that is PRESSED does not pass a JUST_PRESSED check, while pressed()
    // goes through get_pressed.
    return button && button->current == state;
}

bool KsGamepad::pressed(int buttonID) const {
    KsGamepadButton* button = buttonAt(buttonID);
    return button && button->get_pressed();
}

bool KsGamepad::justPressed(int buttonID) const { return checkStatus(buttonID, S::JUST_PRESSED); }

bool KsGamepad::justReleased(int buttonID) const { return checkStatus(buttonID, S::JUST_RELEASED); }

bool KsGamepad::anyPressed(const std::vector<int>& buttonIDs) const {
    // Stops at the first match; an empty list gives false.
    return std::any_of(buttonIDs.begin(), buttonIDs.end(), [this](int b) { return pressed(b); });
}

bool KsGamepad::anyJustPressed(const std::vector<int>& buttonIDs) const {
    return std::any_of(buttonIDs.begin(), buttonIDs.end(),
                       [this](int b) { return justPressed(b); });
}

bool KsGamepad::anyJustReleased(const std::vector<int>& buttonIDs) const {
    return std::any_of(buttonIDs.begin(), buttonIDs.end(),
                       [this](int b) { return justReleased(b); });
}

int KsGamepad::firstButtonWith(bool (*matches)(int current)) const {
    for (const auto& button : buttons) {
        // Scans in button-number order, so the lowest matching number wins. Returns -1 when
        // nothing matches or the list is empty.
        if (button && matches(button->current)) return button->ID;
    }
    return -1;
}

int KsGamepad::firstPressedButtonID() const {
    // Captureless lambdas convert to the plain function pointer that firstButtonWith takes.
    return firstButtonWith([](int c) { return c == S::PRESSED || c == S::JUST_PRESSED; });
}

int KsGamepad::firstJustPressedButtonID() const {
    return firstButtonWith([](int c) { return c == S::JUST_PRESSED; });
}

int KsGamepad::firstJustReleasedButtonID() const {
    return firstButtonWith([](int c) { return c == S::JUST_RELEASED; });
}

double KsGamepad::getAxisValue(int axisID) const {
    if (axisID < 0 || axisID >= static_cast<int>(axis.size())) return 0;
    return axis[axisID];
}

double KsGamepad::outsideDeadZone(double value) const {
    // The edge is dead: with a dead zone of 0.15, a value of 0.15 gives 0 and -0.2 gives -0.2.
    return std::abs(value) > deadZone ? value : 0;
}

double KsGamepad::getAxis(int axisID) const { return outsideDeadZone(getAxisValue(axisID)); }

double KsGamepad::getXAxis(const AxisMap& axes) const {
    return getAnalogueAxisValue(KsAxes::X, axes);
}

double KsGamepad::getYAxis(const AxisMap& axes) const {
    return getAnalogueAxisValue(KsAxes::Y, axes);
}

double KsGamepad::getAnalogueAxisValue(KsAxes which, const AxisMap& axes) const {
    auto axisValue = [&](KsAxes a) {
        auto found = axes.find(a);
        // An axis missing from the map, or a number the device did not report, reads as 0.
        return found == axes.end() ? 0.0 : getAxisValue(found->second);
    };
    // Independent mode looks only at the axis asked for.
    if (deadZoneMode != KsGamepadDeadZoneMode::CIRCULAR) return outsideDeadZone(axisValue(which));
    // Dead inside a circle of the dead zone's radius; outside it both components pass as
    // they are.
    const double x = axisValue(KsAxes::X);
    const double y = axisValue(KsAxes::Y);
    Ref<KsVector> stick = KsVector::get(x, y);
    const double length = stick->get_length();
    stick->put();
    // With a dead zone of 0.15, x 0.1 and y 0.1 make a length near 0.141 and give 0. x 0.12 and y
    // 0.1 make about 0.156, so x comes back as 0.12, unscaled.
    if (length <= deadZone) return 0;
    return which == KsAxes::X ? x : y;
}

bool KsGamepad::anyButton(int state) const {
    // Uses hasState rather than an exact compare, so what counts as being in the state is up to
    // the button.
    return std::any_of(buttons.begin(), buttons.end(),
                       [state](const Ref<KsGamepadButton>& b) { return b && b->hasState(state); });
}

bool KsGamepad::anyInput() const {
    if (anyButton()) return true;
    // A resting axis slightly off zero counts: the dead zone is not applied here.
    if (std::any_of(axis.begin(), axis.end(), [](double v) { return v != 0; })) return true;
    // A null point, as after destroy, is skipped.
    for (const Ref<KsPoint>& point : {ball, hat}) {
        if (point && (point->x != 0 || point->y != 0)) return true;
    }
    return false;
}

// Reads only the sign of the hat: negative y is up and positive y is down, and the same holds for
// left and right on x. A zero or missing hat gives false for all four.
bool KsGamepad::get_dpadUp() const { return hat && hat->y < 0; }
bool KsGamepad::get_dpadDown() const { return hat && hat->y > 0; }
bool KsGamepad::get_dpadLeft() const { return hat && hat->x < 0; }
bool KsGamepad::get_dpadRight() const { return hat && hat->x > 0; }

namespace {

// A map from stick axis to axis number read by name from an object with fields "X" and "Y".
KsGamepad::AxisMap axisMapOf(const platform::Dynamic& value) {
    // A field that is absent or null leaves its axis out of the map, so that axis later reads 0.
    KsGamepad::AxisMap axes;
    for (auto [name, which] : {std::pair{"X", KsAxes::X}, std::pair{"Y", KsAxes::Y}}) {
        platform::Dynamic number = platform::Reflect::field(value, name);
        if (!number.isNull()) axes[which] = number.toInt();
    }
    return axes;
}

}  // namespace

void KsGamepad::registerClass() {
    using G = KsGamepad;
    using Args = const std::vector<platform::Dynamic>&;
    platform::ClassInfo::define<G>("kestrel.input.gamepad.KsGamepad")
        .field("id", &G::id)
        .field("buttons", &G::buttons)
        .field("connected", &G::connected)
        .field("deadZone", &G::deadZone)
        .field("deadZoneMode", &G::deadZoneMode)
        .field("hat", &G::hat)
        .field("ball", &G::ball)
        .property("dpadUp", &G::get_dpadUp)
        .property("dpadDown", &G::get_dpadDown)
        .property("dpadLeft", &G::get_dpadLeft)
        .property("dpadRight", &G::get_dpadRight)
        .field("axis", &G::axis)
        .method("getButton", &G::getButton)
        .method("update", &G::update)
        .method("reset", &G::reset)
        .method("destroy", &G::destroy)
        .method("checkStatus", &G::checkStatus)
        .method("anyPressed", &G::anyPressed)
        .method("anyJustPressed", &G::anyJustPressed)
        .method("anyJustReleased", &G::anyJustReleased)
        .method("pressed", &G::pressed)
        .method("justPressed", &G::justPressed)
        .method("justReleased", &G::justReleased)
        .method("firstPressedButtonID", &G::firstPressedButtonID)
        .method("firstJustPressedButtonID", &G::firstJustPressedButtonID)
        .method("firstJustReleasedButtonID", &G::firstJustReleasedButtonID)
        .method("getAxis", &G::getAxis)
        .method("getXAxis",
                [](G& pad, Args args) {
                    // The script passes an object with X and Y fields; with no argument, a null
                    // value goes to axisMapOf.
                    return platform::Dynamic(
                        pad.getXAxis(axisMapOf(args.empty() ? platform::Dynamic() : args[0])));
                })
        .method("getYAxis",
                [](G& pad, Args args) {
                    return platform::Dynamic(
                        pad.getYAxis(axisMapOf(args.empty() ? platform::Dynamic() : args[0])));
                })
        .method("anyButton", &G::anyButton, {platform::Dynamic(KsInputState::PRESSED)})
        .method("anyInput", &G::anyInput)
        .method("getAxisValue", &G::getAxisValue)
        .method("getAnalogueAxisValue",
                [](G& pad, Args args) {
                    // Fewer than two arguments give 0 rather than a failed read.
                    if (args.size() < 2) return platform::Dynamic(0.0);
                    KsAxes which = platform::Convert<KsAxes>::from(args[0]);
                    return platform::Dynamic(pad.getAnalogueAxisValue(which, axisMapOf(args[1])));
                })
        .constructor<int, double>({platform::Dynamic(0), platform::Dynamic(0.0)});
}

}  // namespace kestrel
