#pragma once

namespace kestrel {

// How a gamepad's dead zone applies to a stick: to each axis on its own, or to the stick's
// distance from its centre.
enum class KsGamepadDeadZoneMode { INDEPENDANT_AXES, CIRCULAR };

}  // namespace kestrel
