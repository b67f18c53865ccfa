/*
 * Checks that the graphics and frame classes can be reached by their dotted names through the
 * runtime class registry, and that their properties and enum values can be read and written by
 * name. One test resolves each class and two constant holders and reads constants off them. The
 * other builds a two-tile collection on a cached graphic. It then drives the collection's fields,
 * the graphic's use count and the bitmap pool's limit through Reflect, and compares an enum value
 * made by name with one made directly. Each test runs on a fresh bitmap cache from the fixture,
 * after the engine has been booted once for the suite.
 */
#include <gtest/gtest.h>

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsTileFrames.h"
#include "engine/graphics/util/KsBitmapDataPool.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Reflect.h"
#include "support/EngineBoot.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using platform::ClassInfo;
using platform::Dynamic;
using platform::Reflect;
using platform::Ref;

namespace {

class GraphicsFrameClassesTest : public graphicstest::CacheFixture {
protected:
    // The engine is booted once for the whole suite, before the per-test cache from CacheFixture
    // is created.
    static void SetUpTestSuite() { testsupport::bootEngineForTests(); }
};

TEST_F(GraphicsFrameClassesTest, ClassesAndConstantsAreKnownByName) {
    for (const char* name :
         {"kestrel.graphics.KsGraphic", "kestrel.graphics.frames.KsFrame",
          "kestrel.graphics.frames.KsRotatedFrame", "kestrel.graphics.frames.KsEmptyFrame",
          "kestrel.graphics.frames.KsFramesCollection", "kestrel.graphics.frames.KsImageFrame",
          "kestrel.graphics.frames.KsTileFrames", "kestrel.graphics.frames.KsClippedFrames",
          "kestrel.graphics.frames.KsBarFrames", "kestrel.graphics.tile.KsTilesheet",
          "kestrel.graphics.tile.KsDrawStackItem", "kestrel.util.KsBitmapDataPool",
          "kestrel.util._KsBitmapDataPool.KsBitmapDataPoolNode"}) {
        // A null result from resolve fails the check, and streaming the name into the failure
        // shows which class was not found.
        EXPECT_NE(ClassInfo::resolve(name), nullptr) << name;
    }
    // The frame angle and frame type constants are looked up on their _Impl_ classes and read as
    // plain properties. ANGLE_NEG_90 must read back as -90 and GLYPH as 3.
    const ClassInfo* angles =
        ClassInfo::resolve("kestrel.graphics.frames._KsFrame.KsFrameAngle_Impl_");
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(Reflect::getProperty(Dynamic(angles), "ANGLE_NEG_90").toInt(), -90);
    const ClassInfo* types =
        ClassInfo::resolve("kestrel.graphics.frames._KsFrame.KsFrameType_Impl_");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(Reflect::getProperty(Dynamic(types), "GLYPH").toInt(), 3);
}

TEST_F(GraphicsFrameClassesTest, PropertiesReadAndWriteThroughTheirAccessors) {
    // A 32 x 16 graphic cut into 16 x 16 tiles gives 2 x 1 = 2 frames, which numFrames must
    // report.
    Ref<kestrel::KsGraphic> graphic = cachedGraphic("sheet", 32, 16);
    Ref<kestrel::KsTileFrames> tiles =
        kestrel::KsTileFrames::fromGraphic(graphic, kestrel::KsPoint::get(16, 16));
    EXPECT_EQ(Reflect::getProperty(Dynamic(tiles), "numFrames").toInt(), 2);
    EXPECT_EQ(Reflect::getProperty(Dynamic(tiles), "type").toString(), "TILES");
    // Tile frames are made without names, so their name property reads as null.
    EXPECT_EQ(Reflect::getProperty(Dynamic(tiles->frames[0]), "name").isNull(), true);
    EXPECT_EQ(Reflect::getProperty(Dynamic(graphic), "key").toString(), "sheet");
    EXPECT_TRUE(Reflect::getProperty(Dynamic(graphic), "tilesheet").isObject());

    // With persist off, writing useCount 0 by name must go through the setter and remove the
    // graphic from the cache, as the get that follows checks.
    graphic->persist = false;
    Reflect::setProperty(Dynamic(graphic), "useCount", Dynamic(0));
    EXPECT_FALSE(kestrel::KsG::bitmap->get("sheet"));

    // The static maxLength is written by name on the class itself and read back directly. The call
    // after it leaves the pool limit at 8 rather than at the 2 written here.
    Reflect::setProperty(Dynamic(ClassInfo::resolve("kestrel.util.KsBitmapDataPool")), "maxLength",
                         Dynamic(2));
    EXPECT_EQ(kestrel::KsBitmapDataPool::maxLength, 2);
    kestrel::KsBitmapDataPool::set_maxLength(8);

    // An enum value built from its constructor name and a converted parameter must equal the one
    // from the typed factory. Its parameter prints as type name, a dot and the value name.
    Ref<platform::EnumValue> bar = kestrel::KsFrameCollectionType::info().create(
        "BAR", {platform::Convert<kestrel::KsBarFillDirection>::to(
                   kestrel::KsBarFillDirection::BOTTOM_TO_TOP)});
    EXPECT_TRUE(kestrel::KsFrameCollectionType::equals(
        bar, kestrel::KsFrameCollectionType::BAR(kestrel::KsBarFillDirection::BOTTOM_TO_TOP)));
    EXPECT_EQ(Dynamic(bar->params()[0]).toString(), "KsBarFillDirection.BOTTOM_TO_TOP");
}

}  // namespace
