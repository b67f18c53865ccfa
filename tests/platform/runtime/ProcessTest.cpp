/*
 * Exercises the runtime's process-level services: the trace sink and its line format, the boot
 * step queue, the stored command line and executable path, file modification times and the working
 * directory. It also checks how Startup turns an escaping exception into a message box, a stderr
 * line and an exit code. Several tests install a global hook (trace sink, message box) whose
 * lambda captures a local vector, and reset it to nullptr before asserting, so later output cannot
 * reach a vector that has gone out of scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Boot.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/Startup.h"
#include "platform/runtime/Trace.h"

using platform::Dynamic;

TEST(Trace, WritesFileNameLineAndText) {
    std::vector<std::string> lines;
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    // The directory part of the path is dropped and the double 16.0 is printed as 16, giving
    // "PlayState.cpp:12: 16".
    platform::Trace::write("/src/game/PlayState.cpp", 12, 16.0);
    KS_TRACE("hello");
    platform::Trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PlayState.cpp:12: 16");
    // KS_TRACE fills in this file's name and its own line; only the 17-character prefix
    // "ProcessTest.cpp:2" and the 7-character tail ": hello" are compared, so digits of the line
    // past the first are not pinned down.
    EXPECT_EQ(lines[1].substr(0, 17), "ProcessTest.cpp:2");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 7), ": hello");
}

TEST(Boot, RunsTheRuntimeThenEveryStepInOrderOnce) {
    std::vector<std::string> order;
    // The first step records whether class "Array" can already be resolved; the expected "first:1"
    // means run() sets up the runtime before any step.
    platform::Boot::add("first", [&] {
        order.push_back("first:" +
                        std::to_string(platform::ClassInfo::resolve("Array") != nullptr));
    });
    platform::Boot::add("second", [&] {
        order.push_back("second");
        // A step added while run() is working is still executed in that same run, after the step
        // that added it.
        platform::Boot::add("added during the run", [&] { order.push_back("third"); });
    });
    platform::Boot::run();
    // The second run() adds nothing to order, so each step runs once.
    platform::Boot::run();
    EXPECT_EQ(order, (std::vector<std::string>{"first:1", "second", "third"}));
    // After boot has run, add() executes the step at once, which is why order ends with "late"
    // right away.
    platform::Boot::add("late", [&] { order.push_back("late"); });
    EXPECT_EQ(order.back(), "late");
    // Dynamic values map to their runtime class: text is "String", Dynamic::array() is "Array".
    EXPECT_EQ(platform::ClassInfo::of(Dynamic("text"))->name(), "String");
    EXPECT_EQ(platform::ClassInfo::of(Dynamic::array())->name(), "Array");
}

TEST(Process, KeepsTheCommandLineAndFindsItsExecutable) {
    const char* argv[] = {"vornak", "-livereload", "--frames", "3"};
    // argv[0] is the program name and is left out of args(), leaving three entries.
    platform::Process::init(4, argv);
    EXPECT_EQ(platform::Process::args(),
              (std::vector<std::string>{"-livereload", "--frames", "3"}));
    EXPECT_TRUE(platform::Process::hasArg("-livereload"));
    // executablePath() names the running test binary, not argv[0]'s "vornak".
    EXPECT_TRUE(std::filesystem::exists(platform::Process::executablePath()));
    EXPECT_EQ(std::filesystem::path(platform::Process::executablePath()).filename(),
              "test_platform_runtime");
}

TEST(Process, ModificationTimesAndWorkingDirectory) {
    // The process id in the directory name keeps concurrent runs of this test apart.
    auto dir =
        std::filesystem::temp_directory_path() / ("ks_process_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "manifest").string();
    std::ofstream(file) << "x";
    // A missing file gives an empty result rather than a time.
    EXPECT_FALSE(platform::Process::modificationTime((dir / "missing").string()));
    auto first = platform::Process::modificationTime(file);
    ASSERT_TRUE(first);
    // Pushing the write time forward by 5 seconds moves the reported value by 5000, so
    // modificationTime counts milliseconds; the 1.0 tolerance allows a millisecond of difference.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_NEAR(*platform::Process::modificationTime(file) - *first, 5000.0, 1.0);

    std::string before = platform::Process::workingDirectory();
    EXPECT_TRUE(platform::Process::setWorkingDirectory(dir.string()));
    // The temp directory may be reached through a symlink, so it is compared in canonical form
    // with what the process reports.
    EXPECT_EQ(std::filesystem::path(platform::Process::workingDirectory()),
              std::filesystem::canonical(dir));
    // Changing to a directory that does not exist returns false.
    EXPECT_FALSE(platform::Process::setWorkingDirectory((dir / "missing").string()));
    // Restoring the previous directory before removing dir keeps later tests from running inside a
    // deleted directory.
    EXPECT_TRUE(platform::Process::setWorkingDirectory(before));
    std::filesystem::remove_all(dir);
}

TEST(Startup, AFailedStartShowsTheErrorAndExitsNonZero) {
    std::vector<std::string> shown;
    platform::Startup::setMessageBox([&](const std::string& caption, const std::string& text) {
        shown.push_back(caption + "|" + text);
    });
    // runMain returns 0 when the body returns normally and 1 when anything escapes it.
    EXPECT_EQ(platform::Startup::runMain([] {}), 0);
    EXPECT_EQ(platform::Startup::runMain([] {
                  throw platform::Error(
                      "You can't set KsSubState class instance as the state for you game");
              }),
              1);
    // A thrown value that is not a std::exception is shown as "Unknown exception".
    EXPECT_EQ(platform::Startup::runMain([] { throw 42; }), 1);
    platform::Startup::setMessageBox(nullptr);
    // Both failures are shown under the caption "Error", followed by the error's own text.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Error|You can't set KsSubState class instance as the state for you game",
                         "Error|Unknown exception"}));
}

TEST(StartupDeathTest, AnErrorEscapingACallbackIsFatal) {
    // guard exits the process with code 1; EXPECT_EXIT matches "Fatal Error : " and the exception
    // text against the child's stderr.
    EXPECT_EXIT(platform::Startup::guard([] { throw std::runtime_error("boom"); }),
                ::testing::ExitedWithCode(1), "Fatal Error : boom");
}

// A failed allocation escaping the start or a callback is said in words, not by the name of
// its type ("std::bad_alloc").
TEST(Startup, MemoryThatCannotBeHadIsSaidInWords) {
    std::vector<std::string> shown;
    platform::Startup::setMessageBox([&](const std::string& caption, const std::string& text) {
        shown.push_back(caption + "|" + text);
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::Startup::runMain([] { throw std::bad_alloc(); }), 1);
    // The same wording goes both to stderr, ended by a newline, and to the message box.
    const std::string said = ::testing::internal::GetCapturedStderr();
    platform::Startup::setMessageBox(nullptr);
    EXPECT_EQ(said, "not enough memory to start the program\n");
    EXPECT_EQ(shown, std::vector<std::string>{"Error|not enough memory to start the program"});
}

TEST(StartupDeathTest, MemoryThatCannotBeHadInACallbackIsSaidInWords) {
    // Inside guard the wording says "run" rather than "start", and the process exits with code 1.
    EXPECT_EXIT(platform::Startup::guard([] { throw std::bad_alloc(); }),
                ::testing::ExitedWithCode(1),
                "Fatal Error : not enough memory to run the program\n");
}
