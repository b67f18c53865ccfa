#include "Object.h"

#include <typeinfo>

namespace platform {

std::string Object::toString() const {
    // Classes registered for reflection override this with their dotted name; the
    // compiler's name is a usable fallback for the rest.
    return std::string("[object ") + typeid(*this).name() + "]";
}

}  // namespace platform
