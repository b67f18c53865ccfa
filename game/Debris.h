#pragma once

#include "engine/display/addons/display/KsExtendedSprite.h"
#include "platform/runtime/Ref.h"

namespace kestrel {
class KsTypedEmitter;
}  // namespace kestrel

// A black fragment thrown up by an exploding boat or by the battle's closing explosions: it shows
// up after a short random delay, spins, falls under gravity, often trails smoke, and removes
// itself 3 s after it was thrown. It adds itself to the battle's effect layer.
//
// Make with platform::create<Debris>(x, y, isEnd): the set-up runs in afterConstruct.
class Debris : public kestrel::KsExtendedSprite {
public:
    explicit Debris(double x = 0, double y = 0, bool isEnd = false);
    void afterConstruct() override;

    // Makes the class known by name ("Debris"); run by the boot.
    static void registerClass();

    // A strong throw (15 % of pieces).
    bool mega = false;
    // The piece trails smoke.
    bool fume = false;
    // The piece belongs to the battle's closing explosions.
    bool isEnd = false;
    // The smoke trail, when the piece smokes.
    platform::Ref<kestrel::KsTypedEmitter> emitCannon;

    // Shows and throws the piece.
    virtual void init();
    virtual void end();

    void update(double elapsed) override;

private:
    void startSmoke();
    void throwPiece();
};
