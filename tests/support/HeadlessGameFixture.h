#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "EngineBoot.h"
#include "HeadlessGame.h"

namespace testsupport {

// A test fixture holding one headless game; tests call start() with their state class.
class HeadlessGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bootEngineForTests(); }
    void TearDown() override { _game.reset(); }

    HeadlessGame& start(const platform::ClassInfo* initialState = nullptr,
                        const HeadlessGame::Options& options = HeadlessGame::Options()) {
        _game.reset();
        _game = std::make_unique<HeadlessGame>(initialState, options);
        return *_game;
    }
    HeadlessGame& headless() { return *_game; }

private:
    std::unique_ptr<HeadlessGame> _game;
};

}  // namespace testsupport
