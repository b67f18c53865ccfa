#pragma once

namespace platform {

// Shape of a gradient fill.
enum class GradientType { LINEAR, RADIAL };

}  // namespace platform
