#pragma once

#include "engine/core/KsSprite.h"

namespace kestrel {

// A one-pixel sprite stretched over the whole view of every camera it draws to: a sub-state's
// background colour.
class KsBGSprite : public KsSprite {
public:
    KsBGSprite();
    // Makes the one-pixel graphic once the sprite is fully built.
    void afterConstruct() override;

    static void registerClass();

    void draw() override;
};

}  // namespace kestrel
