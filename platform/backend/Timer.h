#pragma once

#include <functional>

#include "platform/runtime/Ref.h"

namespace platform {

// A repeating timer on the main loop: `run` is called every `interval` milliseconds of the
// program clock until stop(). The backend calls runDue() once per loop turn, so a timer never
// fires on another thread. A loop that fell far behind fires once, not once per missed turn.
class Timer : public Object {
public:
    explicit Timer(int intervalMs);
    ~Timer() override;

    std::function<void()> run;

    void stop();
    bool isRunning() const { return _running; }

    // Calls `f` once after `ms` milliseconds; the returned timer can stop it before.
    static Ref<Timer> delay(std::function<void()> f, int ms);
    // Seconds on the program clock.
    static double stamp();
    // Fires every timer whose time has come (backends call this).
    static void runDue(double nowMs);
    // Stops every timer (a backend shutting down, or a test starting afresh).
    static void stopAll();

private:
    double _interval;
    double _next;
    bool _running = true;
};

}  // namespace platform
