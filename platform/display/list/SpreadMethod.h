#pragma once

namespace platform {

// What a gradient does beyond its ends.
enum class SpreadMethod { PAD, REFLECT, REPEAT };

}  // namespace platform
