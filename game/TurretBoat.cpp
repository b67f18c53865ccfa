/*
 * Points an enemy boat's deck gun at the centre of the player's ship. afterConstruct loads an
 * unanimated 24×12 picture, sets offset and origin to the same pivot 7 px from its left end, and
 * sets timerFireMax to 5. Each update measures the angle from the gun to the ship's centre and
 * turns the gun to it.
 */
#include "game/TurretBoat.h"

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsAngle.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsSound.h"
#include "game/Embed.h"
#include "game/PlayState.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"

using kestrel::KsPoint;
using platform::Ref;

TurretBoat::TurretBoat() : kestrel::KsSprite(0, 0, nullptr) {}

void TurretBoat::afterConstruct() {
    kestrel::KsSprite::afterConstruct();
    loadGraphic(platform::Dynamic(Embed::TURRETBOAT), false, 24, 12);
    // The gun pivots about a point 7 pixels from its left end.
    offset->set(7, height / 2);
    // Origin matches offset, so x and y are the pivot the gun turns about.
    origin->set(7, height / 2);
    timerFireMax = 5;
}

void TurretBoat::update(double elapsed) {
    kestrel::KsSprite::update(elapsed);
    PlayState* battle = PlayState::current();
    // Without a battle or a ship, the gun keeps its last angle.
    if (!battle || !battle->ship) return;
    const Ref<kestrel::KsSprite>& ship = battle->ship;
    // The point comes from the point pool and goes back through put once the angle is set.
    Ref<KsPoint> aim =
        KsPoint::get(ship->x + ship->get_width() / 2, ship->y + ship->get_height() / 2);
    set_angle(kestrel::KsAngle::angleBetweenPoint(Ref<kestrel::KsSprite>(this), aim, true));
    aim->put();
}

void TurretBoat::registerClass() {
    platform::ClassInfo::define<TurretBoat>("TurretBoat")
        .parent<kestrel::KsSprite>()
        .field("timerFire", &TurretBoat::timerFire)
        .field("timerFireMax", &TurretBoat::timerFireMax);
}
