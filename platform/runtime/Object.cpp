#include "Object.h"

#include <typeinfo>

#include "platform/runtime/ClassInfo.h"

namespace platform {

std::string Object::toString() const {
    // A registered class shows its dotted name; the compiler's name is a fallback for the rest.
    if (const ClassInfo* cls = ClassInfo::of(*this)) return cls->name();
    return std::string("[object ") + typeid(*this).name() + "]";
}

}  // namespace platform
