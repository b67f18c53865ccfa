#pragma once

#include <string>

#include "platform/display/text/Font.h"

namespace kestrel {

// A font loaded from an embedded block and named after the family the engine asks for,
// whatever name the data declares. Without the block the font has no data, and registering it
// changes nothing.
class EmbeddedFont : public platform::Font {
public:
    EmbeddedFont(const std::string& resourceName, const std::string& familyName);
};

}  // namespace kestrel
