/*
 * Registers every engine class by name and sets the engine's class statics at boot, then empties
 * those statics again at shutdown. registerEngineClasses calls each group's registration function
 * and ends with initEngineStatics, so the statics are only built once all classes are known.
 * releaseEngineStatics runs a fixed chain of file-local helpers. Each helper nulls or clears one
 * group of static references. The game leaves the stage and the hub is released before the
 * managers, caches, scratch objects and log styles it may still use are emptied.
 */
#include "engine/EngineClasses.h"

#include <utility>

#include "engine/core/HubClasses.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsObject.h"
#include "engine/core/ObjectClasses.h"
#include "engine/core/SpriteCameraClasses.h"
#include "engine/core/frontEnds/DebuggerFrontEndClasses.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/core/system/KsLinkedList.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/debug/DebugClasses.h"
#include "engine/debug/LogStyle.h"
#include "engine/display/KsFlicker.h"
#include "engine/display/ParticleClasses.h"
#include "engine/display/TextClasses.h"
#include "engine/display/addons/display/KsExtendedSprite.h"
#include "engine/display/addons/plugin/KsMouseControl.h"
#include "engine/extras/tile/TileClasses.h"
#include "engine/extras/ui/UiClasses.h"
#include "engine/graphics/AnimationUtilClasses.h"
#include "engine/graphics/GraphicsFrameClasses.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/graphics/util/KsBitmapDataPool.h"
#include "engine/graphics/util/KsSpriteUtil.h"
#include "engine/input/InputClasses.h"
#include "engine/math/MathClasses.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/ServiceClasses.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsPathManager.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"
#include "engine/system/KsSound.h"
#include "engine/system/SystemScreenClasses.h"
#include "platform/display/list/DisplayObjectContainer.h"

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
    // This runs last, so every static it creates is built from classes already registered above.
    initEngineStatics();
}

void initEngineStatics() {
    LogStyle::initClass();
    KsBitmapDataPool::initClass();
    KsFlicker::initClass();
    KsSpriteUtil::initClass();
    initObjectClasses();
    KsG::initClass();
}

namespace {

void leaveStage() {
    // The game is removed only when the hub holds one and it has a parent. Calling this before
    // boot, or a second time, therefore does nothing.
    const platform::Ref<KsGame>& game = KsG::game;
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
}

void releaseServiceManagers() {
    KsTween::manager = nullptr;
    KsTimer::manager = nullptr;
    KsPath::manager = nullptr;
}

void releaseMouseControl() {
    KsMouseControl::dragTarget = nullptr;
    KsMouseControl::clickTarget = nullptr;
    KsMouseControl::_clickStack.clear();
    KsMouseControl::mouseZone = nullptr;
    KsMouseControl::_clickCoords = nullptr;
}

// A running flicker and its timer hold each other: destroy breaks that (a pooled flicker was
// destroyed when it was given back).
void releaseFlickers() {
    // The map is moved into a local before any destroy runs, so a destroy that reaches
    // _boundObjects sees an empty map rather than the one being walked. The clear puts the
    // moved-from map into a known empty state.
    auto running = std::move(KsFlicker::_boundObjects);
    KsFlicker::_boundObjects.clear();
    for (auto& entry : running) entry.second->destroy();
    // The pool is dropped only after the running flickers are destroyed. It is rebuilt by
    // KsFlicker::initClass on the next boot.
    KsFlicker::_pool = nullptr;
}

// The chains are let go of link by link: a long one would otherwise be freed recursively.
void releaseCaches() {
    KsQuadTree::_object = nullptr;
    KsQuadTree::clearCache();
    KsLinkedList::clearCache();
    // Each step moves the next link into item, which frees the previous item with its own next
    // already empty. No item's destructor therefore has a chain behind it to free.
    platform::Ref<KsDrawStackItem> item = std::move(KsCamera::_storageHead);
    while (item) item = std::move(item->next);
    KsBitmapDataPool::clear();
}

void releaseScratchObjects() {
    KsBitmapDataPool::_rect = nullptr;
    KsSpriteUtil::flashGfx = nullptr;
    KsSpriteUtil::flashGfxSprite = nullptr;
    KsObject::_secondSeparateKsRect = nullptr;
    KsObject::_firstSeparateKsRect = nullptr;
}

void releaseLogStyles() {
    LogStyle::CONSOLE = nullptr;
    LogStyle::NOTICE = nullptr;
    LogStyle::ERROR = nullptr;
    LogStyle::WARNING = nullptr;
    LogStyle::NORMAL = nullptr;
}

}  // namespace

void releaseEngineStatics() {
    leaveStage();
    KsG::release();
    releaseServiceManagers();
    releaseMouseControl();
    releaseFlickers();
    releaseCaches();
    releaseScratchObjects();
    releaseLogStyles();
}

}  // namespace kestrel
