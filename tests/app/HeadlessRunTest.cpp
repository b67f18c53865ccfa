#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "platform/display/list/PngCodec.h"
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

ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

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

// A screenshot that could never be written, or that is the input file, stops the start with
// the reason, before the first of a billion frames (the time limit only ends a program that
// would run them).
TEST(HeadlessRun, AScreenshotThatCannotBeWrittenStopsTheStart) {
    const TemporaryFolder scratch("vornak_unwritable_shot");
    std::ofstream((scratch.path() / "plain.txt").string()) << "a file, no folder";
    const fs::path keys = scratch.path() / "keys.txt";
    std::ofstream(keys.string()) << "0 focusin\n";
    const struct {
        fs::path shot;
        std::string reason;
        std::string more = "";  // further arguments
    } cases[] = {
        {scratch.path() / "missing" / "shot.png",
         "the folder " + (scratch.path() / "missing").string() + " does not exist"},
        {scratch.path() / "plain.txt" / "shot.png",
         (scratch.path() / "plain.txt").string() + " is not a directory"},
        {keys, "it is the same file as the input " + keys.string(), " --input " + quoted(keys)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        const RunResult run = runCommand("timeout 120 " + kProgram +
                                             " --headless --frames 1000000000 --screenshot '" +
                                             c.shot.string() + "'" + c.more,
                                         true);
        EXPECT_EQ(run.exitCode, 2) << run.output << run.errors;
        EXPECT_NE(run.errors.find("headless: cannot write the screenshot " + c.shot.string() +
                                  ": " + c.reason + "\n"),
                  std::string::npos)
            << run.errors;
    }
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"keys.txt", "plain.txt"}))
        << "no folder was made";
    EXPECT_EQ(readWholeFile(keys.string()), "0 focusin\n");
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
    // Said once, of the screenshot named, not of the temporary file it was written to first.
    EXPECT_NE(run.output.find("headless: cannot write the screenshot " + shot.string() +
                              ": file too large\n"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(readWholeFile(shot.string()) == earlier) << "the earlier file was changed";
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"shot.png"})
        << "no partial file left";
}

// "--screenshot /dev/stdout" writes into the file standard output is open on, where it stands:
// after what a file opened for appending (>>) holds, after what was written into one opened
// with ">". The file is not replaced, so what follows on standard output lands after the picture.
TEST(HeadlessRun, AScreenshotToStandardOutputGoesIntoTheFileItIsOpenOn) {
    const TemporaryFolder scratch("vornak_shot_to_stdout");
    const fs::path log = scratch.path() / "run.log";
    const std::string pngEnd("IEND\xAE\x42\x60\x82", 8);
    for (const std::string redirect : {">>", ">"}) {
        SCOPED_TRACE(redirect);
        std::ofstream(log.string()) << "earlier\n";
        const ino_t inode = inodeOf(log);
        const RunResult run = runCommand("{ echo before; " + kProgram +
                                             " --headless --frames 3 --screenshot /dev/stdout; "
                                             "echo after; } " +
                                             redirect + " " + quoted(log),
                                         true);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::string text = readWholeFile(log.string());
        const std::string kept = redirect == ">>" ? "earlier\nbefore\n" : "before\n";
        EXPECT_EQ(text.substr(0, kept.size()), kept);
        const std::size_t picture = text.find("\x89PNG\r\n\x1a\n");
        ASSERT_NE(picture, std::string::npos);
        ASSERT_GE(text.size(), picture + pngEnd.size() + 6);
        EXPECT_EQ(text.substr(text.size() - pngEnd.size() - 6), pngEnd + "after\n");
        platform::PngCodec::Image image;
        EXPECT_TRUE(
            platform::PngCodec::decode(reinterpret_cast<const std::uint8_t*>(text.data()) + picture,
                                       text.size() - 6 - picture, image));
        EXPECT_EQ(image.width, 680);
        EXPECT_EQ(inodeOf(log), inode) << "the file was replaced";
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"run.log"});
    }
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

// The start's check asks what the last write will ask, so that a whole run is not lost to it: a
// screenshot over a program that is running, or into /dev/tty in a session without a terminal,
// stops the start with the reason, before the first of a billion frames.
TEST(HeadlessRun, AScreenshotTheLastWriteWouldRefuseStopsTheStart) {
    const TemporaryFolder scratch("vornak_refused_at_start");
    const fs::path program = scratch.path() / "program";
    std::error_code noProgram;
    fs::copy_file("/bin/sleep", program, noProgram);
    if (noProgram) GTEST_SKIP() << "no /bin/sleep to run";
    fs::permissions(program, fs::perms::owner_all);
    const std::string vornak = "timeout 120 " + kProgram + " --headless --frames 1000000000";
    // The running program is waited for until it runs from its file, and stopped afterwards.
    const std::string whileRunning =
        "{ " + quoted(program) +
        " 1000 & running=$!; until [ \"$(readlink /proc/$running/exe)\" = " + quoted(program) +
        " ] || ! kill -0 $running; do :; done; ";
    const struct {
        std::string commandLine;
        std::string said;
    } cases[] = {
        {whileRunning + vornak + " --screenshot " + quoted(program) +
             "; code=$?; kill $running; exit $code; }",
         "headless: cannot write the screenshot " + program.string() + ": " + program.string() +
             " cannot be written: text file busy\n"},
        {"setsid -w " + vornak + " --screenshot /dev/tty",
         "headless: cannot write the screenshot /dev/tty: /dev/tty cannot be written: no such "
         "device or address\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const RunResult run = runCommand(c.commandLine, true);
        EXPECT_EQ(run.exitCode, 2) << run.output << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
    }
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"program"});
}
