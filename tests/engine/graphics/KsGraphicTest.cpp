/*
 * Exercises the ways a graphic is made: from an asset key, a rectangle, a frame, a bitmap or
 * another graphic. It also covers the bitmap cache that shares graphics by key. A small asset
 * library registered under the "test" prefix answers one image and counts decodes, so tests can
 * tell when pixels are fetched again after a dump, an undump or a reload. Other tests cover use
 * counting and removal from the cache, replacing a graphic's surface, and how a graphic tracks its
 * frame collections and cuts them loose when it goes. Each test starts from a fresh cache and
 * unregisters the library afterwards.
 */
#include "engine/graphics/KsGraphic.h"

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/graphics/frames/KsTileFrames.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using kestrel::KsFrame;
using kestrel::KsG;
using kestrel::KsGraphic;
using kestrel::KsImageFrame;
using kestrel::KsPoint;
using kestrel::KsRect;
using kestrel::KsTileFrames;
using platform::BitmapData;
using platform::Ref;

namespace {

// A library answering one image, counting how often it is decoded.
class OneImageLibrary : public platform::AssetLibrary {
public:
    // Counts the calls to getBitmapData for the known id, that is, how many times the pixels were
    // decoded.
    int loads = 0;
    // Only "hero.png" exists; the asset type argument is ignored.
    bool exists(const std::string& id, platform::OptionalAssetType) override {
        return id == "hero.png";
    }
    Ref<BitmapData> getBitmapData(const std::string& id) override {
        if (id != "hero.png") return nullptr;
        ++loads;
        // Each call makes a new 32 x 16 surface filled with one colour. A second load therefore
        // yields a different surface with equal pixels.
        return platform::make<BitmapData>(32, 16, true, static_cast<int>(0xFF336699u));
    }
};

class KsGraphicTest : public graphicstest::CacheFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the fresh cache exists before any graphic is made from the
        // library.
        CacheFixture::SetUp();
        library = platform::make<OneImageLibrary>();
        platform::Assets::registerLibrary("test", library);
    }
    void TearDown() override {
        // Registering null under the same name takes the library away before the cache is emptied,
        // so it does not reach later tests.
        platform::Assets::registerLibrary("test", nullptr);
        CacheFixture::TearDown();
    }
    Ref<OneImageLibrary> library;
};

TEST_F(KsGraphicTest, AssetGraphicsAreSharedByKeyAndUniqueOnesCopied) {
    Ref<KsGraphic> first = KsGraphic::fromAssetKey("test:hero.png");
    ASSERT_TRUE(first);
    // Without the unique flag, a second request for the same key returns the same cached graphic.
    EXPECT_EQ(first, KsGraphic::fromAssetKey("test:hero.png"));
    EXPECT_EQ(first->key, "test:hero.png");
    EXPECT_EQ(first->assetsKey, "test:hero.png");
    EXPECT_EQ(first->width, 32);
    EXPECT_TRUE(first->get_canBeDumped());

    Ref<KsGraphic> copy = KsGraphic::fromAssetKey("test:hero.png", true);
    EXPECT_NE(copy, first);
    // A unique copy gets the key with a number appended ("test:hero.png" plus "0"). It also gets
    // its own surface, which holds the same pixels.
    EXPECT_EQ(copy->key, "test:hero.png0");
    EXPECT_NE(copy->bitmap, first->bitmap);
    EXPECT_EQ(copy->bitmap->getPixel32(0, 0), first->bitmap->getPixel32(0, 0));
}

TEST_F(KsGraphicTest, AssetGraphicOutsideTheCacheHasNoKeyAndCannotBeDumped) {
    // The fourth argument, false, keeps the graphic out of the cache. It gets no key, cannot be
    // dumped, and the cache stays empty.
    Ref<KsGraphic> graphic = KsGraphic::fromAssetKey("test:hero.png", false, std::nullopt, false);
    EXPECT_FALSE(graphic->key);
    EXPECT_FALSE(graphic->get_canBeDumped());
    EXPECT_TRUE(KsG::bitmap->_cache.empty());
}

TEST_F(KsGraphicTest, MissingAssetGivesAnEmptyCachedGraphic) {
    // An id the library does not know still yields a graphic. It is cached under the requested
    // key, with no bitmap and zero width.
    Ref<KsGraphic> graphic = KsGraphic::fromAssetKey("test:none.png", true);
    EXPECT_FALSE(graphic->bitmap);
    EXPECT_EQ(graphic->width, 0);
    EXPECT_EQ(KsG::bitmap->get("test:none.png"), graphic);
}

TEST_F(KsGraphicTest, DumpAndUndumpFetchThePixelsAgain) {
    Ref<KsGraphic> graphic = KsGraphic::fromAssetKey("test:hero.png");
    // Dumping drops the pixels, and each undump fetches them from the library again: the first
    // load plus this undump makes loads 2.
    graphic->dump();
    EXPECT_TRUE(graphic->isDumped);
    EXPECT_FALSE(graphic->bitmap->hasPixels());
    graphic->undump();
    EXPECT_FALSE(graphic->isDumped);
    EXPECT_TRUE(graphic->bitmap->hasPixels());
    EXPECT_EQ(library->loads, 2);

    // A tile sheet made while dumped is made on fetched pixels, and the graphic is dumped again.
    graphic->dump();
    // Asking for the tile sheet while dumped fetches the pixels once more (loads 3) and builds the
    // sheet on them. The graphic is left dumped.
    Ref<kestrel::KsTilesheet> sheet = graphic->get_tilesheet();
    EXPECT_TRUE(graphic->isDumped);
    EXPECT_EQ(library->loads, 3);
    EXPECT_EQ(sheet->get_bitmapData(), graphic->bitmap);

    // A reload repaints the frames from the fetched pixels.
    graphic->undump();
    Ref<KsImageFrame> image = graphic->get_imageFrame();
    // The frame's painted bitmap is kept so the check after the reload can see that it was
    // disposed.
    Ref<BitmapData> painted = image->frame->getBitmap();
    graphic->onAssetsReload();
    EXPECT_TRUE(painted->isDisposed());
    EXPECT_FALSE(graphic->isDumped);

    // Without a source there is nothing to fetch again: dump does nothing.
    Ref<KsGraphic> plain = KsGraphic::fromRectangle(4, 4, -1);
    plain->dump();
    EXPECT_FALSE(plain->isDumped);
}

TEST_F(KsGraphicTest, RectangleGraphicsAreKeyedBySizeAndSignedColour) {
    Ref<KsGraphic> white = KsGraphic::fromRectangle(16, 16, static_cast<int>(0xFFFFFFFFu));
    // The key holds the colour as a signed int. 0xFFFFFFFF reads as -1, so a 16 x 16 white
    // rectangle is "16x16:-1", and the call with -1 finds the same entry.
    EXPECT_EQ(white->key, "16x16:-1");
    EXPECT_EQ(white, KsGraphic::fromRectangle(16, 16, -1));
    EXPECT_EQ(white->bitmap->getPixel32(15, 15), -1);
    Ref<KsGraphic> fresh = KsGraphic::fromRectangle(16, 16, -1, true);
    EXPECT_NE(fresh, white);
    // The unique variant appends 0 to the key, giving "16x16:-10".
    EXPECT_EQ(fresh->key, "16x16:-10");
}

TEST_F(KsGraphicTest, FrameGraphicsAreKeyedByParentAndFrameName) {
    Ref<KsGraphic> hero = cachedGraphic("hero.png", 32, 16);
    Ref<KsTileFrames> tiles = KsTileFrames::fromGraphic(hero, KsPoint::get(16, 16));
    Ref<KsFrame> named = tiles->frames[1];
    // Naming the second tile makes its graphic's key from the parent key plus that name.
    named->name = "walk0";

    Ref<KsGraphic> fromNamed = KsGraphic::fromFrame(named);
    EXPECT_EQ(fromNamed->key, "hero.png:walk0");
    ASSERT_EQ(fromNamed->get_imageFrame()->get_numFrames(), 1);
    EXPECT_EQ(fromNamed->get_imageFrame()->frames[0]->name, "walk0");
    // The second 16 x 16 tile starts at x = 16, so the new graphic's top-left pixel equals the
    // parent's pixel (16, 0).
    EXPECT_EQ(fromNamed->bitmap->getPixel32(0, 0), pixelAt(16, 0));
    EXPECT_EQ(fromNamed, KsGraphic::fromFrame(named));

    Ref<KsGraphic> fromUnnamed = KsGraphic::fromFrame(tiles->frames[0]);
    // An unnamed frame is keyed by its rectangle printed as text instead of a name.
    EXPECT_EQ(fromUnnamed->key, "hero.png:(x: 0 | y: 0 | w: 16 | h: 16)");
}

TEST_F(KsGraphicTest, BitmapGraphicsSharingASurfaceKeepItsSource) {
    Ref<KsGraphic> asset = KsGraphic::fromAssetKey("test:hero.png");
    // The same surface without a key maps back to the cached asset graphic. Under another key, a
    // new graphic shares the surface and keeps the asset's assetsKey.
    EXPECT_EQ(KsGraphic::fromBitmapData(asset->bitmap), asset);
    Ref<KsGraphic> other = KsGraphic::fromBitmapData(asset->bitmap, false, std::string("other"));
    EXPECT_NE(other, asset);
    EXPECT_EQ(other->bitmap, asset->bitmap);
    EXPECT_EQ(other->assetsKey, "test:hero.png");
}

TEST_F(KsGraphicTest, UniqueCopiesOfAGraphicAreAlwaysNew) {
    Ref<KsGraphic> source = cachedGraphic("sheet", 8, 8);
    // Without the unique flag, fromGraphic returns the source graphic itself.
    EXPECT_EQ(KsGraphic::fromGraphic(source), source);
    Ref<KsGraphic> first = KsGraphic::fromGraphic(source, true);
    Ref<KsGraphic> second = KsGraphic::fromGraphic(source, true);
    EXPECT_NE(first, second);
    EXPECT_NE(first->key, second->key);
    EXPECT_TRUE(first->unique);
    EXPECT_NE(first->bitmap, source->bitmap);
    // Each unique copy is cached under its own distinct key.
    EXPECT_EQ(KsG::bitmap->get(*second->key), second);
}

TEST_F(KsGraphicTest, UseCountAtZeroRemovesAndDestroysUnlessPersistent) {
    Ref<KsGraphic> dropped = cachedGraphic("dropped", 4, 4);
    Ref<KsGraphic> kept = cachedGraphic("kept", 4, 4);
    kept->persist = true;
    // Going from 1 to 0 drops the graphic: it is removed from the cache, its key is cleared and
    // its surface is disposed. A persistent graphic at 0 stays cached.
    dropped->set_useCount(1);
    dropped->set_useCount(0);
    kept->set_useCount(0);
    EXPECT_FALSE(KsG::bitmap->get("dropped"));
    EXPECT_FALSE(dropped->key);
    EXPECT_TRUE(dropped->bitmap->isDisposed());
    EXPECT_EQ(KsG::bitmap->get("kept"), kept);

    Ref<KsGraphic> later = cachedGraphic("later", 4, 4);
    // With destroyOnNoUse off, the count may go to -1 without any removal. Turning the flag back
    // on with the count at -1 removes the graphic at once.
    later->set_destroyOnNoUse(false);
    later->set_useCount(-1);
    EXPECT_EQ(later->get_useCount(), -1);
    EXPECT_EQ(KsG::bitmap->get("later"), later);
    later->set_destroyOnNoUse(true);
    EXPECT_FALSE(KsG::bitmap->get("later"));
}

TEST_F(KsGraphicTest, ANullSurfaceIsIgnored) {
    Ref<KsGraphic> graphic = cachedGraphic("g", 6, 3);
    Ref<BitmapData> before = graphic->bitmap;
    // A null surface is ignored, so the old bitmap and its 6 x 3 size remain.
    graphic->set_bitmap(nullptr);
    EXPECT_EQ(graphic->bitmap, before);
    EXPECT_EQ(graphic->width, 6);
    EXPECT_EQ(graphic->height, 3);
}

TEST_F(KsGraphicTest, NewSurfaceKeepsTileIdsAndRepaintsFrames) {
    Ref<KsGraphic> graphic = cachedGraphic("sheet", 32, 16);
    Ref<KsTileFrames> tiles = KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16));
    Ref<BitmapData> painted = tiles->frames[1]->getBitmap();
    Ref<kestrel::KsTilesheet> oldSheet = graphic->get_tilesheet();

    // Replacing the surface builds a new tile sheet whose tile order keeps both tile ids, so frame
    // 1 still maps to x = 16. Bitmaps painted from the old surface are disposed, and the frame
    // repaints in the new green.
    graphic->set_bitmap(platform::make<BitmapData>(32, 16, true, static_cast<int>(0xFF00FF00u)));
    Ref<kestrel::KsTilesheet> newSheet = graphic->get_tilesheet();
    EXPECT_NE(newSheet, oldSheet);
    ASSERT_EQ(newSheet->tileOrder.size(), 2u);
    EXPECT_EQ(newSheet->getTileRect(tiles->frames[1]->tileID).x, 16);
    EXPECT_TRUE(painted->isDisposed());
    EXPECT_EQ(tiles->frames[1]->getBitmap()->getPixel32(0, 0), static_cast<int>(0xFF00FF00u));
}

TEST_F(KsGraphicTest, CollectionKindsAreListedInCreationOrderAndDestroyedWithTheGraphic) {
    Ref<KsGraphic> graphic = cachedGraphic("sheet", 32, 32);
    Ref<KsTileFrames> small = KsTileFrames::fromGraphic(graphic, KsPoint::get(8, 8));
    Ref<KsImageFrame> image = KsImageFrame::fromGraphic(graphic);
    Ref<KsTileFrames> large = KsTileFrames::fromGraphic(graphic, KsPoint::get(16, 16));
    // Each kind is listed once, in creation order: two TILES collections give one entry, followed
    // by IMAGE. Looking up by kind still returns both tile collections.
    ASSERT_EQ(graphic->frameCollectionTypes.size(), 2u);
    EXPECT_EQ(graphic->frameCollectionTypes[0]->name(), "TILES");
    EXPECT_EQ(graphic->frameCollectionTypes[1]->name(), "IMAGE");
    EXPECT_EQ(graphic->getFramesCollections(kestrel::KsFrameCollectionType::TILES()).size(), 2u);

    Ref<KsFrame> frame = small->frames[0];
    // Destroying the graphic empties every collection, clears each frame's parent and empties the
    // kind list.
    graphic->destroy();
    EXPECT_TRUE(small->frames.empty());
    EXPECT_TRUE(large->frames.empty());
    EXPECT_TRUE(image->frames.empty());
    EXPECT_EQ(frame->parent, nullptr);
    EXPECT_TRUE(graphic->frameCollectionTypes.empty());
}

TEST_F(KsGraphicTest, CollectionsOutlivingAnUncachedGraphicLoseTheirParent) {
    Ref<KsImageFrame> image;
    {
        // The graphic has no key and both trailing flags false. When its last reference goes at
        // the end of the block, the image collection that outlives it has its own parent and its
        // frame's parent cleared.
        Ref<KsGraphic> graphic =
            KsGraphic::createGraphic(numberedBitmap(4, 4), std::nullopt, false, false);
        image = graphic->get_imageFrame();
    }
    EXPECT_EQ(image->parent, nullptr);
    EXPECT_EQ(image->frames[0]->parent, nullptr);
}

TEST_F(KsGraphicTest, EmptyFrameOfAGivenSize) {
    Ref<KsGraphic> graphic = cachedGraphic("g", 4, 4);
    // The empty frame keeps the requested 12 x 9 as its source size and has a zero-width
    // rectangle. The graphic's image collection still holds its single frame.
    Ref<KsFrame> frame = graphic->getEmptyFrame(KsPoint::weak(12, 9));
    EXPECT_EQ(frame->type, kestrel::KsFrameType::EMPTY);
    EXPECT_EQ(frame->sourceSize->x, 12);
    EXPECT_EQ(frame->sourceSize->y, 9);
    EXPECT_EQ(frame->frame->width, 0);
    EXPECT_EQ(graphic->get_imageFrame()->get_numFrames(), 1);
}

}  // namespace
