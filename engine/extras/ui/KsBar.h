#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/KsSprite.h"
#include "engine/extras/ui/KsBarFillDirection.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsBarFrames;

// A value between a minimum and a maximum shown as a partly filled bar (health, progress,
// loading). The empty image is the sprite's own frame, always drawn whole; the filled image is
// cut into one frame per percent and the frame of the current level is drawn over it, so the
// filled part grows in one of eight directions. Images are plain colours, gradients or the
// caller's own pictures; coloured and gradient images live in the bitmap cache under keys made
// from their size and colours, so bars that look alike share one bitmap.
//
// The bar can follow a numeric field of any object, read by name (its parent), and stick to
// that object's position.
//
// Make it with platform::create<KsBar>(...): the images and the range are made in the set-up.
class KsBar : public KsSprite {
public:
    using Function = platform::Callback<void()>;

    static constexpr int DEFAULT_EMPTY_COLOR = static_cast<int>(0xFF005100);
    static constexpr int DEFAULT_FILL_COLOR = static_cast<int>(0xFF00F400);
    static constexpr int DEFAULT_BORDER_COLOR = static_cast<int>(0xFFFFFFFF);

    explicit KsBar(double X = 0, double Y = 0,
                   std::optional<KsBarFillDirection> Direction = std::nullopt, int Width = 100,
                   int Height = 10, platform::Dynamic ParentRef = nullptr,
                   std::string Variable = "", double Min = 0, double Max = 100,
                   bool ShowBorder = false);
    ~KsBar() override;
    void afterConstruct() override;

    static void registerClass();

    // True: the bar keeps its own position; false: it follows the parent's plus positionOffset.
    bool fixedPosition = true;
    // Pixels per percent along the fill axis (shown by toString only).
    double pxPerPercent = 0;
    // The distance to the parent while tracking it (a pooled point; null before trackParent).
    platform::Ref<KsPoint> positionOffset;
    // A value equal to min kills the bar.
    bool killOnEmpty = false;
    double min = 0;
    double max = 0;
    double range = 0;
    double pct = 0;
    Function emptyCallback;
    Function filledCallback;
    // Any object whose field `parentVariable` the bar follows; null for none.
    platform::Dynamic parent;
    std::string parentVariable;
    int barWidth = 0;
    int barHeight = 0;
    KsBarFillDirection fillDirection = KsBarFillDirection::LEFT_TO_RIGHT;
    bool _fillHorizontal = true;
    // Holds the filled image's frames and the current filled frame; never updated or drawn
    // by itself.
    platform::Ref<KsSprite> _front;
    platform::Ref<KsFrame> _frontFrame;

    // --- overrides
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    platform::Ref<platform::BitmapData> set_pixels(
        const platform::Ref<platform::BitmapData>& pixels) override;
    std::string toString() const override;

    // --- parent
    virtual void trackParent(int offsetX, int offsetY);
    virtual void setParent(const platform::Dynamic& parentRef, const std::string& variable,
                           bool track = false, int offsetX = 0, int offsetY = 0);
    virtual void stopTrackingParent(int posX, int posY);
    virtual void setCallbacks(const Function& onEmpty = nullptr, const Function& onFilled = nullptr,
                              bool killOnEmpty = false);
    // Throws "KsBar: max cannot be less than or equal to min" when min >= max.
    virtual void setRange(double min, double max);

    // --- images
    virtual platform::Ref<KsBar> createFilledBar(int empty, int fill, bool showBorder = false,
                                                 int border = DEFAULT_BORDER_COLOR);
    virtual platform::Ref<KsBar> createColoredEmptyBar(int empty, bool showBorder = false,
                                                       int border = DEFAULT_BORDER_COLOR);
    virtual platform::Ref<KsBar> createColoredFilledBar(int fill, bool showBorder = false,
                                                        int border = DEFAULT_BORDER_COLOR);
    virtual platform::Ref<KsBar> createGradientBar(const std::vector<int>& empty,
                                                   const std::vector<int>& fill, int chunkSize = 1,
                                                   int rotation = 180, bool showBorder = false,
                                                   int border = DEFAULT_BORDER_COLOR);
    virtual platform::Ref<KsBar> createGradientEmptyBar(const std::vector<int>& empty,
                                                        int chunkSize = 1, int rotation = 180,
                                                        bool showBorder = false,
                                                        int border = DEFAULT_BORDER_COLOR);
    virtual platform::Ref<KsBar> createGradientFilledBar(const std::vector<int>& fill,
                                                         int chunkSize = 1, int rotation = 180,
                                                         bool showBorder = false,
                                                         int border = DEFAULT_BORDER_COLOR);
    // An image is anything the bitmap cache's add takes; without one a plain colour is used.
    virtual platform::Ref<KsBar> createImageBar(const platform::Dynamic& empty = nullptr,
                                                const platform::Dynamic& fill = nullptr,
                                                int emptyBackground = static_cast<int>(0xFF000000),
                                                int fillBackground = static_cast<int>(0xFF00FF00));
    virtual platform::Ref<KsBar> createImageEmptyBar(const platform::Dynamic& empty = nullptr,
                                                     int color = static_cast<int>(0xFF000000));
    virtual platform::Ref<KsBar> createImageFilledBar(const platform::Dynamic& fill = nullptr,
                                                      int color = static_cast<int>(0xFF00FF00));

    // --- value and look
    virtual KsBarFillDirection set_fillDirection(KsBarFillDirection direction);
    virtual void updateValueFromParent();
    virtual void updateBar();
    virtual void updateEmptyBar();
    virtual void updateFilledBar();
    virtual double get_percent();
    virtual double set_percent(double newPct);
    virtual double set_value(double newValue);
    virtual double get_value();
    virtual platform::Ref<KsBarFrames> get_frontFrames();
    virtual platform::Ref<KsBarFrames> set_frontFrames(const platform::Ref<KsBarFrames>& value);

    KsBarFillDirection get_fillDirection() const { return fillDirection; }

    // The cache keys of the coloured and gradient images.
    static std::string colorKey(const std::string& side, int barWidth, int barHeight, int color,
                                bool showBorder, int border);
    static std::string gradientKey(const std::vector<int>& colors, char separator, int barWidth,
                                   int barHeight, int chunkSize, int rotation, bool showBorder,
                                   int border);

private:
    // The filled frame's level, 1 to 100 when something is filled; 0 for none, and also when
    // the percent is not a finite number.
    int fillLevel();
    // The parent's field read by name (null without a parent or such a field).
    platform::Dynamic parentField() const;
    // A field's value as a number: null or not a number gives 0.
    static double valueOf(const platform::Dynamic& field);
    // Makes (or finds) the coloured or gradient image under the key and answers its graphic.
    platform::Ref<KsGraphic> cachedImage(
        const std::string& key, const std::function<platform::Ref<platform::BitmapData>()>& make);
    void showEmptyImage(const platform::Ref<KsGraphic>& graphic);
    void showFilledImage(const platform::Ref<KsGraphic>& graphic);

    double _value = 0;
    // The constructor's arguments, used by the set-up.
    std::optional<KsBarFillDirection> _initialDirection;
    double _initialMin;
    double _initialMax;
    bool _initialShowBorder;
};

}  // namespace kestrel
