/*
 * Registers by name each turret, bullet kind, the bullet manager, the turret boat, the boat and
 * the plane, one call per class. The base Bullet is registered before the three kinds that name it
 * as their parent.
 */
#include "game/WeaponClasses.h"

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/system/KsSound.h"
#include "game/Boat.h"
#include "game/BulletManager.h"
#include "game/Plane.h"
#include "game/Turret.h"
#include "game/TurretBoat.h"
#include "game/bullets/Bullet.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"
#include "game/bullets/BulletTorpedo.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"

void registerWeaponClasses() {
    Turret::registerClass();
    bullets::Bullet::registerClass();
    bullets::BulletGun::registerClass();
    bullets::BulletCannon::registerClass();
    bullets::BulletTorpedo::registerClass();
    BulletManager::registerClass();
    TurretBoat::registerClass();
    Boat::registerClass();
    Plane::registerClass();
}
