/*
 * Hashes a Dynamic key for ObjectMap's index by the key's kind, so that keys equal under Dynamic
 * equality always share a hash.
 */
#include "platform/runtime/ObjectMap.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/KeyedHash.h"

namespace platform {

std::size_t DynamicKeyHash::operator()(const Dynamic& key) const noexcept {
    using Kind = Dynamic::Kind;
    switch (key.kind()) {
        case Kind::Bool: return KeyedHash()(key.toBool());
        case Kind::Int:
        case Kind::Float: {
            // Int and Float both pass through a double and its bits, so the Int 3 and the Float
            // 3.0 give the same word.
            double number = key.toFloat();
            if (number == 0) number = 0;  // -0 equals 0
            return KeyedHash::word(std::bit_cast<std::uint64_t>(number));
        }
        case Kind::String: return KeyedHash()(key.stringRef());
        case Kind::Class: return std::hash<const void*>()(key.classInfo());
        case Kind::Function: return 0x9e3779b9u;
        case Kind::Null: return 0;
        default: return std::hash<const void*>()(key.object().get());
    }
}

}  // namespace platform
