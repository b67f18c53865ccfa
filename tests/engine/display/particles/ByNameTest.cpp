/*
 * Checks that emitter, particle, extended-sprite and mouse-control members can be read, written
 * and called through the reflection layer by their string names. It also checks that a particle
 * can be created from its registered class name alone.
 */
#include "ParticleWorld.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Reflect.h"

namespace particletest {
namespace {

using platform::Dynamic;
using platform::Reflect;

class ByNameTest : public ParticleWorld {};

// The tracker, the console and the tweens reach these classes only by name.
TEST_F(ByNameTest, EmitterParticleAndSpriteMembersAreReachableByName) {
    // The emitter is at (5, 6) with maximum size 3. Calling makeParticles by name with no
    // arguments must fill it only up to that maximum.
    Dynamic made(platform::make<kestrel::KsTypedEmitter>(5, 6, 3));
    EXPECT_EQ(Reflect::getProperty(made, "frequency").toFloat(), 0.1);
    EXPECT_FALSE(Reflect::getProperty(made, "emitting").toBool());
    EXPECT_TRUE(Reflect::setProperty(made, "x", Dynamic(40)));
    EXPECT_EQ(made.cast<kestrel::KsTypedEmitter>()->x, 40);
    Reflect::callMethod(made, "makeParticles", {});
    EXPECT_EQ(made.cast<kestrel::KsTypedEmitter>()->length, 3);  // capped at the maximum size

    // A particle created from its class name must start not existing, and its lifespan must be
    // writable by name.
    auto created =
        platform::ClassInfo::resolve("kestrel.effects.particles.KsParticle")->createInstance();
    EXPECT_FALSE(created.cast<kestrel::KsParticle>()->exists);
    EXPECT_TRUE(Reflect::setProperty(created, "lifespan", Dynamic(2.5)));
    EXPECT_EQ(created.cast<kestrel::KsParticle>()->lifespan, 2.5);

    Dynamic sprite(extendedSprite(3, 4));
    EXPECT_TRUE(Reflect::setProperty(sprite, "clicks", Dynamic(7)));
    // Setting clicks by name must land in the _clickCounter field, and springX must read 3, the x
    // the sprite was made at.
    EXPECT_EQ(sprite.cast<kestrel::KsExtendedSprite>()->_clickCounter, 7);
    EXPECT_EQ(Reflect::getProperty(sprite, "springX").toInt(), 3);

    auto control = platform::ClassInfo::resolve("kestrel.addons.plugin.KsMouseControl");
    // sortIndex is read as a property of the resolved class itself, not of an instance, and its
    // value is y.
    EXPECT_EQ(Reflect::getProperty(Dynamic(control), "sortIndex").toString(), "y");
}

}  // namespace
}  // namespace particletest
