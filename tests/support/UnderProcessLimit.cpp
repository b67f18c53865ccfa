#include "UnderProcessLimit.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>
#include <thread>

namespace testsupport {

namespace {

// A user id of its own for the children of one test process, so that the limit counts the
// child alone: test processes run side by side (their pids differ) and no account has it.
uid_t limitedUser() { return 30000 + static_cast<uid_t>(::getppid() % 30000); }

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        if (n < 0 && errno != EINTR) break;
    }
    return text;
}

// In the child: leaves root and takes the limit; false, said on `answers`, when it cannot.
bool becomeLimited(int processes, int answers) {
    const uid_t user = limitedUser();
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
        writeAll(answers, "could not leave root\n");
        return false;
    }
    const rlimit limit{static_cast<rlim_t>(processes), static_cast<rlim_t>(processes)};
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0) {
        writeAll(answers, "could not set the process limit\n");
        return false;
    }
    return true;
}

// Waits for the child for a minute at most, then kills it; its status, and how it ended when
// that was no exit.
int awaitChild(pid_t child, std::string& ending) {
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::minutes(1);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) {
            ending = "lost";
            return -1;
        }
        if (Clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ending = "still running after a minute";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFSIGNALED(status)) ending = "ended by signal " + std::to_string(WTERMSIG(status));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Forks a child that becomes limited, sends its standard error to the run and calls `body`
// with the end of the pipe its answers go to; `body` does not return.
LimitedRun runLimited(int processes, const std::function<void(int answers)>& body) {
    LimitedRun run;
    int answers[2], errors[2];
    // Closed on exec: a program the child starts does not hold them open.
    if (::pipe2(answers, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
        run.ending = "no pipe";
        return run;
    }
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answers[0]);
        ::close(errors[0]);
        ::dup2(errors[1], STDERR_FILENO);
        if (becomeLimited(processes, answers[1])) body(answers[1]);
        // Processes the work started, reaped here: left to the system, they would count
        // against the next child's limit until it reaps them.
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        ::_exit(0);  // no exit handlers: they belong to the test process
    }
    ::close(answers[1]);
    ::close(errors[1]);
    // Read as they come, so that a child that writes much never waits for the reader, and the
    // wait below ends a child that hangs.
    std::string said;
    std::thread answerReader([&] { said = readAll(answers[0]); });
    std::thread errorReader([&] { run.errors = readAll(errors[0]); });
    if (child > 0) run.exitCode = awaitChild(child, run.ending);
    else run.ending = "no child";
    answerReader.join();
    errorReader.join();
    ::close(answers[0]);
    ::close(errors[0]);
    for (std::size_t start = 0, end; (end = said.find('\n', start)) != std::string::npos;
         start = end + 1)
        run.answers.push_back(said.substr(start, end - start));
    return run;
}

}  // namespace

bool childrenMayStartThreads() {
#if defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return false;
#endif
#endif
    return true;
}

LimitedRun underProcessLimit(int processes, const std::function<std::vector<std::string>()>& work) {
    LimitedRun run = runLimited(processes, [&](int answers) {
        // The answers, one a line, then "end" (missing when the work threw).
        std::string said;
        try {
            for (const std::string& answer : work()) said += answer + "\n";
            said += "end\n";
        } catch (const std::exception& e) {
            said += std::string("the work threw: ") + e.what() + "\n";
        }
        std::fflush(stderr);
        writeAll(answers, said);
    });
    if (!run.answers.empty() && run.answers.back() == "end") run.answers.pop_back();
    else if (run.ending.empty()) run.ending = "the work did not return";
    return run;
}

LimitedRun programUnderProcessLimit(int processes, const std::vector<std::string>& command) {
    return runLimited(processes, [&](int answers) {
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        writeAll(answers, "could not start " + command.front() + "\n");
    });
}

}  // namespace testsupport
