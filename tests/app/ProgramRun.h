#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace apptest {

struct RunResult {
    int exitCode = -1;  // -1 when the program did not exit normally (a signal, a crash)
    std::string output;  // standard output and standard error, interleaved
};

// Runs a shell command line (the program with its arguments, maybe an environment before it)
// from the root folder, so that the program must find its data beside itself, and collects its
// output and exit code.
inline RunResult runCommand(const std::string& commandLine) {
    const std::string command = "cd / && " + commandLine + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The program built beside the tests, with the given arguments.
inline RunResult runProgram(const std::string& arguments) {
    return runCommand("'" + std::string(KS_VORNAK_PATH) + "' " + arguments);
}

}  // namespace apptest
