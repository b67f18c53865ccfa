#pragma once

#include <gtest/gtest.h>

#include "EngineBoot.h"
#include "FreshBitmapCache.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "platform/runtime/Ref.h"

namespace testsupport {

// Every engine class registered, and the hub emptied before and after each test: no game,
// no managers, nothing left over from the test before.
class EmptyHubTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bootEngineForTests(); }
    void SetUp() override { kestrel::KsG::shutdown(); }
    void TearDown() override { kestrel::KsG::shutdown(); }
};

// An emptied hub given its defaults again (log, save slot, inputs, random source...), as the
// game's boot gives them, still without a game object.
class DefaultHubTest : public EmptyHubTest {
protected:
    void SetUp() override {
        EmptyHubTest::SetUp();
        kestrel::KsG::initClass();
    }
};

// The engine's globals as a test without a game object needs them: every class registered, a
// 680 x 512 game area and a fresh bitmap cache, emptied again after each test.
class EngineWorldTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 680;
    static constexpr int HEIGHT = 512;

    static void SetUpTestSuite() { bootEngineForTests(); }

    void SetUp() override {
        kestrel::KsG::width = WIDTH;
        kestrel::KsG::height = HEIGHT;
        kestrel::KsG::bitmap = platform::create<kestrel::BitmapFrontEnd>();
    }

    void TearDown() override { kestrel::KsG::bitmap->clearCache(); }
};

}  // namespace testsupport
