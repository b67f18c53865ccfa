/*
 * Draws shapes into a KsSprite's pixels through one shared off-screen Sprite and its Graphics.
 * `beginDraw` clears that Graphics and sets the line and fill, each shape function adds its path,
 * and `endDraw` closes the fill. `updateSpriteGraphic` then renders the shared Sprite into the
 * target's pixels, marks the sprite dirty and resets its frame bitmaps. Because every draw reuses
 * the one Graphics, each cycle wipes the last, and a begin, path, end sequence must not be
 * interleaved with another. The file also holds alpha masks, screen placement, flicker handed to
 * KsFlicker, and alpha fades driven by KsTween.
 */
#include "engine/graphics/util/KsSpriteUtil.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/util/DrawStyle.h"
#include "engine/graphics/util/LineStyle.h"
#include "engine/math/KsPoint.h"
#include "engine/services/KsTween.h"
#include "engine/services/tweens/NumTween.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/BitmapDataChannel.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::BitmapData;
using platform::Ref;

// Shared by every draw call. `gfx()` creates it on first use, and it is exposed by name through
// `registerClass`.
Ref<platform::Sprite> KsSpriteUtil::flashGfxSprite;
// Always the Graphics of `flashGfxSprite`, and set together with it.
Ref<platform::Graphics> KsSpriteUtil::flashGfx;

namespace {
// Graphics calls take colour and alpha separately, so the alpha byte is stripped here.
constexpr int RGB_MASK = 0xFFFFFF;

// For example, 0xFF123456 gives 1.0 and 0x00123456 gives 0.
double alphaFloat(int color) { return ((static_cast<unsigned>(color) >> 24) & 0xFF) / 255.0; }
}  // namespace

// Calling this again replaces both statics and drops any path still being built.
void KsSpriteUtil::initClass() {
    flashGfxSprite = platform::make<platform::Sprite>();
    flashGfx = flashGfxSprite->get_graphics();
}

platform::Graphics& KsSpriteUtil::gfx() {
    // Creates the shared objects lazily, so any drawing call works before `initClass` has run.
    if (!flashGfxSprite || !flashGfx) initClass();
    return *flashGfx;
}

// ---------------------------------------------------------------- the drawing cycle

void KsSpriteUtil::beginDraw(int FillColor, const Ref<LineStyle>& lineStyle) {
    // Clearing drops the previous cycle's paths and styles.
    gfx().clear();
    if (lineStyle) setLineStyle(lineStyle);
    // Only FillColor 0 means no fill. Transparent non-zero colours still start a fill, at alpha 0.
    // For example, 0x80FF0000 becomes `beginFill(0xFF0000, 0.502)`.
    if (FillColor != 0) gfx().beginFill(FillColor & RGB_MASK, alphaFloat(FillColor));
}

Ref<KsSprite> KsSpriteUtil::endDraw(const Ref<KsSprite>& sprite, const Ref<DrawStyle>& drawStyle) {
    // Closes any fill so the path is complete before it is rendered.
    gfx().endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::updateSpriteGraphic(const Ref<KsSprite>& sprite,
                                                const Ref<DrawStyle>& drawStyle) {
    // A null style is replaced by a fresh default.
    const Ref<DrawStyle> style = drawStyle ? drawStyle : platform::make<DrawStyle>();
    // An unset smoothing is written back as false into the caller's style, so the dereference
    // below is always valid.
    if (!style->smoothing) style->smoothing = false;
    // Makes sure `flashGfxSprite` exists before it is dereferenced below.
    gfx();
    // A sprite without pixels gets no drawing, but is still marked dirty and reset.
    if (const Ref<BitmapData> pixels = sprite->get_pixels()) {
        // Absent matrix, colour transform and clip rectangle are passed as null pointers. A
        // missing blend mode becomes NORMAL.
        pixels->draw(*flashGfxSprite, style->matrix.get(), style->colorTransform.get(),
                     style->blendMode.value_or(platform::BlendMode::NORMAL), style->clipRect.get(),
                     *style->smoothing);
    }
    sprite->dirty = true;
    sprite->resetFrameBitmaps();
    return sprite;
}

void KsSpriteUtil::setLineStyle(const Ref<LineStyle>& lineStyle) {
    if (!lineStyle) return;
    // The colour falls back to BLACK without being stored. Thickness 1, no pixel hinting and miter
    // limit 3 are written into the caller's LineStyle.
    const int color = lineStyle->color.value_or(BLACK);
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->pixelHinting) lineStyle->pixelHinting = false;
    if (!lineStyle->miterLimit) lineStyle->miterLimit = 3;
    gfx().lineStyle(*lineStyle->thickness, color & RGB_MASK, alphaFloat(color),
                    *lineStyle->pixelHinting, lineStyle->scaleMode, lineStyle->capsStyle,
                    lineStyle->jointStyle, *lineStyle->miterLimit);
}

// Fills in thickness 1 and WHITE on the given style itself, not on a copy. Only `drawLine` and
// `drawCurve` use it, so they always stroke. The other shapes with a null style draw no outline,
// since `beginDraw` then sets none.
Ref<LineStyle> KsSpriteUtil::getDefaultLineStyle(const Ref<LineStyle>& lineStyle) {
    const Ref<LineStyle> style = lineStyle ? lineStyle : platform::make<LineStyle>();
    if (!style->thickness) style->thickness = 1;
    if (!style->color) style->color = WHITE;
    return style;
}

// Fills the bitmap directly, without the shared Graphics. A sprite with no pixels is returned
// untouched.
Ref<KsSprite> KsSpriteUtil::fill(const Ref<KsSprite>& sprite, int FillColor) {
    const Ref<BitmapData> pixels = sprite->get_pixels();
    if (!pixels) return sprite;
    pixels->fillRect(pixels->get_rect(), FillColor);
    // Marked dirty only when the filled bitmap is not the current frame bitmap.
    if (pixels != sprite->framePixels) sprite->dirty = true;
    sprite->resetFrameBitmaps();
    return sprite;
}

// ---------------------------------------------------------------- shapes

Ref<KsSprite> KsSpriteUtil::drawLine(const Ref<KsSprite>& sprite, double StartX, double StartY,
                                     double EndX, double EndY, const Ref<LineStyle>& lineStyle,
                                     const Ref<DrawStyle>& drawStyle) {
    // A line has no fill, so 0 is passed.
    beginDraw(0, getDefaultLineStyle(lineStyle));
    gfx().moveTo(StartX, StartY);
    gfx().lineTo(EndX, EndY);
    return endDraw(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::drawCurve(const Ref<KsSprite>& sprite, double StartX, double StartY,
                                      double ControlX, double ControlY, double AnchorX,
                                      double AnchorY, int FillColor,
                                      const Ref<LineStyle>& lineStyle,
                                      const Ref<DrawStyle>& drawStyle) {
    // Unlike the closed shapes, a curve defaults to no fill when called by name.
    beginDraw(FillColor, getDefaultLineStyle(lineStyle));
    gfx().moveTo(StartX, StartY);
    gfx().curveTo(ControlX, ControlY, AnchorX, AnchorY);
    return endDraw(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::drawRect(const Ref<KsSprite>& sprite, double X, double Y, double Width,
                                     double Height, int FillColor, const Ref<LineStyle>& lineStyle,
                                     const Ref<DrawStyle>& drawStyle) {
    beginDraw(FillColor, lineStyle);
    gfx().drawRect(X, Y, Width, Height);
    return endDraw(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::drawRoundRect(const Ref<KsSprite>& sprite, double X, double Y,
                                          double Width, double Height, double EllipseWidth,
                                          double EllipseHeight, int FillColor,
                                          const Ref<LineStyle>& lineStyle,
                                          const Ref<DrawStyle>& drawStyle) {
    beginDraw(FillColor, lineStyle);
    gfx().drawRoundRect(X, Y, Width, Height, EllipseWidth, EllipseHeight);
    return endDraw(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::drawCircle(const Ref<KsSprite>& sprite, double X, double Y,
                                       double Radius, int FillColor,
                                       const Ref<LineStyle>& lineStyle,
                                       const Ref<DrawStyle>& drawStyle) {
    // A value of -1 on either axis picks the graphic midpoint, in sprite-local terms. For example,
    // a sprite at x 100 with midpoint 132 gives X 32. The point is passed to `put()` once both
    // axes are read.
    if (X == -1 || Y == -1) {
        const Ref<KsPoint> midpoint = sprite->getGraphicMidpoint();
        if (X == -1) X = midpoint->x - sprite->x;
        if (Y == -1) Y = midpoint->y - sprite->y;
        midpoint->put();
    }
    // A radius below 1 becomes half the smaller frame side, so a 40 × 30 frame gives 15.
    if (Radius < 1) Radius = std::min(sprite->frameWidth, sprite->frameHeight) / 2.0;
    beginDraw(FillColor, lineStyle);
    gfx().drawCircle(X, Y, Radius);
    return endDraw(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::drawEllipse(const Ref<KsSprite>& sprite, double X, double Y,
                                        double Width, double Height, int FillColor,
                                        const Ref<LineStyle>& lineStyle,
                                        const Ref<DrawStyle>& drawStyle) {
    beginDraw(FillColor, lineStyle);
    gfx().drawEllipse(X, Y, Width, Height);
    return endDraw(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::drawTriangle(const Ref<KsSprite>& sprite, double X, double Y,
                                         double Height, int FillColor,
                                         const Ref<LineStyle>& lineStyle,
                                         const Ref<DrawStyle>& drawStyle) {
    beginDraw(FillColor, lineStyle);
    // The triangle is as wide as it is tall, with the apex at the top middle. With X 0, Y 0 and
    // Height 10 it runs (5,0), (10,10), (0,10), back to (5,0).
    gfx().moveTo(X + Height / 2, Y);
    gfx().lineTo(X + Height, Y + Height);
    gfx().lineTo(X, Y + Height);
    gfx().lineTo(X + Height / 2, Y);
    return endDraw(sprite, drawStyle);
}

Ref<KsSprite> KsSpriteUtil::drawPolygon(const Ref<KsSprite>& sprite,
                                        const std::vector<Ref<KsPoint>>& Vertices, int FillColor,
                                        const Ref<LineStyle>& lineStyle,
                                        const Ref<DrawStyle>& drawStyle) {
    // When the list is empty or its first vertex is null, nothing is drawn and the shared Graphics
    // keeps its state. Later null vertices are skipped.
    if (Vertices.empty() || !Vertices.front()) return sprite;
    beginDraw(FillColor, lineStyle);
    gfx().moveTo(Vertices.front()->x, Vertices.front()->y);
    for (std::size_t i = 1; i < Vertices.size(); ++i) {
        if (Vertices[i]) gfx().lineTo(Vertices[i]->x, Vertices[i]->y);
    }
    return endDraw(sprite, drawStyle);
}

// ---------------------------------------------------------------- masks

Ref<BitmapData> KsSpriteUtil::bitmapFrom(const platform::Dynamic& source, bool copy) {
    // A string is loaded as a bitmap asset. `copy` has no effect for strings or classes.
    if (source.isString()) return platform::Assets::getBitmapData(source.stringRef(), false);
    // A class is built with no arguments, and its "bitmapData" field is read.
    if (source.isClass()) {
        const platform::ClassInfo* cls = source.classInfo();
        if (!cls) return nullptr;
        const platform::Dynamic instance(cls->createInstance({}));
        return platform::Reflect::field(instance, "bitmapData").as<BitmapData>();
    }
    // A bitmap object is cloned only when `copy` is set.
    if (const Ref<BitmapData> bitmap = source.as<BitmapData>())
        return copy ? bitmap->clone() : bitmap;
    return nullptr;
}

Ref<KsSprite> KsSpriteUtil::alphaMask(const Ref<KsSprite>& output, const platform::Dynamic& source,
                                      const platform::Dynamic& mask) {
    // The source is copied so that writing the alpha does not change the caller's bitmap. The mask
    // is only read, so it is used as is. If either lookup fails, the call returns null and leaves
    // `output` untouched.
    const Ref<BitmapData> data = bitmapFrom(source, true);
    if (!data) return nullptr;
    const Ref<BitmapData> maskData = bitmapFrom(mask, false);
    if (!maskData) return nullptr;
    // Replaces the source's alpha channel with the mask's across the source's full size, starting
    // at (0, 0).
    data->copyChannel(*maskData, platform::Rectangle(0, 0, data->get_width(), data->get_height()),
                      platform::Point(0, 0), platform::BitmapDataChannel::ALPHA,
                      platform::BitmapDataChannel::ALPHA);
    output->set_pixels(data);
    return output;
}

Ref<KsSprite> KsSpriteUtil::alphaMaskKsSprite(const Ref<KsSprite>& sprite,
                                              const Ref<KsSprite>& mask,
                                              const Ref<KsSprite>& output) {
    sprite->drawFrame(true);
    // The clone keeps the sprite's own pixels unchanged.
    const Ref<BitmapData> data = sprite->get_pixels()->clone();
    // The rectangle is sized from the sprite's width and height, not from either bitmap's size.
    data->copyChannel(*mask->get_pixels(),
                      platform::Rectangle(0, 0, sprite->get_width(), sprite->get_height()),
                      platform::Point(0, 0), platform::BitmapDataChannel::ALPHA,
                      platform::BitmapDataChannel::ALPHA);
    output->set_pixels(data);
    return output;
}

// ---------------------------------------------------------------- placement

Ref<KsSprite> KsSpriteUtil::screenWrap(const Ref<KsSprite>& sprite, bool Left, bool Right, bool Top,
                                       bool Bottom) {
    // A sprite wraps left only once it is fully off the left edge. With a screen width of 320,
    // frameWidth 16 and x of -16, x becomes 320. The `else if` allows at most one wrap per axis
    // per call.
    if (Left && sprite->x + sprite->frameWidth <= 0) {
        sprite->set_x(KsG::width);
    } else if (Right && sprite->x >= KsG::width) {
        sprite->set_x(0);
    }
    if (Top && sprite->y + sprite->frameHeight <= 0) {
        sprite->set_y(KsG::height);
    } else if (Bottom && sprite->y >= KsG::height) {
        sprite->set_y(0);
    }
    return sprite;
}

Ref<KsSprite> KsSpriteUtil::bound(const Ref<KsSprite>& sprite, double MinX, double MaxX,
                                  double MinY, double MaxY) {
    // A maximum of 0 or less means the screen size. Subtracting the frame size keeps the whole
    // frame inside: with width 320 and frameWidth 16, x is clamped to [MinX, 304]. If MinX ends up
    // above the maximum, the outer `std::min` makes the maximum win.
    if (MaxX <= 0) MaxX = KsG::width;
    if (MaxY <= 0) MaxY = KsG::height;
    MaxX -= sprite->frameWidth;
    MaxY -= sprite->frameHeight;
    sprite->set_x(std::min(MaxX, std::max(MinX, sprite->x)));
    sprite->set_y(std::min(MaxY, std::max(MinY, sprite->y)));
    return sprite;
}

void KsSpriteUtil::space(const std::vector<Ref<KsObject>>& objects, int StartX, int StartY,
                         std::optional<int> HorizontalSpacing, std::optional<int> VerticalSpacing,
                         std::optional<bool> /*SpaceFromBounds: both values place alike*/) {
    // Missing spacing is treated as 0, which stacks every object at the start point.
    const int stepX = HorizontalSpacing.value_or(0);
    const int stepY = VerticalSpacing.value_or(0);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Null entries are skipped but still use up their index. With stepX 10, entry 2 goes to
        // StartX + 20 even when entry 1 is null.
        if (!objects[i]) continue;
        const int index = static_cast<int>(i);
        objects[i]->set_x(StartX + stepX * index);
        objects[i]->set_y(StartY + stepY * index);
    }
}

Ref<KsObject> KsSpriteUtil::screenCenter(const Ref<KsObject>& object, bool xAxis, bool yAxis) {
    // Centres the object on the screen by its current width and height.
    if (xAxis) object->set_x(KsG::width / 2.0 - object->get_width() / 2);
    if (yAxis) object->set_y(KsG::height / 2.0 - object->get_height() / 2);
    return object;
}

// ---------------------------------------------------------------- effects

Ref<KsObject> KsSpriteUtil::flicker(const Ref<KsObject>& object, double Duration, double Interval,
                                    bool EndVisibility, bool ForceRestart,
                                    KsFlicker::FlickerCallback CompletionCallback,
                                    KsFlicker::FlickerCallback ProgressCallback) {
    // The object is returned so calls can be chained.
    KsFlicker::flicker(object, Duration, Interval, EndVisibility, ForceRestart,
                       std::move(CompletionCallback), std::move(ProgressCallback));
    return object;
}

bool KsSpriteUtil::isFlickering(const Ref<KsObject>& object) {
    return KsFlicker::isFlickering(object);
}

Ref<KsObject> KsSpriteUtil::stopFlickering(const Ref<KsObject>& object) {
    KsFlicker::stopFlickering(object);
    return object;
}

// Tweens from the sprite's current alpha toward the target. The lambda holds its own copy of the
// Ref for as long as the tween keeps it.
Ref<KsSprite> KsSpriteUtil::fadeTo(const Ref<KsSprite>& sprite, double target, double Duration,
                                   TweenCallback OnComplete) {
    TweenOptions options;
    options.onComplete = std::move(OnComplete);
    KsTween::num(
        sprite->alpha, target, Duration, options,
        platform::Callback<void(double)>([sprite](double value) { alphaTween(sprite, value); }));
    return sprite;
}

Ref<KsSprite> KsSpriteUtil::fadeIn(const Ref<KsSprite>& sprite, double Duration, bool ResetAlpha,
                                   TweenCallback OnComplete) {
    // Without ResetAlpha, the fade starts from the current alpha.
    if (ResetAlpha) sprite->set_alpha(0);
    return fadeTo(sprite, 1, Duration, std::move(OnComplete));
}

Ref<KsSprite> KsSpriteUtil::fadeOut(const Ref<KsSprite>& sprite, double Duration,
                                    TweenCallback OnComplete) {
    return fadeTo(sprite, 0, Duration, std::move(OnComplete));
}

// Run on each tween step to apply the new value.
void KsSpriteUtil::alphaTween(const Ref<KsSprite>& sprite, double value) {
    sprite->set_alpha(value);
}

// ---------------------------------------------------------------- by-name access

void KsSpriteUtil::registerClass() {
    using platform::Dynamic;
    using U = KsSpriteUtil;
    // A null value is the default for the optional styles and callbacks.
    const Dynamic none;
    const Dynamic white(WHITE);
    // When called by name, `drawCircle`'s defaults of -1 for X, Y and Radius select the midpoint
    // and frame-based radius branches. The closed shapes default to a WHITE fill, and `flicker`
    // defaults to a duration of 1.0 and an interval of 0.04.
    platform::ClassInfo::define<KsSpriteUtil>("kestrel.util.KsSpriteUtil")
        .staticField("flashGfxSprite", &U::flashGfxSprite)
        .staticField("flashGfx", &U::flashGfx)
        .staticMethod("beginDraw", &U::beginDraw, {none})
        .staticMethod("endDraw", &U::endDraw, {none})
        .staticMethod("updateSpriteGraphic", &U::updateSpriteGraphic, {none})
        .staticMethod("setLineStyle", &U::setLineStyle)
        .staticMethod("getDefaultLineStyle", &U::getDefaultLineStyle, {none})
        .staticMethod("fill", &U::fill)
        .staticMethod("drawLine", &U::drawLine, {none, none})
        .staticMethod("drawCurve", &U::drawCurve, {Dynamic(0), none, none})
        .staticMethod("drawRect", &U::drawRect, {white, none, none})
        .staticMethod("drawRoundRect", &U::drawRoundRect, {white, none, none})
        .staticMethod("drawCircle", &U::drawCircle,
                      {Dynamic(-1.0), Dynamic(-1.0), Dynamic(-1.0), white, none, none})
        .staticMethod("drawEllipse", &U::drawEllipse, {white, none, none})
        .staticMethod("drawTriangle", &U::drawTriangle, {white, none, none})
        .staticMethod("drawPolygon", &U::drawPolygon, {white, none, none})
        .staticMethod("alphaMask", &U::alphaMask)
        .staticMethod("alphaMaskKsSprite", &U::alphaMaskKsSprite)
        .staticMethod("screenWrap", &U::screenWrap,
                      {Dynamic(true), Dynamic(true), Dynamic(true), Dynamic(true)})
        .staticMethod("bound", &U::bound, {Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0)})
        .staticMethod("space", &U::space, {none, none, none})
        .staticMethod("screenCenter", &U::screenCenter, {Dynamic(true), Dynamic(true)})
        .staticMethod("flicker", &U::flicker,
                      {Dynamic(1.0), Dynamic(0.04), Dynamic(true), Dynamic(true), none, none})
        .staticMethod("isFlickering", &U::isFlickering)
        .staticMethod("stopFlickering", &U::stopFlickering)
        .staticMethod("fadeIn", &U::fadeIn, {Dynamic(1.0), Dynamic(false), none})
        .staticMethod("fadeOut", &U::fadeOut, {Dynamic(1.0), none})
        .staticMethod("alphaTween", &U::alphaTween)
        .noFactory();
}

}  // namespace kestrel
