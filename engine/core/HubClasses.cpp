#include "engine/core/HubClasses.h"

#include "engine/core/InputFrontEnd.h"
#include "engine/core/KsBGSprite.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "engine/core/KsSubState.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/core/scaleModes/RatioScaleMode.h"
#include "engine/extras/PostProcess.h"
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
