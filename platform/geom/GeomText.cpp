/*
 * Formats a double with up to ten significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20".
 */
#include "platform/geom/GeomText.h"

#include <cstdio>

namespace platform {

std::string GeomText::number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace platform
