#pragma once

#include <gtest/gtest.h>

#include "support/EngineWorld.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/GraphicDefault.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/math/KsPoint.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Ref.h"
#include "support/Pixels.h"

namespace spritetest {

// A world without a game object: a fresh bitmap cache and camera list on the hub and one
// 680 x 512 camera at zoom 1 in the list, so sprites draw and cameras render headless.
class SpriteWorld : public testsupport::EngineWorldTest {
protected:
    void SetUp() override {
        EngineWorldTest::SetUp();
        kestrel::KsCamera::defaultZoom = 1;
        kestrel::KsG::scaleMode->scale->set(1, 1);  // the window shows game pixels 1:1
        kestrel::KsG::camera = nullptr;
        kestrel::KsG::cameras = platform::create<kestrel::CameraFrontEnd>();
        camera = addCamera(0, 0, 680, 512);
        kestrel::KsG::camera = camera;
        kestrel::KsTilesheet::_DRAWCALLS = 0;
        kestrel::KsBasic::visibleCount = 0;
    }

    void TearDown() override {
        for (const auto& listed : *kestrel::KsG::cameras->list) listed->destroy();
        kestrel::KsG::cameras->list->clear();
        kestrel::KsG::camera = nullptr;
        EngineWorldTest::TearDown();
    }

    // A camera in the list, without a game object to show it.
    platform::Ref<kestrel::KsCamera> addCamera(int x, int y, int width, int height,
                                               double zoom = 1) {
        auto added = platform::make<kestrel::KsCamera>(x, y, width, height, zoom);
        kestrel::KsG::cameras->list->push_back(added);
        return added;
    }

    // A bitmap filled with one colour; `left` columns of another colour mark its left edge.
    static platform::Ref<platform::BitmapData> bitmap(int width, int height, int color,
                                                      int left = 0, int leftColor = 0) {
        auto made = platform::make<platform::BitmapData>(width, height, true, color);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < left; ++x) made->setPixel32(x, y, leftColor);
        }
        return made;
    }

    static platform::Ref<kestrel::KsSprite> sprite(double x = 0, double y = 0) {
        return platform::create<kestrel::KsSprite>(x, y);
    }

    // One frame as the loop draws it: the cameras are emptied and filled, the sprites draw,
    // the cameras render and apply their effects; then the camera's display is rasterised.
    platform::Ref<platform::BitmapData> frame(
        std::initializer_list<platform::Ref<kestrel::KsSprite>> sprites) {
        kestrel::KsG::cameras->lock();
        for (const auto& drawn : sprites) drawn->draw();
        kestrel::KsG::cameras->render();
        kestrel::KsG::cameras->unlock();
        return picture(*camera);
    }

    static platform::Ref<platform::BitmapData> picture(kestrel::KsCamera& shown) {
        auto root = platform::make<platform::Sprite>();
        root->addChild(shown.flashSprite);
        auto out = platform::make<platform::BitmapData>(680, 512, true, 0);
        out->draw(*root);
        root->removeChild(shown.flashSprite);
        return out;
    }

    static unsigned pixel(const platform::Ref<platform::BitmapData>& bmd, int x, int y) {
        return testsupport::pixelAt(*bmd, x, y);
    }

    platform::Ref<kestrel::KsCamera> camera;
};

}  // namespace spritetest
