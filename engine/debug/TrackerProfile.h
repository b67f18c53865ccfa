#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Object.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

// Which fields a tracker window shows for objects of a class, and which other profiles'
// classes it extends.
class TrackerProfile : public platform::Object {
public:
    TrackerProfile(const platform::ClassInfo* objectClass, std::vector<std::string> variables = {},
                   std::vector<const platform::ClassInfo*> extensions = {});

    static void registerClass();

    const platform::ClassInfo* objectClass = nullptr;
    std::vector<std::string> variables;
    std::vector<const platform::ClassInfo*> extensions;

    std::string toString() const override;
};

}  // namespace kestrel
