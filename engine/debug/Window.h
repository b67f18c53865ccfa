#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace platform {
class Rectangle;
}

namespace kestrel {

// The base of the debugger's windows: a titled, sizeable sprite that the overlay lays out,
// keeps inside the screen and updates once per frame.
class Window : public platform::Sprite {
public:
    explicit Window(std::string title = "", double width = 0, double height = 0);

    static void registerClass();

    std::string title;
    double _width = 0;
    double _height = 0;

    virtual void update();
    virtual void destroy();
    virtual void resize(double width, double height);
    virtual void updateSize();
    // Moves the window so that it lies inside `bounds` (as far as its size allows).
    virtual void bound(const platform::Rectangle* bounds);
    virtual void reposition(double x, double y);
};

}  // namespace kestrel
