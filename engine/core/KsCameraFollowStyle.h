#pragma once

namespace kestrel {

// How a camera follows its target; each style makes its own dead zone in KsCamera::follow.
enum class KsCameraFollowStyle {
    LOCKON,
    PLATFORMER,
    TOPDOWN,
    TOPDOWN_TIGHT,
    SCREEN_BY_SCREEN,
    NO_DEAD_ZONE,
};

}  // namespace kestrel
