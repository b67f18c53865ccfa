#pragma once

#include "platform/display/list/Sprite.h"

namespace platform {
class Event;
}

// The display root of the program: puts the game object on the stage and ends the program
// when Escape is released.
class Main : public platform::Sprite {
public:
    static constexpr int ESCAPE = 27;

    Main();

    // Makes the class known by name ("Main").
    static void registerClass();

    // Creates a Main and adds it to the platform's display root.
    static void main();

    virtual void init(platform::Event* event);
    virtual void onKeyUP(platform::Event* event);
    virtual void initialize();
};
