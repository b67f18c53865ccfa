#include <sys/stat.h>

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

// An input file that never ends or would fill the memory stops the start with the reason.
TEST(Startup, AnInputFileThatIsNoRegularFileIsRefused) {
    const testsupport::TemporaryFolder scratch("vornak-input");
    const std::string pipe = (scratch.path() / "keys").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& input : {std::string("/dev/zero"), pipe}) {
        SCOPED_TRACE(input);
        const RunResult run = runProgram("--headless --frames 5 --input '" + input + "'", true);
        EXPECT_EQ(run.exitCode, 2) << run.output << run.errors;
        EXPECT_NE(run.errors.find("headless: cannot use the input file " + input +
                                  ": is not a regular file (a device or a pipe)\n"),
                  std::string::npos)
            << run.errors;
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
