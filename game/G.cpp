#include "game/G.h"

#include "platform/runtime/ClassBuilder.h"

void G::registerClass() {
    platform::ClassInfo::define<G>("G")
        .staticField("width", &G::width)
        .staticField("height", &G::height)
        .staticField("ratio", &G::ratio)
        .noFactory();
}
