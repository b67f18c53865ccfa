/*
 * Serves the program's time from a replaceable source: a function set with setSource wins;
 * otherwise a steady clock counted from its first read is used.
 */
#include "platform/backend/Clock.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {

std::function<double()>& source() {
    static std::function<double()> current;
    return current;
}

double realTime() {
    using namespace std::chrono;
    // Fixed on the first call, so real time reads close to 0 at first.
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

}  // namespace

double Clock::now() { return source() ? source()() : realTime(); }

// Floored first, so 1234.9 ms reads 1234.
int Clock::getTimer() { return static_cast<int>(std::floor(now())); }

void Clock::setSource(std::function<double()> s) { source() = std::move(s); }

}  // namespace platform
