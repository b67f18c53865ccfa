#include "platform/runtime/ObjectMap.h"

#include <functional>
#include <string>

namespace platform {

std::size_t DynamicKeyHash::operator()(const Dynamic& key) const noexcept {
    using Kind = Dynamic::Kind;
    switch (key.kind()) {
        case Kind::Bool: return std::hash<bool>()(key.toBool());
        case Kind::Int:
        case Kind::Float: {
            double number = key.toFloat();
            return std::hash<double>()(number == 0 ? 0.0 : number);  // -0 equals 0
        }
        case Kind::String: return std::hash<std::string>()(key.stringRef());
        case Kind::Class: return std::hash<const void*>()(key.classInfo());
        case Kind::Function: return 0x9e3779b9u;
        case Kind::Null: return 0;
        default: return std::hash<const void*>()(key.object().get());
    }
}

}  // namespace platform
