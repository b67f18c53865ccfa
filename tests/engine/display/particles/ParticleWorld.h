#pragma once

#include <gtest/gtest.h>

#include "support/HeadlessGameFixture.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/display/addons/display/KsExtendedSprite.h"
#include "engine/display/addons/plugin/KsMouseControl.h"
#include "engine/display/particles/KsParticle.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/input/KsInputState.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/math/KsRandom.h"
#include "platform/runtime/Ref.h"

namespace particletest {

using kestrel::KsG;
using platform::Ref;

// A headless game (hub, cameras, bitmap cache, mouse) with a seeded KsG.random. Tests drive
// objects' updates directly and write the mouse's positions and left button themselves.
class ParticleWorld : public testsupport::HeadlessGameTest {
protected:
    static constexpr int SEED = 12345;

    void SetUp() override {
        start();
        KsG::random = platform::make<kestrel::KsRandom>(SEED);
    }

    void TearDown() override {
        kestrel::KsMouseControl::clear();
        kestrel::KsMouseControl::clearStack();
        kestrel::KsMouseControl::sortOrder = kestrel::KsMouseControl::ASCENDING;
        testsupport::HeadlessGameTest::TearDown();
    }

    static Ref<kestrel::KsParticle> particle() { return platform::create<kestrel::KsParticle>(); }

    // An emitter holding `count` made particles of 2 x 2 pixels.
    static Ref<kestrel::KsTypedEmitter> emitter(int count, int maxSize = 0) {
        auto made = platform::make<kestrel::KsTypedEmitter>(0, 0, maxSize);
        made->makeParticles(2, 2, -1, count);
        return made;
    }

    static int living(kestrel::KsTypedEmitter& group) {
        int count = 0;
        for (int i = 0; i < group.length; ++i) {
            auto member = group.member(i);
            if (member && member->exists && member->alive) ++count;
        }
        return count;
    }

    static kestrel::KsMouse& mouse() { return *KsG::mouse; }

    // Puts the pointer at a world and screen position (camera at rest: the same).
    static void pointAt(int x, int y) {
        mouse().x = mouse().screenX = x;
        mouse().y = mouse().screenY = y;
    }

    static void leftButton(int state) { mouse()._leftButton->current = state; }

    static Ref<kestrel::KsMouseControl> registerMouseControl() {
        return KsG::plugins->add(platform::make<kestrel::KsMouseControl>());
    }

    static Ref<kestrel::KsExtendedSprite> extendedSprite(double x, double y, int width = 32,
                                                         int height = 16) {
        auto sprite = platform::create<kestrel::KsExtendedSprite>(x, y);
        sprite->makeGraphic(width, height);
        return sprite;
    }
};

}  // namespace particletest
