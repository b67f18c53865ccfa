#pragma once

namespace platform {

// Measurements of one laid-out line of a TextField, in the field's pixels. `x` is where the
// line's first glyph starts (gutter, margins, indent and alignment included); `height` is
// ascent + descent + leading.
struct TextLineMetrics {
    double x = 0;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

}  // namespace platform
