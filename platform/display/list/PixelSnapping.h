#pragma once

namespace platform {

// Whether a bitmap's position is rounded to whole pixels when drawn.
enum class PixelSnapping { NEVER, AUTO, ALWAYS };

}  // namespace platform
