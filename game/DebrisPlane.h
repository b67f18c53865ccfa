#pragma once

#include "engine/display/addons/display/KsExtendedSprite.h"
#include "platform/runtime/Ref.h"

namespace kestrel {
class KsTypedEmitter;
}  // namespace kestrel

// The falling wreck of a shot-down plane: thrown on in the plane's direction, it spins and falls
// under gravity trailing smoke, and removes itself after 2.8 s. It adds itself to the battle's
// effect layer.
//
// Make with platform::create<DebrisPlane>(x, y, toLeft): the set-up runs in afterConstruct.
class DebrisPlane : public kestrel::KsExtendedSprite {
public:
    explicit DebrisPlane(double x = 0, double y = 0, bool toLeft = false);
    void afterConstruct() override;

    // Makes the class known by name ("DebrisPlane"); run by the boot.
    static void registerClass();

    // The smoke trail.
    platform::Ref<kestrel::KsTypedEmitter> emitCannon;

    virtual void end();

    void update(double elapsed) override;

private:
    void startSmoke();
    bool _toLeft = false;
};
