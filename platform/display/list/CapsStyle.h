#pragma once

namespace platform {

// Ends of an open line.
enum class CapsStyle { NONE, ROUND, SQUARE };

}  // namespace platform
