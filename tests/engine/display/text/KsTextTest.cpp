/*
 * Checks the KsText sprite's picture: the bitmap size taken from field width and text height,
 * bitmap caching by key, frame pixels, and the state left after destroy. It also checks which
 * setters set _regen and how colour and alpha are handled. Further tests cover how alignment turns
 * into a matrix offset and where each border style draws its copies, using a subclass that records
 * every copy. The rest cover setFormat and font defaults and creating the class by name through
 * reflection. Pixel tests read the drawn picture through TextWorld helpers and compare bounding
 * boxes of matching pixels.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "engine/display/text/KsTextAlign.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ToInt.h"
#include "TextWorld.h"
#include "engine/system/KsAssets.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"

namespace texttest {
namespace {

using kestrel::KsText;
using kestrel::KsTextAlign;
using kestrel::KsTextBorderStyle;
using platform::Ref;

// ---------------------------------------------------------------- bitmap sizes

struct SizeCase {
    const char* name;
    // Zero means no fixed width, so the sprite auto-sizes to its text.
    double fieldWidth;
    const char* content;
};

class TextSize : public TextWorld, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextSize, BitmapFollowsFieldWidthAndTextHeight) {
    const SizeCase& c = GetParam();
    const Ref<KsText> sprite = text(c.fieldWidth, c.content);
    if (std::string(c.content).empty()) {
        // Not drawn yet: the bitmap made at construction is one pixel high.
        EXPECT_TRUE(sprite->_regen);
        EXPECT_EQ(sprite->graphic->bitmap->get_height(), 1);
        // A zero width still gives a bitmap one pixel wide; a fractional width is converted with
        // platform::toInt.
        EXPECT_EQ(sprite->graphic->bitmap->get_width(),
                  c.fieldWidth > 0 ? platform::toInt(c.fieldWidth) : 1);
        // Drawn, it keeps that height: an empty text has no height of its own.
        EXPECT_EQ(pixels(*sprite).get_height(), 1);
        return;
    }
    const platform::BitmapData& bitmap = pixels(*sprite);
    platform::TextField& field = *sprite->textField;
    // Height is the field's text height plus 4, converted with toInt, for fixed and auto widths
    // alike.
    EXPECT_EQ(bitmap.get_height(), platform::toInt(field.get_textHeight() + 4));
    if (c.fieldWidth > 0) {
        EXPECT_EQ(bitmap.get_width(), platform::toInt(c.fieldWidth));
        // A fixed width turns on word wrap, so long text grows the height instead of the width.
        EXPECT_TRUE(sprite->get_wordWrap());
    } else {
        // Auto size: the field, and so the bitmap, takes the width of the text.
        EXPECT_TRUE(sprite->get_autoSize());
        EXPECT_FALSE(sprite->get_wordWrap());
        EXPECT_EQ(bitmap.get_width(), platform::toInt(field.get_textWidth() + 4));
    }
    // frameHeight must follow the drawn bitmap, or the sprite would show a stale frame size.
    EXPECT_EQ(sprite->frameHeight, bitmap.get_height());
    EXPECT_FALSE(findPixels(bitmap, isWhiteText).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSize,
                         ::testing::Values(SizeCase{"EmptyNoWidth", 0, ""},
                                           SizeCase{"EmptyFractionalWidth", 50.7, ""},
                                           SizeCase{"FixedWidth", 120, "Hello"},
                                           SizeCase{"WrappedLines", 40, "several words wrap here"},
                                           SizeCase{"AutoSize", 0, "Hello world"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWorld, WrappedTextIsTallerThanOneLine) {
    const Ref<KsText> oneLine = text(400, "several words wrap here");
    const Ref<KsText> wrapped = text(40, "several words wrap here");
    // The same words at width 40 wrap onto several lines, so that picture is taller than the
    // one-line picture at width 400.
    EXPECT_GT(pixels(*wrapped).get_height(), pixels(*oneLine).get_height());
}

TEST_F(TextWorld, EmptyTextKeepsHeightAndClearsPicture) {
    const Ref<KsText> sprite = text(100, "Hello");
    const int height = pixels(*sprite).get_height();
    sprite->set_text("");
    const platform::BitmapData& bitmap = pixels(*sprite);
    // Clearing the text keeps the last height and the field width while removing every opaque
    // pixel.
    EXPECT_EQ(bitmap.get_height(), height);
    EXPECT_EQ(bitmap.get_width(), 100);
    EXPECT_TRUE(findPixels(bitmap, isOpaque).empty());
}

TEST_F(TextWorld, NewSizeMakesNewCachedBitmapAndDropsTheOld) {
    const Ref<KsText> sprite = text(100, "Hello");
    sprite->calcFrame();
    // The bitmap cache key of the current size; a new size has to give a new key.
    const std::string oldKey = *sprite->graphic->key;
    sprite->set_text("Hello\nworld");
    sprite->calcFrame();
    EXPECT_NE(sprite->graphic->key, oldKey);
    // The old bitmap is removed from the cache rather than left there.
    EXPECT_FALSE(kestrel::KsG::bitmap->checkCache(oldKey));
    EXPECT_TRUE(kestrel::KsG::bitmap->checkCache(*sprite->graphic->key));

    // Same size: the bitmap stays and is only redrawn.
    const Ref<kestrel::KsGraphic> kept = sprite->graphic;
    // "Jello\nworld" has the same line count and measures the same, so the graphic object is
    // reused and only redrawn.
    sprite->set_text("Jello\nworld");
    sprite->calcFrame();
    EXPECT_EQ(sprite->graphic, kept);
}

TEST_F(TextWorld, FramePixelsFollowARedrawOfTheSameBitmap) {
    const Ref<KsText> sprite = text(100, "I");
    sprite->calcFrame();
    const PixelBox before = findPixels(*sprite->framePixels, hasInk);
    sprite->set_text("W");
    sprite->calcFrame();
    const PixelBox after = findPixels(*sprite->framePixels, hasInk);
    // "W" has more ink than "I". The frame pixels must be refreshed even though the bitmap object
    // stays the same.
    EXPECT_GT(after.count, before.count);
    EXPECT_EQ(findPixels(*sprite->framePixels, hasInk).count,
              findPixels(*sprite->graphic->bitmap, hasInk).count);
}

TEST_F(TextWorld, DestroyReleasesBitmapAndLeavesAccessorsSafe) {
    const Ref<KsText> sprite = text(100, "Hello");
    sprite->calcFrame();
    const std::string key = *sprite->graphic->key;
    // Destroy removes the bitmap from the cache and leaves textField null. The getters then return
    // 0 and false, and later setter, calcFrame and regenGraphics calls return without restoring
    // the field.
    sprite->destroy();
    EXPECT_FALSE(kestrel::KsG::bitmap->checkCache(key));
    EXPECT_EQ(sprite->get_fieldWidth(), 0);
    EXPECT_FALSE(sprite->get_autoSize());
    sprite->set_fieldWidth(10);
    sprite->calcFrame();
    sprite->regenGraphics();
    EXPECT_EQ(sprite->textField, nullptr);
}

// ---------------------------------------------------------------- regeneration

TEST_F(TextWorld, OnlyRealChangesMarkThePictureStale) {
    const Ref<KsText> sprite = text(100, "Hello");
    sprite->set_color(0xFF0000);
    sprite->set_bold(true);
    // calcFrame clears _regen, so each check below sees only what the call before it did.
    sprite->calcFrame();
    ASSERT_FALSE(sprite->_regen);

    sprite->set_text("Hello");
    EXPECT_FALSE(sprite->_regen) << "same text";
    // Only the RGB part counts as a change: 0x7FFF0000 has the same colour as 0xFF0000.
    sprite->set_color(0x7FFF0000);
    EXPECT_FALSE(sprite->_regen) << "same colour, other alpha";
    sprite->set_bold(true);
    EXPECT_FALSE(sprite->_regen) << "same boldness";
    // A border colour changes nothing drawn while the style has no border, so it does not set
    // _regen.
    sprite->set_borderColor(0x00FF00);
    EXPECT_FALSE(sprite->_regen) << "border colour without a border";

    sprite->set_text("Jello");
    EXPECT_TRUE(sprite->_regen);
    sprite->calcFrame();
    sprite->set_borderStyle(KsTextBorderStyle::OUTLINE);
    EXPECT_TRUE(sprite->_regen);
}

TEST_F(TextWorld, ColourComesFromTheFormatNotFromATint) {
    const Ref<KsText> sprite = text(100, "Hello");
    sprite->set_color(0xFF0000);
    // The colour is drawn through the text format, not applied as a sprite tint, so isColored
    // stays false and the pixels themselves are red.
    EXPECT_FALSE(sprite->isColored);
    EXPECT_EQ(sprite->color, 0xFF0000);
    const PixelBox reds = findPixels(pixels(*sprite), isRedBorder);
    EXPECT_FALSE(reds.empty());
    EXPECT_TRUE(findPixels(pixels(*sprite), isWhiteText).empty());

    sprite->set_alpha(0.5);
    // Alpha uses a colour transform that scales only alpha; an alpha of 1 turns the transform off
    // again.
    EXPECT_TRUE(sprite->useColorTransform);
    EXPECT_DOUBLE_EQ(sprite->colorTransform->alphaMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(sprite->colorTransform->redMultiplier, 1.0);
    sprite->set_alpha(1);
    EXPECT_FALSE(sprite->useColorTransform);
}

// ---------------------------------------------------------------- alignment

struct AlignCase {
    const char* name;
    const char* alignment;
};

class TextAlignment : public TextWorld, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, SingleLineLandsWhereItsAlignmentSays) {
    const Ref<KsText> sprite = text(200, "Hi");
    sprite->set_alignment(std::string(GetParam().alignment));
    const PixelBox ink = findPixels(pixels(*sprite), isOpaque);
    ASSERT_FALSE(ink.empty());
    const int leftGap = ink.left;
    // The field is 200 pixels wide, so the last column is 199. A gap under 6 pixels allows for the
    // field's gutter.
    const int rightGap = 199 - ink.right;
    const std::string alignment = GetParam().alignment;
    if (alignment == KsTextAlign::LEFT) {
        EXPECT_LT(leftGap, 6);
    } else if (alignment == KsTextAlign::RIGHT) {
        EXPECT_LT(rightGap, 6);
    } else {
        // The line is moved by half the spare width from where the field's gutter put it.
        EXPECT_NEAR(leftGap, rightGap, 6);
        // Centred "Hi" leaves about half of the spare width on each side, so the left gap is far
        // above the gutter size.
        EXPECT_GT(leftGap, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         ::testing::Values(AlignCase{"Left", "left"}, AlignCase{"Center", "center"},
                                           AlignCase{"Right", "right"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWorld, CentredLineIsPlacedOnWholePixelsByTheSprite) {
    const Ref<KsText> sprite = text(201, "Hi");
    sprite->set_alignment(KsTextAlign::CENTER);
    sprite->calcFrame();
    const double lineWidth = sprite->textField->getLineMetrics(0).width;
    EXPECT_DOUBLE_EQ(sprite->_matrix->tx, std::floor((sprite->width - lineWidth) * 0.5));
    EXPECT_EQ(sprite->_formatAdjusted->align, KsTextAlign::LEFT);
}

TEST_F(TextWorld, CentredLineWiderThanItsFieldStaysAtTheLeft) {
    const Ref<KsText> sprite = text(20, "Hi");
    sprite->set_wordWrap(false);
    sprite->set_text("A line far wider than twenty pixels");
    sprite->set_alignment(KsTextAlign::CENTER);
    sprite->calcFrame();
    // A line wider than its field would give a negative offset; tx stays 0 instead, and the ink
    // starts at the left gutter.
    EXPECT_DOUBLE_EQ(sprite->_matrix->tx, 0);
    EXPECT_LT(findPixels(pixels(*sprite), isOpaque).left, 6);
}

TEST_F(TextWorld, UnknownAlignmentIsUnset) {
    const Ref<KsText> sprite = text(100, "Hi");
    sprite->set_alignment(std::string("middle"));
    // An unrecognised name leaves no alignment instead of keeping the old one or guessing one.
    EXPECT_EQ(sprite->get_alignment(), std::nullopt);
    sprite->set_alignment(KsTextAlign::JUSTIFY);
    EXPECT_EQ(sprite->get_alignment(), KsTextAlign::JUSTIFY);
}

// ---------------------------------------------------------------- borders

// Records where each border copy is drawn (the matrix after its translation).
class RecordingText : public KsText {
public:
    using KsText::KsText;
    std::vector<std::pair<double, double>> copies;
    // Called once per border copy; the base call moves the matrix first, so the recorded tx and ty
    // are where that copy was drawn.
    void copyTextWithOffset(double X, double Y) override {
        KsText::copyTextWithOffset(X, Y);
        copies.emplace_back(_matrix->tx, _matrix->ty);
    }
};

struct BorderCase {
    const char* name;
    KsTextBorderStyle style;
    double size;
    double quality;
    std::vector<std::pair<double, double>> copies;
};

class TextBorder : public TextWorld, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(TextBorder, CopiesLieAroundTheTextAndTheTextReturnsToItsPlace) {
    const BorderCase& c = GetParam();
    const Ref<RecordingText> sprite = platform::create<RecordingText>(0, 0, 100, "Hi", 16);
    // Drops copies from any drawing before the border is set, so only this calcFrame is counted.
    sprite->copies.clear();
    sprite->setBorderStyle(c.style, 0xFF0000, c.size, c.quality);
    sprite->calcFrame();
    EXPECT_EQ(sprite->copies, c.copies);
    // After the copies the matrix is back at the origin, so the text itself is drawn unmoved.
    EXPECT_DOUBLE_EQ(sprite->_matrix->tx, 0);
    EXPECT_DOUBLE_EQ(sprite->_matrix->ty, 0);
}

// A shadow takes steps along the diagonal up to its size: size 2 at quality 1 gives steps 1 and 2,
// quality 0 gives a single step at the full size, and size 1.5 gives one step at 1.5. OUTLINE
// draws all eight neighbours of each step, clockwise from the top-left. OUTLINE_FAST draws only
// the four corners, ring by ring, up to the size.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBorder,
    ::testing::Values(
        BorderCase{"None", KsTextBorderStyle::NONE, 2, 1, {}},
        BorderCase{"ShadowTwoSteps", KsTextBorderStyle::SHADOW, 2, 1, {{1, 1}, {2, 2}}},
        BorderCase{"ShadowZeroQualityOneStep", KsTextBorderStyle::SHADOW, 3, 0, {{3, 3}}},
        BorderCase{"ShadowFractionalSize", KsTextBorderStyle::SHADOW, 1.5, 1, {{1.5, 1.5}}},
        BorderCase{"Outline",
                   KsTextBorderStyle::OUTLINE,
                   1,
                   1,
                   {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
        BorderCase{"OutlineFastTwoSteps",
                   KsTextBorderStyle::OUTLINE_FAST,
                   2,
                   1,
                   {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWorld, ShadowOffsetMovesTheTextItself) {
    const Ref<RecordingText> sprite = platform::create<RecordingText>(0, 0, 100, "Hi", 16);
    sprite->shadowOffset->set(0.5, 0);
    sprite->setBorderStyle(KsTextBorderStyle::SHADOW, 0xFF0000, 2);
    sprite->calcFrame();
    // With a shadow offset, the text is left at (1, 2) after drawing instead of returning to the
    // origin.
    EXPECT_DOUBLE_EQ(sprite->_matrix->tx, 1);
    EXPECT_DOUBLE_EQ(sprite->_matrix->ty, 2);
}

struct BorderProbe {
    const char* name;
    KsTextBorderStyle style;
};

class TextBorderPixels : public TextWorld, public ::testing::WithParamInterface<BorderProbe> {};

TEST_P(TextBorderPixels, BorderColourShowsBesideTheWhiteText) {
    const Ref<KsText> sprite = text(100, "H");
    const PixelBox plainInk = findPixels(pixels(*sprite), hasInk);
    const PixelBox plainText = findPixels(pixels(*sprite), isWhiteText);
    sprite->setBorderStyle(GetParam().style, 0xFF0000, 2);
    const platform::BitmapData& bitmap = pixels(*sprite);
    const PixelBox ink = findPixels(bitmap, hasInk);
    const PixelBox textBox = findPixels(bitmap, isWhiteText);
    ASSERT_FALSE(findPixels(bitmap, isRedBorder).empty());
    // The text lies on top, where it was without a border.
    EXPECT_EQ(textBox.left, plainText.left);
    EXPECT_EQ(textBox.top, plainText.top);
    // Every style reaches 2 pixels further right and down, the border size. The white text keeps
    // the place it had without a border.
    EXPECT_EQ(ink.right, plainInk.right + 2);
    EXPECT_EQ(ink.bottom, plainInk.bottom + 2);
    if (GetParam().style == KsTextBorderStyle::SHADOW) {
        // A shadow falls only below and to the right.
        EXPECT_EQ(ink.left, plainInk.left);
        EXPECT_EQ(ink.top, plainInk.top);
    } else {
        // Outline styles grow the ink on all sides by the border size.
        EXPECT_EQ(ink.left, plainInk.left - 2);
        EXPECT_EQ(ink.top, plainInk.top - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextBorderPixels,
                         ::testing::Values(BorderProbe{"Shadow", KsTextBorderStyle::SHADOW},
                                           BorderProbe{"Outline", KsTextBorderStyle::OUTLINE},
                                           BorderProbe{"OutlineFast",
                                                       KsTextBorderStyle::OUTLINE_FAST}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWorld, SetFormatResetsBorderSizeAndQuality) {
    const Ref<KsText> sprite = text(100, "Hi");
    sprite->setBorderStyle(KsTextBorderStyle::OUTLINE, 0xFF0000, 3, 0.5);
    // setFormat sets the style, but it puts size and quality back to 1, discarding the 3 and 0.5
    // set above. A null font gives the default font.
    sprite->setFormat(std::nullopt, 12, 0x00FF00, KsTextAlign::RIGHT, KsTextBorderStyle::OUTLINE);
    EXPECT_EQ(sprite->borderSize, 1);
    EXPECT_EQ(sprite->borderQuality, 1);
    EXPECT_EQ(sprite->borderStyle, KsTextBorderStyle::OUTLINE);
    EXPECT_EQ(sprite->get_size(), 12);
    EXPECT_EQ(sprite->get_alignment(), KsTextAlign::RIGHT);
    EXPECT_EQ(sprite->get_font(), kestrel::KsAssets::FONT_DEFAULT);
    // Quality is kept in 0..1, and the setter returns the stored value, so 7 comes back as 1.
    EXPECT_EQ(sprite->set_borderQuality(7), 1) << "quality is clamped to 0..1";
}

TEST_F(TextWorld, FontNamesAndSystemFonts) {
    const Ref<KsText> sprite = text(100, "Hi");
    EXPECT_TRUE(sprite->get_embedded());
    sprite->set_font(std::string("Not A Registered Font"));
    // An unregistered font name is stored as given; it is not replaced by the default.
    EXPECT_EQ(sprite->get_font(), "Not A Registered Font");
    sprite->set_font(std::nullopt);
    EXPECT_EQ(sprite->get_font(), kestrel::KsAssets::FONT_DEFAULT);
    // A system font turns off embedded fonts, which are on by default.
    sprite->set_systemFont("Arial");
    EXPECT_FALSE(sprite->get_embedded());
    EXPECT_EQ(sprite->get_systemFont(), "Arial");
}

TEST_F(TextWorld, ReachableByName) {
    // The class is found by its name and built from four dynamic arguments; the third and fourth
    // become the field width and the text, as the property reads below show.
    const platform::Dynamic made = platform::Dynamic(
        platform::ClassInfo::resolve("kestrel.text.KsText")
            ->createInstance({platform::Dynamic(1.0), platform::Dynamic(2.0),
                              platform::Dynamic(80.0), platform::Dynamic(std::string("Named"))}));
    EXPECT_EQ(platform::Reflect::getProperty(made, "text").toString(), "Named");
    // Alignment is read and written through reflection by its string name.
    platform::Reflect::setProperty(made, "alignment", platform::Dynamic(std::string("right")));
    EXPECT_EQ(platform::Reflect::getProperty(made, "alignment").toString(), "right");
    EXPECT_EQ(platform::Reflect::getProperty(made, "fieldWidth").toFloat(), 80);
}

}  // namespace
}  // namespace texttest
