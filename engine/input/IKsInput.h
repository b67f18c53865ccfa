#pragma once

namespace kestrel {

// Anything that can be asked whether it is pressed.
class IKsInput {
public:
    virtual ~IKsInput() = default;
    virtual bool get_justReleased() const = 0;
    virtual bool get_released() const = 0;
    virtual bool get_pressed() const = 0;
    virtual bool get_justPressed() const = 0;
};

}  // namespace kestrel
