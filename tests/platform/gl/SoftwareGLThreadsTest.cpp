#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gl/SoftwareGLThreads.h"
#include "support/UnderProcessLimit.h"

namespace {

using platform::SoftwareGLThreads;

// LP_NUM_THREADS after the check, as the child process saw it: "unset" when it is not set.
std::vector<std::string> checkedSetting(const char* before) {
    if (before) ::setenv("LP_NUM_THREADS", before, 1);
    else ::unsetenv("LP_NUM_THREADS");
    SoftwareGLThreads::fitToProcessLimit();
    const char* after = std::getenv("LP_NUM_THREADS");
    return {after ? after : "unset"};
}

}  // namespace

// Software GL waits for ever on a rasteriser thread the system would not start: where threads
// are short it is set to draw on the calling thread before any context is made, unless the user
// chose a number; where they are not, nothing is changed.
TEST(SoftwareGLThreads, WhereThreadsAreShortItDrawsOnTheCallingThread) {
    if (!testsupport::childrenMayStartThreads())
        GTEST_SKIP() << "ThreadSanitizer ends a child process that starts a thread";
    struct Case {
        const char* name;
        int processes;       // the limit the check runs under
        const char* before;  // LP_NUM_THREADS before the check, or null
        std::string after;
        bool warned;
    };
    const int wanted = SoftwareGLThreads::threadsWanted();
    const Case cases[] = {
        {"no thread to spare", 1, nullptr, "0", true},
        {"one thread short", wanted, nullptr, "0", true},
        {"the user's own choice", 1, "4", "4", false},
        {"threads enough", wanted + 1, nullptr, "unset", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto work = [&] { return checkedSetting(c.before); };
        const testsupport::LimitedRun run = testsupport::underProcessLimit(c.processes, work);
        EXPECT_EQ(run.ending, "");
        EXPECT_EQ(run.answers, std::vector<std::string>{c.after});
        const std::string warning =
            "Warning: cannot start the threads software GL draws with "
            "(Resource temporarily unavailable); it draws on the "
            "program's own thread\n";
        EXPECT_EQ(run.errors, c.warned ? warning : "");
    }
}
