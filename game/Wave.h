#pragma once

#include "engine/core/KsSprite.h"

// A small animated wave crest at a random place of the sea: it drifts, bobs, fades and removes
// itself after 0.9 s. Purely decorative; it adds itself to the battle's wave layer.
//
// Make with platform::create<Wave>(): the set-up runs in afterConstruct.
class Wave : public kestrel::KsSprite {
public:
    Wave();
    void afterConstruct() override;

    // Makes the class known by name ("Wave"); run by the boot.
    static void registerClass();

    virtual void end();
};
