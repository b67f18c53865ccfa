/*
 * Defines the collection-kind enumeration once, on first use. Plain kinds come back by index. BAR
 * and USER build a new value carrying their parameter on every call. Because of this, kinds are
 * compared with `equals` rather than by identity.
 */
#include "engine/graphics/frames/KsFrameCollectionType.h"

#include "platform/runtime/Convert.h"

namespace kestrel {

const platform::EnumInfo& KsFrameCollectionType::info() {
    // The definition is a function-local static, so it runs once and is thread-safe under C++11
    // rules. The later accessors reuse it.
    static const platform::EnumInfo& kinds = []() -> const platform::EnumInfo& {
        // The BAR parameter is a fill direction value, so its enumeration must exist first.
        registerKsBarFillDirection();
        // The number after each name is that constructor's parameter count. The order of names
        // must match the *_INDEX constants.
        return platform::EnumInfo::define("kestrel.graphics.frames.KsFrameCollectionType",
                                          {{"IMAGE", 0},
                                           {"TILES", 0},
                                           {"ATLAS", 0},
                                           {"FONT", 0},
                                           {"BAR", 1},
                                           {"CLIPPED", 0},
                                           {"USER", 1},
                                           {"FILTER", 0}});
    }();
    return kinds;
}

KsFrameCollectionType::Value KsFrameCollectionType::IMAGE() { return info().value(IMAGE_INDEX); }
KsFrameCollectionType::Value KsFrameCollectionType::TILES() { return info().value(TILES_INDEX); }
KsFrameCollectionType::Value KsFrameCollectionType::ATLAS() { return info().value(ATLAS_INDEX); }
KsFrameCollectionType::Value KsFrameCollectionType::FONT() { return info().value(FONT_INDEX); }
KsFrameCollectionType::Value KsFrameCollectionType::CLIPPED() {
    return info().value(CLIPPED_INDEX);
}
KsFrameCollectionType::Value KsFrameCollectionType::FILTER() { return info().value(FILTER_INDEX); }

KsFrameCollectionType::Value KsFrameCollectionType::BAR(KsBarFillDirection direction) {
    // The value is new on each call. Two BAR values of the same direction are equal under
    // `equals`, but they are not the same object.
    return info().createByIndex(BAR_INDEX, {platform::Convert<KsBarFillDirection>::to(direction)});
}

KsFrameCollectionType::Value KsFrameCollectionType::USER(const std::string& name) {
    return info().createByIndex(USER_INDEX, {platform::Dynamic(name)});
}

bool KsFrameCollectionType::equals(const Value& a, const Value& b) {
    // Null equals only null.
    if (!a || !b) return !a && !b;
    return a->equals(*b);
}

}  // namespace kestrel
