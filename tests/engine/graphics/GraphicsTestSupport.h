#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/Ref.h"
#include "support/EngineWorld.h"

namespace graphicstest {

// A fresh bitmap cache for each test, emptied (every graphic destroyed) afterwards.
class CacheFixture : public ::testing::Test {
protected:
    void SetUp() override { _cache.emplace(); }
    void TearDown() override { _cache.reset(); }

    // A surface whose pixel (x, y) is 0xFF000000 | (y << 8) | x, so every pixel is told apart.
    static platform::Ref<platform::BitmapData> numberedBitmap(int width, int height) {
        auto bitmap = platform::make<platform::BitmapData>(width, height, true, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) bitmap->setPixel32(x, y, pixelAt(x, y));
        }
        return bitmap;
    }
    static int pixelAt(int x, int y) { return static_cast<int>(0xFF000000u | (y << 8) | x); }

    static platform::Ref<kestrel::KsGraphic> cachedGraphic(const std::string& key, int width,
                                                           int height) {
        return kestrel::KsGraphic::createGraphic(numberedBitmap(width, height), key);
    }

private:
    std::optional<testsupport::FreshBitmapCache> _cache;
};

}  // namespace graphicstest
