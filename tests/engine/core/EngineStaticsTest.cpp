#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineClasses.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/core/system/KsLinkedList.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/debug/LogStyle.h"
#include "engine/display/KsFlicker.h"
#include "engine/display/addons/display/KsExtendedSprite.h"
#include "engine/display/addons/plugin/KsMouseControl.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/graphics/util/KsBitmapDataPool.h"
#include "engine/graphics/util/KsSpriteUtil.h"
#include "engine/input/KsSwipe.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/services/KsTween.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsTimer.h"
#include "platform/display/list/BitmapData.h"
#include "support/HeadlessGame.h"

namespace {

using namespace kestrel;
using platform::make;
using platform::Ref;

// A state with sprites that collide and flicker, so that a released world holds states to
// destroy, pooled values, cached trees and lists, and the draw stack's spare items.
class BusyState : public KsState {
public:
    void create() override {
        KsState::create();
        for (int i = 0; i < 12; ++i) {
            auto sprite = platform::create<KsSprite>(i * 20.0, 40.0);
            sprite->makeGraphic(24, 24, static_cast<int>(0xFF30A0C0u));
            add(sprite);
            KsFlicker::flicker(sprite, 10);
        }
    }
    void update(double elapsed) override {
        KsState::update(elapsed);
        KsG::collide();
    }
};

// Every static Ref of the engine, by name: the hub's fields and the class statics.
std::vector<std::pair<std::string, bool>> engineStaticsSet() {
    // clang-format off
    return {
        {"KsG::camera", bool(KsG::camera)}, {"KsG::VERSION", bool(KsG::VERSION)},
        {"KsG::game", bool(KsG::game)}, {"KsG::scaleMode", bool(KsG::scaleMode)},
        {"KsG::worldBounds", bool(KsG::worldBounds)}, {"KsG::save", bool(KsG::save)},
        {"KsG::random", bool(KsG::random)}, {"KsG::mouse", bool(KsG::mouse)},
        {"KsG::touches", bool(KsG::touches)}, {"KsG::swipes", !KsG::swipes.empty()},
        {"KsG::keys", bool(KsG::keys)}, {"KsG::gamepads", bool(KsG::gamepads)},
        {"KsG::inputs", bool(KsG::inputs)}, {"KsG::console", bool(KsG::console)},
        {"KsG::log", bool(KsG::log)}, {"KsG::bitmapLog", bool(KsG::bitmapLog)},
        {"KsG::watch", bool(KsG::watch)}, {"KsG::debugger", bool(KsG::debugger)},
        {"KsG::vcr", bool(KsG::vcr)}, {"KsG::bitmap", bool(KsG::bitmap)},
        {"KsG::cameras", bool(KsG::cameras)}, {"KsG::plugins", bool(KsG::plugins)},
        {"KsG::sound", bool(KsG::sound)}, {"KsG::signals", bool(KsG::signals)},
        {"LogStyle::NORMAL", bool(LogStyle::NORMAL)}, {"LogStyle::WARNING", bool(LogStyle::WARNING)},
        {"LogStyle::ERROR", bool(LogStyle::ERROR)}, {"LogStyle::NOTICE", bool(LogStyle::NOTICE)},
        {"LogStyle::CONSOLE", bool(LogStyle::CONSOLE)},
        {"KsTween::manager", bool(KsTween::manager)}, {"KsTimer::manager", bool(KsTimer::manager)},
        {"KsPath::manager", bool(KsPath::manager)},
        {"KsMouseControl::dragTarget", bool(KsMouseControl::dragTarget)},
        {"KsMouseControl::clickTarget", bool(KsMouseControl::clickTarget)},
        {"KsMouseControl::mouseZone", bool(KsMouseControl::mouseZone)},
        {"KsMouseControl::_clickStack", !KsMouseControl::_clickStack.empty()},
        {"KsMouseControl::_clickCoords", bool(KsMouseControl::_clickCoords)},
        {"KsFlicker::_pool", bool(KsFlicker::_pool)},
        {"KsFlicker::_boundObjects", !KsFlicker::_boundObjects.empty()},
        {"KsObject::_firstSeparateKsRect", bool(KsObject::_firstSeparateKsRect)},
        {"KsObject::_secondSeparateKsRect", bool(KsObject::_secondSeparateKsRect)},
        {"KsCamera::_storageHead", bool(KsCamera::_storageHead)},
        {"KsLinkedList::_cachedListsHead", bool(KsLinkedList::_cachedListsHead)},
        {"KsQuadTree::_object", bool(KsQuadTree::_object)},
        {"KsQuadTree::_cachedTreesHead", bool(KsQuadTree::_cachedTreesHead)},
        {"KsBitmapDataPool::_head", bool(KsBitmapDataPool::_head)},
        {"KsBitmapDataPool::_rect", bool(KsBitmapDataPool::_rect)},
        {"KsSpriteUtil::flashGfxSprite", bool(KsSpriteUtil::flashGfxSprite)},
        {"KsSpriteUtil::flashGfx", bool(KsSpriteUtil::flashGfx)},
    };
    // clang-format on
}

class EngineStaticsTest : public ::testing::Test {
protected:
    // The statics are set again for the tests after this one, as the boot set them.
    void TearDown() override { initEngineStatics(); }
};

}  // namespace

// A running game with every kind of static filled, released as the program's shutdown releases
// it: afterwards every static Ref is empty, and what the test kept a reference to is still
// alive and owned by that reference alone (nothing was freed, nothing was let go of twice; the
// sanitizers would also see a double free in the states' destroy).
TEST_F(EngineStaticsTest, ReleaseEmptiesEveryStaticAndFreesEachObjectOnce) {
    static const bool registered =
        (platform::ClassInfo::define<BusyState>("test.core.BusyState").parent<KsState>(), true);
    ASSERT_TRUE(registered);
    testsupport::HeadlessGame game(platform::ClassInfo::of<BusyState>());
    game.frames(4);

    // What the game does not fill by itself.
    KsG::swipes.push_back(make<KsSwipe>(0, KsPoint::get(0, 0), KsPoint::get(5, 0), 0.0));
    auto dragged = platform::create<KsExtendedSprite>();
    KsMouseControl::dragTarget = dragged;
    KsMouseControl::clickTarget = dragged;
    KsMouseControl::_clickStack.push_back(dragged);
    KsMouseControl::mouseZone = KsRect::get(0, 0, 10, 10);
    KsMouseControl::_clickCoords = KsPoint::get(1, 2);
    KsQuadTree::_object = dragged;
    KsBitmapDataPool::put(make<platform::BitmapData>(4, 4));
    KsLinkedList::recycle()->destroy();
    if (!KsCamera::_storageHead) KsCamera::_storageHead = make<KsDrawStackItem>();

    for (const auto& [name, set] : engineStaticsSet()) EXPECT_TRUE(set) << name << " not filled";

    const Ref<LogFrontEnd> log = KsG::log;
    const Ref<LogStyle> normal = LogStyle::NORMAL;
    const Ref<KsState> state = KsG::get_state();
    ASSERT_TRUE(state);

    releaseEngineStatics();

    for (const auto& [name, set] : engineStaticsSet()) EXPECT_FALSE(set) << name << " still set";
    EXPECT_EQ(log->refCount(), 1);
    EXPECT_EQ(normal->refCount(), 1);
    EXPECT_EQ(dragged->refCount(), 1);
    EXPECT_FALSE(state->hasMembers()) << "the state was destroyed";
    EXPECT_EQ(game.gameRef()->get_parent(), nullptr) << "the game left the stage";
}

// The boot's order set everything again: the hub's defaults and the class statics.
TEST_F(EngineStaticsTest, InitAfterReleaseSetsTheDefaultsAgain) {
    releaseEngineStatics();
    initEngineStatics();
    EXPECT_TRUE(KsG::log && KsG::console && KsG::cameras && KsG::random && KsG::VERSION);
    EXPECT_TRUE(LogStyle::NORMAL && LogStyle::ERROR && LogStyle::CONSOLE);
    EXPECT_EQ(LogStyle::ERROR->prefix, "[ERROR] ");
    EXPECT_TRUE(KsBitmapDataPool::_rect && KsFlicker::_pool && KsSpriteUtil::flashGfx);
    EXPECT_TRUE(KsObject::_firstSeparateKsRect && KsObject::_secondSeparateKsRect);
}
