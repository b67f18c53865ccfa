#include <vector>

#include "TileTestSupport.h"
#include "engine/core/KsBasic.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/extras/tile/KsTilemapBuffer.h"
#include "engine/graphics/frames/KsFrameType.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/math/KsCallbackPoint.h"
#include "engine/math/util/KsSignal2.h"
#include "platform/display/list/BlendMode.h"

namespace {

using kestrel::KsCamera;
using kestrel::KsG;
using kestrel::KsTilemap;
using kestrel::KsTilemapBuffer;
using platform::Ref;

constexpr unsigned BLACK = 0xFF000000u;

class TilemapDraw : public tiletest::TileWorld {
protected:
    void SetUp() override {
        tiletest::TileWorld::SetUp();
        savedSignals = KsG::signals;
        KsG::signals = platform::create<kestrel::SignalFrontEnd>();
    }
    void TearDown() override {
        KsG::signals = savedSignals;
        tiletest::TileWorld::TearDown();
    }

    // One frame of the loop's drawing, then the picture of the camera (the default one).
    Ref<platform::BitmapData> drawn(const Ref<KsTilemap>& map, Ref<KsCamera> shown = nullptr) {
        if (!shown) shown = camera;
        KsG::cameras->lock();
        map->draw();
        KsG::cameras->render();
        KsG::cameras->unlock();
        return picture(*shown);
    }

    // The floats the map pushed on the camera's draw stack.
    int pushed() const {
        int total = 0;
        for (auto item = camera->_headOfDrawStack; item; item = item->next) total += item->position;
        return total;
    }

    Ref<kestrel::SignalFrontEnd> savedSignals;
};

TEST_F(TilemapDraw, TilesLandWhereTheMapStandsThroughTheCamera) {
    // Values 1, 2, 3 show frames 1, 2, 3 (green, blue, yellow); 0 is not drawn.
    auto map = csvMap("1,2\n3,0");
    map->setPosition(100, 50);
    struct Case {
        const char* name;
        double scrollX, scrollY, zoom;
        int left, top, tile;  // where the map's corner shows and its tiles' size on screen
    };
    const Case cases[] = {
        {"still", 0, 0, 1, 100, 50, 8},
        {"scrolled", 60, 20, 1, 40, 30, 8},
        {"zoomed", 0, 0, 2, 200, 100, 16},
    };
    for (const Case& c : cases) {
        // A zoomed camera shows half the world at twice the size.
        Ref<KsCamera> view = c.zoom == 1 ? camera : addCamera(0, 0, 340, 256, c.zoom);
        map->set_cameras(std::make_shared<kestrel::KsCameraList>(kestrel::KsCameraList{view}));
        view->scroll->set(c.scrollX, c.scrollY);
        auto out = drawn(map, view);
        const int l = c.left, t = c.top, s = c.tile;
        EXPECT_EQ(pixel(out, l + 1, t + 1), kColors[1]) << c.name;
        EXPECT_EQ(pixel(out, l + s - 1, t + s - 1), kColors[1]) << c.name;
        EXPECT_EQ(pixel(out, l + s + 1, t + 1), kColors[2]) << c.name;
        EXPECT_EQ(pixel(out, l + 1, t + s + 1), kColors[3]) << c.name;
        EXPECT_EQ(pixel(out, l + s + 1, t + s + 1), BLACK) << c.name;  // value 0
        EXPECT_EQ(pixel(out, l - 1, t + 1), BLACK) << c.name;
        EXPECT_EQ(pixel(out, l + 2 * s, t + 1), BLACK) << c.name;
    }
}

TEST_F(TilemapDraw, ColourAndAlphaTintTheTiles) {
    auto map = csvMap("7", 8);  // frame 7 is white
    map->set_color(0xFF8000);
    auto out = drawn(map);
    EXPECT_EQ(pixel(out, 3, 3), 0xFFFF8000u);

    map->set_color(0xFFFFFF);
    map->set_alpha(0.5);
    out = drawn(map);
    const unsigned half = pixel(out, 3, 3);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);  // half white over black
    EXPECT_EQ(half & 0xFF00FF00u, 0xFF008000u & 0xFF00FF00u);
}

TEST_F(TilemapDraw, EachDrawnTileIsOneRecord) {
    auto map = csvMap("0,1,2\n3,1,0", 4, std::nullopt, 0, 2);  // value 1 is below the draw index
    camera->clearDrawStack();
    map->draw();
    EXPECT_EQ(pushed(), 2 * kestrel::KsDrawStackItem::RECORD_LENGTH);
    EXPECT_EQ(kestrel::KsBasic::visibleCount, 1);

    camera->clearDrawStack();
    map->set_alpha(0.5);
    map->draw();
    EXPECT_EQ(pushed(), 2 * kestrel::KsDrawStackItem::COLORED_RECORD_LENGTH);
    std::vector<double>& data = camera->_headOfDrawStack->drawData;
    EXPECT_DOUBLE_EQ(data[7], 1.0);  // red, green, blue of a white colour, then alpha
    EXPECT_DOUBLE_EQ(data[10], 0.5);

    // The map's corner lands on whole pixels when the camera renders pixel-perfect.
    auto placed = csvMap("1");
    placed->pixelPerfectPosition = false;
    placed->setPosition(100.5, 20.25);
    struct Case {
        std::optional<bool> pixelPerfect;
        double x, y;
    };
    for (const Case& c : {Case{std::nullopt, 104, 24}, Case{false, 104.5, 24.25}}) {
        placed->set_pixelPerfectRender(c.pixelPerfect);
        camera->clearDrawStack();
        placed->draw();
        EXPECT_DOUBLE_EQ(camera->_headOfDrawStack->drawData[0], c.x);  // the tile's centre
        EXPECT_DOUBLE_EQ(camera->_headOfDrawStack->drawData[1], c.y);
    }

    // An empty frame pushes nothing.
    map->_tileObjects[2]->frame->type = kestrel::KsFrameType::EMPTY;
    camera->clearDrawStack();
    map->draw();
    EXPECT_EQ(pushed(), kestrel::KsDrawStackItem::COLORED_RECORD_LENGTH);
}

TEST_F(TilemapDraw, WindowsFitTheCameraAndStayOnTheMap) {
    auto view = platform::make<KsCamera>(0, 0, 320, 240, 1);
    struct Case {
        int tile, tilesInMap;
        double scale;
        int columns;
    };
    const Case cases[] = {{16, 100, 1, 21}, {16, 10, 1, 10}, {16, 100, 2, 11},
                          {16, -3, 1, 0},   {0, 7, 1, 7},    {-8, 7, 1, 7}};
    for (const Case& c : cases) {
        KsTilemapBuffer buffer(c.tile, c.tile, c.tilesInMap, c.tilesInMap, view, c.scale, c.scale);
        EXPECT_EQ(buffer.columns, c.columns) << c.tile << " " << c.tilesInMap << " " << c.scale;
        EXPECT_TRUE(buffer.dirty);
    }

    // A 100 x 100 map of 8-pixel tiles (window 86 x 65 on the 680 x 512 camera).
    std::vector<int> cells(100 * 100, 1);
    auto map = arrayMap(cells, 100, 100);
    camera->scroll->set(-500, -500);
    map->draw();
    ASSERT_EQ(map->_buffers.size(), 1u);
    EXPECT_DOUBLE_EQ(map->_buffers[0]->x, 0);
    EXPECT_FALSE(map->_buffers[0]->dirty);
    camera->scroll->set(5000, 5000);
    map->draw();
    EXPECT_DOUBLE_EQ(map->_buffers[0]->x, (100 - map->_buffers[0]->columns) * 8);
    EXPECT_DOUBLE_EQ(map->_buffers[0]->y, (100 - map->_buffers[0]->rows) * 8);
    map->setDirty();
    EXPECT_TRUE(map->_buffers[0]->dirty);
}

TEST_F(TilemapDraw, SettingsResizeAndCameraBounds) {
    auto map = csvMap("1");
    EXPECT_DOUBLE_EQ(map->set_alpha(1.7), 1);
    EXPECT_DOUBLE_EQ(map->set_alpha(-0.2), 0);
    map->set_blend(platform::BlendMode::ADD);
    EXPECT_EQ(map->_blendInt, 0x10000);
    map->set_blend(platform::BlendMode::NORMAL);
    EXPECT_EQ(map->_blendInt, 0);

    // A tilemap without a graphic draws nothing and makes no buffer.
    auto bare = platform::create<KsTilemap>();
    bare->draw();
    EXPECT_TRUE(bare->_buffers.empty());

    // Scale changes resize the map and its windows in place.
    map->draw();
    ASSERT_EQ(map->_buffers.size(), 1u);
    Ref<KsTilemapBuffer> first = map->_buffers[0];
    map->scale->set(2, 3);
    EXPECT_DOUBLE_EQ(map->width, 16);
    EXPECT_DOUBLE_EQ(map->height, 24);
    EXPECT_DOUBLE_EQ(first->width, 16);
    EXPECT_DOUBLE_EQ(first->height, 24);

    // A game resize that keeps the rows and columns keeps the buffer.
    KsG::signals->gameResized->dispatch(800, 600);
    EXPECT_EQ(map->_buffers[0], first);
    map->set_pixelPerfectRender(false);
    EXPECT_EQ(first->pixelPerfectRender, false);

    // A resize that changes the window rebuilds it for the camera.
    auto wide = arrayMap(std::vector<int>(100 * 100, 1), 100, 100);
    wide->draw();
    Ref<KsTilemapBuffer> before = wide->_buffers[0];
    EXPECT_EQ(before->columns, 86);  // ceil(680 / 8) + 1
    camera->setSize(320, 240);
    KsG::signals->gameResized->dispatch(320, 240);
    EXPECT_NE(wide->_buffers[0], before);
    EXPECT_EQ(wide->_buffers[0]->columns, 41);
    EXPECT_EQ(wide->_buffers[0]->rows, 31);

    // A border of one tile stays outside the scrollable area.
    auto big = arrayMap(std::vector<int>(20 * 15, 0), 20, 15);
    big->_tileWidth = big->_tileHeight = 16;
    big->computeDimensions();
    big->follow(nullptr, 1);
    EXPECT_EQ(camera->minScrollX, 16);
    EXPECT_EQ(camera->minScrollY, 16);
    EXPECT_EQ(camera->maxScrollX, 16 + 288);
    EXPECT_EQ(camera->maxScrollY, 16 + 208);

    map->destroy();
    EXPECT_FALSE(KsG::signals->gameResized->has(
        platform::Callback<void(int, int)>::bindWeak(map.get(), &KsTilemap::onGameResize)));
}

TEST_F(TilemapDraw, TilesTurnIntoSprites) {
    auto map = csvMap("0,2\n1,3", 4, std::nullopt, 0, 1);
    map->setPosition(10, 20);
    auto hidden = map->tileToKsSprite(0, 0, -1);  // value 0 is below the draw index
    EXPECT_DOUBLE_EQ(hidden->x, 10);
    EXPECT_EQ(hidden->frameWidth, kTile);
    EXPECT_EQ(static_cast<unsigned>(hidden->get_pixels()->getPixel32(2, 2)), 0u);
    EXPECT_EQ(map->getTile(0, 0), 0);  // -1 keeps the cell

    auto shown = map->tileToKsSprite(1, 1);
    EXPECT_DOUBLE_EQ(shown->x, 18);
    EXPECT_DOUBLE_EQ(shown->y, 28);
    shown->calcFrame(true);
    EXPECT_EQ(static_cast<unsigned>(shown->framePixels->getPixel32(2, 2)), kColors[3]);
    EXPECT_EQ(map->getTile(1, 1), 0);  // replaced by the new value 0
}

TEST_F(TilemapDraw, DebugOutlinesShowTheSolidSides) {
    // Value 0 is drawn and open (blue), 1 solid on every side (green), 2 on its top only (pink).
    auto map = csvMap("0,1,2", 4, std::nullopt, 0, 0, 1);
    map->setTileProperties(2, kestrel::KsObject::UP);
    map->setPosition(100, 50);
    KsG::cameras->lock();
    map->draw();  // makes the camera's window; the tiles themselves are not rendered
    map->drawDebugOnCamera(camera);
    KsG::cameras->unlock();
    auto out = picture(*camera);
    auto channels = [&](int x, int y) {
        const unsigned p = pixel(out, x, y);
        return std::vector<bool>{((p >> 16) & 0xFF) > 0, ((p >> 8) & 0xFF) > 0, (p & 0xFF) > 0};
    };
    EXPECT_EQ(channels(104, 50), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(channels(112, 50), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(channels(120, 50), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(pixel(out, 104, 54), BLACK);  // outlines only
}

}  // namespace
