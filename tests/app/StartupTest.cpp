#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "app/ProjectClass.h"
#include "platform/display/list/PngCodec.h"
#include "support/TemporaryFolder.h"

namespace {

using apptest::RunResult;
using apptest::runCommand;
using apptest::runProgram;

TEST(Startup, HeadlessRunBootsIntoTheMenuAndExitsCleanly) {
    // A folder of this run's own: copies of the suite may run side by side.
    const testsupport::TemporaryFolder folder("vornak-startup");
    const std::string shot = (folder.path() / "startup.png").string();
    RunResult run = runProgram("--headless --frames 60 --screenshot '" + shot + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The catalogue found the manifest beside the program.
    EXPECT_EQ(run.output.find("Could not load asset manifest"), std::string::npos) << run.output;
    // The last frame shows the menu's dark cover below the credits.
    std::ifstream file(shot, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    platform::PngCodec::Image image;
    ASSERT_TRUE(platform::PngCodec::decode(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 680);
    EXPECT_EQ(image.height, 512);
    EXPECT_EQ(image.pixels[400 * 680 + 340] & 0xFFFFFFu, 0x2A1A30u);
    std::filesystem::remove(shot);
}

// --help answers on standard output and succeeds; a command line the program cannot follow
// fails with code 2 and the reason and the usage on standard error, before anything starts.
TEST(Startup, HelpAndBadCommandLines) {
    const struct {
        const char* arguments;
        int exitCode;
        const char* reason;  // expected on standard error; null: standard error stays empty
    } cases[] = {
        {"--help", 0, nullptr},
        {"--bogus", 2, "unknown option: --bogus"},
        {"--headless --frames 5 -x", 2, "unknown option: -x"},
        {"--headless --frames many", 2, "--frames"},
        // No word is ignored, nor a switch that a window would not follow.
        {"--headless --frames 5 shot.png", 2, "vornak: unexpected argument: shot.png\n"},
        {"--headless ''", 2, "vornak: empty argument\n"},
        {"--frames 5", 2, "vornak: --frames needs --headless"},
        {"--screenshot shot.png", 2, "vornak: --screenshot needs --headless"},
        {"-livereload --input keys.txt", 2, "vornak: --input needs --headless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult run = runProgram(c.arguments, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
        const std::string& usage = c.reason ? run.errors : run.output;
        EXPECT_NE(usage.find("Usage: vornak"), std::string::npos);
        for (const char* option :
             {"--headless", "--frames", "--screenshot", "--input", "-livereload"})
            EXPECT_NE(usage.find(option), std::string::npos) << option;
        if (c.reason) {
            EXPECT_NE(run.errors.find(c.reason), std::string::npos);
            EXPECT_EQ(run.output, "");
        } else {
            EXPECT_EQ(run.errors, "");
            EXPECT_NE(run.output.find("Escape"), std::string::npos);  // how to leave the game
            // The debugger's toggle keys and the environment the program reads.
            EXPECT_NE(run.output.find("` or \\ (on release)"), std::string::npos);
            EXPECT_NE(run.output.find("KS_THREADS=N"), std::string::npos);
        }
    }
}

// An input that never ends stops the start with the reason once it has given more than any
// script needs; a script piped in from another program is read whole before the first frame
// (its bad line is told) and the run goes on.
TEST(Startup, InputFromADeviceOrAPipeIsReadUpToTheBound) {
    const std::string program = "'" + std::string(KS_VORNAK_PATH) + "' --headless --frames 3";
    const struct {
        std::string commandLine;
        int exitCode;
        std::string said;
    } cases[] = {
        {program + " --input /dev/zero", 2,
         "headless: cannot use the input file /dev/zero: is larger than 16 MiB, more than any "
         "input script needs\n"},
        {"printf '0 mousemove 10 10\\nnot an event\\n' | " + program + " --input /dev/stdin", 0,
         "headless: /dev/stdin: line 2: expected a frame number and an event (skipped)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const RunResult run = runCommand(c.commandLine, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
    }
}

TEST(Startup, ZoomIsTheSmallerRatioOfStageToGame) {
    struct Case {
        int width, height;
        double zoom;
    };
    const Case cases[] = {
        {680, 512, 1.0},        {1024, 768, 1.5},
        {1920, 1080, 2.109375}, {680, 1024, 1.0},  // narrow: the width ratio wins
        {2040, 512, 1.0},                          // wide: the height ratio wins
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ProjectClass::fitZoom(c.width, c.height), c.zoom)
            << c.width << "x" << c.height;
    }
}

}  // namespace
