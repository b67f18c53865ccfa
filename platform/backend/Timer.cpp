/*
 * Keeps each running Timer in one static list that holds a reference to it; runDue fires the due
 * ones from a snapshot of that list, and stop takes a timer out of it.
 */
#include "platform/backend/Timer.h"

#include <algorithm>
#include <vector>

#include "platform/backend/Clock.h"

namespace platform {

namespace {

// Running timers; the list holds them alive until they stop.
std::vector<Ref<Timer>>& running() {
    static std::vector<Ref<Timer>> timers;
    return timers;
}

}  // namespace

// Intervals below 1 ms become 1; the first firing comes one interval after construction.
Timer::Timer(int intervalMs) : _interval(std::max(1, intervalMs)), _next(Clock::now() + _interval) {
    running().emplace_back(this);
}

Timer::~Timer() = default;

void Timer::stop() {
    if (!_running) return;
    _running = false;
    Ref<Timer> keep(this);
    auto& list = running();
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

Ref<Timer> Timer::delay(std::function<void()> f, int ms) {
    auto timer = make<Timer>(ms);
    Timer* raw = timer.get();
    timer->run = [raw, f = std::move(f)] {
        raw->stop();
        f();
    };
    return timer;
}

double Timer::stamp() { return Clock::now() / 1000.0; }

void Timer::runDue(double nowMs) {
    // By index over a copy: a callback may start or stop timers.
    const std::vector<Ref<Timer>> due = running();
    for (const auto& timer : due) {
        if (!timer->_running || nowMs < timer->_next) continue;
        timer->_next += timer->_interval;
        // Behind by more than an interval: with interval 100, next 1000 and now 1350, next becomes
        // 1450 and the timer fires once.
        if (timer->_next <= nowMs) timer->_next = nowMs + timer->_interval;
        if (timer->run) timer->run();
    }
}

void Timer::stopAll() {
    const std::vector<Ref<Timer>> all = running();
    for (const auto& timer : all) timer->stop();
}

}  // namespace platform
