/*
 * Checks the KsAssets helpers against a headless engine. Sound lookups append .ogg, and bitmap
 * lookups by identifier skip any cache. resolveKey and resolveBitmapData turn bitmaps, classes,
 * identifiers and other values into keys and bitmaps. drawLogo records the logo shapes, init
 * registers the engine fonts, the virtual pad atlas parses, and KsVersion formats its text. The
 * fixture boots the engine and registers the built-in blocks once per process. After each test it
 * drops the registered asset libraries and the version mark, both global state that these tests
 * change.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/graphics/frames/KsAtlasFrames.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/system/GraphicLogo.h"
#include "engine/system/KsAssets.h"
#include "engine/system/KsVersion.h"
#include "engine/system/VirtualInputData.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/text/Font.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/GraphicsCommand.h"
#include "platform/display/list/Sprite.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Reflect.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "support/HeadlessGameFixture.h"
#include "SoundTestSupport.h"

// Declared here without a header so the suite setup can call it.
void registerBuiltinBlocks();

namespace {

using kestrel::KsAssets;
using platform::ClassInfo;
using platform::Dynamic;
using platform::Ref;

// Answers a new 2 x 2 bitmap for every identifier and counts the requests.
class BitmapLibrary : public platform::AssetLibrary {
public:
    // Number of getBitmapData calls, so a test can tell whether a lookup reached the library or
    // was served from elsewhere.
    int asked = 0;
    // Answers yes for every identifier and type, so every lookup goes on to getBitmapData.
    bool exists(const std::string&, platform::OptionalAssetType) override { return true; }
    Ref<platform::BitmapData> getBitmapData(const std::string&) override {
        ++asked;
        return platform::make<platform::BitmapData>(2, 2);
    }
};

class KsAssetsTest : public testsupport::HeadlessGameTest {
protected:
    static void SetUpTestSuite() {
        testsupport::bootEngineForTests();
        // The static flag keeps block registration to once per process, however often the suite
        // setup runs.
        static bool blocks = false;
        if (!blocks) registerBuiltinBlocks();
        blocks = true;
    }
    void TearDown() override {
        // Registered libraries are global; resetting them stops one test's fake library from
        // answering lookups in the next.
        platform::Assets::reset();
        kestrel::KsVersion::sha = Dynamic("");
        testsupport::HeadlessGameTest::TearDown();
    }
};

// The fake library records each requested path. .ogg is appended unconditionally, even to a name
// that already ends in .ogg.
TEST_F(KsAssetsTest, SoundsAreAskedForWithTheOggExtension) {
    auto library = platform::make<soundtest::SoundLibrary>();
    platform::Assets::registerLibrary("default", library);
    EXPECT_TRUE(KsAssets::getSound("assets/sounds/beep"));
    KsAssets::getSound("assets/sounds/kestrel.ogg");
    const std::vector<std::string> expected{"assets/sounds/beep.ogg",
                                            "assets/sounds/kestrel.ogg.ogg"};
    // Checked first so the indexing below cannot run past the recorded paths.
    ASSERT_GE(library->asked.size(), 2u);
    EXPECT_EQ(library->asked[0], expected[0]);
    EXPECT_EQ(library->asked[1], expected[1]);
}

// Two lookups of the same identifier give distinct bitmaps and two library calls.
// resolveBitmapData on a string identifier goes through the same lookup, so it returns the fake
// library's 2 x 2 bitmap.
TEST_F(KsAssetsTest, BitmapsByIdentifierBypassTheCache) {
    auto library = platform::make<BitmapLibrary>();
    platform::Assets::registerLibrary("default", library);
    Ref<platform::BitmapData> first = KsAssets::getBitmapData("pic");
    Ref<platform::BitmapData> second = KsAssets::getBitmapData("pic");
    ASSERT_TRUE(first);
    EXPECT_NE(first, second);
    EXPECT_EQ(library->asked, 2);
    EXPECT_EQ(KsAssets::resolveBitmapData(Dynamic("pic"))->get_width(), 2);
}

// An explicit key always wins. Without one, a class yields its qualified class name, an identifier
// string is its own key, and a bitmap or any other value yields null.
TEST_F(KsAssetsTest, ImageValuesResolveToBitmapsAndKeys) {
    auto bitmap = platform::make<platform::BitmapData>(3, 3);
    const ClassInfo* logo = ClassInfo::of<kestrel::GraphicLogo>();
    struct Case {
        const char* what;
        Dynamic graphic;
        Dynamic key;
        Dynamic expectedKey;
    };
    const Case cases[] = {
        {"bitmap without key", Dynamic(bitmap), Dynamic(), Dynamic()},
        {"bitmap with key", Dynamic(bitmap), Dynamic("k"), Dynamic("k")},
        {"class without key", Dynamic(logo), Dynamic(), Dynamic("kestrel.system.GraphicLogo")},
        {"class with key", Dynamic(logo), Dynamic("k"), Dynamic("k")},
        {"identifier", Dynamic("assets/a.png"), Dynamic(), Dynamic("assets/a.png")},
        {"other value", Dynamic(7), Dynamic(), Dynamic()},
        {"other value with key", Dynamic(7), Dynamic("k"), Dynamic("k")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dynamic key = KsAssets::resolveKey(c.graphic, c.key);
        EXPECT_EQ(key.isNull(), c.expectedKey.isNull());
        // Strings are compared only when a key is expected, since a null key has no text to
        // compare.
        if (!c.expectedKey.isNull()) {
            EXPECT_EQ(key.toString(), c.expectedKey.toString());
        }
    }
    EXPECT_EQ(KsAssets::resolveBitmapData(Dynamic(bitmap)), bitmap);
    EXPECT_FALSE(KsAssets::resolveBitmapData(Dynamic(7)));
    // A class is instantiated as a bitmap, here the 100 x 100 logo graphic.
    Ref<platform::BitmapData> fromClass = KsAssets::resolveBitmapData(Dynamic(logo));
    ASSERT_TRUE(fromClass);
    EXPECT_EQ(fromClass->get_width(), 100);
    EXPECT_EQ(fromClass->get_height(), 100);
}

TEST_F(KsAssetsTest, TheLogoIsFiveOpaquePiecesOnAHundredSquare) {
    auto sprite = platform::make<platform::Sprite>();
    KsAssets::drawLogo(*sprite->get_graphics());
    const auto& commands = sprite->get_graphics()->commands();
    const unsigned colors[] = {0xFF00B922, 0xFFFFC132, 0xFFF5274E, 0xFF3641FF, 0xFF04CDFB};
    ASSERT_EQ(commands.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(commands[i].fill.argb, colors[i]) << i;
    sprite->set_scaleX(0.2);
    sprite->set_scaleY(0.2);
    EXPECT_DOUBLE_EQ(sprite->get_width(), 20);
    EXPECT_DOUBLE_EQ(sprite->get_height(), 20);
}

TEST_F(KsAssetsTest, InitRegistersTheBuiltInFontsUnderTheEngineFamilies) {
    // Emptying the registry first leaves only the fonts that init itself registers, so the list
    // must be exactly the default family followed by the debugger family.
    platform::Font::clearRegistry();
    KsAssets::init();
    std::vector<std::string> families;
    for (const auto& font : platform::Font::enumerateFonts())
        families.push_back(font->get_fontName());
    const std::vector<std::string> expected{KsAssets::FONT_DEFAULT, KsAssets::FONT_DEBUGGER};
    EXPECT_EQ(families, expected);
}

TEST_F(KsAssetsTest, TheVirtualPadSheetHasItsElevenFrames) {
    Dynamic text = Dynamic(platform::make<kestrel::VirtualInputData>());
    // The embedded atlas description is expected to be 206 characters long.
    EXPECT_EQ(text.as<kestrel::VirtualInputData>()->get_length(), 206);
    Ref<kestrel::KsAtlasFrames> frames = KsAssets::getVirtualInputFrames();
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->frames.size(), 11u);
    struct Case {
        const char* name;
        double x, y, width, height;
    };
    // Four of the eleven frames are checked by name against their pixel rectangles in the sheet.
    for (const Case& c : {Case{"base", 266, 46, 84, 84}, Case{"thumb", 266, 131, 52, 52},
                          Case{"a", 0, 0, 132, 45}, Case{"y", 133, 138, 132, 45}}) {
        SCOPED_TRACE(c.name);
        Ref<kestrel::KsFrame> frame = frames->getByName(c.name);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->frame->x, c.x);
        EXPECT_EQ(frame->frame->y, c.y);
        EXPECT_EQ(frame->frame->width, c.width);
        EXPECT_EQ(frame->frame->height, c.height);
    }
}

// The text is the product name and version, with @ and the sha appended when a sha is set. Writing
// the class's static sha through reflection by class name clears it for new version objects too.
TEST_F(KsAssetsTest, VersionTextCarriesTheOptionalMark) {
    kestrel::KsVersion version(4, 0, 0);
    EXPECT_EQ(version.toString(), "Kestrel 4.0.0");
    kestrel::KsVersion::sha = Dynamic("1a2b");
    EXPECT_EQ(version.toString(), "Kestrel 4.0.0@1a2b");
    platform::Reflect::setProperty(Dynamic(ClassInfo::resolve("kestrel.system.KsVersion")), "sha",
                                   Dynamic(""));
    EXPECT_EQ(kestrel::KsVersion(1, 2, 3).toString(), "Kestrel 1.2.3");
}

}  // namespace
