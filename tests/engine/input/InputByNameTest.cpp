/*
 * Builds replay records and touches by their dotted class names through ClassInfo::resolve and
 * createInstance, then reads, writes and calls them only through Reflect and Dynamic. The live
 * keyboard, mouse and gamepad manager are wrapped in Dynamic too, so record and playback run by
 * method name. The last test sets the same names both ways: a property write runs the class's
 * setter and its side effects, while a field write only stores the value.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/debug/replay/CodeValuePair.h"
#include "engine/debug/replay/FrameRecord.h"
#include "engine/input/gamepad/KsGamepad.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/touch/KsTouch.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/display/list/Sprite.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using platform::Dynamic;
using platform::Reflect;

// The input classes as scripts and the debugger's console reach them: by their dotted names.
class InputByNameTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override { start(); }
    // Uses EXPECT_TRUE, not ASSERT_TRUE, because gtest's ASSERT macros can only be used in
    // functions that return void; an unresolved name fails the test and returns an empty Dynamic.
    static Dynamic make(const char* name, const std::vector<Dynamic>& args) {
        const platform::ClassInfo* cls = platform::ClassInfo::resolve(name);
        EXPECT_TRUE(cls) << name;
        return cls ? Dynamic(cls->createInstance(args)) : Dynamic();
    }
};

TEST_F(InputByNameTest, RecordsAndTouchesAreMadeByName) {
    // The two constructor arguments land in code and value in that order.
    Dynamic pair = make("kestrel.system.replay.CodeValuePair", {Dynamic(65), Dynamic(2)});
    EXPECT_EQ(Reflect::field(pair, "code").toInt(), 65);
    EXPECT_EQ(Reflect::field(pair, "value").toInt(), 2);
    // The fourth constructor argument is read back as the wheel field.
    Dynamic mouse = make("kestrel.system.replay.MouseRecord",
                         {Dynamic(1), Dynamic(2), Dynamic(1), Dynamic(-3)});
    EXPECT_EQ(Reflect::field(mouse, "wheel").toInt(), -3);

    Dynamic frame = make("kestrel.system.replay.FrameRecord", {});
    // create takes the frame number, the keys and the mouse record: 4.7 is stored as frame 4, the
    // null keys stay null, and the same mouse Dynamic is kept, as the == check shows.
    Reflect::callMethod(frame, "create", {Dynamic(4.7), Dynamic(), mouse});
    EXPECT_EQ(Reflect::field(frame, "frame").toInt(), 4);
    EXPECT_TRUE(Reflect::field(frame, "keys").isNull());
    EXPECT_TRUE(Reflect::field(frame, "mouse") == mouse);

    // The third argument is read back through the touchPointID property and the first as the x
    // field.
    Dynamic touch = make("kestrel.input.touch.KsTouch", {Dynamic(3), Dynamic(4), Dynamic(9)});
    EXPECT_EQ(Reflect::getProperty(touch, "touchPointID").toInt(), 9);
    EXPECT_EQ(Reflect::field(touch, "x").toInt(), 3);
}

TEST_F(InputByNameTest, KeyboardRecordAndPlaybackByName) {
    Dynamic keys(KsG::keys);
    // With no key held, record answers null rather than an empty list.
    EXPECT_TRUE(Reflect::callMethod(keys, "record", {}).isNull());
    Dynamic pair = make("kestrel.system.replay.CodeValuePair", {Dynamic(66), Dynamic(1)});
    // playback takes one Dynamic holding the whole list, built with Convert; a pair with value 1
    // is enough for key 66 to read pressed and to be the first pressed key.
    Reflect::callMethod(keys, "playback", {platform::Convert<std::vector<Dynamic>>::to({pair})});
    EXPECT_TRUE(KsG::keys->pressed->check(66));
    EXPECT_EQ(Reflect::callMethod(keys, "firstPressed", {}).toInt(), 66);
}

TEST_F(InputByNameTest, PropertyWritesRunSettersAndFieldWritesOnlyStore) {
    Dynamic pads(KsG::gamepads);
    // Adds a gamepad at slot 0, so the global dead-zone setter has an existing pad to reach.
    headless().backend().joystick(
        platform::make<platform::JoystickEvent>(platform::JoystickEvent::DEVICE_ADDED));
    // Through the property, set_globalDeadZone also gives the existing pad 0.4; the field write
    // below changes only the manager's own value.
    Reflect::setProperty(pads, "globalDeadZone", Dynamic(0.4));
    EXPECT_DOUBLE_EQ(KsG::gamepads->_gamepads[0]->deadZone, 0.4);
    Reflect::setField(pads, "globalDeadZone", Dynamic(0.2));
    EXPECT_DOUBLE_EQ(KsG::gamepads->globalDeadZone, 0.2);
    EXPECT_DOUBLE_EQ(KsG::gamepads->_gamepads[0]->deadZone, 0.4);

    Dynamic mouse(KsG::mouse);
    // Makes the cursor visible first, so both writes start from a known state.
    KsG::mouse->set_visible(true);
    Reflect::setField(mouse, "visible", Dynamic(false));
    EXPECT_TRUE(KsG::mouse->cursorContainer->get_visible()) << "a plain write only stores";
    Reflect::setProperty(mouse, "visible", Dynamic(false));
    EXPECT_FALSE(KsG::mouse->cursorContainer->get_visible());
}

}  // namespace
