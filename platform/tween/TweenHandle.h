#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Callback.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Easing.h"

namespace platform {

// One running tween or timer of the TweenService. Callers only configure it, through the
// chained setters; the service advances, completes and drops it.
class TweenHandle : public Object {
public:
    struct Property {
        std::string name;
        double start = 0;
        double end = 0;
        // Looked up on the first step and kept, since every step sets the same member of the
        // same object: the setter of `name` in the target's class (null when the target is not
        // a plain object or has no such setter: those steps go through the by-name path).
        const ClassInfo::Setter* setter = nullptr;
        bool setterLookedUp = false;
    };

    Ref<TweenHandle> ease(Easing easing);
    Ref<TweenHandle> delay(double seconds);
    // Extra runs after the first; -1 repeats for ever.
    Ref<TweenHandle> repeat(int times);
    // Every other run goes backwards.
    Ref<TweenHandle> reflect();
    Ref<TweenHandle> onComplete(Callback<void()> callback);
    // A function value and the arguments it is called with.
    Ref<TweenHandle> onComplete(Dynamic function, std::vector<Dynamic> arguments);

    const Ref<Object>& target() const noexcept { return _target; }
    bool isRunning() const noexcept { return !_finished; }

private:
    friend class TweenService;

    TweenHandle(Ref<Object> target, double durationMs, std::vector<Property> properties);

    bool hasProperty(const std::string& name) const;
    void removeProperty(const std::string& name);
    void callCompletion();

    Ref<Object> _target;
    std::vector<Property> _properties;
    double _durationMs;
    double _delayMs = 0;
    double _createdAtMs = 0;
    Easing _easing;
    int _repeat = 0;
    bool _reflect = false;
    bool _started = false;
    bool _finished = false;
    std::uint64_t _createdInFrame = 0;
    Callback<void()> _onComplete;
    Dynamic _completionFunction;
    std::vector<Dynamic> _completionArguments;
};

}  // namespace platform
