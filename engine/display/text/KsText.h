#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/KsSprite.h"
#include "engine/display/text/KsTextBorderStyle.h"
#include "platform/runtime/Ref.h"

namespace platform {
class TextField;
class TextFormat;
}  // namespace platform

namespace kestrel {

class KsPoint;
class KsTextFormat;
class KsTextFormatMarkerPair;
class KsTextFormatRange;

// A sprite that shows text. It lays the text out in a platform TextField it owns and renders
// the field into its own cached bitmap, which the sprite machinery draws like any graphic.
// Changes only mark the picture stale (`_regen`); the bitmap is rebuilt at most once, on the
// next draw or frame calculation. A border (shadow or outline) is drawn as offset copies of
// the text in the border colour, under the text. Format ranges and markup colour and style
// parts of the text.
//
// Make it with platform::create<KsText>(...): the set-up runs in afterConstruct.
class KsText : public KsSprite {
public:
    explicit KsText(double X = 0, double Y = 0, double FieldWidth = 0, const std::string& Text = "",
                    double Size = 8, bool EmbeddedFont = true);
    ~KsText() override;
    void afterConstruct() override;

    // Makes the class known by name ("kestrel.text.KsText"); run once by the boot.
    static void registerClass();

    KsTextBorderStyle borderStyle = KsTextBorderStyle::NONE;
    // Only the low 24 bits colour the border.
    int borderColor = 0;
    double borderSize = 1;
    // 0..1: how many intermediate copies a border gets.
    double borderQuality = 1;
    // Null after destroy.
    platform::Ref<platform::TextField> textField;
    // Direction factor of the shadow; (1, 1) keeps the text in place.
    platform::Ref<KsPoint> shadowOffset;

    platform::Ref<platform::TextFormat> _defaultFormat;
    platform::Ref<platform::TextFormat> _formatAdjusted;
    // Sorted by start.
    std::vector<platform::Ref<KsTextFormatRange>> _formatRanges;
    std::string _font;
    bool _regen = true;

    // --- formats and markup
    // Turns marker-delimited spans of Input into format ranges and sets the text without the
    // markers. Null or empty rules change nothing.
    virtual void applyMarkup(const std::string& Input,
                             const std::vector<platform::Ref<KsTextFormatMarkerPair>>& Rules);
    // A null format adds nothing.
    virtual void addFormat(const platform::Ref<KsTextFormat>& Format, int Start = -1, int End = -1);
    // Removes the ranges of that very format; with both bounds, only those overlapping them.
    virtual void removeFormat(const platform::Ref<KsTextFormat>& Format,
                              std::optional<int> Start = std::nullopt,
                              std::optional<int> End = std::nullopt);
    virtual void clearFormats();
    // Resets the border size and quality to 1.
    virtual platform::Ref<KsText> setFormat(
        const std::optional<std::string>& Font = std::nullopt, double Size = 8, int Color = -1,
        const std::optional<std::string>& Alignment = std::nullopt,
        std::optional<KsTextBorderStyle> BorderStyle = std::nullopt, int BorderColor = 0,
        bool Embedded = true);
    virtual void setBorderStyle(KsTextBorderStyle Style, int Color = 0, double Size = 1,
                                double Quality = 1);

    // --- properties
    virtual double set_fieldWidth(double value);
    virtual double get_fieldWidth();
    virtual bool set_autoSize(bool value);
    virtual bool get_autoSize();
    virtual std::string get_text();
    virtual std::string set_text(const std::string& value);
    virtual double get_size();
    virtual double set_size(double value);
    virtual std::string get_font();
    // An asset identifier of a font selects the font it holds; null means the default font.
    virtual std::string set_font(const std::optional<std::string>& value);
    virtual bool get_embedded();
    virtual std::string get_systemFont();
    virtual std::string set_systemFont(const std::string& value);
    virtual bool get_bold();
    virtual bool set_bold(bool value);
    virtual bool get_italic();
    virtual bool set_italic(bool value);
    virtual bool get_wordWrap();
    virtual bool set_wordWrap(bool value);
    // One of the KsTextAlign values, or nothing when unset.
    virtual std::optional<std::string> get_alignment();
    virtual std::optional<std::string> set_alignment(const std::optional<std::string>& value);
    virtual KsTextBorderStyle set_borderStyle(KsTextBorderStyle style);
    virtual int set_borderColor(int color);
    virtual double set_borderSize(double value);
    virtual double set_borderQuality(double value);
    KsTextBorderStyle get_borderStyle() const { return borderStyle; }
    int get_borderColor() const { return borderColor; }
    double get_borderSize() const { return borderSize; }
    double get_borderQuality() const { return borderQuality; }

    // --- the picture
    virtual void regenGraphics();
    virtual void applyBorderStyle();
    virtual void copyTextWithOffset(double X, double Y);
    // Puts the whole-text format and then every range onto the field; with UseBorderColor
    // the border colours replace the text colours.
    virtual void applyFormats(const platform::Ref<platform::TextFormat>& FormatAdjusted,
                              bool UseBorderColor = false);
    virtual void copyTextFormat(const platform::TextFormat& From, platform::TextFormat& To,
                                bool WithAlign = true);
    virtual platform::Ref<platform::TextFormat> dtfCopy();
    virtual std::optional<std::string> convertTextAlignmentFromString(
        const std::optional<std::string>& Alignment);
    virtual void updateDefaultFormat();

    // --- overrides of KsSprite
    void destroy() override;
    int set_color(int value) override;
    platform::Ref<KsGraphic> set_graphic(const platform::Ref<KsGraphic>& value) override;
    void updateColorTransform() override;
    void draw() override;
    void calcFrame(bool RunOnCpp = false) override;

private:
    void drawFieldWithMatrix();

    double _initFieldWidth;
    std::string _initText;
    double _initSize;
    bool _initEmbedded;
};

}  // namespace kestrel
