#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "platform/gl/SoftwareGLThreads.h"
#include "support/PrivateXServer.h"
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

// In a window, the frames are presented through GL, which on a machine without a graphics card
// is Mesa's software GL: it waits for ever on a rasteriser thread the system would not start, so
// under a process limit the window used to hang at its first frame, deaf to SIGTERM. Now it is
// set to draw on the program's own thread, and the game plays until it is asked to end.
TEST(ProcessLimitRun, TheWindowedGameAnswersUnderAProcessLimit) {
    if (!testsupport::childrenMayStartThreads())
        GTEST_SKIP() << "ThreadSanitizer ends a child process that starts a thread";
    if (!testsupport::PrivateXServer::installed()) GTEST_SKIP() << "no Xvfb";
    testsupport::PrivateXServer server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start:\n" << server.log();
    const testsupport::TemporaryFolder home("vornak-limited-window");
    fs::permissions(home.path(), fs::perms::all);  // the limited run is another user
    // timeout asks the program to end after 15 s (exit code 124), and kills one that does not
    // answer 10 s later (137). It is one process, the program another with one thread beside its
    // own: too few for software GL's rasterisers on any machine of more than one core.
    const testsupport::LimitedRun run = testsupport::programUnderProcessLimit(
        3,
        {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", "HOME=" + home.path().string(),
         "DISPLAY=" + server.name(), "/usr/bin/timeout", "--kill-after=10", "15", KS_VORNAK_PATH});
    EXPECT_EQ(run.ending, "") << run.errors;
    EXPECT_EQ(run.exitCode, 124) << "not ended by timeout's SIGTERM\n" << run.errors;
    if (platform::SoftwareGLThreads::threadsWanted() > 1)
        EXPECT_NE(run.errors.find("Warning: cannot start the threads software GL draws with"),
                  std::string::npos)
            << run.errors;
}
