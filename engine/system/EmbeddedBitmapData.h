#pragma once

#include <string>

#include "platform/display/list/BitmapData.h"

namespace kestrel {

// A bitmap made with the given size and fill, whose surface is then replaced by the PNG of an
// embedded block: the decoded image's size and pixels win over the arguments. Without the block
// (or with an unreadable one) the bitmap keeps the size it was made with.
class EmbeddedBitmapData : public platform::BitmapData {
public:
    EmbeddedBitmapData(const std::string& resourceName, int width, int height, bool transparent,
                       int fillColor);
};

}  // namespace kestrel
