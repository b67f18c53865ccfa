#pragma once

#include "platform/runtime/Object.h"

namespace kestrel {

// The by-name face of KsColor: its constants and static operations, and its operations on a
// colour as functions taking the colour first. Never instantiated.
class KsColor_Impl_ : public platform::Object {
public:
    KsColor_Impl_() = delete;
    static void registerClass();
};

}  // namespace kestrel
