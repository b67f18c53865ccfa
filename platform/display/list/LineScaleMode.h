#pragma once

namespace platform {

// Accepted for callers; line thickness is always in target pixels (lines do not scale).
enum class LineScaleMode { NORMAL, NONE, VERTICAL, HORIZONTAL };

}  // namespace platform
