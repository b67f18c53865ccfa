#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class TextField;
}

namespace kestrel {

// Helpers the debugger's windows share.
class DebuggerUtil : public platform::Object {
public:
    static void registerClass();

    // A single-line, unselectable text field at (x, y) in the debugger font. `color` is ARGB:
    // the low 24 bits colour the text, the high byte is the field's alpha.
    static platform::Ref<platform::TextField> createTextField(
        double x = 0, double y = 0, int color = static_cast<int>(0xFFFFFFFFu), int size = 12);
};

}  // namespace kestrel
