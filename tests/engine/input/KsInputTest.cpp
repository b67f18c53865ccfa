/*
 * Drives one KsInput through scripted press, release, update and reset steps, and checks its
 * current and last states and the queries built on them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/KsInput.h"

namespace {

using kestrel::KsInput;
using S = kestrel::KsInputState;

// Runs a script of operations: 'p' press, 'r' release, 'u' update, 'x' reset.
void run(KsInput& input, const std::string& script) {
    // Characters other than the four operations are skipped.
    for (char op : script) {
        switch (op) {
            case 'p': input.press(); break;
            case 'r': input.release_(); break;
            case 'u': input.update(); break;
            case 'x': input.reset(); break;
        }
    }
}

// Each press or release moves current into last. An update sets last to current, and turns a
// just-state into its held state only once last already matched it. So "pu" stays JUST_PRESSED and
// "puu" becomes PRESSED. A release from rest ("r") changes nothing, and reset returns both states
// to RELEASED.
TEST(KsInputTest, StatesFollowEventsAndUpdates) {
    struct Case {
        const char* script;
        int current;
        int last;
    };
    const Case cases[] = {
        {"", S::RELEASED, S::RELEASED},
        {"p", S::JUST_PRESSED, S::RELEASED},
        {"pu", S::JUST_PRESSED, S::JUST_PRESSED},
        {"puu", S::PRESSED, S::PRESSED},
        {"pr", S::JUST_RELEASED, S::JUST_PRESSED},  // a click between two steps
        {"pru", S::JUST_RELEASED, S::JUST_RELEASED},
        {"pruu", S::RELEASED, S::RELEASED},
        {"pp", S::PRESSED, S::JUST_PRESSED},  // a repeated key-down before the step
        {"puuppp", S::PRESSED, S::PRESSED},
        {"r", S::RELEASED, S::RELEASED},
        {"puurp", S::JUST_PRESSED, S::JUST_RELEASED},
        {"puux", S::RELEASED, S::RELEASED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The key code plays no part in the state changes.
        KsInput input(65);
        run(input, c.script);
        EXPECT_EQ(input.current, c.current);
        EXPECT_EQ(input.last, c.last);
    }
}

TEST(KsInputTest, QueriesAndStateTestsReadTheCurrentState) {
    KsInput input(1);
    run(input, "pu");
    EXPECT_TRUE(input.get_justPressed());
    EXPECT_TRUE(input.get_pressed());
    EXPECT_FALSE(input.get_released());
    run(input, "r");
    EXPECT_TRUE(input.get_justReleased());
    // JUST_RELEASED passes both the RELEASED and the JUST_RELEASED test. Numbers outside the state
    // range, 5 and -3, pass neither.
    EXPECT_TRUE(input.hasState(S::RELEASED));
    EXPECT_TRUE(input.hasState(S::JUST_RELEASED));
    EXPECT_FALSE(input.hasState(S::PRESSED));
    EXPECT_FALSE(input.hasState(5));
    EXPECT_FALSE(input.hasState(-3));
}

}  // namespace
