#pragma once

// The full-screen key of every game state: "F", on release, switches full screen. Each state
// calls update() once per update, after its group update. (Escape, which quits, is handled by
// the display root for the whole program.)
class FullscreenKey {
public:
    FullscreenKey() = delete;

    // Toggles KsG.fullscreen when F was released in this update; true when it did.
    static bool update();
};
