#include "platform/gl/SoftwareGLThreads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/runtime/WorkerPool.h"

namespace platform {

void SoftwareGLThreads::fitToProcessLimit() {
    // The user's own choice stands (and with it, whatever it costs).
    if (std::getenv("LP_NUM_THREADS")) return;
    std::string why;
    if (canStart(threadsWanted(), why)) return;
    ::setenv("LP_NUM_THREADS", "0", 0);
    std::fprintf(stderr,
                 "Warning: cannot start the threads software GL draws with (%s); it draws on "
                 "the program's own thread\n",
                 why.c_str());
}

int SoftwareGLThreads::threadsWanted() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMostThreads);
}

bool SoftwareGLThreads::canStart(int count, std::string& why) {
    // A pool holds its threads at once, as software GL does, and ends them when it goes.
    const WorkerPool probe(count + 1);
    why = probe.startFailure();
    return probe.threads() == count + 1;
}

}  // namespace platform
