#pragma once

namespace kestrel {

// The two axes of an analogue stick.
enum class KsAxes { X, Y };

}  // namespace kestrel
