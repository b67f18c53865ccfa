/*
 * Registers the hub and its companion classes by name, one registerClass call each. The set covers
 * states, the background sprite, scale modes, front ends, swipes, shaders and post-process passes.
 * registerEngineClasses calls it after the sprite and camera classes and before the debugger front
 * ends. This puts it ahead of initEngineStatics and its KsG::initClass.
 */
#include "engine/core/HubClasses.h"

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "engine/core/KsSubState.h"
#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/core/scaleModes/RatioScaleMode.h"
#include "engine/core/system/KsBGSprite.h"
#include "engine/extras/postprocess/PostProcess.h"
#include "engine/input/KsSwipe.h"

namespace kestrel {

void registerHubClasses() {
    KsG::registerClass();
    KsGame::registerClass();
    KsState::registerClass();
    KsSubState::registerClass();
    KsBGSprite::registerClass();
    BaseScaleMode::registerClass();
    RatioScaleMode::registerClass();
    SignalFrontEnd::registerClass();
    PluginFrontEnd::registerClass();
    InputFrontEnd::registerClass();
    KsSwipe::registerClass();
    Shader::registerClass();
    PostProcess::registerClass();
}

}  // namespace kestrel
