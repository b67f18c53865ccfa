/*
 * Checks the bitmap cache behind KsG::bitmap. It covers how keys are made, how add and addGraphic
 * treat bitmaps and keys already present, and when graphics leave the cache by use count, persist
 * and destroyOnNoUse, including the Assets registry. Graphics come from the fixture's bitmap
 * helper and are placed under chosen keys by cached.
 */
#include <string>

#include "../KsSpriteTestFixture.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/system/AssetCache.h"
#include "platform/system/Assets.h"

namespace {

using kestrel::BitmapFrontEnd;
using kestrel::KsG;
using kestrel::KsGraphic;
using kestrel::KsPoint;
using kestrel::KsRect;
using platform::Dynamic;
using platform::Ref;

class BitmapFrontEndTest : public spritetest::SpriteWorld {
protected:
    BitmapFrontEnd& cache() { return *KsG::bitmap; }

    Ref<KsGraphic> cached(const std::string& key, int useCount = 0) {
        // _useCount is written directly rather than through set_useCount, which removes a graphic
        // whose count drops to 0.
        Ref<KsGraphic> graphic = cache().add(Dynamic(bitmap(2, 2, -1)), false, key);
        graphic->_useCount = useCount;
        return graphic;
    }
};

TEST_F(BitmapFrontEndTest, UniqueKeysCountFromZero) {
    // A free base key is used as is. Once it is taken, a number starting at 0 is appended: pixels,
    // pixels0, pixels1.
    EXPECT_EQ(cache().getUniqueKey(), "pixels");
    cached("pixels");
    EXPECT_EQ(cache().getUniqueKey(), "pixels0");
    cached("pixels0");
    EXPECT_EQ(cache().getUniqueKey(), "pixels1");
    EXPECT_EQ(cache().getUniqueKey(std::string("other")), "other");
    cache()._cache["nothing"] = nullptr;  // present but empty counts as free
    EXPECT_EQ(cache().getUniqueKey(std::string("nothing")), "nothing");
}

TEST_F(BitmapFrontEndTest, GenerateKeyPrefersTheCallersKey) {
    cached("K");
    struct Case {
        std::optional<std::string> system, user;
        bool unique;
        std::string expected;
    } cases[] = {
        {"S", std::nullopt, false, "S"}, {std::nullopt, std::nullopt, false, "pixels"},
        {"S", "K", false, "K"},          {"S", "K", true, "K0"},
        {"S", "free", true, "free"},
    };
    // The caller's key wins over the system one, with pixels when neither is given. unique adds a
    // number only when the key is taken, so K becomes K0 and free stays free.
    for (const Case& c : cases) {
        EXPECT_EQ(cache().generateKey(c.system, c.user, c.unique), c.expected) << c.expected;
    }
}

TEST_F(BitmapFrontEndTest, KeysWithSpacingsAndRectangles) {
    EXPECT_EQ(cache().getKeyWithSpacings("A", KsPoint::get(16, 16), KsPoint::get(1, 1)),
              "A_FrameSize:16_16_Spacing:1_1");
    EXPECT_EQ(cache().getKeyWithSpacings("A", KsPoint::get(8, 0.5), KsPoint::get(0, 2),
                                         KsRect::get(1, 2, 30, 40)),
              "A_Region:1_2_30_40_FrameSize:8_0.5_Spacing:0_2");
    // create's key is width x height, a colon, then the colour as a signed int, so 0xFF000000
    // appears as -16777216.
    EXPECT_EQ(cache().create(10, 20, static_cast<int>(0xFF000000))->key, "10x20:-16777216");
    EXPECT_EQ(cache().create(10, 20, -1)->key, "10x20:-1");
}

TEST_F(BitmapFrontEndTest, AddReturnsTheCachedGraphicOrAUniqueCopy) {
    auto source = bitmap(4, 4, -1);
    Ref<KsGraphic> first = cache().add(Dynamic(source));
    EXPECT_EQ(first->key, "pixels");
    EXPECT_EQ(cache().add(Dynamic(source)), first);  // found by its very bitmap
    EXPECT_EQ(cache().findKeyForBitmap(source), "pixels");
    // Lookup by bitmap matches the very object: a new bitmap of the same size and colour is not
    // found.
    EXPECT_EQ(cache().findKeyForBitmap(bitmap(4, 4, -1)), std::nullopt);

    // unique forces a second entry under the next free key, even for a bitmap already cached.
    Ref<KsGraphic> copy = cache().add(Dynamic(source), true);
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->key, "pixels0");
    EXPECT_EQ(cache().add(Dynamic(first)), first);  // a graphic, not unique: itself
}

TEST_F(BitmapFrontEndTest, AddGraphicNeverReplacesAnEntry) {
    Ref<KsGraphic> first = cached("taken");
    auto second = platform::make<KsGraphic>(std::string("taken"), bitmap(2, 2, 0));
    // addGraphic hands back its argument, but the entry under the taken key stays the first
    // graphic.
    EXPECT_EQ(cache().addGraphic(second), second);
    EXPECT_EQ(cache().get("taken"), first);
    EXPECT_TRUE(cache().checkCache("taken"));
    EXPECT_FALSE(cache().checkCache("absent"));
}

TEST_F(BitmapFrontEndTest, LastUseGoneRemovesUnlessPersistent) {
    Ref<KsGraphic> plain = cached("plain", 1);
    plain->set_useCount(0);
    EXPECT_EQ(cache().get("plain"), nullptr);
    EXPECT_FALSE(plain->key.has_value());  // destroyed at once

    Ref<KsGraphic> kept = cached("kept", 1);
    kept->persist = true;
    kept->set_useCount(0);
    EXPECT_EQ(cache().get("kept"), kept);
}

TEST_F(BitmapFrontEndTest, RemovalRulesByUseAndFlags) {
    Ref<KsGraphic> unflagged = cached("unflagged", 0);
    unflagged->_destroyOnNoUse = false;
    Ref<KsGraphic> negative = cached("negative", -1);
    Ref<KsGraphic> used = cached("used", 1);

    // clearUnused removes counts below 1 unless destroyOnNoUse is off.
    cache().clearUnused();
    EXPECT_EQ(cache().get("unflagged"), unflagged);  // destroyOnNoUse off
    EXPECT_EQ(cache().get("negative"), nullptr);     // below 1
    EXPECT_EQ(cache().get("used"), used);

    Ref<KsGraphic> negativeAgain = cached("negative", -1);
    cache().removeIfNoUse(negativeAgain);
    EXPECT_EQ(cache().get("negative"), negativeAgain);  // only exactly 0
    // removeIfNoUse ignores destroyOnNoUse, so unflagged goes now. A null graphic does nothing.
    cache().removeIfNoUse(unflagged);
    EXPECT_EQ(cache().get("unflagged"), nullptr);
    cache().removeIfNoUse(nullptr);
}

TEST_F(BitmapFrontEndTest, ClearCacheKeepsOnlyPersistentGraphics) {
    Ref<KsGraphic> shown = cached("shown", 3);
    // The white pixel is made once, under whitePixels, and marked persist, so later calls return
    // the same graphic.
    auto white = cache().get_whitePixel();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white, cache().get_whitePixel());
    EXPECT_TRUE(cache().get("whitePixels")->persist);

    cache().clearCache();
    EXPECT_EQ(cache().get("shown"), nullptr);  // in use, still removed
    EXPECT_NE(cache().get("whitePixels"), nullptr);
    // Its pixel at (9, 9) reads -1, so the bitmap is at least 10 by 10.
    EXPECT_EQ(cache().get("whitePixels")->bitmap->getPixel32(9, 9), -1);
}

TEST_F(BitmapFrontEndTest, RemoveActsOnlyOnTheCachedGraphicItself) {
    Ref<KsGraphic> original = cached("dup");
    auto duplicate = platform::make<KsGraphic>(std::string("dup"), bitmap(2, 2, 0));
    // remove compares the graphic itself, so a different graphic with the same key leaves the
    // entry and its bitmap alone.
    cache().remove(duplicate);
    EXPECT_EQ(cache().get("dup"), original);
    EXPECT_NE(original->bitmap, nullptr);

    cache().removeByKey(std::string("dup"));  // by key: whatever is there
    EXPECT_EQ(cache().get("dup"), nullptr);
    // Removing a missing key, no key or a null graphic does nothing.
    cache().removeByKey(std::string("dup"));
    cache().removeByKey(std::nullopt);
    cache().remove(nullptr);
}

TEST_F(BitmapFrontEndTest, RemovingAKeyDropsTheRegistrysCopy) {
    platform::Assets::cache().setBitmapData("images/a.png", bitmap(2, 2, -1));
    cached("images/a.png");
    // Removing by key also drops the bitmap the Assets cache holds under that key.
    cache().removeByKey(std::string("images/a.png"));
    EXPECT_FALSE(platform::Assets::cache().hasBitmapData("images/a.png"));
}

}  // namespace
