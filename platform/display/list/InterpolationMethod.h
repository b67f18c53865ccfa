#pragma once

namespace platform {

// Colour space in which gradient stops are mixed.
enum class InterpolationMethod { RGB, LINEAR_RGB };

}  // namespace platform
