#pragma once

#include <string>

#include "engine/extras/ui/KsBarFillDirection.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// The kinds of frame collections, an enumeration whose BAR and USER values carry a parameter
// (the fill direction, a user kind's name). Kinds compare by value: the same constructor with
// equal parameters is the same kind. A kind is held as the runtime's enumeration value, so it
// reads and writes by name like any enumeration; null means "no kind".
class KsFrameCollectionType {
public:
    using Value = platform::Ref<platform::EnumValue>;

    static constexpr int IMAGE_INDEX = 0;
    static constexpr int TILES_INDEX = 1;
    static constexpr int ATLAS_INDEX = 2;
    static constexpr int FONT_INDEX = 3;
    static constexpr int BAR_INDEX = 4;
    static constexpr int CLIPPED_INDEX = 5;
    static constexpr int USER_INDEX = 6;
    static constexpr int FILTER_INDEX = 7;

    // The enumeration "kestrel.graphics.frames.KsFrameCollectionType", defined on first use.
    static const platform::EnumInfo& info();
    static void registerClass() { info(); }

    static Value IMAGE();
    static Value TILES();
    static Value ATLAS();
    static Value FONT();
    static Value BAR(KsBarFillDirection direction);
    static Value CLIPPED();
    static Value USER(const std::string& name);
    static Value FILTER();

    // Same constructor and equal parameters; two nulls are equal.
    static bool equals(const Value& a, const Value& b);
};

}  // namespace kestrel
