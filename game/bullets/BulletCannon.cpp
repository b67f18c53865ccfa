/*
 * Gives the cannon shell its own image through the Bullet constructor and draws it a fifth larger;
 * all of its flight and pooling is Bullet's.
 */
#include "game/bullets/BulletCannon.h"

#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsSound.h"
#include "game/Embed.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"

namespace bullets {

BulletCannon::BulletCannon() : Bullet(Embed::BULLET2) {}

void BulletCannon::afterConstruct() {
    Bullet::afterConstruct();
    // Set after the base set-up has loaded the picture and sized the box, so this scale lies on
    // top of it.
    scale->set(1.2, 1.2);
}

void BulletCannon::registerClass() {
    // Registered with Bullet as its parent and no fields of its own.
    platform::ClassInfo::define<BulletCannon>("bullets.BulletCannon").parent<Bullet>();
}

}  // namespace bullets
