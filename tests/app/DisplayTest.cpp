#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// Xlib defines None as a macro, which breaks GoogleTest's own None type: it comes after.
#include <X11/Xlib.h>

#include "ProgramHome.h"
#include "ProgramRun.h"
#include "support/PrivateXServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::PrivateXServer;

// Waits for `done`, polling; false when it has not happened within `limit`. The limits here only
// stop a hung run from hanging the suite: they are no measure of speed.
template <typename Done>
bool eventually(Done done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// True once some program shows a window on the display: a mapped one, as SDL's own helper
// windows, made and dropped while it starts, never are.
bool showsAWindow(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return false;
    // A window may go between the listing and the question about it: not worth ending the test.
    const XErrorHandler previous = XSetErrorHandler(ignoreXError);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count);
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        shown = XGetWindowAttributes(connection, children[i], &attributes) &&
                attributes.map_state == IsViewable;
    }
    if (children) XFree(children);
    XCloseDisplay(connection);
    XSetErrorHandler(previous);
    return shown;
}

// A display name with no X server behind it: no socket in /tmp/.X11-unix, and no answer. The
// numbers are far above those that the tests' own servers take (the lowest free ones).
std::string displayWithoutServer() {
    for (int number = 93; number < 200; ++number) {
        const std::string name = ":" + std::to_string(number);
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
        if (Display* connection = XOpenDisplay(name.c_str())) {
            XCloseDisplay(connection);
            continue;
        }
        return name;
    }
    return "";
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The program running in the background on the given display, in a home of its own, its
// output collected in a file there.
class BackgroundProgram {
public:
    explicit BackgroundProgram(const std::string& display) {
        std::vector<std::string> environment = _home.environment();
        environment.insert(
            environment.end(),
            {"DISPLAY=" + display, "PATH=" + variable("PATH"),
             // A lost display ends the process at once: no leak check can run.
             "ASAN_OPTIONS=detect_leaks=0", "UBSAN_OPTIONS=" + variable("UBSAN_OPTIONS")});
        std::vector<char*> variables;
        for (auto& assignment : environment) variables.push_back(assignment.data());
        variables.push_back(nullptr);
        char* argv[] = {const_cast<char*>(KS_VORNAK_PATH), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputPath().c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&_pid, argv[0], &files, nullptr, argv, variables.data()) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~BackgroundProgram() {
        if (!running()) return;
        kill(_pid, SIGKILL);
        waitpid(_pid, &_status, 0);
    }

    bool started() const { return _pid > 0; }
    bool running() {
        if (_pid > 0 && !_ended) _ended = waitpid(_pid, &_status, WNOHANG) == _pid;
        return _pid > 0 && !_ended;
    }
    // The exit code; -1 while it runs or when a signal ended it.
    int exitCode() { return !running() && WIFEXITED(_status) ? WEXITSTATUS(_status) : -1; }
    std::string output() const { return apptest::readWholeFile(outputPath()); }

private:
    std::string outputPath() const { return _home.file("output.txt").string(); }

    apptest::ProgramHome _home;
    pid_t _pid = 0;
    int _status = 0;
    bool _ended = false;
};

struct UnusableDisplay {
    const char* name;
    std::string environment;  // an `env` command line setting the display variables
    std::string message;
};

TEST(Display, WithoutAUsableDisplayTheProgramSaysSoAndPointsToHeadless) {
    const std::string missing = displayWithoutServer();
    ASSERT_FALSE(missing.empty()) << "every display from :93 to :199 answers";
    const UnusableDisplay cases[] = {
        {"neither DISPLAY nor WAYLAND_DISPLAY", "env -u DISPLAY -u WAYLAND_DISPLAY",
         "No display to open the window on"},
        {"DISPLAY naming no X server", "env -u WAYLAND_DISPLAY DISPLAY=" + missing,
         "Cannot open the display " + missing + " "},
        {"WAYLAND_DISPLAY naming no compositor", "env -u DISPLAY WAYLAND_DISPLAY=vornak-nowhere",
         "Cannot open the display vornak-nowhere "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `timeout` ends a program that would run unseen forever (exit code 124).
        const apptest::RunResult run = apptest::runCommand(c.environment + " timeout 60 '" +
                                                           std::string(KS_VORNAK_PATH) + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Run with --headless"), std::string::npos) << run.output;
    }
}

TEST(Display, ALostDisplayEndsTheProgramWithAMessage) {
    if (!PrivateXServer::installed()) GTEST_SKIP() << "no Xvfb";
    PrivateXServer server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start:\n" << server.log();
    BackgroundProgram program(server.name());
    ASSERT_TRUE(program.started());
    const auto report = [&] {
        return "the program's output:\n" + program.output() + "the server's:\n" + server.log();
    };

    bool shown = false;
    eventually([&] { return !program.running() || (shown = showsAWindow(server.name())); }, 120s);
    ASSERT_TRUE(shown) << (program.running() ? "never showed its window\n"
                                             : "ended before its window was seen\n")
                       << report();
    server.stop();
    const bool ended = eventually([&] { return !program.running(); }, 60s);
    ASSERT_TRUE(ended) << "still running after its display went away\n" << report();
    EXPECT_EQ(program.exitCode(), 3) << report();
    EXPECT_NE(program.output().find("Lost the connection to the display " + server.name()),
              std::string::npos)
        << report();
}

}  // namespace
