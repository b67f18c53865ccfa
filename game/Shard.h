#pragma once

#include "engine/core/KsSprite.h"

// A short flash of an explosion: hidden until its delay has passed, then dark for 0.1 s, then
// white while it shrinks to half its size over 0.2 s, then gone. The creator sets its place and
// scale and adds it to a layer before calling start.
//
// Make with platform::create<Shard>(): the graphic is loaded in afterConstruct.
class Shard : public kestrel::KsSprite {
public:
    Shard();
    void afterConstruct() override;

    // Makes the class known by name ("Shard"); run by the boot.
    static void registerClass();

    virtual void start(double delay = 0);
    virtual void show();
    virtual void setWhite();
    virtual void end();
};
