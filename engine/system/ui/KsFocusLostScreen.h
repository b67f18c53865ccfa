#pragma once

#include "platform/display/list/Sprite.h"

namespace kestrel {

// The overlay shown while the game is paused because the window lost the focus: the stage
// darkened, a play triangle in the middle and the engine logo, faint, in the corner.
class KsFocusLostScreen : public platform::Sprite {
public:
    KsFocusLostScreen();

    static void registerClass();

    // Redraws the overlay to the current stage size and moves it to the stage's corner.
    virtual void draw();
};

}  // namespace kestrel
