#pragma once

#include "platform/tween/TweenService.h"

namespace testsupport {

// The tween service on a clock the test moves by hand, beside the game's own clock.
class TestTweenClock {
public:
    // Puts the clock at 0, makes it the service's clock and drops every tween.
    static void start() {
        nowMs() = 0;
        platform::TweenService::setClock(&read);
        platform::TweenService::reset();
    }
    // Moves the clock on by `ms` and runs one update of the service.
    static void advance(double ms) {
        nowMs() += ms;
        platform::TweenService::update(nowMs());
    }
    // The clock's time, in milliseconds.
    static double& nowMs() {
        static double now = 0;
        return now;
    }

private:
    static double read() { return nowMs(); }
};

}  // namespace testsupport
