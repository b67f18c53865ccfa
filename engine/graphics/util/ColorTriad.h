#pragma once

#include "engine/graphics/util/KsColor.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// Three colours spread evenly around the hue circle, the first being the one asked about.
class ColorTriad : public platform::Object {
public:
    ColorTriad() = default;
    ColorTriad(KsColor Color1, KsColor Color2, KsColor Color3)
        : color1(Color1), color2(Color2), color3(Color3) {}

    static void registerClass();

    KsColor color1;
    KsColor color2;
    KsColor color3;
};

}  // namespace kestrel
