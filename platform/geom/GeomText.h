#pragma once

#include <string>

namespace platform {

// Number formatting shared by the geometry values' toString.
class GeomText {
public:
    // "%.10g", the runtime's Float-to-text rule.
    static std::string number(double v);
};

}  // namespace platform
