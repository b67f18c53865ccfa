#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/UnderProcessLimit.h"

namespace {

namespace fs = std::filesystem;

// The program run headless for 120 frames on four threads, its last frame saved in `home`.
std::vector<std::string> headlessRun(const fs::path& home) {
    return {"/usr/bin/env",
            // The leak check at exit needs a thread of its own.
            "ASAN_OPTIONS=detect_leaks=0", "HOME=" + home.string(),
            "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(), KS_VORNAK_PATH, "--headless", "--frames",
            "120", "--threads", "4", "--screenshot", (home / "last.png").string()};
}

}  // namespace

// Where the program may start few processes and threads (a container's process limit), it
// draws on the threads it could start and goes without the picture decoder, says each once, and
// plays as it does anywhere: it used to hang for ever, abort or stop at once, depending on how
// many threads it got.
TEST(ProcessLimitRun, TheHeadlessGamePlaysOnTheThreadsItCouldStart) {
    if (!testsupport::childrenMayStartThreads())
        GTEST_SKIP() << "ThreadSanitizer ends a child process that starts a thread";
    const testsupport::TemporaryFolder unlimitedHome("vornak-unlimited");
    const apptest::RunResult unlimited = apptest::runCommand(
        "HOME='" + unlimitedHome.path().string() + "' ASAN_OPTIONS=detect_leaks=0 '" +
        KS_VORNAK_PATH + "' --headless --frames 120 --threads 4 --screenshot '" +
        (unlimitedHome.path() / "last.png").string() + "'");
    ASSERT_EQ(unlimited.exitCode, 0) << unlimited.output;
    const std::string expectedFrame =
        apptest::readWholeFile((unlimitedHome.path() / "last.png").string());
    ASSERT_FALSE(expectedFrame.empty());
    for (const int processes : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(processes) + " processes");
        const testsupport::TemporaryFolder home("vornak-limited");
        fs::permissions(home.path(), fs::perms::all);  // the limited run is another user
        const testsupport::LimitedRun run =
            testsupport::programUnderProcessLimit(processes, headlessRun(home.path()));
        EXPECT_EQ(run.ending, "");
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // The renderer is made first and takes every thread there is.
        EXPECT_EQ(run.errors,
                  "Warning: cannot start more threads to draw with (Resource temporarily "
                  "unavailable); drawing each frame on " +
                      std::to_string(processes) +
                      " thread(s) instead of 4\n"
                      "Warning: cannot start a thread to decode pictures ahead (Resource "
                      "temporarily unavailable); each picture is decoded when it is first shown\n");
        EXPECT_TRUE(apptest::readWholeFile((home.path() / "last.png").string()) == expectedFrame)
            << "the last frame differs from the one drawn without the limit";
    }
}
