#pragma once

#include <optional>

#include "platform/runtime/Callback.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTween;

// An easing function: linear progress of a pass in, shaped progress out.
using EaseFunction = platform::Callback<double(double)>;
// A tween's start, update and completion callbacks receive the tween.
using TweenCallback = platform::Callback<void(const platform::Ref<KsTween>&)>;

// The options of every engine tween; an absent field takes its default (type ONESHOT, linear,
// no callbacks, no delays). A C++ caller writes `TweenOptions{.type = KsTween::PERSIST}`; a
// by-name caller passes an anonymous object with the same field names.
struct TweenOptions {
    // Every member has an initializer, so a designated initializer may leave any out.
    std::optional<int> type{};
    EaseFunction ease{};
    TweenCallback onStart{};
    TweenCallback onUpdate{};
    TweenCallback onComplete{};
    std::optional<double> startDelay{};
    std::optional<double> loopDelay{};
};

}  // namespace kestrel

namespace platform {

// Options written by name come as a record whose fields are read by name.
template <>
struct Convert<kestrel::TweenOptions> {
    static Dynamic to(const kestrel::TweenOptions& options);
    static kestrel::TweenOptions from(const Dynamic& value);
};

}  // namespace platform
