/*
 * Checks that KsAtlasFrames reads TexturePacker JSON and XML, Sparrow, libGDX and
 * SpriteSheetPacker descriptions into frames of a cached 400 x 200 graphic. Each test hands a
 * description to one static reader, which attaches the resulting collection to the graphic.
 * expectFrames then compares each frame's rectangle, source size, offset and angle field by field.
 * A reading that fails must return null, attach nothing and write at least one line through the
 * trace sink the fixture installs, so the loops clear the captured traces before each case.
 * Further tests cover region bounds, which atlas a graphic keeps, how names spread in the name
 * table, and the dimension parser.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/frames/KsAtlasFrames.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFrameAngle.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/Trace.h"
#include "support/CollidingKeys.h"
#include "support/LargestBucket.h"
#include "tests/engine/graphics/GraphicsTestSupport.h"

using kestrel::KsAtlasFrames;
using kestrel::KsFrame;
using kestrel::KsFrameAngle;
using platform::Dynamic;
using platform::Ref;

namespace {

// One expected frame, in the order expectFrames reads it. Width and height are the stored
// rectangle, which for a turned frame can be the picture's size swapped. An empty name stands for
// a frame without one.
struct Expected {
    std::string name;
    double x, y, width, height;
    double sourceWidth, sourceHeight;
    double offsetX, offsetY;
    int angle;
};

class AtlasFramesTest : public graphicstest::CacheFixture {
protected:
    void SetUp() override {
        CacheFixture::SetUp();
        graphic = cachedGraphic("sheet", 400, 200);
        // The sink lambda captures this, so every trace line written by the readers lands in
        // traces for the current test.
        platform::Trace::setSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The sink is removed before the base teardown, since the installed lambda still refers to
        // this fixture's traces.
        platform::Trace::setSink(nullptr);
        CacheFixture::TearDown();
    }

    static void expectFrames(const Ref<KsAtlasFrames>& atlas,
                             const std::vector<Expected>& expected) {
        ASSERT_TRUE(atlas);
        // The size is checked with ASSERT first so the loop never indexes past the collection's
        // frames.
        ASSERT_EQ(atlas->frames.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const KsFrame& frame = *atlas->frames[i];
            const Expected& e = expected[i];
            SCOPED_TRACE(e.name);
            // value_or lets an unnamed frame match an expected empty name.
            EXPECT_EQ(frame.name.value_or(""), e.name);
            EXPECT_EQ(frame.frame->x, e.x);
            EXPECT_EQ(frame.frame->y, e.y);
            EXPECT_EQ(frame.frame->width, e.width);
            EXPECT_EQ(frame.frame->height, e.height);
            EXPECT_EQ(frame.sourceSize->x, e.sourceWidth);
            EXPECT_EQ(frame.sourceSize->y, e.sourceHeight);
            EXPECT_EQ(frame.offset->x, e.offsetX);
            EXPECT_EQ(frame.offset->y, e.offsetY);
            EXPECT_EQ(frame.angle, e.angle);
        }
    }

    // A failed reading leaves the graphic without atlas frames and says why.
    void expectRefused(const Ref<KsAtlasFrames>& atlas) {
        // Every sign of a failed reading is checked: no returned collection, no atlasFrames link,
        // no ATLAS collection registered on the graphic, and at least one trace line.
        EXPECT_FALSE(atlas);
        EXPECT_FALSE(graphic->atlasFrames);
        EXPECT_TRUE(graphic->getFramesCollections(kestrel::KsFrameCollectionType::ATLAS()).empty());
        EXPECT_FALSE(traces.empty());
    }

    Ref<kestrel::KsGraphic> graphic;
    std::vector<std::string> traces;
};

TEST_F(AtlasFramesTest, TexturePackerJsonArrayForm) {
    const char* json = R"({"frames": [
        {"filename": "a.png", "frame": {"x": 0, "y": 0, "w": 16, "h": 8},
         "sourceSize": {"w": 20, "h": 10}, "spriteSourceSize": {"x": 2, "y": 1}},
        {"filename": "b.png", "rotated": true, "frame": {"x": 10, "y": 20, "w": 30, "h": 40},
         "sourceSize": {"w": 40, "h": 30}, "spriteSourceSize": {"x": 0, "y": 0}}]})";
    auto atlas = KsAtlasFrames::fromTexturePackerJson(Dynamic(graphic), std::string(json));
    // b.png is marked rotated, so its stored 30 x 40 rectangle comes back as 40 x 30 with
    // ANGLE_NEG_90. The unrotated a.png takes spriteSourceSize (2, 1) as its offset.
    expectFrames(atlas, {{"a.png", 0, 0, 16, 8, 20, 10, 2, 1, KsFrameAngle::ANGLE_0},
                         {"b.png", 10, 20, 40, 30, 40, 30, 0, 0, KsFrameAngle::ANGLE_NEG_90}});
    // A successful reading becomes the graphic's atlas and is what findFrame returns for that
    // graphic.
    EXPECT_EQ(graphic->atlasFrames, atlas);
    EXPECT_EQ(KsAtlasFrames::findFrame(graphic), atlas);
}

TEST_F(AtlasFramesTest, MalformedJsonLeavesNoCollection) {
    // The refused cases are frames given as an object rather than an array, a cut-off text, a
    // frame without sourceSize and spriteSourceSize, and deeply nested unclosed arrays.
    const std::vector<std::string> descriptions = {
        R"({"frames": {"a.png": {"frame": {"x": 0, "y": 0, "w": 1, "h": 1}}}})",
        R"({"frames": [{"filename": "a", "frame": {"x": 0)",
        R"({"frames": [{"filename": "a", "frame": {"x": 0, "y": 0, "w": 1, "h": 1}}]})",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
    };
    for (const auto& description : descriptions) {
        SCOPED_TRACE(description);
        // Cleared for each case so that a trace left by an earlier description cannot satisfy
        // expectRefused.
        traces.clear();
        expectRefused(KsAtlasFrames::fromTexturePackerJson(Dynamic(graphic), description));
    }
    // The graphic can still take a good description afterwards.
    auto atlas = KsAtlasFrames::fromSpriteSheetPacker(Dynamic(graphic), std::string("a = 0 0 4 4"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->frames.size(), 1u);
}

TEST_F(AtlasFramesTest, TexturePackerXmlKeepsRotatedSizes) {
    const char* xml = R"(<TextureAtlas imagePath="sheet.png">
        <sprite n="a" x="10" y="20" w="30" h="40" r="y"/>
        <sprite n="b" x="1" y="2" w="3" h="4" r="Y"/>
        <other x="5" y="5" w="2" h="2"/>
    </TextureAtlas>)";
    auto atlas = KsAtlasFrames::fromTexturePackerXml(Dynamic(graphic), std::string(xml));
    // Only a lowercase "y" in r turns a frame (ANGLE_NEG_90), and unlike the JSON reader the sizes
    // stay 30 x 40. Any element name is read, and an element without n gets no name.
    expectFrames(atlas, {{"a", 10, 20, 30, 40, 30, 40, 0, 0, KsFrameAngle::ANGLE_NEG_90},
                         {"b", 1, 2, 3, 4, 3, 4, 0, 0, KsFrameAngle::ANGLE_0},
                         {"", 5, 5, 2, 2, 2, 2, 0, 0, KsFrameAngle::ANGLE_0}});
    EXPECT_FALSE(atlas->frames[2]->name);
}

TEST_F(AtlasFramesTest, SparrowTrimmedAndWholeFrames) {
    const char* xml = R"(<TextureAtlas>
        <SubTexture name="whole" x="0" y="0" width="12.5" height="8"/>
        <SubTexture name="trim" x="20" y="0" width="10" height="10" frameX="-2" frameY="-3"
                    frameWidth="14" frameHeight="16"/>
        <Other name="skipped" x="0" y="0" width="1" height="1"/>
    </TextureAtlas>)";
    auto atlas = KsAtlasFrames::fromSparrow(Dynamic(graphic), std::string(xml));
    // The trimmed frame's frameX and frameY of -2 and -3 become the offset (2, 3), and frameWidth
    // and frameHeight give the 14 x 16 source size. A whole frame uses its own size, fractional
    // width included, and elements other than SubTexture are skipped.
    expectFrames(atlas, {{"whole", 0, 0, 12.5, 8, 12.5, 8, 0, 0, KsFrameAngle::ANGLE_0},
                         {"trim", 20, 0, 10, 10, 14, 16, 2, 3, KsFrameAngle::ANGLE_0}});
}

TEST_F(AtlasFramesTest, MalformedXmlLeavesNoCollection) {
    // The refused cases are a missing height, frameX without the other frame attributes, a cut-off
    // tag and an empty text.
    const std::vector<std::string> descriptions = {
        R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="4"/></TextureAtlas>)",
        R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="4" height="4" frameX="1"/></TextureAtlas>)",
        R"(<TextureAtlas><SubTexture name="a")",
        "",
    };
    for (const auto& description : descriptions) {
        SCOPED_TRACE(description);
        traces.clear();
        expectRefused(KsAtlasFrames::fromSparrow(Dynamic(graphic), description));
    }
}

TEST_F(AtlasFramesTest, LibGdxReadsWholeGroupsOfSeven) {
    const std::string text =
        "sheet.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "walk\n  rotate: false\n  xy: 0, 0\n  size: 16, 8\n  orig: 20, 10\n  offset: 2, 1\n  index: -1\n"
        "turned\n  rotate: true\n  xy: 10, 20\n  size: 30, 40\n  orig: 30, 40\n  offset: 0, 0\n  index: -1\n"
        "left over";
    auto atlas = KsAtlasFrames::fromLibGdx(Dynamic(graphic), text);
    // After the four header lines each frame takes seven lines, and the unfinished "left over"
    // group is dropped. "turned" has rotate true, so its 30 x 40 size becomes a 40 x 30 rectangle
    // with ANGLE_90, while orig keeps the source size at 30 x 40.
    expectFrames(atlas, {{"walk", 0, 0, 16, 8, 20, 10, 2, 1, KsFrameAngle::ANGLE_0},
                         {"turned", 10, 20, 40, 30, 30, 40, 0, 0, KsFrameAngle::ANGLE_90}});
}

TEST_F(AtlasFramesTest, SpriteSheetPackerLines) {
    // Each line is name = x y w h, with the source size equal to w x h and no offset. "split"
    // reads as x 1, y 0, width 2, height 3, and its 4 is dropped. "short" has no width or height,
    // so both are 0, and so is its source size.
    const std::string text = "  up = 266 46 84 84\nsplit  =  1  2 3 4\nshort = 5 6\n";
    auto atlas = KsAtlasFrames::fromSpriteSheetPacker(Dynamic(graphic), text);
    // Two blanks in a row make an empty part that counts as 0 and moves the numbers on.
    expectFrames(atlas, {{"up", 266, 46, 84, 84, 84, 84, 0, 0, KsFrameAngle::ANGLE_0},
                         {"split", 1, 0, 2, 3, 2, 3, 0, 0, KsFrameAngle::ANGLE_0},
                         {"short", 5, 6, 0, 0, 0, 0, 0, 0, KsFrameAngle::ANGLE_0}});
}

TEST_F(AtlasFramesTest, RegionsOutsideTheImageAreRefused) {
    const std::string text =
        "in = 0 0 10 10\nout = 390 190 20 20\nfar = -5 0 10 10\nhuge = 0 0 99999 99999";
    auto atlas = KsAtlasFrames::fromSpriteSheetPacker(Dynamic(graphic), text);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->frames.size(), 1u);
    EXPECT_EQ(atlas->frames[0]->name, std::optional<std::string>("in"));
    EXPECT_EQ(traces.size(), 3u);
}

TEST_F(AtlasFramesTest, AGraphicKeepsItsFirstAtlas) {
    auto first = KsAtlasFrames::fromSpriteSheetPacker(Dynamic(graphic), std::string("a = 0 0 4 4"));
    // A second reading, even in another format and with unreadable text, returns the graphic's
    // existing atlas unchanged.
    auto second = KsAtlasFrames::fromLibGdx(Dynamic(graphic), std::string("whatever"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->frames.size(), 1u);
    auto fresh = cachedGraphic("other", 8, 8);
    // No description, or no graphic, gives null, and the fresh graphic is left without an atlas.
    EXPECT_FALSE(KsAtlasFrames::fromSparrow(Dynamic(fresh), std::nullopt));
    EXPECT_FALSE(fresh->atlasFrames);
    EXPECT_FALSE(KsAtlasFrames::fromSparrow(Dynamic(nullptr), std::string("<a/>")));
}

// Frame names built to share one standard hash value: the name table spreads them like any others
// (what an atlas of them costs to read: the growth check, tests/growth).
TEST_F(AtlasFramesTest, NamesBuiltToCollideAreSpreadLikeAnyOthers) {
    constexpr std::size_t COUNT = 4096;
    std::string xml = "<TextureAtlas>";
    // & and < are written as entities so that each generated name reaches the reader intact.
    for (const std::string& name : testsupport::collidingStrings(COUNT)) {
        std::string escaped;
        for (char c : name) escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
        xml += "<SubTexture name=\"" + escaped + "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>";
    }
    xml += "</TextureAtlas>";
    const Ref<KsAtlasFrames> atlas =
        KsAtlasFrames::fromSparrow(Dynamic(cachedGraphic("collisions", 4, 4)), xml);
    ASSERT_TRUE(atlas);
    // All 4096 names stay separate keys, and no bucket of framesHash may hold 16 or more of them.
    EXPECT_EQ(atlas->framesHash.size(), COUNT);
    EXPECT_LT(testsupport::largestBucket(atlas->framesHash), 16u);
}

TEST_F(AtlasFramesTest, DimensionsAfterTheColonAndComma) {
    struct Case {
        std::string line;
        int first, second;
    };
    // A missing number or comma reads as 0. ", 5" shows that a line without a colon still splits
    // at its comma, and a comma before the colon gives 0, 0.
    const Case cases[] = {{"  xy: 10, 20", 10, 20}, {"size:3,4", 3, 4}, {"orig: a, b", 0, 0},
                          {"no comma: 7", 7, 0},    {", 5", 0, 5},      {"", 0, 0},
                          {"x,y: 1, 2", 0, 0}};
    // Starts at -1 and is reused, so each case shows that both entries are overwritten, with 0
    // wherever no number is read.
    std::vector<int> size(2, -1);
    for (const auto& c : cases) {
        KsAtlasFrames::getDimensions(c.line, size);
        EXPECT_EQ(size, (std::vector<int>{c.first, c.second})) << c.line;
    }
}

}  // namespace
