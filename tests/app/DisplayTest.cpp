#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// Xlib defines None as a macro, which breaks GoogleTest's own None type: it comes after.
#include <X11/Xlib.h>

#include "ProgramRun.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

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

pid_t spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* files,
            char** environment) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], files, nullptr, argv.data(), environment) != 0) return 0;
    return pid;
}

// A private X server; its display name once it is ready.
class PrivateXServer {
public:
    PrivateXServer() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      "800x600x24", "-nolisten", "tcp"},
                     nullptr, environ);
        close(fds[1]);
        std::string number;
        char c;
        while (_pid && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) _name = ":" + number;
    }
    ~PrivateXServer() { stop(); }
    const std::string& name() const { return _name; }
    void stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = 0;
    }
    // True once some program has a window on the server.
    bool hasAWindow() const {
        Display* display = XOpenDisplay(_name.c_str());
        if (!display) return false;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        if (children) XFree(children);
        XCloseDisplay(display);
        return count > 0;
    }

private:
    pid_t _pid = 0;
    std::string _name;
};

TEST(Display, WithoutADisplayTheProgramSaysSoAndPointsToHeadless) {
    // `timeout` ends a program that would run unseen forever.
    const apptest::RunResult run =
        apptest::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 '" +
                            std::string(KS_VORNAK_PATH) + "' --frames 10");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, 124) << "still running after a minute";
    EXPECT_NE(run.output.find("No display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST(Display, ALostDisplayEndsTheProgramWithAMessage) {
    PrivateXServer server;
    if (server.name().empty()) GTEST_SKIP() << "no Xvfb";
    const std::string log =
        ::testing::TempDir() + "vornak_display_loss_" + std::to_string(getpid());
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    const std::string display = "DISPLAY=" + server.name();
    const std::string data = "XDG_DATA_HOME=" + ::testing::TempDir() + "vornak_display_loss_data";
    const std::string path = std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "");
    const std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    const char* environment[] = {display.c_str(), data.c_str(), path.c_str(), sanitizer.c_str(),
                                 nullptr};
    const pid_t program = spawn({KS_VORNAK_PATH}, &files, const_cast<char**>(environment));
    posix_spawn_file_actions_destroy(&files);
    ASSERT_GT(program, 0);

    int status = 0;
    bool exited = false;
    eventually(
        [&] {
            return (exited = waitpid(program, &status, WNOHANG) == program) || server.hasAWindow();
        },
        120s);
    if (exited || !server.hasAWindow()) {
        if (!exited) kill(program, SIGKILL), waitpid(program, &status, 0);
        std::remove(log.c_str());
        FAIL() << "the program never showed its window";
    }
    server.stop();
    const bool ended =
        eventually([&] { return waitpid(program, &status, WNOHANG) == program; }, 60s);
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    std::ifstream in(log);
    const std::string output{std::istreambuf_iterator<char>(in), {}};
    std::remove(log.c_str());
    ASSERT_TRUE(ended) << "still running after its display went away:\n" << output;
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 3) << output;
    EXPECT_NE(output.find("Lost the connection to the display " + server.name()), std::string::npos)
        << output;
}

}  // namespace
