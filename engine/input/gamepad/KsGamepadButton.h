#pragma once

#include "engine/input/KsInput.h"

namespace kestrel {

// One button of a gamepad; its ID is the platform's raw button number.
class KsGamepadButton : public KsInput {
public:
    explicit KsGamepadButton(int id = 0) : KsInput(id) {}

    static void registerClass();
};

}  // namespace kestrel
