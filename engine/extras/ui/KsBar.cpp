/*
 * Keeps a value clamped between min and max and draws it as a bar. set_value clamps, fires the
 * empty and filled callbacks, may kill the bar, and then updateBar picks the filled frame for the
 * floored percent from _front's KsBarFrames. draw paints the sprite's own empty image, then that
 * frame on each camera. The create methods build coloured or gradient images through the
 * KsG::bitmap cache, or take caller images, and hand them to the sprite and to _front. update
 * re-reads the parent's field each frame and follows its position while tracking.
 */
#include "engine/extras/ui/KsBar.h"

#include <cmath>
#include <functional>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsBarFrames.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFrameType.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/graphics/util/KsGradient.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"
#include "platform/runtime/ThrownValue.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// The bar's numbers: the percent scale, the border drawn around coloured and gradient images,
// and the defaults of the by-name methods and constructor (the header's defaults).
constexpr double PERCENT = 100;
constexpr int BORDER = 1;  // pixels on each side
constexpr int DEFAULT_CHUNK_SIZE = 1;
constexpr int DEFAULT_ROTATION = 180;
// These match the header's defaults for the image methods, so by-name calls and C++ calls fall
// back to the same colours.
constexpr int DEFAULT_IMAGE_EMPTY_COLOR = static_cast<int>(0xFF000000u);
constexpr int DEFAULT_IMAGE_FILL_COLOR = static_cast<int>(0xFF00FF00u);
constexpr int DEFAULT_WIDTH = 100;
constexpr int DEFAULT_HEIGHT = 10;
constexpr double DEFAULT_MAX = 100;

// "A.RGB": the alpha byte and the low 24 bits of a colour, in decimal.
std::string colorText(int color, char separator) {
    // The mask keeps just the alpha byte even for colours with the top bit set, so 0xFF00F400 with
    // '.' gives "255.62464".
    return std::to_string((color >> 24) & 0xFF) + separator + std::to_string(color & 0xFFFFFF);
}

std::string borderText(bool showBorder, int border) {
    // Without a border the key leaves out the border colour, so bars that differ only in an unused
    // border colour share one image.
    return showBorder ? ",border: " + colorText(border, '.') : "";
}

bool isVertical(KsBarFillDirection direction) {
    switch (direction) {
        case KsBarFillDirection::TOP_TO_BOTTOM:
        case KsBarFillDirection::BOTTOM_TO_TOP:
        case KsBarFillDirection::VERTICAL_INSIDE_OUT:
        case KsBarFillDirection::VERTICAL_OUTSIDE_IN: return true;
        // Every other direction counts as horizontal.
        default: return false;
    }
}

// A bar image filled with the border colour, leaving a one-pixel frame once the inside is
// painted over.
Ref<platform::BitmapData> borderedImage(int width, int height, int border) {
    return platform::make<platform::BitmapData>(width, height, true, border);
}

}  // namespace

// ---------------------------------------------------------------- construction

KsBar::KsBar(double X, double Y, std::optional<KsBarFillDirection> Direction, int Width, int Height,
             Dynamic ParentRef, std::string Variable, double Min, double Max, bool ShowBorder)
    : KsSprite(X, Y),
      barWidth(Width),
      barHeight(Height),
      _initialDirection(Direction),
      _initialMin(Min),
      _initialMax(Max),
      _initialShowBorder(ShowBorder) {
    // Variable is kept only with a parent; without one, parentVariable stays empty.
    if (!ParentRef.isNull()) {
        parent = std::move(ParentRef);
        parentVariable = std::move(Variable);
    }
}

KsBar::~KsBar() = default;

void KsBar::afterConstruct() {
    KsSprite::afterConstruct();
    // The order matters. _front must exist before frames are set. The direction must be set before
    // createFilledBar cuts the filled image along it. setRange comes last because it reads
    // _fillHorizontal for pxPerPercent, and its set_value picks the first filled frame.
    _front = platform::create<KsSprite>();
    _frontFrame = _front->frame;
    set_fillDirection(_initialDirection.value_or(KsBarFillDirection::LEFT_TO_RIGHT));
    createFilledBar(DEFAULT_EMPTY_COLOR, DEFAULT_FILL_COLOR, _initialShowBorder);
    // The parent's value is read by the first update, not here.
    setRange(_initialMin, _initialMax);
}

// ---------------------------------------------------------------- parent

void KsBar::trackParent(int offsetX, int offsetY) {
    fixedPosition = false;
    // The previous pooled point goes back to its pool before a new one is taken.
    if (positionOffset) positionOffset->put();
    positionOffset = KsPoint::get(offsetX, offsetY);
    // The parent's scroll factor is copied once, when tracking starts; later changes to it are not
    // followed.
    if (platform::Reflect::hasField(parent, "scrollFactor")) {
        const Dynamic parentScroll = platform::Reflect::getProperty(parent, "scrollFactor");
        scrollFactor->set(platform::Reflect::getProperty(parentScroll, "x").toFloat(),
                          platform::Reflect::getProperty(parentScroll, "y").toFloat());
    }
}

void KsBar::setParent(const Dynamic& parentRef, const std::string& variable, bool track,
                      int offsetX, int offsetY) {
    parent = parentRef;
    parentVariable = variable;
    if (track) trackParent(offsetX, offsetY);
    // The field is read at once, so the new parent's value shows before the next update; a missing
    // or non-numeric field sets 0, clamped to min.
    updateValueFromParent();
}

void KsBar::stopTrackingParent(int posX, int posY) {
    // Only the flag changes: positionOffset stays, but update ignores it while fixedPosition is
    // true.
    fixedPosition = true;
    set_x(posX);
    set_y(posY);
}

void KsBar::setCallbacks(const Function& onEmpty, const Function& onFilled, bool KillOnEmpty) {
    // A null argument leaves the callback already set, so this call can add or replace callbacks
    // but never clears one; killOnEmpty is always overwritten.
    if (onEmpty) emptyCallback = onEmpty;
    if (onFilled) filledCallback = onFilled;
    killOnEmpty = KillOnEmpty;
}

Dynamic KsBar::parentField() const {
    if (parent.isNull()) return Dynamic();
    return platform::Reflect::getProperty(parent, parentVariable);
}

// A string holding digits still gives 0; nothing is parsed.
double KsBar::valueOf(const Dynamic& field) { return field.isNumber() ? field.toFloat() : 0.0; }

void KsBar::updateValueFromParent() { set_value(valueOf(parentField())); }

// ---------------------------------------------------------------- range and value

void KsBar::setRange(double Min, double Max) {
    if (Min >= Max)
        throw platform::ThrownValue(Dynamic("KsBar: max cannot be less than or equal to min"));
    // Example: min 0 and max 200 give range 200 and pct 2, so set_percent(50) sets 100. A
    // 100-pixel-wide horizontal bar gets pxPerPercent 1; a vertical one uses barHeight instead.
    min = Min;
    max = Max;
    range = max - min;
    pct = range / PERCENT;
    pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / PERCENT;
    const double current = get_value();
    // A NaN value starts at min; any other value is pulled into the new range, which may fire a
    // callback through set_value.
    if (std::isnan(current)) {
        set_value(min);
    } else {
        set_value(current > max ? max : current < min ? min : current);
    }
}

double KsBar::get_value() { return _value; }

double KsBar::set_value(double newValue) {
    // Holding a reference keeps the bar alive until this returns, even if a callback or kill drops
    // every other one.
    const Ref<KsBar> keepAlive(this);
    // Comparisons with NaN are false: a NaN value stays NaN.
    double limited = newValue;
    if (limited > max) limited = max;
    if (limited < min) limited = min;
    _value = limited;
    // Copies, so that a callback that replaces or clears the callbacks (or destroys the bar)
    // does not end itself while it runs.
    if (_value == min && emptyCallback) {
        const Function call = emptyCallback;
        call();
    }
    if (_value == max && filledCallback) {
        const Function call = filledCallback;
        call();
    }
    // kill comes after both callbacks, and updateBar still runs on a killed bar.
    if (_value == min && killOnEmpty) kill();
    updateBar();
    // The setter returns the argument as given, not the clamped value stored in _value.
    return newValue;
}

double KsBar::get_percent() {
    if (_value > max) return PERCENT;
    // The result is _value / range * 100, floored: range 200 with value 50 gives 25, and 37.9
    // percent gives 37.
    return std::floor(_value / range * PERCENT);
}

double KsBar::set_percent(double newPct) {
    // Percents outside 0 to 100 are ignored and leave the value as it is.
    if (newPct >= 0 && newPct <= PERCENT) set_value(newPct * pct);
    return newPct;
}

int KsBar::fillLevel() {
    // Through the house conversion: NaN and infinities give 0, an empty bar.
    return platform::toInt(get_percent());
}

// ---------------------------------------------------------------- filled frame

void KsBar::updateBar() {
    updateEmptyBar();
    updateFilledBar();
}

void KsBar::updateEmptyBar() {}

void KsBar::updateFilledBar() {
    const Ref<KsBarFrames> filled = get_frontFrames();
    if (!filled) return;
    const int level = fillLevel();
    if (level <= 0) return;  // the previous frame stays; draw hides it
    // Level n uses frame n - 1: level 37 shows frames[36] and level 100 the last. With too few
    // frames the frame is null, which draw skips.
    const auto index = static_cast<std::size_t>(level - 1);
    _front->set_frame(index < filled->frames.size() ? filled->frames[index] : nullptr);
    // draw reads _frontFrame, so it is refreshed after each frame change.
    _frontFrame = _front->frame;
}

Ref<KsBarFrames> KsBar::get_frontFrames() {
    if (!_front || !_front->frames) return nullptr;
    return _front->frames.as<KsBarFrames>();
}

Ref<KsBarFrames> KsBar::set_frontFrames(const Ref<KsBarFrames>& value) {
    if (_front) {
        // Setting frames may change _front's current frame, so the cached copy is refreshed.
        _front->set_frames(value);
        _frontFrame = _front->frame;
    }
    return value;
}

KsBarFillDirection KsBar::set_fillDirection(KsBarFillDirection direction) {
    fillDirection = direction;
    _fillHorizontal = !isVertical(direction);
    // Existing filled frames are rebuilt for the new direction; pxPerPercent is only recomputed by
    // setRange.
    if (const Ref<KsBarFrames> filled = get_frontFrames())
        set_frontFrames(filled->changeType(direction));
    return direction;
}

// ---------------------------------------------------------------- images

std::string KsBar::colorKey(const std::string& side, int Width, int Height, int color,
                            bool showBorder, int border) {
    // Example: side "filled", a 100 x 10 bar, colour 0xFF00F400 and no border give "filled:
    // 100x10:255.62464".
    return side + ": " + std::to_string(Width) + "x" + std::to_string(Height) + ":" +
           colorText(color, '.') + borderText(showBorder, border);
}

std::string KsBar::gradientKey(const std::vector<int>& colors, char separator, int Width,
                               int Height, int chunkSize, int rotation, bool showBorder,
                               int border) {
    std::string key =
        "Gradient:" + std::to_string(Width) + "x" + std::to_string(Height) + ",colors:[";
    // Every colour is followed by a comma, the last included. The separator differs between the
    // empty ('.') and filled ('_') calls, so the same colours on both sides map to different keys.
    for (const int color : colors) key += colorText(color, separator) + ",";
    return key + "],chunkSize: " + std::to_string(chunkSize) +
           ",rotation: " + std::to_string(rotation) + borderText(showBorder, border);
}

Ref<KsGraphic> KsBar::cachedImage(const std::string& key,
                                  const std::function<Ref<platform::BitmapData>()>& make) {
    // make runs only on a cache miss, so a found image is reused as it is. The lambdas capture
    // their arguments by reference, which holds because make runs before this returns.
    if (!KsG::bitmap->checkCache(key)) KsG::bitmap->add(Dynamic(make()), false, key);
    return KsG::bitmap->get(key);
}

void KsBar::showEmptyImage(const Ref<KsGraphic>& graphic) {
    // A null graphic leaves the current image in place.
    if (graphic) set_frames(graphic->get_imageFrame());
}

void KsBar::showFilledImage(const Ref<KsGraphic>& graphic) {
    // The filled picture is cut into frames along the current fillDirection.
    if (graphic) set_frontFrames(KsBarFrames::fromGraphic(graphic, fillDirection));
}

// Each create method returns the bar itself so that calls can be chained.
Ref<KsBar> KsBar::createFilledBar(int empty, int fill, bool showBorder, int border) {
    createColoredEmptyBar(empty, showBorder, border);
    createColoredFilledBar(fill, showBorder, border);
    return Ref<KsBar>(this);
}

namespace {

Ref<platform::BitmapData> coloredImage(int width, int height, int color, bool showBorder,
                                       int border) {
    if (!showBorder) return platform::make<platform::BitmapData>(width, height, true, color);
    Ref<platform::BitmapData> image = borderedImage(width, height, border);
    // The border colour fills the whole image first, and painting the inside leaves BORDER pixels
    // at each edge: a 100 x 10 bar gets a 98 x 8 fill at (1, 1).
    image->fillRect(platform::Rectangle(BORDER, BORDER, width - 2 * BORDER, height - 2 * BORDER),
                    color);
    return image;
}

Ref<platform::BitmapData> gradientImage(int width, int height, const std::vector<int>& colors,
                                        int chunkSize, int rotation, bool showBorder, int border) {
    if (!showBorder) {
        return KsGradient::createGradientBitmapData(width, height, colors, chunkSize, rotation);
    }
    // The gradient is drawn into the same inset area, over the border-filled image.
    return KsGradient::overlayGradientOnBitmapData(borderedImage(width, height, border),
                                                   width - 2 * BORDER, height - 2 * BORDER, colors,
                                                   BORDER, BORDER, chunkSize, rotation);
}

}  // namespace

Ref<KsBar> KsBar::createColoredEmptyBar(int empty, bool showBorder, int border) {
    showEmptyImage(
        cachedImage(colorKey("empty", barWidth, barHeight, empty, showBorder, border),
                    [&] { return coloredImage(barWidth, barHeight, empty, showBorder, border); }));
    return Ref<KsBar>(this);
}

Ref<KsBar> KsBar::createColoredFilledBar(int fill, bool showBorder, int border) {
    showFilledImage(
        cachedImage(colorKey("filled", barWidth, barHeight, fill, showBorder, border),
                    [&] { return coloredImage(barWidth, barHeight, fill, showBorder, border); }));
    return Ref<KsBar>(this);
}

Ref<KsBar> KsBar::createGradientBar(const std::vector<int>& empty, const std::vector<int>& fill,
                                    int chunkSize, int rotation, bool showBorder, int border) {
    createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
    createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
    return Ref<KsBar>(this);
}

Ref<KsBar> KsBar::createGradientEmptyBar(const std::vector<int>& empty, int chunkSize, int rotation,
                                         bool showBorder, int border) {
    const std::string key =
        gradientKey(empty, '.', barWidth, barHeight, chunkSize, rotation, showBorder, border);
    showEmptyImage(cachedImage(key, [&] {
        return gradientImage(barWidth, barHeight, empty, chunkSize, rotation, showBorder, border);
    }));
    return Ref<KsBar>(this);
}

Ref<KsBar> KsBar::createGradientFilledBar(const std::vector<int>& fill, int chunkSize, int rotation,
                                          bool showBorder, int border) {
    const std::string key =
        gradientKey(fill, '_', barWidth, barHeight, chunkSize, rotation, showBorder, border);
    showFilledImage(cachedImage(key, [&] {
        return gradientImage(barWidth, barHeight, fill, chunkSize, rotation, showBorder, border);
    }));
    return Ref<KsBar>(this);
}

Ref<KsBar> KsBar::createImageBar(const Dynamic& empty, const Dynamic& fill, int emptyBackground,
                                 int fillBackground) {
    createImageEmptyBar(empty, emptyBackground);
    createImageFilledBar(fill, fillBackground);
    return Ref<KsBar>(this);
}

Ref<KsBar> KsBar::createImageEmptyBar(const Dynamic& empty, int color) {
    // Without an image, that side becomes a plain coloured image with no border, still taken from
    // the cache.
    if (empty.isNull()) return createColoredEmptyBar(color);
    // Caller images go straight to the cache's add, not through a size-and-colour key.
    showEmptyImage(KsG::bitmap->add(empty));
    return Ref<KsBar>(this);
}

Ref<KsBar> KsBar::createImageFilledBar(const Dynamic& fill, int color) {
    if (fill.isNull()) return createColoredFilledBar(color);
    showFilledImage(KsG::bitmap->add(fill));
    return Ref<KsBar>(this);
}

Ref<platform::BitmapData> KsBar::set_pixels(const Ref<platform::BitmapData>& pixels) {
    // A bar's images are only made through the create operations.
    return pixels;
}

// ---------------------------------------------------------------- update and draw

void KsBar::update(double elapsed) {
    if (!parent.isNull()) {
        const Dynamic field = parentField();
        // The value is re-read when the field is missing or its number differs from the current
        // value.
        if (field.isNull() || valueOf(field) != get_value()) updateValueFromParent();
        if (!fixedPosition && positionOffset) {
            // While tracking, the bar is placed at the parent's x and y plus the offset each
            // frame, before the sprite's own update.
            set_x(platform::Reflect::getProperty(parent, "x").toFloat() + positionOffset->x);
            set_y(platform::Reflect::getProperty(parent, "y").toFloat() + positionOffset->y);
        }
    }
    KsSprite::update(elapsed);
}

void KsBar::draw() {
    // The empty image is always drawn whole. The checks below only gate the filled frame, so level
    // 0 or a missing, empty or destroyed frame shows just the empty image.
    KsSprite::draw();
    if (alpha == 0 || fillLevel() <= 0 || !_frontFrame || _frontFrame->type == KsFrameType::EMPTY ||
        _frontFrame->isDestroyed()) {
        return;
    }
    // The filled frame lands exactly over the empty image, with the bar's own transform.
    const KsCameraListRef cameras = get_cameras();
    for (std::size_t i = 0; cameras && i < cameras->size(); ++i) {
        const Ref<KsCamera>& camera = (*cameras)[i];
        // Cameras that are null, hidden, gone or do not see the bar are each skipped.
        if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        drawFrameOnCamera(*_frontFrame, camera);
    }
}

// ---------------------------------------------------------------- destroy and text

void KsBar::destroy() {
    // The pooled point is returned before the reference is dropped.
    if (positionOffset) positionOffset->put();
    positionOffset = nullptr;
    // _front is destroyed along with the bar. Clearing the parent and the callbacks drops the
    // references they hold before the base class finishes.
    if (_front) _front->destroy();
    _front = nullptr;
    _frontFrame = nullptr;
    parent = nullptr;
    emptyCallback = nullptr;
    filledCallback = nullptr;
    KsSprite::destroy();
}

std::string KsBar::toString() const {
    // Lists the range numbers and the value, with pct under the label "%".
    return KsStringUtil::getDebugString(
        {LabelValuePair::weak("min", min), LabelValuePair::weak("max", max),
         LabelValuePair::weak("range", range), LabelValuePair::weak("%", pct),
         LabelValuePair::weak("px/%", pxPerPercent), LabelValuePair::weak("value", _value)});
}

// ---------------------------------------------------------------- by name

void KsBar::registerClass() {
    using B = KsBar;
    // Exposes the fields, properties and methods by name. Each defaults list fills the trailing
    // arguments a by-name call leaves out. The constructor's list matches the header's defaults,
    // with Dynamic() standing for no direction and no parent.
    platform::ClassInfo::define<B>("kestrel.ui.KsBar")
        .parent<KsSprite>()
        .field("fixedPosition", &B::fixedPosition)
        .field("pxPerPercent", &B::pxPerPercent)
        .field("positionOffset", &B::positionOffset)
        .field("killOnEmpty", &B::killOnEmpty)
        .property("value", &B::get_value, &B::set_value, &B::_value)
        .field("min", &B::min)
        .field("max", &B::max)
        .field("range", &B::range)
        .field("pct", &B::pct)
        .field("emptyCallback", &B::emptyCallback)
        .field("filledCallback", &B::filledCallback)
        .field("parent", &B::parent)
        .field("parentVariable", &B::parentVariable)
        .field("barWidth", &B::barWidth)
        .field("barHeight", &B::barHeight)
        .property("fillDirection", &B::get_fillDirection, &B::set_fillDirection, &B::fillDirection)
        .field("_fillHorizontal", &B::_fillHorizontal)
        .field("_front", &B::_front)
        .field("_frontFrame", &B::_frontFrame)
        .property("percent", &B::get_percent, &B::set_percent)
        .property("frontFrames", &B::get_frontFrames, &B::set_frontFrames)
        .method("trackParent", &B::trackParent)
        .method("setParent", &B::setParent, {Dynamic(false), Dynamic(0), Dynamic(0)})
        .method("stopTrackingParent", &B::stopTrackingParent)
        .method("setCallbacks", &B::setCallbacks, {Dynamic(), Dynamic(), Dynamic(false)})
        .method("setRange", &B::setRange)
        .method("createFilledBar", &B::createFilledBar,
                {Dynamic(false), Dynamic(DEFAULT_BORDER_COLOR)})
        .method("createColoredEmptyBar", &B::createColoredEmptyBar,
                {Dynamic(false), Dynamic(DEFAULT_BORDER_COLOR)})
        .method("createColoredFilledBar", &B::createColoredFilledBar,
                {Dynamic(false), Dynamic(DEFAULT_BORDER_COLOR)})
        .method("createGradientBar", &B::createGradientBar,
                {Dynamic(DEFAULT_CHUNK_SIZE), Dynamic(DEFAULT_ROTATION), Dynamic(false),
                 Dynamic(DEFAULT_BORDER_COLOR)})
        .method("createGradientEmptyBar", &B::createGradientEmptyBar,
                {Dynamic(DEFAULT_CHUNK_SIZE), Dynamic(DEFAULT_ROTATION), Dynamic(false),
                 Dynamic(DEFAULT_BORDER_COLOR)})
        .method("createGradientFilledBar", &B::createGradientFilledBar,
                {Dynamic(DEFAULT_CHUNK_SIZE), Dynamic(DEFAULT_ROTATION), Dynamic(false),
                 Dynamic(DEFAULT_BORDER_COLOR)})
        .method("createImageBar", &B::createImageBar,
                {Dynamic(), Dynamic(), Dynamic(DEFAULT_IMAGE_EMPTY_COLOR),
                 Dynamic(DEFAULT_IMAGE_FILL_COLOR)})
        .method("createImageEmptyBar", &B::createImageEmptyBar,
                {Dynamic(), Dynamic(DEFAULT_IMAGE_EMPTY_COLOR)})
        .method("createImageFilledBar", &B::createImageFilledBar,
                {Dynamic(), Dynamic(DEFAULT_IMAGE_FILL_COLOR)})
        .method("updateValueFromParent", &B::updateValueFromParent)
        .method("updateBar", &B::updateBar)
        .method("updateEmptyBar", &B::updateEmptyBar)
        .method("updateFilledBar", &B::updateFilledBar)
        .method("update", &B::update)
        .method("draw", &B::draw)
        .method("destroy", &B::destroy)
        .method("toString", &B::toString)
        .method("set_fillDirection", &B::set_fillDirection)
        .method("get_percent", &B::get_percent)
        .method("set_percent", &B::set_percent)
        .method("set_value", &B::set_value)
        .method("get_value", &B::get_value)
        .method("get_frontFrames", &B::get_frontFrames)
        .method("set_frontFrames", &B::set_frontFrames)
        .method("set_pixels", &B::set_pixels)
        .constructor<double, double, std::optional<KsBarFillDirection>, int, int, Dynamic,
                     std::string, double, double, bool>(
            {Dynamic(0.0), Dynamic(0.0), Dynamic(), Dynamic(DEFAULT_WIDTH), Dynamic(DEFAULT_HEIGHT),
             Dynamic(), Dynamic(""), Dynamic(0.0), Dynamic(DEFAULT_MAX), Dynamic(false)});
}

}  // namespace kestrel
