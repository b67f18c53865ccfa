#include "engine/display/ParticleClasses.h"

#include "engine/display/KsExtendedSprite.h"
#include "engine/display/KsMouseControl.h"
#include "engine/display/KsMouseSpring.h"
#include "engine/display/KsParticle.h"
#include "engine/display/KsTypedEmitter.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRange.h"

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
