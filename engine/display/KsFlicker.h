#pragma once

#include <unordered_map>

#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsObject;
class KsTimer;
template <typename T>
class KsPool;

// Makes an object blink: toggles its `visible` at a fixed interval for a given time, then
// leaves it visible or hidden as asked and calls back. At most one flicker runs per object
// (the static registry binds each object to its flicker); flickers are recycled through their
// own pool. An engine timer drives the toggles, so a flicker follows the game's steps, time
// scale and pause.
class KsFlicker : public platform::Object, public IKsDestroyable {
public:
    using FlickerCallback = platform::Callback<void(const platform::Ref<KsFlicker>&)>;

    // Intervals below this are raised to it, so that a flicker can never toggle without end
    // inside one update.
    static constexpr double MIN_INTERVAL = 0.001;

    KsFlicker() = default;
    ~KsFlicker() override;

    // Makes the class known by name ("kestrel.effects.KsFlicker"); run once by the boot.
    static void registerClass();
    // Creates the pool and the registry of bound objects (empty).
    static void initClass();

    // Null while the flicker is in the pool.
    platform::Ref<KsObject> object;
    // The `visible` value the object keeps when the flicker runs out.
    bool endVisibility = true;
    platform::Ref<KsTimer> timer;
    FlickerCallback completionCallback;
    FlickerCallback progressCallback;
    double duration = 0;
    double interval = 0;

    // Starts a flicker on the object. A running one is stopped first with ForceRestart, else
    // the call is ignored. An interval of 0 or less takes the current step length.
    static void flicker(const platform::Ref<KsObject>& Object, double Duration = 1,
                        double Interval = 0.04, bool EndVisibility = true, bool ForceRestart = true,
                        FlickerCallback CompletionCallback = nullptr,
                        FlickerCallback ProgressCallback = nullptr);
    static bool isFlickering(const platform::Ref<KsObject>& Object);
    static void stopFlickering(const platform::Ref<KsObject>& Object);

    // Clears the object, timer and callbacks; does not cancel the timer.
    void destroy() override;
    virtual void start(const platform::Ref<KsObject>& Object, double Duration, double Interval,
                       bool EndVisibility, FlickerCallback CompletionCallback,
                       FlickerCallback ProgressCallback);
    // Cancels the timer and leaves the object visible (whatever the end visibility), no callback.
    virtual void stop();
    // Unbinds the object and returns this flicker to the pool.
    virtual void release();
    // One completed interval of the timer: a toggle, and the end after the last one.
    virtual void flickerProgress(const platform::Ref<KsTimer>& Timer);

    static platform::Ref<KsPool<KsFlicker>> _pool;
    static std::unordered_map<const KsObject*, platform::Ref<KsFlicker>> _boundObjects;

private:
    static KsPool<KsFlicker>& pool();
};

}  // namespace kestrel
