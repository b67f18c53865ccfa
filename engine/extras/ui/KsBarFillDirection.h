#pragma once

namespace kestrel {

// The eight ways a bar's filled part grows. Values carry no arguments, so each is one shared
// value and comparing two of them is comparing identities. Indices 2, 3, 6 and 7 are vertical.
enum class KsBarFillDirection {
    LEFT_TO_RIGHT,
    RIGHT_TO_LEFT,
    TOP_TO_BOTTOM,
    BOTTOM_TO_TOP,
    HORIZONTAL_INSIDE_OUT,
    HORIZONTAL_OUTSIDE_IN,
    VERTICAL_INSIDE_OUT,
    VERTICAL_OUTSIDE_IN,
};

// Makes the directions known by name ("kestrel.ui.KsBarFillDirection"); safe to call again.
void registerKsBarFillDirection();

}  // namespace kestrel
