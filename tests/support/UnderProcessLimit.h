#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// What a child process run under a process limit did.
struct LimitedRun {
    std::vector<std::string> answers;  // the lines the work gave back
    std::string errors;                // what it wrote on standard error
    std::string ending;  // how it ended when not as it should: a signal, an escaping exception,
                         // still running after a minute; empty otherwise
    int exitCode = -1;   // a program's exit code
};

// Whether a child process may start threads at all: ThreadSanitizer ends a child of a process
// with threads (it has one of its own) as soon as the child starts one.
bool childrenMayStartThreads();

// Runs `work` in a child process that may have at most `processes` processes and threads at
// once, itself included, as a container's process limit sets (RLIMIT_NPROC): `processes` 1
// lets it start no thread at all, 3 two more. Root ignores the limit, so when the tests run as
// root the child first becomes a user of its own that runs nothing else (one per test process);
// an ordinary user's other processes count too, so there only 1 is exact. A child that has not
// ended after a minute (a start that hangs) is killed.
LimitedRun underProcessLimit(int processes, const std::function<std::vector<std::string>()>& work);

// The same for a program: `command` is its path and arguments. Files it is to write must be in
// a folder that other users may write to.
LimitedRun programUnderProcessLimit(int processes, const std::vector<std::string>& command);

}  // namespace testsupport
