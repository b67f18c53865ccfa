#pragma once

#include <string>

namespace platform {

// Mesa's software GL (llvmpipe), which presents the frames where there is no graphics card,
// starts a rasteriser thread per core when its first context is made, and then waits for ever
// on any thread the system would not start. Where the system starts few threads (a container's
// process limit), it is asked to draw on the calling thread instead, before any context exists.
class SoftwareGLThreads {
public:
    // The most rasteriser threads software GL starts.
    static constexpr int kMostThreads = 16;

    // Checks that as many threads as software GL would start can run at once; when they
    // cannot, sets LP_NUM_THREADS to 0 (unless it is set already) and says so once on
    // standard error. Call before the first GL context is made.
    static void fitToProcessLimit();
    // How many threads software GL would start: one per core, at most kMostThreads.
    static int threadsWanted();
    // Whether `count` threads can run at once beside the caller; the system's reason in
    // `why` when they cannot.
    static bool canStart(int count, std::string& why);
};

}  // namespace platform
