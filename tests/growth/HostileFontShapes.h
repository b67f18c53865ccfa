#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/text/FontFace.h"

namespace growthinput {

// The hostile fonts (HostileFonts.h) as a table: how each is made, the most its format holds, and
// what a reader counts in the loaded face to show that it read the whole of it.
using FontCounts = std::vector<long long>;

struct HostileFontShape {
    const char* name;
    std::function<std::string(std::size_t)> make;
    std::size_t most;  // the largest count its format holds
    // What a reader counts in the loaded face for a count `n`, and what it must find.
    std::function<FontCounts(platform::FontFace&, std::size_t n)> counted;
    std::function<FontCounts(std::size_t n)> expected;
};

const std::vector<HostileFontShape>& hostileFontShapes();

}  // namespace growthinput
