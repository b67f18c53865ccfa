#pragma once

namespace platform {

// Corners where two line segments meet.
enum class JointStyle { MITER, ROUND, BEVEL };

}  // namespace platform
