#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/core/DebuggerFrontEnd.h"
#include "engine/core/KsState.h"
#include "engine/core/VCRFrontEnd.h"
#include "engine/math/KsRandom.h"
#include "platform/backend/UrlOpener.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/RuntimeRandom.h"

namespace {

using kestrel::KsG;

// `create` and `switchState` over every class the program knows, with no arguments and with
// text arguments: whatever cannot be made is reported, and the game goes on.
class ClassSweepTest : public consoletest::ConsoleCommandTest {
protected:
    void SetUp() override {
        consoletest::ConsoleCommandTest::SetUp();
        // A small screen: every frame is drawn, and the commands do not depend on its size.
        testsupport::HeadlessGame::Options small;
        small.stageWidth = small.gameWidth = 160;
        small.stageHeight = small.gameHeight = 128;
        start(nullptr, small);
        KsG::log = recorder;
        platform::UrlOpener::recordRequests();
        platform::RuntimeRandom::seed(21);
        KsG::random->set_initialSeed(21);
    }
    void TearDown() override {
        platform::UrlOpener::setHandler(nullptr);
        platform::UrlOpener::clearRequests();
        consoletest::ConsoleCommandTest::TearDown();
    }
    // Runs the line, then lets the game take it in.
    void runAndStep(const std::string& line) {
        run(line);
        KsG::vcr->resume();
        KsG::debugger->set_visible(true);
        headless().frames(2);
    }
};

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
