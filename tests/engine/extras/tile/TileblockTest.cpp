/*
 * Checks a block sprite that fills its picture with tiles cut from a sheet. loadTiles rounds the
 * block up to whole tiles, or clears the picture it already has, then places random frames and
 * leaves a share of places empty that grows with the empties argument. setTile paints one place,
 * and destroy drops the tile sprite. The fixture builds a sheet of 16-pixel tiles and counts
 * filled places by sampling one pixel inside each. TileWorld's seeded generator makes the random
 * fills repeatable.
 */
#include <set>

#include "TileTestSupport.h"
#include "engine/extras/tile/KsTileblock.h"
#include "engine/graphics/frames/KsTileFrames.h"

namespace {

using kestrel::KsTileblock;
using platform::Ref;

class Tileblock : public tiletest::TileWorld {
protected:
    // A row of 8 tiles of 16 x 16, tile k filled with kColors[k].
    static Ref<platform::BitmapData> bigSheet(int width = 128, int height = 16) {
        // The sheet starts transparent (0), so only painted pixels are non-zero; the default 128 x
        // 16 is 8 tiles of 16.
        auto made = platform::make<platform::BitmapData>(width, height, true, 0);
        // x / 16 is the tile column: x = 37 lies in tile 2 and takes kColors[2], and % 8 repeats
        // the colours on wider sheets.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                made->setPixel32(x, y, static_cast<int>(kColors[(x / 16) % 8]));
        }
        return made;
    }
    static std::uint32_t at(const Ref<KsTileblock>& block, int x, int y) {
        return testsupport::pixelAt(*block->get_pixels(), x, y);
    }
    // How many tile places (tw x th) of the block hold a tile.
    static int filled(const Ref<KsTileblock>& block, int tw, int th) {
        int count = 0;
        // Samples (x+1, y+1), one pixel inside each place, because an empty place stays
        // transparent 0; a 160 x 160 block of 16-pixel tiles has 10 x 10 = 100 places.
        for (int y = 0; y < static_cast<int>(block->height); y += th) {
            for (int x = 0; x < static_cast<int>(block->width); x += tw)
                count += at(block, x + 1, y + 1) != 0;
        }
        return count;
    }
};

TEST_F(Tileblock, GrowsToWholeTilesOrClearsItsPicture) {
    auto grown = platform::create<KsTileblock>(5, 6, 100, 40);
    const Ref<kestrel::KsGraphic> before = grown->graphic;
    grown->loadTiles(platform::Dynamic(bigSheet()), 16, 16);
    // 100 and 40 round up to the next multiple of 16: 112 is 7 tiles and 48 is 3 tiles, and the
    // new size needs a new graphic.
    EXPECT_DOUBLE_EQ(grown->width, 112);
    EXPECT_DOUBLE_EQ(grown->height, 48);
    EXPECT_NE(grown->graphic, before);
    EXPECT_EQ(grown->get_pixels()->get_width(), 112);
    EXPECT_TRUE(grown->immovable);
    EXPECT_FALSE(grown->active);
    EXPECT_FALSE(grown->moves);

    auto exact = platform::create<KsTileblock>(0, 0, 96, 48);
    const Ref<kestrel::KsGraphic> kept = exact->graphic;
    exact->get_pixels()->setPixel32(0, 0, static_cast<int>(0xFF123456u));
    // 96 x 48 is already 6 x 3 whole tiles, so the graphic is kept and has to be cleared instead.
    exact->loadTiles(platform::Dynamic(bigSheet()), 16, 16,
                     1000000);  // nearly every place stays empty
    EXPECT_EQ(exact->graphic, kept);
    EXPECT_NE(at(exact, 0, 0), 0xFF123456u);  // cleared before filling
}

TEST_F(Tileblock, EmptiesLeaveAShareOfPlacesTransparent) {
    auto full = platform::create<KsTileblock>(0, 0, 160, 160);
    full->loadTiles(platform::Dynamic(bigSheet()), 16, 16, 0);
    EXPECT_EQ(filled(full, 16, 16), 100);
    std::set<unsigned> colours;
    for (int y = 0; y < 160; y += 16) {
        for (int x = 0; x < 160; x += 16) colours.insert(at(full, x + 3, y + 3));
    }
    EXPECT_GT(colours.size(), 4u);  // random frames, not one repeated tile

    auto half = platform::create<KsTileblock>(0, 0, 320, 320);
    // 20 x 20 = 400 places; about half should be filled, and the bounds 150 to 250 leave room for
    // the random draw.
    half->loadTiles(platform::Dynamic(bigSheet()), 16, 16, 8);  // 8 empties among 8 frames
    const int count = filled(half, 16, 16);
    EXPECT_GT(count, 150);
    EXPECT_LT(count, 250);
}

TEST_F(Tileblock, TileSizesAndSingleTiles) {
    // A 64 x 16 sheet cut without a tile size gives 16 x 16 tiles (its smaller side).
    auto block = platform::create<KsTileblock>(0, 0, 64, 32);
    // With no tile size given, the sheet's smaller side (16) is used, so 64 / 16 gives 4 frames.
    block->loadTiles(platform::Dynamic(bigSheet(64, 16)));
    ASSERT_TRUE(block->tileSprite);
    EXPECT_EQ(block->tileSprite->numFrames, 4);
    EXPECT_DOUBLE_EQ(block->tileSprite->width, 16);

    // Column 2, row 1 covers pixels 32 to 47 across and 16 to 31 down; the two samples are its
    // inner corners.
    block->setTile(2, 1, 3);
    EXPECT_EQ(at(block, 33, 17), kColors[3]);
    EXPECT_EQ(at(block, 47, 31), kColors[3]);

    // Nothing to load changes nothing.
    auto untouched = platform::create<KsTileblock>(0, 0, 30, 30);
    untouched->loadTiles(platform::Dynamic());
    untouched->loadFrames(nullptr);
    untouched->setTile(0, 0, 1);
    EXPECT_FALSE(untouched->tileSprite);
    EXPECT_DOUBLE_EQ(untouched->width, 30);

    // Tiles without a size fill nothing and never divide by zero.
    auto flat = platform::create<KsTileblock>(0, 0, 30, 30);
    // The frames have a zero tile size, so the block keeps its size and nothing is filled.
    flat->loadFrames(kestrel::KsTileFrames::fromGraphic(
        kestrel::KsG::bitmap->add(platform::Dynamic(bigSheet())), kestrel::KsPoint::get(0, 0)));
    EXPECT_DOUBLE_EQ(flat->width, 30);

    block->destroy();
    EXPECT_FALSE(block->tileSprite);
}

}  // namespace
