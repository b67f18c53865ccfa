#pragma once

#include <functional>

namespace platform {

// The program's millisecond clock. By default it is the time since the clock was first read;
// a backend may drive it instead (the headless backend advances it one frame at a time).
class Clock {
public:
    // Milliseconds, as a whole number.
    static int getTimer();
    // Milliseconds with their fraction.
    static double now();
    // Makes `source` the clock (null: back to real time).
    static void setSource(std::function<double()> source);
};

// Shorthand for Clock::getTimer().
inline int getTimer() { return Clock::getTimer(); }

}  // namespace platform
