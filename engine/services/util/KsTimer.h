#pragma once

#include <optional>

#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTimer;
class KsTimerManager;

using TimerCallback = platform::Callback<void(const platform::Ref<KsTimer>&)>;

// Calls a function after a number of seconds of game time, once, for a number of loops, or
// without end (loops 0). Timers are advanced by the timer manager plugin (`KsTimer::manager`),
// so they follow the engine's clock: paused with the game, scaled with its time scale.
class KsTimer : public platform::Object, public IKsDestroyable {
public:
    // With a time, the timer starts at once; without one it waits for start().
    explicit KsTimer(std::optional<double> time = std::nullopt, TimerCallback callback = nullptr,
                     int loops = 1);

    // Makes the class known by name ("kestrel.util.KsTimer"); run once by the boot.
    static void registerClass();

    static platform::Ref<KsTimerManager> manager;

    // The most loops one update fires. A huge elapsed time (a large time scale) or a tiny
    // `time` set by name would otherwise keep the update firing without end; the loops beyond
    // this wait for the next updates (an endless timer drops them).
    static constexpr int MAX_LOOPS_PER_UPDATE = 1000;

    // Seconds per loop.
    double time = 0;
    // Loops to run; 0 runs without end.
    int loops = 0;
    bool active = false;
    bool finished = false;
    // Called at the end of every loop.
    TimerCallback onComplete;
    double _timeCounter = 0;
    int _loopsCounter = 0;
    bool _inManager = false;

    // Drops the callback only; the timer keeps counting.
    void destroy() override;
    // Negative values count by their size. Joins the manager when not already in it.
    virtual platform::Ref<KsTimer> start(double time = 1, TimerCallback callback = nullptr,
                                         int loops = 1);
    // Starts afresh with the same callback and loops; a negative time keeps the current one.
    virtual platform::Ref<KsTimer> reset(double newTime = -1);
    // Ends the timer and takes it out of the manager; the counters stay.
    virtual void cancel();
    virtual void update(double elapsed);
    virtual double get_timeLeft();
    virtual double get_elapsedTime();
    virtual int get_loopsLeft();
    virtual int get_elapsedLoops();
    virtual double get_progress();

private:
    // Called when an update has fired its most loops and more are due.
    void passOverLoopsBeyondOneUpdate();
};

}  // namespace kestrel
