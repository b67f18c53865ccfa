#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

using apptest::readWholeFile;
using apptest::RunResult;
using apptest::runCommand;
using apptest::runProgram;
using testsupport::TemporaryFolder;

const std::string kProgram = "'" + std::string(KS_VORNAK_PATH) + "'";

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The program works in its own folder (it finds its data there), yet the files named on its
// command line are those of the folder it was started in.
TEST(HeadlessRun, RelativePathsAreFromTheFolderItWasStartedIn) {
    const TemporaryFolder started("vornak_started_here");
    const std::string shot = "vornak_relative_shot.png";
    const fs::path besideProgram = fs::path(KS_VORNAK_PATH).parent_path() / shot;
    fs::remove(besideProgram);
    std::ofstream((started.path() / "keys.txt").string()) << "0 mousemove 10 10\nnot an event\n";
    const RunResult run =
        runCommand("cd " + quoted(started.path()) + " && " + kProgram +
                   " --headless --frames 5 --screenshot " + shot + " --input keys.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("headless: keys.txt: "), std::string::npos)
        << "the input file was read: its bad line is reported\n"
        << run.output;
    EXPECT_TRUE(fs::exists(started.path() / shot)) << run.output;
    EXPECT_FALSE(fs::exists(besideProgram));
    fs::remove(besideProgram);
}

// A screenshot that could never be written stops the start with the reason, before the first
// of a billion frames (the time limit only ends a program that would run them).
TEST(HeadlessRun, AScreenshotThatCannotBeWrittenStopsTheStart) {
    const TemporaryFolder scratch("vornak_unwritable_shot");
    std::ofstream((scratch.path() / "plain.txt").string()) << "a file, no folder";
    const struct {
        fs::path shot;
        std::string reason;
    } cases[] = {
        {scratch.path() / "missing" / "shot.png",
         "the folder " + (scratch.path() / "missing").string() + " does not exist"},
        {scratch.path() / "plain.txt" / "shot.png",
         (scratch.path() / "plain.txt").string() + " is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        const RunResult run =
            runCommand("timeout 120 " + kProgram +
                           " --headless --frames 1000000000 --screenshot '" + c.shot.string() + "'",
                       true);
        EXPECT_EQ(run.exitCode, 2) << run.output << run.errors;
        EXPECT_NE(run.errors.find("headless: cannot write the screenshot " + c.shot.string() +
                                  ": " + c.reason + "\n"),
                  std::string::npos)
            << run.errors;
    }
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"plain.txt"})
        << "no folder was made";
}

// A write that fails part way (a full disk; here the shell's file size limit of one block, well
// under the picture's size, with the signal for it ignored so that the write itself fails)
// leaves the earlier screenshot as it was.
TEST(HeadlessRun, AFailedScreenshotWriteKeepsTheEarlierOne) {
    const TemporaryFolder scratch("vornak_full_disk");
    const fs::path shot = scratch.path() / "shot.png";
    const std::string earlier(4096, 'e');
    std::ofstream(shot.string(), std::ios::binary) << earlier;
    const RunResult run = runCommand("trap '' XFSZ; ulimit -f 1; exec " + kProgram +
                                     " --headless --frames 5 --screenshot '" + shot.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("headless: cannot write the screenshot " + shot.string() + ": "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
    EXPECT_TRUE(readWholeFile(shot.string()) == earlier) << "the earlier file was changed";
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"shot.png"})
        << "no partial file left";
}

// A thread count from the environment that cannot be used is said, and the run goes on.
TEST(HeadlessRun, ABadThreadCountInTheEnvironmentIsReported) {
    const RunResult run = runCommand("KS_THREADS=abc " + kProgram + " --headless --frames 2", true);
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_NE(run.errors.find("Warning: KS_THREADS=\"abc\" is not a whole number from 1 to 256; "
                              "using the default"),
              std::string::npos)
        << run.errors;
}
