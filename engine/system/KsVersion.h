#pragma once

#include <string>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// The engine's version record (KsG.VERSION).
class KsVersion : public platform::Object {
public:
    static constexpr const char* ENGINE_NAME = "Kestrel";

    KsVersion(int major, int minor, int patch);

    static void registerClass();

    // An optional build mark appended after "@" (empty: none).
    static platform::Dynamic sha;

    int major = 0;
    int minor = 0;
    int patch = 0;

    std::string toString() const override;
};

}  // namespace kestrel
