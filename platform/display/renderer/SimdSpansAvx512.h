#pragma once

#include "platform/display/renderer/SimdSpans.h"

namespace platform {

// The AVX-512 form of the span loops: sixteen pixels per step, and the span's last pixels drawn
// under a lane mask rather than read and written past its end.
class SimdSpansAvx512 {
public:
    // Whether this CPU runs the loops (AVX-512 F and BW).
    static bool supported();
    // The loop for `blend`, reading its texels as `fetch` says.
    static SimdSpans::Loop loopFor(SimdSpans::Blend blend, SimdSpans::Fetch fetch);
};

}  // namespace platform
