#pragma once

#include "platform/runtime/Object.h"

namespace kestrel {

// One key of a replay frame: its key code and its input state (the keyboard records only
// pressed keys, so 1 or 2).
class CodeValuePair : public platform::Object {
public:
    explicit CodeValuePair(int code = 0, int value = 0) : code(code), value(value) {}

    static void registerClass();

    int code;
    int value;
};

}  // namespace kestrel
