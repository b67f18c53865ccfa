#include "PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* const XVFB = "/usr/bin/Xvfb";

// The limits only keep a hung server from hanging the suite: they are no measure of speed.
constexpr auto READY_LIMIT = 60s;
constexpr auto STOP_LIMIT = 10s;

// The display number the server writes to `fd` once it accepts clients; empty when it ended, or
// did not answer within READY_LIMIT, before writing a whole line.
std::string readDisplayNumber(int fd) {
    const auto end = Clock::now() + READY_LIMIT;
    std::string number;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left <= 0ms) return {};
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return {};
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        if (c == '\n') return number;
        number += c;
    }
}

pid_t spawnServer(const std::vector<std::string>& arguments, const std::string& logPath) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? 0 : pid;
}

bool waitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (::waitpid(pid, nullptr, WNOHANG) != pid) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

}  // namespace

PrivateXServer::PrivateXServer(const std::string& screen) : _folder("xvfb") {
    if (installed() && !_folder.path().empty()) start(screen);
}

PrivateXServer::~PrivateXServer() { stop(); }

bool PrivateXServer::installed() { return ::access(XVFB, X_OK) == 0; }

void PrivateXServer::start(const std::string& screen) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    // -displayfd: the server takes the first display number free at that moment and writes it
    // to the pipe once it listens, so servers starting side by side never claim the same one.
    // -noreset: a server resets when its last client leaves and drops the connections that
    // arrive meanwhile; the tests connect and leave often, and a program starting at that moment
    // would find no display.
    _pid = spawnServer({XVFB, "-displayfd", std::to_string(ends[1]), "-screen", "0", screen,
                        "-nolisten", "tcp", "-noreset"},
                       (_folder.path() / "xvfb.log").string());
    ::close(ends[1]);
    const std::string number = _pid ? readDisplayNumber(ends[0]) : "";
    ::close(ends[0]);
    if (number.empty()) return stop();
    _name = ":" + number;
}

std::string PrivateXServer::log() const {
    std::ifstream file(_folder.path() / "xvfb.log");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void PrivateXServer::stop() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    if (!waitForExit(_pid, STOP_LIMIT)) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    _pid = 0;
}

}  // namespace testsupport
