#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/backend/InputScript.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "support/TemporaryFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Only a reader that never comes (the code under test broken) makes a writer wait this long.
constexpr auto READER_GIVE_UP = std::chrono::seconds(20);

// Writes all of `text` into a pipe's write end, waiting for the reader as it goes, then closes
// it; gives up when the reader takes nothing for long.
void writeAndClose(int fd, const std::string& text) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::size_t done = 0;
    while (done < text.size()) {
        pollfd ready{fd, POLLOUT, 0};
        const int timeout = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(READER_GIVE_UP).count());
        if (::poll(&ready, 1, timeout) <= 0) break;
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno != EAGAIN && errno != EINTR) break;
        if (wrote > 0) done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
}

// `count` lines of a script, each with its frame.
std::string focusLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + " focusout\n";
    return text;
}

struct Loaded {
    bool ok = false;
    std::string problem;
    std::size_t events = 0;
    bool waited = false;
};

Loaded load(const std::string& path) {
    Loaded result;
    InputScript script;
    std::vector<std::string> errors;
    result.ok =
        InputScript::load(path, script, &errors, &result.problem, [&] { result.waited = true; });
    result.events = script.entries().size();
    return result;
}

// What the driver says about an input file, on standard error, and whether it was taken.
std::string installSays(const std::string& path, bool& installed) {
    HeadlessOptions options;
    options.headless = true;
    options.input = path;
    ::testing::internal::CaptureStderr();
    installed = HeadlessDriver::install(options);
    Application::shutdown();
    return ::testing::internal::GetCapturedStderr();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// A script comes from a pipe as well as from a file: the shell's `<(generate)` (a pipe its
// writer may still be filling, more than the pipe holds) and `generate | vornak --input
// /dev/stdin` give one. It is read to its end, blocking, before the first frame.
TEST(HeadlessInputTest, AScriptIsReadFromAPipeToItsEnd) {
    const std::string script = focusLines(20000);  // about 300 KB, several times a pipe's buffer
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] { writeAndClose(ends[1], script); });
    const Loaded loaded = load("/dev/fd/" + std::to_string(ends[0]));
    writer.join();
    ::close(ends[0]);
    EXPECT_TRUE(loaded.ok) << loaded.problem;
    EXPECT_EQ(loaded.events, 20000u);
    EXPECT_FALSE(loaded.waited);
}

// A named pipe nobody writes into yet is waited on, with a word that it is, as every reader of a
// pipe waits: the writer may be started after the program.
TEST(HeadlessInputTest, ANamedPipeWithoutAWriterIsWaitedOn) {
    const testsupport::TemporaryFolder scratch("input_named_pipe");
    const fs::path pipe = scratch.path() / "keys.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::mutex lock;
    std::condition_variable told;
    bool waiting = false;
    std::thread writer([&] {
        {
            std::unique_lock<std::mutex> hold(lock);
            told.wait_for(hold, READER_GIVE_UP, [&] { return waiting; });
        }
        // Without waiting: a reader is there when the loader said it waits.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) writeAndClose(fd, "0 mousemove 1 2\n3 mousedown\n");
    });
    InputScript script;
    std::vector<std::string> errors;
    std::string problem;
    const bool ok = InputScript::load(pipe.string(), script, &errors, &problem, [&] {
        const std::lock_guard<std::mutex> hold(lock);
        waiting = true;
        told.notify_one();
    });
    writer.join();
    EXPECT_TRUE(ok) << problem;
    EXPECT_TRUE(waiting);
    EXPECT_EQ(script.entries().size(), 2u);
}

// A wrong file of many lines is told in a few: the first lines that cannot be read, then how
// many more there are; the script keeps no message for the others.
TEST(HeadlessInputTest, OnlyTheFirstBadLinesAreToldAndTheRestCounted) {
    std::string text = "0 focusin\n";
    for (int i = 0; i < 100000; ++i) text += "not an event\n";
    std::vector<std::string> errors;
    const InputScript script = InputScript::parse(text, &errors);
    EXPECT_EQ(script.entries().size(), 1u);
    EXPECT_EQ(errors.size(), static_cast<std::size_t>(InputScript::MAX_REPORTED_ERRORS));
    EXPECT_EQ(script.skippedLines(), 100000);

    const testsupport::TemporaryFolder scratch("input_many_bad_lines");
    const std::string path = (scratch.path() / "keys.txt").string();
    std::ofstream(path) << text;
    bool installed = false;
    const std::vector<std::string> said = linesOf(installSays(path, installed));
    EXPECT_TRUE(installed);
    ASSERT_EQ(said.size(), 11u);
    EXPECT_EQ(said[0], "headless: " + path + ": line 2: expected a frame number and an event " +
                           "(skipped)");
    EXPECT_EQ(said[9].rfind("headless: " + path + ": line 11: ", 0), 0u) << said[9];
    EXPECT_EQ(said[10], "headless: " + path + ": 99990 more lines that cannot be read (skipped)");
}

// Words of the line are quoted escaped (a NUL byte no longer ends the message) and shortened.
TEST(HeadlessInputTest, QuotedWordsAreEscapedAndShortened) {
    const std::string longWord(1 << 20, 'w');
    const struct {
        std::string line;
        std::string told;
    } cases[] = {
        {std::string("5 ju\0mp\n", 8), "line 1: unknown event \"ju\\x00mp\""},
        {std::string("5 wheel \x1b[2J\n"), "line 1: not a number: \"\\x1B[2J\""},
        {"5 " + longWord + "\n", "line 1: unknown event \"" + std::string(80, 'w') +
                                     "\xE2\x80\xA6 (1048576 bytes in all)\""},
    };
    const testsupport::TemporaryFolder scratch("input_quoted_words");
    const std::string path = (scratch.path() / "keys.txt").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        std::ofstream(path, std::ios::binary) << c.line;
        bool installed = false;
        EXPECT_EQ(installSays(path, installed),
                  "headless: " + path + ": " + c.told + " (skipped)\n");
        EXPECT_TRUE(installed);
    }
}

namespace {

// Writes the stage's button and key events, with "|" for each frame.
class StageLog {
public:
    explicit StageLog(Stage& stage) {
        for (const char* type :
             {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
              MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP, KeyboardEvent::KEY_DOWN,
              KeyboardEvent::KEY_UP, Event::ENTER_FRAME})
            stage.addEventListener(type, [this](Event* e) {
                const std::string type = e->get_type();
                _text += (_text.empty() ? "" : " ") + (type == Event::ENTER_FRAME ? "|" : type);
            });
    }
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace

// A press and a release on the same frame of a script reach the stage as the window's do: the
// press before that frame, the release before the next, so a game that reads its buttons once a
// frame sees both. Other buttons and keys alike, side by side. A tap the frames cannot show yet
// (on the frame after a tap, or a second one on the same frame) merges with the one before.
TEST(HeadlessInputTest, APressAndAReleaseOnOneFrameAreSeenOnTwo) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.open(WindowConfig{32, 24, 61, 0x0000FF, 0, "t"}));
    StageLog log(*backend.stage());
    backend.setScript(
        InputScript::parse("1 mousedown 0\n1 mouseup 0\n"
                           "3 mousedown right\n3 mouseup right\n3 keydown 70\n3 keyup 70\n"
                           "6 mousedown\n6 mouseup\n7 mousedown\n7 mouseup\n"
                           "9 mousedown\n9 mouseup\n"
                           "11 mousedown\n11 mouseup\n11 mousedown\n11 mouseup\n",
                           nullptr));
    for (int i = 0; i < 14; ++i) backend.step();
    EXPECT_EQ(log.text(),
              "|"                               // frame 0
              " mouseDown | mouseUp click |"    // 1, 2
              " rightMouseDown keyDown |"       // 3: the key does not wait
              " rightMouseUp keyUp |"           // 4
              " |"                              // 5
              " mouseDown | mouseUp click | |"  // 6, 7, 8: frame 7's tap merges
              " mouseDown | mouseUp click |"    // 9, 10
              " mouseDown | mouseUp click |"    // 11, 12: two taps on frame 11
              " |");                            // 13
}
