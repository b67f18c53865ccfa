#pragma once

namespace kestrel {

// How a frame's stored rectangle is turned relative to its picture, in degrees.
class KsFrameAngle {
public:
    static constexpr int ANGLE_0 = 0;
    static constexpr int ANGLE_90 = 90;
    static constexpr int ANGLE_NEG_90 = -90;

    // Makes the values readable by name; run once by the boot.
    static void registerClass();
};

}  // namespace kestrel
