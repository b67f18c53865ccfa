/*
 * Implements the handle's chained setters, each storing one setting and returning the handle so
 * calls can be strung together, plus the property lookup, removal and completion call that
 * TweenService uses. A completion is either a native callback or a function value with arguments;
 * setting one kind clears the other.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>

namespace platform {

// Durations are kept in milliseconds. Property start values stay as given until the service reads
// them when the tween starts.
TweenHandle::TweenHandle(Ref<Object> target, double durationMs, std::vector<Property> properties)
    : _target(std::move(target)),
      _properties(std::move(properties)),
      _durationMs(durationMs),
      _easing(&Quad::easeOut) {}

Ref<TweenHandle> TweenHandle::ease(Easing easing) {
    // A null easing falls back to the default, so the service can call _easing without checking
    // it.
    _easing = easing ? easing : &Quad::easeOut;
    return this;
}

Ref<TweenHandle> TweenHandle::delay(double seconds) {
    // Seconds to milliseconds, e.g. 0.25 becomes 250.
    _delayMs = seconds * 1000;
    return this;
}

Ref<TweenHandle> TweenHandle::repeat(int times) {
    _repeat = times;
    return this;
}

Ref<TweenHandle> TweenHandle::reflect() {
    _reflect = true;
    return this;
}

Ref<TweenHandle> TweenHandle::onComplete(Callback<void()> callback) {
    _onComplete = std::move(callback);
    _completionFunction = nullptr;
    _completionArguments.clear();
    return this;
}

Ref<TweenHandle> TweenHandle::onComplete(Dynamic function, std::vector<Dynamic> arguments) {
    _onComplete = nullptr;
    _completionFunction = std::move(function);
    _completionArguments = std::move(arguments);
    return this;
}

bool TweenHandle::hasProperty(const std::string& name) const {
    return std::any_of(_properties.begin(), _properties.end(),
                       [&](const Property& p) { return p.name == name; });
}

void TweenHandle::removeProperty(const std::string& name) {
    // Removes every property of that name, duplicates included.
    std::erase_if(_properties, [&](const Property& p) { return p.name == name; });
}

void TweenHandle::callCompletion() {
    // Taken out first: the call may configure or drop this very handle.
    Callback<void()> callback = std::move(_onComplete);
    Dynamic function = std::move(_completionFunction);
    std::vector<Dynamic> arguments = std::move(_completionArguments);
    // Cleared explicitly, whatever a move leaves behind, so a second call finds no completion to
    // run.
    _onComplete = nullptr;
    _completionFunction = nullptr;
    // The native callback runs before the function value, but the two setters never leave both
    // set.
    if (callback) callback();
    if (function.isFunction()) function.call(arguments);
}

}  // namespace platform
