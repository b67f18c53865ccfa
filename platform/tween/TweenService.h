#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

class Stage;

// Tweens named fields of objects toward end values, and runs timed calls.
//
// Fields are read and written by name through the runtime's reflection, so plain fields and
// property setters both work (an Int field keeps the integer part of what it is given).
// The service keeps its own clock, the platform's millisecond timer, read once per frame on
// its own enter-frame listener: it is independent of any game loop's pause or time scale.
//
// Rules worth knowing:
// - The default easing is Quad::easeOut.
// - Start values are read when a tween actually starts, i.e. after its delay, so a field
//   that changes during the delay is tweened from where it is then.
// - A tween of zero (or negative) duration writes its end values at once; its completion still
//   waits for the service's next frame, never runs inside the call that made it.
// - Completions may start, stop or reset tweens: each tween completes at most once and a
//   dropped tween is never touched again.
// - A tween holds its target alive until it ends.
class TweenService {
public:
    using EndValues = std::vector<std::pair<std::string, double>>;

    static Ref<TweenHandle> tween(const Ref<Object>& target, double durationSeconds,
                                  const EndValues& endValues = {}, bool overwrite = true);
    // A call after `durationSeconds` (set it with onComplete on the handle).
    static Ref<TweenHandle> timer(double durationSeconds);

    // Stops the tweens of `target`: all of them for null, else only the named fields.
    // With `complete` the stopped fields jump to their end values; with `sendEvent` the
    // completion of every tween that ends here is called.
    static void stop(const Ref<Object>& target, std::nullptr_t allFields = nullptr,
                     bool complete = false, bool sendEvent = true);
    static void stop(const Ref<Object>& target, const std::vector<std::string>& fields,
                     bool complete = false, bool sendEvent = true);
    static void stop(const Ref<Object>& target, const std::string& field, bool complete = false,
                     bool sendEvent = true);
    // Ends every tween and timer, without completions.
    static void reset();

    // Advances every tween to the clock time `nowMs`. The enter-frame listener calls this
    // with the platform clock; tests may call it directly.
    static void update(double nowMs);
    // Listens to `stage`'s enter-frame events (done once by the application at start).
    static void attachTo(Stage& stage);
    // The clock reading the next tween starts from (defaults to the platform timer).
    static void setClock(double (*clockMs)());

    static int runningCount();

private:
    static void stopFields(const Ref<Object>& target, const std::vector<std::string>* fields,
                           bool complete, bool sendEvent);
    static Ref<TweenHandle> add(Ref<TweenHandle> handle, bool overwrite);
    static void advance(TweenHandle& tween, double nowMs);
    static void finish(TweenHandle& tween, bool sendEvent);
    static void compact();
    static double now();
};

}  // namespace platform
