#pragma once

#include "platform/display/list/BitmapData.h"

namespace kestrel {

// A built-in icon: the PNG of an embedded resource decoded into the bitmap, or, when the
// resource is missing or unreadable, a small generated glyph (a filled white square of the
// fallback size) so that overlays still show something.
class EmbeddedIcon : public platform::BitmapData {
public:
    EmbeddedIcon(const char* resourceName, int fallbackWidth, int fallbackHeight);
};

}  // namespace kestrel
