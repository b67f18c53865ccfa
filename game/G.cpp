#include "game/G.h"

#include "platform/runtime/ClassBuilder.h"

void G::init() {
    // type:        size, size, speed, range, fire delay, colour
    BULLETS = {
        {12, 32, 700, 500, 15, 0xFFFFFF},   // 0 anti-aircraft gun
        {12, 32, 1100, 600, 55, 0xFFFFFF},  // 1 cannon
        {12, 32, 60, 600, 95, 0xFFFFFF},    // 2 torpedo launcher
    };
}

void G::registerClass() {
    platform::ClassInfo::define<G>("G")
        .staticField("width", &G::width)
        .staticField("height", &G::height)
        .staticField("ratio", &G::ratio)
        .staticField("score", &G::score)
        .staticField("BULLETS", &G::BULLETS)
        .staticMethod("init", &G::init)
        .noFactory();
}
