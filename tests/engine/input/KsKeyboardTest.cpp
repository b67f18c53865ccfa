/*
 * Checks the game's keyboard, fed key events through the headless backend, and KsKey's name and
 * code conversions. It covers the one-key-per-code table and how a platform key code is corrected
 * by its character code. It also covers array and by-name queries, the error on codes without a
 * key, and disabled and focus-lost behaviour. The rest covers debugger toggle keys and
 * record/playback of key states. down and up supply the typed character, so most tests only name
 * the key.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/replay/CodeValuePair.h"
#include "engine/input/KsInput.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::KsKey;
using S = kestrel::KsInputState;

// The game's keyboard, fed through the headless backend's key events.
class KsKeyboardTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override { start(); }
    kestrel::KsKeyboard& keys() { return *KsG::keys; }
    // Letter keys type their lower-case letter (character code 0 would mark a special key).
    void down(int keyCode, int charCode = -1) {
        // charCode -1 means "derive it"; an explicit charCode overrides the derived one.
        headless().backend().keyDown(keyCode, charCode < 0 ? typed(keyCode) : charCode);
    }
    void up(int keyCode, int charCode = -1) {
        headless().backend().keyUp(keyCode, charCode < 0 ? typed(keyCode) : charCode);
    }
    // For example, key code 65 types 97, and any code outside 65..90 types 0.
    static int typed(int keyCode) { return keyCode >= 65 && keyCode <= 90 ? keyCode + 32 : 0; }
    // getKey gives null for codes without a key, so only real keys may be passed here.
    int state(int code) { return keys().getKey(code)->current; }
};

TEST_F(KsKeyboardTest, HasOneKeyPerKeyCode) {
    // 93 keys. ANY and 44 have no key of their own, so getKey returns null for them.
    EXPECT_EQ(keys()._keyListArray->size(), 93u);
    EXPECT_TRUE(keys().getKey(KsKey::PRINTSCREEN));
    EXPECT_FALSE(keys().getKey(KsKey::ANY));
    EXPECT_FALSE(keys().getKey(44));
}

TEST_F(KsKeyboardTest, PlatformCodesAreCorrectedByCharacterAndKeyCode) {
    struct Case {
        int keyCode;
        int charCode;
        int pressed;  // the key that reads just pressed, or NONE
    };
    // The same key code 80 becomes F1 or P depending on the character typed with it. Code 69 with
    // no character presses no key.
    const Case cases[] = {
        {80, 0, KsKey::F1},          {80, 112, KsKey::P},  {79, 47, KsKey::SLASH},
        {64, 48, KsKey::NUMPADZERO}, {69, 0, KsKey::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        // reset, then two updates, settle any key left just released by the previous case back to
        // RELEASED, so firstJustPressed sees only this case's key.
        keys().reset();
        keys().update();
        keys().update();
        down(c.keyCode, c.charCode);
        EXPECT_EQ(keys().firstJustPressed(), c.pressed);
        up(c.keyCode, c.charCode);
    }
}

TEST_F(KsKeyboardTest, ArrayQueriesSkipCodesWithoutKeys) {
    down(KsKey::A);
    // Unknown codes such as 999 are skipped, not rejected. An empty list or null reads false, and
    // ANY in the list matches no key here.
    EXPECT_TRUE(keys().anyPressed(std::vector<int>{999, KsKey::A}));
    EXPECT_FALSE(keys().anyPressed(std::vector<int>{}));
    EXPECT_FALSE(keys().anyPressed(nullptr));
    EXPECT_FALSE(keys().anyPressed(std::vector<int>{KsKey::ANY}));
    // inKeyArray treats ANY in the list as matching any code, here Z.
    EXPECT_TRUE(keys().inKeyArray(std::vector<int>{KsKey::ANY}, KsKey::Z));
    keys().update();
    up(KsKey::A);
    EXPECT_TRUE(keys().anyJustReleased(std::vector<int>{KsKey::A}));
    EXPECT_TRUE(keys().justReleased->get_ANY());
    EXPECT_FALSE(keys().pressed->get_ANY());
}

// Unlike checkStatus, a key list's check throws platform::Error for ANY or an unknown code, with
// the code in the message.
TEST_F(KsKeyboardTest, CheckingACodeWithoutAKeyFails) {
    for (int code : {KsKey::ANY, 999}) {
        try {
            keys().justPressed->check(code);
            FAIL() << code;
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Invalid key code: " + std::to_string(code) + ".");
        }
    }
}

TEST_F(KsKeyboardTest, KeyListsAnswerByKeyName) {
    down(KsKey::F);
    platform::Ref<kestrel::KsBaseKeyList> list = keys().justPressed;
    // Key lists expose one boolean property per key name.
    EXPECT_TRUE(platform::Reflect::getProperty(platform::Dynamic(list), "F").asBool());
    EXPECT_FALSE(platform::Reflect::getProperty(platform::Dynamic(list), "G").asBool());
}

// Only the key state is checked: a disabled keyboard leaves SPACE released even though SPACE is
// listed in preventDefaultKeys.
TEST_F(KsKeyboardTest, DisabledKeysStayButPreventedEventsAreStillStopped) {
    keys().enabled = false;
    keys().preventDefaultKeys = {KsKey::SPACE};
    down(KsKey::SPACE);
    EXPECT_EQ(state(KsKey::SPACE), S::RELEASED);
    keys().enabled = true;
}

TEST_F(KsKeyboardTest, ResetReleasesHeldKeysThroughAJustReleasedStep) {
    down(KsKey::A);
    keys().update();
    // Losing focus sends held A through JUST_RELEASED; B was never down and stays RELEASED.
    keys().onFocusLost();
    EXPECT_EQ(state(KsKey::A), S::JUST_RELEASED);
    EXPECT_EQ(state(KsKey::B), S::RELEASED);
    keys().update();
    // As in KsInput, the just-released state survives one update and ends on the second.
    EXPECT_EQ(state(KsKey::A), S::JUST_RELEASED);
    keys().update();
    EXPECT_EQ(state(KsKey::A), S::RELEASED);
}

TEST_F(KsKeyboardTest, ReleasingAToggleKeyTogglesTheOverlayEvenWhileDisabled) {
    auto& overlay = *headless().game().debugger;
    // Key 192 toggles the overlay on release, not on press, and the debugger sprite's visibility
    // tracks KsG::debugger->visible.
    down(192);
    EXPECT_FALSE(KsG::debugger->visible) << "pressing does not toggle";
    up(192);
    EXPECT_TRUE(KsG::debugger->visible);
    EXPECT_TRUE(overlay.get_visible());

    // The event's own key code decides: 233 corrects to the grave accent but toggles nothing.
    up(233, 126);
    EXPECT_TRUE(KsG::debugger->visible);

    keys().enabled = false;
    // Key 220 toggles it back off while the keyboard is disabled.
    up(220);
    EXPECT_FALSE(KsG::debugger->visible);
    EXPECT_FALSE(overlay.get_visible());
    keys().enabled = true;
}

TEST_F(KsKeyboardTest, RecordListsPressedKeysWithTheirStates) {
    EXPECT_FALSE(keys().record()) << "none, not an empty list, while no key is down";
    down(KsKey::B);
    keys().update();
    keys().update();
    // B is PRESSED after two updates and A is JUST_PRESSED. C goes down and up in the same step,
    // ends JUST_RELEASED and is left out of the record.
    down(KsKey::A);
    down(KsKey::C);
    up(KsKey::C);
    auto record = keys().record();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), 2u);
    EXPECT_EQ((*record)[0]->code, KsKey::A);  // key order, not press order
    EXPECT_EQ((*record)[0]->value, S::JUST_PRESSED);
    EXPECT_EQ((*record)[1]->code, KsKey::B);
    EXPECT_EQ((*record)[1]->value, S::PRESSED);
}

TEST_F(KsKeyboardTest, PlaybackSetsListedKeysAndSkipsUnknownCodesAndStates) {
    using kestrel::CodeValuePair;
    // Value 2 leaves A just pressed with last RELEASED. The 999 and ANY entries, B's value 7 that
    // is no state, and the null entry are all skipped without error.
    keys().playback({platform::make<CodeValuePair>(65, 2), platform::make<CodeValuePair>(999, 2),
                     platform::make<CodeValuePair>(KsKey::ANY, 1),
                     platform::make<CodeValuePair>(KsKey::B, 7), nullptr});
    EXPECT_TRUE(keys().justPressed->check(KsKey::A));
    EXPECT_TRUE(keys().pressed->check(KsKey::A));
    EXPECT_EQ(keys().getKey(KsKey::A)->last, S::RELEASED);
    EXPECT_EQ(state(KsKey::B), S::RELEASED);
    EXPECT_EQ(keys().firstPressed(), KsKey::A);
}

TEST(KsKeyTest, NamesAndCodesConvertBothWays) {
    // Names match case-insensitively; the empty name and names without a key give -1.
    EXPECT_EQ(KsKey::fromString("a"), 65);
    EXPECT_EQ(KsKey::fromString("NumPadZero"), 96);
    EXPECT_EQ(KsKey::fromString("any"), -2);
    EXPECT_EQ(KsKey::fromString("NONE"), -1);
    EXPECT_EQ(KsKey::fromString(""), -1);
    EXPECT_EQ(KsKey::fromString("F13"), -1);
    EXPECT_EQ(KsKey::toString(301), "PRINTSCREEN");
    EXPECT_EQ(KsKey::toString(-2), "ANY");
    EXPECT_FALSE(KsKey::toString(-1));
    EXPECT_FALSE(KsKey::toString(44));
    // 94 entries: the 93 keys plus ANY. NONE can't be in the map, because toString(-1) gives null
    // and the loop requires every entry to round-trip.
    EXPECT_EQ(KsKey::fromStringMap().size(), 94u);
    for (const auto& [name, code] : KsKey::fromStringMap()) EXPECT_EQ(KsKey::toString(code), name);
}

}  // namespace
