#include "engine/EngineClasses.h"

#include "engine/core/DebuggerFrontEndClasses.h"
#include "engine/core/HubClasses.h"
#include "engine/core/KsG.h"
#include "engine/core/ObjectClasses.h"
#include "engine/core/SoundFrontEnd.h"
#include "engine/core/SpriteCameraClasses.h"
#include "engine/debug/DebugClasses.h"
#include "engine/display/ParticleClasses.h"
#include "engine/display/TextClasses.h"
#include "engine/extras/TileClasses.h"
#include "engine/extras/UiClasses.h"
#include "engine/graphics/AnimationUtilClasses.h"
#include "engine/graphics/GraphicsFrameClasses.h"
#include "engine/input/InputClasses.h"
#include "engine/math/MathClasses.h"
#include "engine/services/ServiceClasses.h"
#include "engine/system/KsSound.h"
#include "engine/system/SystemScreenClasses.h"

namespace kestrel {

void registerEngineClasses() {
    registerMathClasses();
    registerObjectClasses();
    registerGraphicsFrameClasses();
    registerAnimationUtilClasses();
    registerSpriteCameraClasses();
    registerHubClasses();
    registerDebuggerFrontEndClasses();
    registerDebugClasses();
    registerServiceClasses();
    registerInputClasses();
    registerSystemScreenClasses();
    registerTextClasses();
    registerParticleClasses();
    registerTileClasses();
    registerUiClasses();
    KsSound::registerClass();
    SoundFrontEnd::registerClass();
    // Class initialisation: statics that need the registered classes.
    initObjectClasses();
    KsG::initClass();
}

}  // namespace kestrel
