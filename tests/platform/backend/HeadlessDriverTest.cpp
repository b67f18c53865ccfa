// The heap of this executable refuses large blocks on demand (AllocationCounter), as a machine
// short of memory would, for the test of an input script too large for the memory there is:
// kept to this one source file.
#include "bench/AllocationCounter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/backend/InputScript.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/runtime/AtomicFileError.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(HeadlessDriverTest, ParsesItsSwitchesAndKeepsTheRest) {
    const char* argv[] = {
        "vornak",  "--headless", "--frames",  "120", "-livereload", "--screenshot=out.png",
        "--input", "in.txt",     "--threads", "3"};
    const HeadlessOptions o = HeadlessDriver::parse(10, argv);
    EXPECT_TRUE(o.error.empty());
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.input, "in.txt");
    EXPECT_EQ(o.threads, 3);
    EXPECT_EQ(o.arguments, (std::vector<std::string>{"vornak", "-livereload"}));
}

TEST(HeadlessDriverTest, UnknownOptionsAndBadValuesAreReported) {
    const std::vector<std::vector<const char*>> cases = {
        {"v", "--frames", "ten"},
        {"v", "--frames", "-4"},
        {"v", "--frames"},
        {"v", "--screenshot"},
        {"v", "--input="},
        {"v", "--bogus"},
        {"v", "-frames", "3"},
        {"v", "--headless=yes"},
        {"v", "-"},
        {"v", "--threads", "0"},
        {"v", "--threads", "two"},
        // Counts are digits alone, as KS_THREADS is: a blank or a sign on either side is refused.
        {"v", "--threads", " 4"},
        {"v", "--threads", "4 "},
        {"v", "--threads", "+4"},
        {"v", "--frames", " 5"},
        {"v", "--frames", "5 "},
        {"v", "--frames", "+5"},
    };
    for (const auto& argv : cases) {
        const HeadlessOptions o = HeadlessDriver::parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_FALSE(o.error.empty()) << argv[1];
        EXPECT_FALSE(o.help);
    }
    const char* unknown[] = {"v", "--headless", "--fast"};
    EXPECT_NE(HeadlessDriver::parse(3, unknown).error.find("--fast"), std::string::npos);
}

// No word of the command line is ignored: a stray word or an empty argument is refused, and
// so is a switch that only a headless run reads when the run would open a window instead.
TEST(HeadlessDriverTest, WordsThatAreNoOptionsAndHeadlessSwitchesAloneAreRefused) {
    const std::string needsHeadless =
        " needs --headless (without it a window opens and runs until it is closed)";
    const struct {
        std::vector<const char*> argv;
        std::string error;  // empty: taken
    } cases[] = {
        {{"v", "--headless", "--frames", "5", "shot.png"}, "unexpected argument: shot.png"},
        {{"v", "level2"}, "unexpected argument: level2"},
        {{"v", "--headless", ""}, "empty argument"},
        {{"v", "", "--headless"}, "empty argument"},
        {{"v", "--frames", "5"}, "--frames" + needsHeadless},
        {{"v", "--screenshot", "shot.png"}, "--screenshot" + needsHeadless},
        {{"v", "--input=keys.txt", "-livereload"}, "--input" + needsHeadless},
        {{"v", "--input", "keys.txt", "--frames", "5"}, "--input" + needsHeadless},
        // A bad value is told before the missing --headless.
        {{"v", "--frames", "many"}, "--frames needs a whole number of frames"},
        {{"v", "--frames", "5", "--headless"}, ""},    // in any order
        {{"v", "--threads", "2", "-livereload"}, ""},  // windows draw on threads too
        {{"v"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "no arguments");
        const HeadlessOptions o =
            HeadlessDriver::parse(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(o.error, c.error);
        // Only the program and the switches read from the process arguments are kept.
        for (std::size_t i = 1; i < o.arguments.size(); ++i)
            EXPECT_EQ(o.arguments[i], "-livereload");
    }
}

TEST(HeadlessDriverTest, HelpIsAskedForAndTheUsageListsEveryOption) {
    const char* argv[] = {"vornak", "--help"};
    const HeadlessOptions o = HeadlessDriver::parse(2, argv);
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.error.empty());
    const std::string usage = HeadlessDriver::usage("vornak");
    EXPECT_EQ(usage.rfind("Usage: vornak", 0), 0u);
    for (const char* option : {"--help", "--headless", "--frames N", "--screenshot PATH",
                               "--input FILE", "--threads N", "-livereload"})
        EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    // What a headless run without a frame count does.
    EXPECT_NE(usage.find("without --frames it runs until"), std::string::npos);
}

TEST(InputScriptTest, ReadsEventsInFrameOrderAndSkipsBadLines) {
    std::vector<std::string> errors;
    const InputScript script = InputScript::parse(
        "# a comment\n"
        "5 keyup 70\n"
        "0 mousemove 10 20\n"
        "\n"
        "3 MouseDown right\n"
        "x keydown 1\n"    // no frame
        "2 jump\n"         // unknown kind
        "2 mousemove 1\n"  // too few values
        "2 mousedown 7\n"  // no such button
        "2 wheel nan\n"    // not a number
        "-1 focusin\n"     // negative frame
        "9 focusout\n",
        &errors);
    ASSERT_EQ(script.entries().size(), 4u);
    EXPECT_EQ(script.entries()[0].kind, "mousemove");
    EXPECT_EQ(script.entries()[1].kind, "mousedown");
    EXPECT_EQ(script.entries()[1].a, 2);
    EXPECT_EQ(script.entries()[3].frame, 9);
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0].rfind("line 6:", 0), 0u);
}

// The file's size is bounded where it is read, so every reader of a script has the bound.
TEST(InputScriptTest, AFileUpToTheBoundIsReadAndOneByteMoreIsNot) {
    const testsupport::TemporaryFolder scratch("input_script_bound");
    const std::string path = (scratch.path() / "keys.txt").string();
    std::ofstream(path) << "0 focusin\n";
    fs::resize_file(path, InputScript::MAX_FILE_BYTES);  // the rest: zero bytes, a bad line
    InputScript script;
    std::vector<std::string> errors;
    std::string problem;
    ASSERT_TRUE(InputScript::load(path, script, &errors, &problem)) << problem;
    EXPECT_EQ(script.entries().size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
    fs::resize_file(path, InputScript::MAX_FILE_BYTES + 1);
    EXPECT_FALSE(InputScript::load(path, script, &errors, &problem));
    EXPECT_EQ(problem, "is larger than 16 MiB, more than any input script needs");
}

TEST(InputScriptTest, KeysTypeTheirCharacterUnlessOneIsGiven) {
    EXPECT_EQ(InputScript::defaultCharCode(70), 'f');
    EXPECT_EQ(InputScript::defaultCharCode(48), '0');
    EXPECT_EQ(InputScript::defaultCharCode(96), '0');
    EXPECT_EQ(InputScript::defaultCharCode(112), 0);  // F1 types nothing
}

TEST(HeadlessDriverTest, InstalledBackendRunsTheScriptAndWritesTheScreenshot) {
    // A folder of this run's own: copies of the suite may run side by side.
    const testsupport::TemporaryFolder folder("driver-test");
    const std::string dir = folder.path().string() + "/";
    const std::string input = dir + "driver_input.txt", shot = dir + "driver_shot.png";
    std::ofstream(input) << "1 keydown 70\n2 keyup 70 102\n2 mousemove 3 4\n3 mousedown\n";
    const char* argv[] = {"vornak",  "--headless",  "--frames",     "5",
                          "--input", input.c_str(), "--screenshot", shot.c_str()};
    const HeadlessOptions options = HeadlessDriver::parse(8, argv);
    ASSERT_TRUE(HeadlessDriver::install(options));
    std::vector<std::string> log;
    const int code = Application::createWindow(
        [&] {
            Stage* stage = Application::stage();
            auto note = [&](Event* e) {
                std::string entry = e->get_type();
                if (auto* k = e->as<KeyboardEvent>())
                    entry += " " + std::to_string(k->keyCode) + "/" + std::to_string(k->charCode);
                if (auto* m = e->as<MouseEvent>())
                    entry +=
                        " " + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY));
                log.push_back(entry);
            };
            for (const char* type :
                 {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP, MouseEvent::MOUSE_DOWN})
                stage->addEventListener(type, note);
        },
        16, 16, 61, 0x00FF00, 0, "t");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Application::backend()->frameCount(), 5);
    Application::shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown 70/102", "keyUp 70/102", "mouseDown 3,4"}));
    Ref<BitmapData> image = BitmapData::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel32(1, 1), static_cast<int>(0xFF00FF00));
    std::remove(input.c_str());
    std::remove(shot.c_str());
}

// An input file is read whole before the first frame, so what would fill the memory, or never
// end (a device such as /dev/zero, stopped at the bound as it is read), is refused with the
// reason instead.
TEST(HeadlessDriverTest, UnreadableInputFileIsRefused) {
    const testsupport::TemporaryFolder scratch("driver_unreadable_input");
    const std::string huge = (scratch.path() / "huge.txt").string();
    std::ofstream(huge) << "0 focusin\n";
    fs::resize_file(huge, InputScript::MAX_FILE_BYTES + 1);  // sparse: no disk taken
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {::testing::TempDir() + "no/such/file.txt", "no such file"},
        {::testing::TempDir(), "is a directory"},  // an empty script, read silently before
        {"/dev/zero", "is larger than 16 MiB, more than any input script needs"},  // endless
        {huge, "is larger than 16 MiB, more than any input script needs"},
    };
    for (const Case& c : cases) {
        HeadlessOptions options;
        options.headless = true;
        options.input = c.path;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(HeadlessDriver::install(options)) << c.path;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.path), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
}

namespace {

// Enters a folder for a while, as the program enters its own folder once its window exists.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : _before(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(_before); }

private:
    fs::path _before;
};

}  // namespace

// The screenshot is checked when the backend is installed: a path that can never be written
// stops the start with the reason, before any frame has run and without making any folder. A
// folder that cannot be looked up is said to be so, with the system's reason, not to be missing.
TEST(HeadlessDriverTest, AScreenshotThatCannotBeWrittenIsRefusedAtTheStart) {
    const testsupport::TemporaryFolder scratch("driver_unwritable_shot");
    std::ofstream((scratch.path() / "plain.txt").string()) << "a file, no folder";
    fs::create_directories(scratch.path() / "taken.png");
    fs::create_symlink("loop.png", scratch.path() / "loop.png");
    fs::create_symlink("looped", scratch.path() / "looped");
    fs::create_symlink("gone/shot.png", scratch.path() / "into-missing.png");
    const std::string tooLong(300, 'n');
    fs::path pastPathMax = scratch.path();  // each name fits, the whole path does not
    while (pastPathMax.string().size() <= PATH_MAX) pastPathMax /= std::string(NAME_MAX, 'd');
    const struct {
        fs::path shot;
        std::string reason;
    } cases[] = {
        {scratch.path() / "missing" / "shot.png",
         "the folder " + (scratch.path() / "missing").string() + " does not exist"},
        {scratch.path() / "plain.txt" / "shot.png",
         (scratch.path() / "plain.txt").string() + " is not a directory"},
        {scratch.path() / "taken.png", (scratch.path() / "taken.png").string() + " is a directory"},
        {scratch.path() / "loop.png",
         (scratch.path() / "loop.png").string() +
             " cannot be looked up: too many levels of symbolic links"},
        {scratch.path() / tooLong,
         (scratch.path() / tooLong).string() + " cannot be looked up: file name too long"},
        {scratch.path() / "looped" / "shot.png",
         "the folder " + (scratch.path() / "looped").string() +
             " cannot be looked up: too many levels of symbolic links"},
        {pastPathMax / "shot.png", "the folder " + AtomicFileError::shown(pastPathMax.string()) +
                                       " cannot be looked up: file name too long"},
        {scratch.path() / "into-missing.png", "cannot create a file in " +
                                                  (scratch.path() / "gone").string() +
                                                  ": no such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        HeadlessOptions options;
        options.headless = true;
        options.frames = 3;
        options.screenshot = c.shot.string();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(HeadlessDriver::install(options));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "headless: cannot write the screenshot " +
                      AtomicFileError::shown(c.shot.string()) + ": " + c.reason + "\n");
    }
    EXPECT_FALSE(fs::exists(scratch.path() / "missing"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"into-missing.png", "loop.png", "looped", "plain.txt",
                                              "taken.png"}))
        << "no probe file left";
}

// Relative paths on the command line name files from the folder the program was started in,
// though the program works in another folder by the time it writes the screenshot.
TEST(HeadlessDriverTest, RelativePathsAreTakenFromTheStartingFolder) {
    const testsupport::TemporaryFolder started("driver_started_here"), own("driver_own_folder");
    {
        const InFolder in(started.path());
        std::ofstream("keys.txt") << "1 keydown 70\n";
        const char* argv[] = {"vornak",  "--headless", "--frames",     "3",
                              "--input", "keys.txt",   "--screenshot", "shot.png"};
        ASSERT_TRUE(HeadlessDriver::install(HeadlessDriver::parse(8, argv)));
    }
    const InFolder elsewhere(own.path());
    int keys = 0;
    const int code = Application::createWindow(
        [&] {
            Application::stage()->addEventListener(KeyboardEvent::KEY_DOWN,
                                                   [&](Event*) { ++keys; });
        },
        16, 16, 61, 0x00FF00, 0, "t");
    Application::shutdown();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(keys, 1) << "the input file was read";
    EXPECT_TRUE(fs::exists(started.path() / "shot.png"));
    EXPECT_FALSE(fs::exists(own.path() / "shot.png"));
}

// A screenshot that is the input file itself (the same path, a link to it, a hard link, or an
// input given through a link) would turn the input into a picture: it is refused before the
// first frame, and the input stays as it was.
TEST(HeadlessDriverTest, AScreenshotThatIsTheInputFileIsRefused) {
    const testsupport::TemporaryFolder scratch("driver_shot_over_input");
    const fs::path keys = scratch.path() / "keys.txt";
    testsupport::putFileText(keys, "1 keydown 70\n");
    fs::create_symlink("keys.txt", scratch.path() / "link.png");
    fs::create_hard_link(keys, scratch.path() / "hard.png");
    fs::create_symlink("keys.txt", scratch.path() / "input-link.txt");
    const struct {
        fs::path shot;
        fs::path input;
    } cases[] = {
        {keys, keys},
        {scratch.path() / "link.png", keys},
        {scratch.path() / "hard.png", keys},
        {keys, scratch.path() / "input-link.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot.filename().string() + " over " + c.input.filename().string());
        HeadlessOptions options;
        options.headless = true;
        options.frames = 3;
        options.screenshot = c.shot.string();
        options.input = c.input.string();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(HeadlessDriver::install(options));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "headless: cannot write the screenshot " + c.shot.string() +
                      ": it is the same file as the input " + c.input.string() + "\n");
    }
    EXPECT_EQ(testsupport::fileText(keys), "1 keydown 70\n");
}

// Words of the command line and the input file's path come from outside: every message quotes
// them escaped, as it quotes the screenshot's path, so that a line break or a terminal's control
// sequence in them cannot break the line or act on the terminal.
TEST(HeadlessDriverTest, WordsFromOutsideAreEscapedInEveryMessage) {
    const struct {
        std::vector<const char*> argv;
        std::string error;
    } words[] = {
        {{"v", "--bo\ngus"}, "unknown option: --bo\\x0Agus"},
        {{"v", "--headless", "shot\x1B[2J.png"}, "unexpected argument: shot\\x1B[2J.png"},
        {{"v", "-\xE2\x80\xAE"}, "unknown option: -\\xE2\\x80\\xAE"},
    };
    for (const auto& c : words) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(HeadlessDriver::parse(static_cast<int>(c.argv.size()), c.argv.data()).error,
                  c.error);
    }

    const testsupport::TemporaryFolder scratch("driver_escaped_input");
    const std::string odd = (scratch.path() / "keys\nfile\x1B[2J.txt").string();
    const std::string shown = AtomicFileError::shown(odd);
    ASSERT_EQ(shown.find('\n'), std::string::npos);
    const struct {
        const char* what;
        std::string contents;  // none: no file
        std::string said;
    } inputs[] = {
        {"missing", "", "headless: cannot use the input file " + shown + ": no such file\n"},
        {"with a bad line", "0 focusin\njump\n",
         "headless: " + shown + ": line 2: expected a frame number and an event (skipped)\n"},
    };
    for (const auto& c : inputs) {
        SCOPED_TRACE(c.what);
        fs::remove(odd);
        if (!c.contents.empty()) testsupport::putFileText(odd, c.contents);
        HeadlessOptions options;
        options.headless = true;
        options.frames = 1;
        options.input = odd;
        ::testing::internal::CaptureStderr();
        HeadlessDriver::install(options);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        Application::shutdown();
    }
}

// The lines of a script that cannot be read are told one by one up to a cap, then counted: one
// line is "1 more line", more are "N more lines".
TEST(HeadlessDriverTest, SkippedLinesBeyondTheCapAreCountedInWords) {
    const testsupport::TemporaryFolder scratch("driver_counted_lines");
    const std::string path = (scratch.path() / "keys.txt").string();
    for (const int extra : {1, 2}) {
        SCOPED_TRACE(extra);
        std::string text;
        for (int i = 0; i < InputScript::MAX_REPORTED_ERRORS + extra; ++i) text += "jump\n";
        testsupport::putFileText(path, text);
        HeadlessOptions options;
        options.headless = true;
        options.frames = 1;
        options.input = path;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(HeadlessDriver::install(options));
        const std::string said = ::testing::internal::GetCapturedStderr();
        Application::shutdown();
        const std::string count = extra == 1 ? "1 more line " : "2 more lines ";
        EXPECT_NE(said.find("headless: " + path + ": " + count + "that cannot be read (skipped)\n"),
                  std::string::npos)
            << said;
    }
}

// A script that the memory there is cannot hold is refused in words, not by an exception that
// would end the start.
TEST(InputScriptTest, AScriptTooLargeForTheMemoryIsRefusedInWords) {
    const testsupport::TemporaryFolder scratch("input_script_memory");
    const std::string path = (scratch.path() / "keys.txt").string();
    testsupport::putFileText(path, std::string(3u << 20, '#'));
    InputScript script;
    std::string problem;
    bool loaded = false;
    {
        const benchalloc::RefusedAbove shortOfMemory(1u << 20);
        loaded = InputScript::load(path, script, nullptr, &problem);
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(problem, "not enough memory to read it");
}
