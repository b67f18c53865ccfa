/*
 * Tests a frames collection of kind ATLAS over a 64 x 32 cached sheet. It covers how collections
 * with a kind are listed on their graphic, how kinds compare, lookups by index, name and identity,
 * name deduplication, sprite-sheet, atlas and empty frames, refusal of rectangles outside the
 * image, destroy, and the text form. addNamed gives each frame a source size equal to its stored
 * size and, unless told otherwise, an offset of (2, 3).
 */
#include "engine/graphics/frames/KsFramesCollection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/Trace.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using kestrel::KsFrame;
using kestrel::KsFrameCollectionType;
using kestrel::KsFramesCollection;
using kestrel::KsGraphic;
using kestrel::KsPoint;
using kestrel::KsRect;
using platform::Ref;

namespace {

class KsFramesCollectionTest : public graphicstest::CacheFixture {
protected:
    void SetUp() override {
        CacheFixture::SetUp();
        graphic = cachedGraphic("sheet", 64, 32);
        collection =
            platform::make<KsFramesCollection>(graphic.get(), KsFrameCollectionType::ATLAS());
    }
    // The source size is built from w and h, so these frames are never trimmed. Only the offset
    // shifts their centre.
    Ref<KsFrame> addNamed(const std::string& name, double x = 0, double y = 0, double w = 10,
                          double h = 20, int angle = 0, double offsetX = 2, double offsetY = 3) {
        return collection->addAtlasFrame(KsRect::get(x, y, w, h), KsPoint::get(w, h),
                                         KsPoint::get(offsetX, offsetY), name, angle);
    }
    Ref<KsGraphic> graphic;
    Ref<KsFramesCollection> collection;
};

// A collection without a parent keeps parent null. Of the two made on the graphic, only the one
// with the TILES kind is listed. The type count of 2 is the fixture's ATLAS plus TILES, so a
// collection with no kind adds no entry.
TEST_F(KsFramesCollectionTest, CollectionsWithAKindAreListedWithTheirParent) {
    auto orphan = platform::make<KsFramesCollection>(nullptr, KsFrameCollectionType::TILES());
    EXPECT_EQ(orphan->parent, nullptr);
    auto tiles = platform::make<KsFramesCollection>(graphic.get(), KsFrameCollectionType::TILES());
    auto untyped = platform::make<KsFramesCollection>(graphic.get());
    const auto& listed = graphic->getFramesCollections(KsFrameCollectionType::TILES());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], tiles);
    EXPECT_EQ(graphic->frameCollectionTypes.size(), 2u);  // ATLAS, TILES: nothing for no kind
}

// BAR kinds are equal only when their fill directions match, and USER kinds only when their
// strings match. info().create throws both for an unknown name and for BAR given by name alone,
// which carries no direction.
TEST_F(KsFramesCollectionTest, KindsCompareByValue) {
    using kestrel::KsBarFillDirection;
    EXPECT_TRUE(KsFrameCollectionType::equals(
        KsFrameCollectionType::BAR(KsBarFillDirection::TOP_TO_BOTTOM),
        KsFrameCollectionType::BAR(KsBarFillDirection::TOP_TO_BOTTOM)));
    EXPECT_FALSE(KsFrameCollectionType::equals(
        KsFrameCollectionType::BAR(KsBarFillDirection::TOP_TO_BOTTOM),
        KsFrameCollectionType::BAR(KsBarFillDirection::LEFT_TO_RIGHT)));
    EXPECT_TRUE(KsFrameCollectionType::equals(KsFrameCollectionType::USER("a"),
                                              KsFrameCollectionType::USER("a")));
    EXPECT_EQ(KsFrameCollectionType::IMAGE(), KsFrameCollectionType::IMAGE());
    EXPECT_THROW(KsFrameCollectionType::info().create("NOPE"), platform::Error);
    EXPECT_THROW(KsFrameCollectionType::info().create("BAR"), platform::Error);
}

// The frames sit at indexes 0 (a), 1 (unnamed) and 2 (b). Indexes below 0 or equal to
// get_numFrames give nullptr. Looking up std::nullopt finds the unnamed frame at 1, and a frame
// built outside the collection gives -1.
TEST_F(KsFramesCollectionTest, LookupsByIndexNameAndIdentity) {
    Ref<KsFrame> a = addNamed("a");
    Ref<KsFrame> unnamed = collection->addSpriteSheetFrame(KsRect::get(32, 0, 16, 16));
    Ref<KsFrame> b = addNamed("b");
    EXPECT_EQ(collection->getByIndex(-1), nullptr);
    EXPECT_EQ(collection->getByIndex(collection->get_numFrames()), nullptr);
    EXPECT_EQ(collection->getByIndex(2), b);
    EXPECT_EQ(collection->getByName("b"), b);
    EXPECT_EQ(collection->getByName("missing"), nullptr);
    EXPECT_EQ(collection->getIndexByName(std::string("b")), 2);
    EXPECT_EQ(collection->getIndexByName(std::nullopt), 1);
    EXPECT_EQ(collection->getIndexByName(std::string("missing")), -1);
    EXPECT_EQ(collection->getFrameIndex(unnamed), 1);
    EXPECT_EQ(collection->getFrameIndex(platform::make<KsFrame>(graphic.get())), -1);
}

// The names are set straight on the frames at 5 and 2. The lookup answers 2, so getIndexByName
// scans from the front and returns the lowest match.
TEST_F(KsFramesCollectionTest, IndexByNameFindsTheFirstOfEqualNames) {
    for (int i = 0; i < 6; ++i) collection->addSpriteSheetFrame(KsRect::get(i, 0, 1, 1));
    collection->frames[5]->name = "run";
    collection->frames[2]->name = "run";
    EXPECT_EQ(collection->getIndexByName(std::string("run")), 2);
}

// Adding another frame named run, even at a different rectangle, returns the existing frame and
// leaves the count at 1.
TEST_F(KsFramesCollectionTest, ASecondFrameOfTheSameNameIsTheFirst) {
    Ref<KsFrame> first = addNamed("run");
    EXPECT_EQ(addNamed("run", 20, 0), first);
    EXPECT_EQ(collection->get_numFrames(), 1);
}

// The sprite-sheet frame keeps the very rectangle object passed in and registers tile 0, whose
// rectangle starts at x 32 and whose centre is 8, half of 16. Its source size is the rectangle's
// size, the offset is 0, the centre is (8, 8), and with no name nothing enters framesHash.
TEST_F(KsFramesCollectionTest, GridFrameTakesItsRegionAndATile) {
    Ref<KsRect> region = KsRect::get(32, 0, 16, 16);
    Ref<KsFrame> frame = collection->addSpriteSheetFrame(region);
    EXPECT_EQ(frame->frame, region);
    EXPECT_EQ(frame->tileID, 0);
    EXPECT_EQ(graphic->get_tilesheet()->getTileRect(0).x, 32);
    EXPECT_EQ(graphic->get_tilesheet()->getTileCenter(0).x, 8);
    EXPECT_EQ(frame->sourceSize->x, 16);
    EXPECT_EQ(frame->offset->x, 0);
    EXPECT_EQ(frame->center->x, 8);
    EXPECT_EQ(frame->center->y, 8);
    EXPECT_FALSE(frame->name);
    EXPECT_TRUE(collection->framesHash.empty());
}

// Each case stores a 10 x 20 rectangle with source size 20 x 10 and offset (2, 3). With angle 0
// the centre is the offset plus half the stored size: 2 + 5 = 7 and 3 + 10 = 13. With 90 the
// halves swap: 2 + 10 = 12 and 3 + 5 = 8.
TEST_F(KsFramesCollectionTest, AtlasFrameCentreFollowsItsTurn) {
    struct Case {
        int angle;
        double centerX, centerY;
        int type;
    };
    const Case cases[] = {{90, 12, 8, kestrel::KsFrameType::ROTATED},
                          {0, 7, 13, kestrel::KsFrameType::REGULAR}};
    for (const Case& c : cases) {
        Ref<KsPoint> size = KsPoint::get(20, 10);
        Ref<KsFrame> frame = collection->addAtlasFrame(
            KsRect::get(0, 0, 10, 20), size, KsPoint::get(2, 3), std::to_string(c.angle), c.angle);
        EXPECT_EQ(frame->center->x, c.centerX) << c.angle;
        EXPECT_EQ(frame->center->y, c.centerY) << c.angle;
        EXPECT_EQ(frame->type, c.type);
        EXPECT_EQ(frame->sourceSize->x, 20);
        // The size point passed in goes back to its pool while sourceSize still reads 20, so the
        // frame keeps its own point.
        EXPECT_TRUE(size->_inPool);
        EXPECT_EQ(collection->getByName(std::to_string(c.angle)), frame);
    }
}

// An empty frame takes its source size from the rectangle's width and height. It gets no tile (-1)
// and a stored rectangle of width 0, and it adds nothing to the graphic's tilesheet.
TEST_F(KsFramesCollectionTest, EmptyFrameHasOnlyASize) {
    Ref<KsFrame> frame = collection->addEmptyFrame(KsRect::get(0, 0, 12, 9));
    EXPECT_EQ(frame->sourceSize->x, 12);
    EXPECT_EQ(frame->sourceSize->y, 9);
    EXPECT_EQ(frame->tileID, -1);
    EXPECT_EQ(frame->frame->width, 0);
    EXPECT_EQ(graphic->get_tilesheet()->get_numTiles(), 0);
}

TEST_F(KsFramesCollectionTest, RectanglesOutsideTheImageAreRefused) {
    std::vector<std::string> lines;
    // The trace sink collects log lines so the test can count one line per refused rectangle. It
    // is reset to nullptr before the checks.
    platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    struct Case {
        double x, y, w, h, sourceW, sourceH;
    };
    // In order, the refused cases are: 60 + 10 past width 64, 30 + 4 past height 32, a negative x,
    // a negative width, a negative source width, an infinite width from 1e308 * 10, and a NaN
    // source height from 0.0 / 0.0.
    const Case cases[] = {{60, 0, 10, 10, 10, 10},   {0, 30, 4, 4, 4, 4},
                          {-1, 0, 4, 4, 4, 4},       {0, 0, -4, 4, 4, 4},
                          {0, 0, 4, 4, -1, 4},       {0, 0, 1e308 * 10, 4, 4, 4},
                          {0, 0, 4, 4, 4, 0.0 / 0.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(collection->addAtlasFrame(KsRect::get(c.x, c.y, c.w, c.h),
                                            KsPoint::get(c.sourceW, c.sourceH), KsPoint::get(0, 0),
                                            std::string("bad")),
                  nullptr);
    }
    platform::Trace::setSink(nullptr);
    EXPECT_EQ(collection->get_numFrames(), 0);
    EXPECT_EQ(lines.size(), std::size(cases));
    // 54 + 10 = 64 and 12 + 20 = 32 end exactly on the sheet's edges and are accepted, so a
    // rectangle may reach the far edge.
    EXPECT_NE(addNamed("edge", 54, 12, 10, 20), nullptr);  // touching the right and bottom edges
}

// destroy empties frames and clears parent and type. It also clears the parent of each frame that
// was in the collection.
TEST_F(KsFramesCollectionTest, DestroyDestroysEveryFrame) {
    Ref<KsFrame> frame = addNamed("a");
    collection->destroy();
    EXPECT_TRUE(collection->frames.empty());
    EXPECT_EQ(collection->parent, nullptr);
    EXPECT_FALSE(collection->type);
    EXPECT_EQ(frame->parent, nullptr);
}

TEST_F(KsFramesCollectionTest, TextFormListsFramesAndKind) {
    addNamed("a");
    // The text form lists each frame's own text inside brackets, then the kind's name after a bar.
    EXPECT_EQ(collection->toString(), "(frames: [(name: a)] | type: ATLAS)");
}

}  // namespace
