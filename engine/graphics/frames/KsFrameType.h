#pragma once

namespace kestrel {

// The kinds of frames, held as plain integers in KsFrame::type.
class KsFrameType {
public:
    static constexpr int REGULAR = 0;
    static constexpr int ROTATED = 1;
    static constexpr int EMPTY = 2;
    static constexpr int GLYPH = 3;
    static constexpr int FILTER = 4;

    // Makes the values readable by name; run once by the boot.
    static void registerClass();
};

}  // namespace kestrel
