#pragma once

#include "engine/graphics/util/KsColor.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// Three colours of one harmony: the colour it was built from and its warmer and colder partners.
class ColorHarmony : public platform::Object {
public:
    ColorHarmony() = default;
    ColorHarmony(KsColor Original, KsColor Warmer, KsColor Colder)
        : original(Original), warmer(Warmer), colder(Colder) {}

    static void registerClass();

    KsColor original;
    KsColor warmer;
    KsColor colder;
};

}  // namespace kestrel
