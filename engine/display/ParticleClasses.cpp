/*
 * Registers by name the particle and typed emitter classes, the extended sprite, the mouse spring
 * and the mouse control. The range-of-points type is registered first, under its own name.
 */
#include "engine/display/ParticleClasses.h"

#include "engine/display/addons/display/KsExtendedSprite.h"
#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/display/addons/plugin/KsMouseControl.h"
#include "engine/display/particles/KsParticle.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/math/KsPoint.h"
#include "engine/math/helpers/KsRange.h"

namespace kestrel {

void registerParticleClasses() {
    // The particle's point ranges; a name already registered keeps its first registration.
    KsRange<platform::Ref<KsPoint>>::registerClass(
        "kestrel.util.helpers.KsRange_kestrel_math_KsPoint");
    KsParticle::registerClass();
    KsTypedEmitter::registerClass();
    KsExtendedSprite::registerClass();
    KsMouseSpring::registerClass();
    KsMouseControl::registerClass();
}

}  // namespace kestrel
