#pragma once

#include "engine/math/helpers/KsRange.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTextFormat;

// A format applied to the characters from range.start to range.end of a text sprite.
class KsTextFormatRange : public platform::Object {
public:
    KsTextFormatRange(platform::Ref<KsTextFormat> Format, int Start, int End);

    // Makes the class known by name ("kestrel.text.KsTextFormatRange").
    static void registerClass();

    platform::Ref<KsRange<int>> range;
    platform::Ref<KsTextFormat> format;
};

}  // namespace kestrel
