/*
 * Checks KsClippedFrames, which cuts each frame of a collection to a rectangle given in the
 * frame's untrimmed picture space. The fixture builds a 64 x 64 graphic with an ATLAS collection
 * holding one trimmed frame and one untrimmed 8 x 8 frame. The tests check the cut rectangles,
 * frames left empty that keep their size, rotated frames cut in their stored orientation, and the
 * caching of clipped collections.
 */
#include "engine/graphics/frames/KsClippedFrames.h"

#include <gtest/gtest.h>

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using kestrel::KsClippedFrames;
using kestrel::KsFrame;
using kestrel::KsFrameCollectionType;
using kestrel::KsFramesCollection;
using kestrel::KsGraphic;
using kestrel::KsPoint;
using kestrel::KsRect;
using platform::Ref;

namespace {

class KsClippedFramesTest : public graphicstest::CacheFixture {
protected:
    void SetUp() override {
        CacheFixture::SetUp();
        graphic = cachedGraphic("atlas", 64, 64);
        atlas = platform::make<KsFramesCollection>(graphic.get(), KsFrameCollectionType::ATLAS());
        // Offset (2, 3), stored at (10, 10, 20, 20), picture 24 x 26.
        atlas->addAtlasFrame(KsRect::get(10, 10, 20, 20), KsPoint::get(24, 26), KsPoint::get(2, 3),
                             std::string("trimmed"));
        atlas->addAtlasFrame(KsRect::get(40, 0, 8, 8), KsPoint::get(8, 8), KsPoint::get(0, 0),
                             std::string("small"));
    }
    Ref<KsGraphic> graphic;
    Ref<KsFramesCollection> atlas;
};

TEST_F(KsClippedFramesTest, FramesAreCutToTheClipRectangle) {
    // In picture space the trimmed frame spans x 2 to 22, and the clip keeps x 2 to 12. That
    // leaves 10 of its 20 stored columns from stored x 10, and the offset stays (2, 3). The 8 x 8
    // frame lies wholly inside the clip and is unchanged.
    Ref<KsClippedFrames> clipped = KsClippedFrames::clip(atlas, KsRect::get(0, 0, 12, 26));
    ASSERT_EQ(clipped->get_numFrames(), 2);
    Ref<KsFrame> cut = clipped->frames[0];
    EXPECT_EQ(cut->name, "trimmed");
    EXPECT_EQ(cut->offset->x, 2);
    EXPECT_EQ(cut->offset->y, 3);
    EXPECT_TRUE(cut->frame->equals(KsRect::weak(10, 10, 10, 20)));
    EXPECT_EQ(cut->sourceSize->x, 24);
    EXPECT_EQ(cut->sourceSize->y, 26);
    EXPECT_TRUE(clipped->frames[1]->frame->equals(KsRect::weak(40, 0, 8, 8)));
    EXPECT_EQ(clipped->type->name(), "CLIPPED");
}

TEST_F(KsClippedFramesTest, AFrameOutsideTheClipBecomesEmptyOfItsSize) {
    // The clip's span of 10 to 14 misses the small frame's 0 to 8, so that frame becomes EMPTY but
    // keeps its 8 x 8 source size. The trimmed frame's picture, 2 to 22 by 3 to 23, still overlaps
    // the clip.
    Ref<KsClippedFrames> clipped = KsClippedFrames::clip(atlas, KsRect::get(10, 10, 4, 4));
    ASSERT_EQ(clipped->get_numFrames(), 2);
    EXPECT_EQ(clipped->frames[1]->type, kestrel::KsFrameType::EMPTY);
    EXPECT_EQ(clipped->frames[1]->sourceSize->x, 8);
    EXPECT_EQ(clipped->frames[1]->sourceSize->y, 8);
    EXPECT_EQ(clipped->frames[0]->type, kestrel::KsFrameType::REGULAR);
}

TEST_F(KsClippedFramesTest, RotatedFramesAreCutInTheirStoredOrientation) {
    auto turned =
        platform::make<KsFramesCollection>(graphic.get(), KsFrameCollectionType::USER("turned"));
    // Stored 10 wide and 20 high, turned by 90: a 20 x 10 picture.
    turned->addAtlasFrame(KsRect::get(0, 0, 10, 20), KsPoint::get(20, 10), KsPoint::get(0, 0),
                          std::string("r"), kestrel::KsFrameAngle::ANGLE_90);
    // The left 5 of the 20 picture columns of a 90-degree frame are its last 5 stored rows, which
    // gives (0, 15, 10, 5).
    Ref<KsClippedFrames> left = KsClippedFrames::clip(turned, KsRect::get(0, 0, 5, 10));
    Ref<KsFrame> cut = left->frames[0];
    EXPECT_EQ(cut->type, kestrel::KsFrameType::ROTATED);
    EXPECT_TRUE(cut->frame->equals(KsRect::weak(0, 15, 10, 5)));
}

TEST_F(KsClippedFramesTest, ClippedCollectionsAreCachedAndAlwaysCutTheOriginal) {
    Ref<KsClippedFrames> first = KsClippedFrames::clip(atlas, KsRect::get(0, 0, 12, 26));
    // A shift of 1e-8 still finds the cached collection, and a shift of 1e-6 does not.
    EXPECT_EQ(KsClippedFrames::clip(atlas, KsRect::get(1e-8, 0, 12, 26)), first);
    EXPECT_NE(KsClippedFrames::clip(atlas, KsRect::get(1e-6, 0, 12, 26)), first);
    // Clipping a clipped collection clips its original atlas, so clipping with the first rectangle
    // again returns first.
    Ref<KsClippedFrames> again = KsClippedFrames::clip(first, KsRect::get(0, 0, 6, 6));
    EXPECT_EQ(again->original, atlas);
    EXPECT_EQ(KsClippedFrames::clip(first, KsRect::get(0, 0, 12, 26)), first);
}

}  // namespace
