#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/core/KsState.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using kestrel::KsG;

using ClassSweepTest = consoletest::SmallGameConsoleTest;

// `create` and `switchState` over every class the program knows, with no arguments and with
// text arguments: whatever cannot be made is reported, and the game goes on.
TEST_F(ClassSweepTest, CreateAndSwitchStateTakeEveryClassName) {
    const std::vector<std::string> names = platform::ClassInfo::names();
    ASSERT_GT(names.size(), 50u);
    int made = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::size_t before = console().objectStack.size();
        runAndStep("create " + name);
        runAndStep("create " + name + " false word 12 [1] ");
        made += static_cast<int>(console().objectStack.size() - before);
        runAndStep("switchState " + name);
        runAndStep("switchState " + name + " extra words");
        ASSERT_TRUE(KsG::get_state()) << "the game always has a state";
    }
    EXPECT_GT(made, 4) << "the sweep reached classes that can be made";
    // The game still answers commands after the sweep.
    EXPECT_EQ(run("resetState"), (std::vector<std::string>{"C:resetState: State has been reset"}));
    headless().frames(2);
}

}  // namespace
