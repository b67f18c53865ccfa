#pragma once

#include <string>

#include "engine/display/addons/display/KsExtendedSprite.h"
#include "platform/runtime/Ref.h"

namespace kestrel {
class KsPoint;
class KsTypedEmitter;
template <typename T>
class KsTypedSpriteGroup;
}  // namespace kestrel

namespace bullets {

// A projectile of the player's turrets: a pooled sprite fired from a point in a direction with
// the speed and range of one row of the weapon table, moved by the engine's motion, ending
// itself once it has travelled farther than its range. It starts pooled (not existing); the
// bullet manager hands it out and `end` returns it.
//
// Each kind passes its image; make bullets with platform::create<Kind>() (the picture is built
// in the set-up step).
class Bullet : public kestrel::KsExtendedSprite {
public:
    // Weapon table columns the bullet reads.
    static constexpr int SPEED_COLUMN = 2;
    static constexpr int RANGE_COLUMN = 3;
    // Half-width of the random spread of a shot, in degrees.
    static constexpr double SPREAD = 6;

    explicit Bullet(std::string imgString = std::string());
    ~Bullet() override;
    void afterConstruct() override;

    // Makes the class known by name ("bullets.Bullet"); run once by the boot.
    static void registerClass();

    // The point the bullet was fired from.
    platform::Ref<kestrel::KsPoint> start;
    // Pixels per second and range in pixels, from the weapon row.
    int speed = 0;
    int range = 0;
    // The weapon row of the last shot.
    int weapon = 0;
    platform::Ref<kestrel::KsBasic> from;
    platform::Ref<kestrel::KsPoint> target;
    int type = 0;
    std::string imgString;
    // Updates since the last shot.
    int timer = 0;
    // A sprite trail (a sprite group of copies); no shot sets one.
    platform::Ref<kestrel::KsTypedSpriteGroup<kestrel::KsSprite>> trail;
    platform::Ref<kestrel::KsTypedEmitter> emitCannon;

    void update(double elapsed) override;
    void destroy() override;

    virtual void fire(double x, double y, double angle, int weapon,
                      const platform::Ref<kestrel::KsBasic>& source = nullptr);
    virtual void end();

    // Whole pixels between the firing point and the sprite's origin point.
    int travelled() const;
};

}  // namespace bullets
