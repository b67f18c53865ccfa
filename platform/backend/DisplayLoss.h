#pragma once

namespace platform {

// What happens when the X server goes away under a running window. Xlib's own handler calls
// exit(), whose static destructors then tear SDL down over the dead connection and never
// return; instead the process says that the display was lost and ends at once, skipping every
// teardown.
class DisplayLoss {
public:
    // Takes over Xlib's handler of a broken connection, when the window runs on X (SDL has
    // loaded Xlib by then); nothing otherwise.
    static void endProcessOnLoss();

    // The exit code of a process that lost its display.
    static constexpr int EXIT_CODE = 3;
};

}  // namespace platform
