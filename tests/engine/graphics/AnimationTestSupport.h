#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsRandom.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassInfo.h"
#include "support/EngineWorld.h"

namespace animationtest {

// Collects the engine log's warnings instead of showing them.
class RecordingLog : public kestrel::LogFrontEnd {
public:
    void warn(const platform::Dynamic& data) override { warnings.push_back(data.toString()); }
    std::vector<std::string> warnings;
};

// A fresh bitmap cache, a recording log and a seeded random source for each test; sprites are
// made from numbered strips so that every frame can be told apart.
class SpriteFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::bootEngineForTests(); }

    void SetUp() override {
        _log = kestrel::KsG::log;
        _random = kestrel::KsG::random;
        _cache.emplace();
        log = platform::create<RecordingLog>();
        kestrel::KsG::log = log;
        kestrel::KsG::random = platform::make<kestrel::KsRandom>(7);
    }

    void TearDown() override {
        for (auto& sprite : _sprites) sprite->destroy();
        _cache.reset();
        kestrel::KsG::log = _log;
        kestrel::KsG::random = _random;
    }

    // A sprite showing a strip of `frames` 4 x 4 frames.
    platform::Ref<kestrel::KsSprite> stripSprite(int frames) {
        auto sprite = platform::create<kestrel::KsSprite>();
        auto strip = platform::make<platform::BitmapData>(4 * frames, 4, true, 0);
        for (int i = 0; i < frames; ++i)
            strip->fillRect(platform::Rectangle(4 * i, 0, 4, 4), static_cast<int>(0xFF000000u | i));
        sprite->loadGraphic(platform::Dynamic(strip), true, 4, 4);
        _sprites.push_back(sprite);
        return sprite;
    }

    // A sprite whose frames carry the given names (one 2 x 2 frame each, side by side).
    platform::Ref<kestrel::KsSprite> namedSprite(const std::vector<std::string>& names) {
        auto sprite = platform::create<kestrel::KsSprite>();
        auto sheet =
            platform::make<platform::BitmapData>(2 * static_cast<int>(names.size()), 2, true, -1);
        auto graphic = kestrel::KsG::bitmap->add(platform::Dynamic(sheet));
        auto collection = platform::make<kestrel::KsFramesCollection>(graphic.get());
        for (std::size_t i = 0; i < names.size(); ++i) {
            collection->addAtlasFrame(kestrel::KsRect::get(2.0 * i, 0, 2, 2),
                                      kestrel::KsPoint::get(2, 2), kestrel::KsPoint::get(0, 0),
                                      names[i]);
        }
        sprite->set_frames(collection);
        _sprites.push_back(sprite);
        return sprite;
    }

    platform::Ref<RecordingLog> log;

private:
    std::vector<platform::Ref<kestrel::KsSprite>> _sprites;
    std::optional<testsupport::FreshBitmapCache> _cache;
    platform::Ref<kestrel::LogFrontEnd> _log;
    platform::Ref<kestrel::KsRandom> _random;
};

}  // namespace animationtest
