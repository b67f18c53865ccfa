#pragma once

#include "engine/core/KsSprite.h"

namespace kestrel {

// A solid rectangle of the world as one sprite: it collides as a single immovable box and does
// not update itself. Its picture starts fully transparent (filling it with tiles comes later).
// Make it with platform::create<KsTileblock>(x, y, width, height): the picture is made in the
// set-up step.
class KsTileblock : public KsSprite {
public:
    KsTileblock(int X, int Y, int Width, int Height);
    ~KsTileblock() override;
    void afterConstruct() override;

    static void registerClass();

private:
    int _blockWidth;
    int _blockHeight;
};

}  // namespace kestrel
