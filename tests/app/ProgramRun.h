#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramHome.h"

namespace apptest {

struct RunResult {
    int exitCode = -1;   // -1 when the program did not exit normally (a signal, a crash)
    std::string output;  // standard output and standard error, interleaved
    std::string errors;  // standard error alone (with `separateErrors`)
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Runs a shell command line (the program with its arguments, maybe an environment before it)
// from the root folder, so that the program must find its data beside itself, and collects its
// output and exit code; with `separateErrors` standard error is collected on its own. The run
// has a home of its own (ProgramHome).
inline RunResult runCommand(const std::string& commandLine, bool separateErrors = false) {
    const ProgramHome home;
    const std::string errorFile = home.file("errors.txt").string();
    const std::string redirect = separateErrors ? " 2>'" + errorFile + "'" : " 2>&1";
    const std::string command = "cd / && " + home.exportCommand() + " && " + commandLine + redirect;
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (separateErrors) result.errors = readWholeFile(errorFile);
    return result;
}

// The program built beside the tests, with the given arguments.
inline RunResult runProgram(const std::string& arguments, bool separateErrors = false) {
    return runCommand("'" + std::string(KS_VORNAK_PATH) + "' " + arguments, separateErrors);
}

}  // namespace apptest
