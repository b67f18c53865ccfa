#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsSpriteTestFixture.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/extras/tile/KsTile.h"
#include "engine/extras/tile/KsTilemap.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsRandom.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/Dynamic.h"

// Registers the engine's built-in images (ks_builtin_blocks, generated at build time).
void registerBuiltinBlocks();

namespace tiletest {

// The built-in images (the auto-tile sheets) as assets, registered once per process: a test
// that loads one calls this itself, whatever ran before it.
inline void useBuiltinBlocks() {
    static const bool registered = (registerBuiltinBlocks(), true);
    static_cast<void>(registered);
}

// Keeps the error lines instead of showing them.
class RecordingLog : public kestrel::LogFrontEnd {
public:
    std::vector<std::string> errors;
    void error(const platform::Dynamic& data) override { errors.push_back(data.toString()); }
};

// A world with a bitmap cache, one 680 x 512 camera, a seeded generator and a recording log,
// and tilemaps over a sheet of 8 x 8 tiles in one row, tile k filled with colour kColors[k].
class TileWorld : public spritetest::SpriteWorld {
protected:
    static constexpr int kTile = 8;
    static inline const unsigned kColors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                              0xFFFF00FFu, 0xFF00FFFFu, 0xFF808080u, 0xFFFFFFFFu};

    void SetUp() override {
        spritetest::SpriteWorld::SetUp();
        kestrel::KsG::random = platform::make<kestrel::KsRandom>(1234);
        savedLog = kestrel::KsG::log;
        log = platform::make<RecordingLog>();
        kestrel::KsG::log = log;
    }

    void TearDown() override {
        kestrel::KsG::log = savedLog;
        spritetest::SpriteWorld::TearDown();
    }

    // A sheet of `count` tiles (colours repeat after 8) of kTile x kTile.
    static platform::Ref<platform::BitmapData> sheet(int count = 4) {
        auto made = platform::make<platform::BitmapData>(kTile * count, kTile, true, 0);
        for (int t = 0; t < count; ++t) {
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x)
                    made->setPixel32(t * kTile + x, y, static_cast<int>(kColors[t % 8]));
            }
        }
        return made;
    }

    static platform::Ref<kestrel::KsTilemap> csvMap(
        const std::string& text, int tiles = 4,
        std::optional<kestrel::KsTilemapAutoTiling> mode = std::nullopt, int startingIndex = 0,
        int drawIndex = 1, int collideIndex = 1) {
        auto map = platform::create<kestrel::KsTilemap>();
        map->loadMapFromCSV(text, platform::Dynamic(sheet(tiles)), kTile, kTile, mode,
                            startingIndex, drawIndex, collideIndex);
        return map;
    }

    static platform::Ref<kestrel::KsTilemap> arrayMap(const std::vector<int>& cells, int width,
                                                      int height, int tiles = 4) {
        auto map = platform::create<kestrel::KsTilemap>();
        map->loadMapFromArray(cells, width, height, platform::Dynamic(sheet(tiles)), kTile, kTile);
        return map;
    }

    platform::Ref<RecordingLog> log;
    platform::Ref<kestrel::LogFrontEnd> savedLog;
};

}  // namespace tiletest
