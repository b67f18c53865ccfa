/*
 * Turns a KsObject into a drawable image. Loaders take a picture from the shared bitmap cache and
 * hand a frames collection to set_frames. set_frames sets the graphic (moving use counts), picks
 * the first frame, recomputes frame size, hitbox and origin, and clears the clip rectangle. Each
 * draw appends a numeric tile record, per visible camera, to that camera's draw-stack item;
 * framePixels is an optional bitmap rebuilt lazily when dirty, used by stamping and pixel hit
 * tests. Objects must be made with platform::create so afterConstruct runs initVars, which creates
 * every helper the other methods use unchecked, before any graphic is loaded.
 */
#include "engine/core/KsSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/GraphicDefault.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/util/KsBitmapDataUtil.h"
#include "engine/graphics/frames/KsClippedFrames.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFrameCollectionType.h"
#include "engine/graphics/frames/KsFrameType.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/graphics/frames/KsTileFrames.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/ToInt.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Convert.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// angle is kept in degrees; this converts it for sin, cos and matrix rotation.
constexpr double DEG_TO_RAD = M_PI / 180.0;
// Multiplies the half side of a square into its half diagonal, so the culling box covers the
// sprite at any rotation.
constexpr double SQRT2 = 1.41421356237;

// The rotated-square half size of one axis for culling (see isOnScreen).
double cullRadius(double originAxis, double halfSize, double scaleAxis, int frameSize) {
    // With the pivot at the frame's centre, the reach is half the scaled size: halfSize 8 and
    // scale -2 give 16.
    if (originAxis == halfSize) return std::abs(halfSize * scaleAxis);
    // Otherwise the reach is the farther frame edge from the pivot, scaled: origin 2 in a 16-wide
    // frame at scale 1 gives max(14, 2) = 14.
    return std::max(std::abs(scaleAxis * frameSize - scaleAxis * originAxis),
                    std::abs(scaleAxis * originAxis));
}

// Appends one value to a draw-stack item, growing its list in place.
inline void putValue(std::vector<double>& data, int& position, double value) {
    // Grows by doubling, to at least 64 slots, when the write position reaches the end; callers
    // store the advanced position back into the item afterwards.
    if (static_cast<std::size_t>(position) >= data.size()) {
        data.resize(std::max<std::size_t>(data.size() * 2, 64));
    }
    data[static_cast<std::size_t>(position++)] = value;
}

}  // namespace

// Gives the flag the draw stack groups items by for a blend mode; no mode, and any mode other than
// multiply, screen and add, give 0.
int blendModeToTileFlag(std::optional<platform::BlendMode> mode) {
    if (!mode) return 0;
    switch (*mode) {
        case platform::BlendMode::MULTIPLY: return 0x20000;
        case platform::BlendMode::SCREEN: return 0x40000;
        case platform::BlendMode::ADD: return 0x10000;
        default: return 0;
    }
}

// ---------------------------------------------------------------- construction

KsSprite::KsSprite(double X, double Y, platform::Dynamic SimpleGraphic)
    : KsObject(X, Y), _simpleGraphic(std::move(SimpleGraphic)) {}

// Runs after the base set-up, which calls initVars, because loadGraphic needs the animation
// controller, points and scratch rectangles that initVars creates.
void KsSprite::afterConstruct() {
    KsObject::afterConstruct();
    if (!_simpleGraphic.isNull()) loadGraphic(_simpleGraphic);
    // Cleared once loaded, so the sprite no longer holds the constructor's source.
    _simpleGraphic = nullptr;
}

// Creates every helper that later methods dereference without a null check; the four points come
// from the KsPoint pool and go back with put in destroy.
void KsSprite::initVars() {
    KsObject::initVars();
    animation = platform::make<KsAnimationController>(this);
    _flashPoint = platform::make<platform::Point>();
    _flashRect = platform::make<platform::Rectangle>();
    _flashRect2 = platform::make<platform::Rectangle>();
    _flashPointZero = platform::make<platform::Point>(0, 0);
    offset = KsPoint::get(0, 0);
    origin = KsPoint::get(0, 0);
    scale = KsPoint::get(1, 1);
    _halfSize = KsPoint::get(0, 0);
    _matrix = platform::make<KsMatrix>();
    colorTransform = platform::make<platform::ColorTransform>();
}

// Releases what initVars made. The graphic, frames and frame are cleared through their setters, so
// the graphic's use count drops by one and _blendInt returns to 0.
void KsSprite::destroy() {
    KsObject::destroy();
    if (animation) animation->destroy();
    animation = nullptr;
    // Each point is put back only when set and then nulled, so a second destroy leaves them alone.
    for (Ref<KsPoint>* point : {&offset, &origin, &scale, &_halfSize}) {
        if (*point) (*point)->put();
        *point = nullptr;
    }
    if (framePixels) framePixels->dispose();
    framePixels = nullptr;
    _flashPoint = nullptr;
    _flashRect = nullptr;
    _flashRect2 = nullptr;
    _flashPointZero = nullptr;
    _matrix = nullptr;
    colorTransform = nullptr;
    set_blend(std::nullopt);
    set_frame(nullptr);
    set_frames(nullptr);
    set_graphic(nullptr);
}

// The copy shares this sprite's frames collection, so set_frames raises the graphic's use count;
// it copies animations, clip and smoothing but not position, scale or colour.
Ref<KsSprite> KsSprite::clone() {
    Ref<KsSprite> copy = platform::create<KsSprite>();
    copy->loadGraphicFromSprite(Ref<KsSprite>(this));
    return copy;
}

// ---------------------------------------------------------------- loading graphics

Ref<KsSprite> KsSprite::loadGraphicFromSprite(const Ref<KsSprite>& sprite) {
    // set_frames resets bakedRotationAngle to 0, so the source's value is copied after it.
    set_frames(sprite->frames);
    bakedRotationAngle = sprite->bakedRotationAngle;
    // A prerotated source keeps a hitbox smaller than its cells, so its size is taken and the
    // hitbox centred in the cell.
    if (bakedRotationAngle > 0) {
        set_width(sprite->get_width());
        set_height(sprite->get_height());
        centerOffsets();
    }
    set_antialiasing(sprite->antialiasing);
    animation->copyFrom(sprite->animation);
    // graphicLoaded already ran inside set_frames; this second call comes after the animations are
    // copied.
    graphicLoaded();
    // Applied last, because set_frames cleared _clipRect.
    set_clipRect(sprite->get_clipRect());
    return Ref<KsSprite>(this);
}

Ref<KsSprite> KsSprite::loadGraphic(const platform::Dynamic& source, bool animated, int FrameWidth,
                                    int FrameHeight, bool unique,
                                    const std::optional<std::string>& key) {
    // The front end turns the source into a cached graphic; unique and key pass through to it.
    Ref<KsGraphic> graph = KsG::bitmap->add(source, unique, key);
    // An unset frame width is the image height for an animated strip of square frames, else the
    // full width, never wider than the image: a 64x16 strip gives 16.
    if (FrameWidth == 0) {
        FrameWidth = animated ? graph->height : graph->width;
        FrameWidth = std::min(FrameWidth, graph->width);
    }
    // An unset height follows the width when animated, else the image height: a 64x16 animated
    // strip gives 16x16 tiles, four frames.
    if (FrameHeight == 0) {
        FrameHeight = animated ? FrameWidth : graph->height;
        FrameHeight = std::min(FrameHeight, graph->height);
    }
    // Animated images are cut into a grid of equal tiles; otherwise the whole image is one frame.
    if (animated) {
        set_frames(KsTileFrames::fromGraphic(graph, KsPoint::get(FrameWidth, FrameHeight)));
    } else {
        set_frames(graph->get_imageFrame());
    }
    return Ref<KsSprite>(this);
}

Ref<KsSprite> KsSprite::loadRotatedGraphic(const platform::Dynamic& source, int rotations,
                                           int Frame, bool AntiAliasing, bool autoBuffer,
                                           const std::optional<std::string>& key) {
    // Never unique, so repeated calls with the same source reuse one cached graphic.
    Ref<KsGraphic> brushGraphic = KsG::bitmap->add(source, false, key);
    Ref<platform::BitmapData> brush = brushGraphic ? brushGraphic->bitmap : nullptr;
    // An asset that could not be loaded leaves a graphic without a surface: the sprite shows
    // that empty graphic instead of its rotations.
    if (!brush) {
        set_frames(brushGraphic ? brushGraphic->get_imageFrame() : nullptr);
        return Ref<KsSprite>(this);
    }
    // The sheet's cache key joins the source key, the chosen frame, the rotation count and the
    // buffer flag, so each combination is generated once.
    std::string cacheKey = brushGraphic->key.value_or("");
    // A non-negative Frame takes one square cell from a horizontal strip whose side is the image
    // height: a 64x16 strip has four cells, so Frame 5 wraps to 1 and is copied from x 16.
    if (Frame >= 0) {
        const int size = brush->get_height();
        const int count = size > 0 ? brush->get_width() / size : 0;
        if (count > 0 && Frame >= count) Frame = Frame % count;
        cacheKey += ":" + std::to_string(Frame);
        Ref<platform::BitmapData> full = brush;
        // A transparent square surface holding only that cell becomes the brush that is rotated.
        brush = platform::make<platform::BitmapData>(size, size, true, 0);
        _flashRect->setTo(Frame * size, 0, size, size);
        brush->copyPixels(*full, *_flashRect, *_flashPointZero);
    }
    cacheKey += ":" + std::to_string(rotations) + ":" + (autoBuffer ? "true" : "false");

    // A sheet already built under this key is reused; otherwise all rotations of the brush are
    // generated and cached under it.
    Ref<KsGraphic> sheet = KsG::bitmap->get(cacheKey);
    if (!sheet) {
        sheet = KsGraphic::fromBitmapData(
            KsBitmapDataUtil::generateRotations(brush, rotations, AntiAliasing, autoBuffer), false,
            cacheKey);
    }
    // Each cell is the brush's larger side, grown by half with autoBuffer so rotated corners fit:
    // a 20x10 brush gives 30-pixel cells.
    int cell = std::max(brush->get_width(), brush->get_height());
    if (autoBuffer) cell = platform::toInt(cell * 1.5);
    set_frames(KsTileFrames::fromGraphic(sheet, KsPoint::get(cell, cell)));
    // With the buffer, the hitbox keeps the brush's own size and is centred in the larger cell.
    if (autoBuffer) {
        set_width(brush->get_width());
        set_height(brush->get_height());
        centerOffsets();
    }
    // The angle between baked frames, 22.5 degrees for 16 rotations; it is set after set_frames
    // reset it, and a positive value makes isOnScreen and isSimpleRenderTile ignore the angle.
    bakedRotationAngle = 360.0 / rotations;
    animation->createPrerotated();
    return Ref<KsSprite>(this);
}

Ref<KsSprite> KsSprite::loadRotatedFrame(const Ref<KsFrame>& Frame, int rotations,
                                         bool AntiAliasing, bool autoBuffer) {
    // Key is the parent graphic's key plus the frame name, or its x, y, w and h when unnamed, so
    // one region reuses its copied bitmap.
    std::string cacheKey = (Frame->parent && Frame->parent->key ? *Frame->parent->key : "") + ":";
    if (Frame->name) {
        cacheKey += *Frame->name;
    } else {
        cacheKey += KsStringUtil::getDebugString({LabelValuePair::weak("x", Frame->frame->x),
                                                  LabelValuePair::weak("y", Frame->frame->y),
                                                  LabelValuePair::weak("w", Frame->frame->width),
                                                  LabelValuePair::weak("h", Frame->frame->height)});
    }
    Ref<KsGraphic> graph = KsG::bitmap->get(cacheKey);
    // The frame's pixels are cloned into a graphic of their own and rotated as one whole image,
    // since Frame -1 skips the strip cutting.
    if (!graph) graph = KsGraphic::fromBitmapData(Frame->getBitmap()->clone(), false, cacheKey);
    return loadRotatedGraphic(platform::Dynamic(graph), rotations, -1, AntiAliasing, autoBuffer);
}

Ref<KsSprite> KsSprite::makeGraphic(int Width, int Height, int Color, bool unique,
                                    const std::optional<std::string>& key) {
    // The front end makes a Width x Height block filled with Color; unique and key decide whether
    // it is shared.
    Ref<KsGraphic> graph = KsG::bitmap->create(Width, Height, Color, unique, key);
    set_frames(graph->get_imageFrame());
    return Ref<KsSprite>(this);
}

// Empty hook for subclasses; set_frames calls it each time a collection is installed.
void KsSprite::graphicLoaded() {}

// draw and calcFrame call this when no frame is set, so a sprite with nothing loaded still shows
// the built-in image.
void KsSprite::loadDefaultGraphic() {
    loadGraphic(platform::Dynamic(KsGraphic::fromClass(platform::ClassInfo::of<GraphicDefault>())));
}

// ---------------------------------------------------------------- frames and graphic

Ref<KsFrame> KsSprite::get_frame() const { return frame; }

Ref<KsFramesCollection> KsSprite::get_frames() const { return frames; }

Ref<KsGraphic> KsSprite::get_graphic() const { return graphic; }

// Every loader ends here. The animations are dropped before anything else, because they index into
// the old collection.
Ref<KsFramesCollection> KsSprite::set_frames(const Ref<KsFramesCollection>& collection) {
    if (animation) animation->destroyAnimations();
    if (collection) {
        // The graphic is swapped first so set_graphic moves the use counts from the old parent to
        // the new one.
        set_graphic(Ref<KsGraphic>(collection->parent));
        frames = collection;
        // numFrames is updated after this call, so set_frame still sees the previous count; an
        // empty collection leaves frame null either way.
        set_frame(collection->frames.empty() ? nullptr : collection->frames.front());
        numFrames = static_cast<int>(collection->frames.size());
        // Frame size, hitbox, whole-graphic rectangle and centred origin all follow the new first
        // frame.
        resetHelpers();
        // Every new collection starts unrotated; loadRotatedGraphic sets the step after this
        // returns.
        bakedRotationAngle = 0;
        // Skipped when setFrames or set_clipRect has detached the controller, so its index
        // survives.
        if (animation) animation->set_frameIndex(0);
        graphicLoaded();
    } else {
        frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
    }
    // Cleared on both paths; set_clipRect stores its own copy after calling this.
    _clipRect = nullptr;
    return collection;
}

// Either way set_frames runs; with saveAnimations the controller is detached around it so its
// animations and index survive, and the frame at that index is then selected.
Ref<KsSprite> KsSprite::setFrames(const Ref<KsFramesCollection>& collection, bool saveAnimations) {
    if (!saveAnimations) {
        set_frames(collection);
        return Ref<KsSprite>(this);
    }
    Ref<KsAnimationController> held = animation;
    animation = nullptr;
    set_frames(collection);
    if (collection) {
        const int index = held ? held->frameIndex : 0;
        const bool inside = index >= 0 && index < static_cast<int>(collection->frames.size());
        // An index outside the new collection passes null, which set_frame turns into the first
        // frame.
        set_frame(inside ? collection->frames[static_cast<std::size_t>(index)] : nullptr);
    }
    animation = held;
    return Ref<KsSprite>(this);
}

// Sizes are the frame's sourceSize truncated to integers; _flashRect becomes the copy rectangle
// rebuildFramePixels uses.
void KsSprite::takeFrameSize() {
    frameWidth = platform::toInt(frame->sourceSize->x);
    frameHeight = platform::toInt(frame->sourceSize->y);
    _halfSize->x = frameWidth * 0.5;
    _halfSize->y = frameHeight * 0.5;
    _flashRect->setTo(0, 0, frameWidth, frameHeight);
}

// Null picks the collection's first frame when one exists, without refreshing the frame size;
// every non-null frame marks the pixels for rebuild.
Ref<KsFrame> KsSprite::set_frame(const Ref<KsFrame>& value) {
    frame = value;
    if (frame) {
        takeFrameSize();
        dirty = true;
    } else if (frames && numFrames > 0) {
        frame = frames->frames.empty() ? nullptr : frames->frames.front();
        dirty = true;
    }
    return frame;
}

// Keeps use counts in step: the new graphic gains one and the old loses one; setting the same
// graphic again changes neither.
Ref<KsGraphic> KsSprite::set_graphic(const Ref<KsGraphic>& value) {
    const Ref<KsGraphic> current = graphic;
    if (value && value != current) value->set_useCount(value->get_useCount() + 1);
    if (current && current != value) current->set_useCount(current->get_useCount() - 1);
    graphic = value;
    return value;
}

// ---------------------------------------------------------------- sizes, hitbox and pivot

void KsSprite::resetSize() { _flashRect->setTo(0, 0, frameWidth, frameHeight); }

void KsSprite::resetFrameSize() {
    // Without a frame the old sizes stay.
    if (frame) takeFrameSize();
}

// Sets the hitbox to the frame size without touching offset or origin.
void KsSprite::resetSizeFromFrame() {
    set_width(frameWidth);
    set_height(frameHeight);
}

void KsSprite::resetHelpers() {
    resetFrameSize();
    set_width(frameWidth);
    set_height(frameHeight);
    if (graphic) {
        // _flashRect2 spans the whole graphic; stamp borrows it as a source rectangle and restores
        // its size afterwards.
        _flashRect2->setTo(0, 0, graphic->width, graphic->height);
    } else {
        // Without a graphic only the corner is reset; the old width and height remain.
        _flashRect2->x = 0;
        _flashRect2->y = 0;
    }
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

// Sets scale so the frame draws at Width x Height; a side of 0 or less copies the other side's
// scale, so a 16x32 frame with 32, 0 gives scale (2, 2). The hitbox changes only through
// updateHitbox.
void KsSprite::setGraphicSize(int Width, int Height) {
    if (Width <= 0 && Height <= 0) return;
    scale->set(static_cast<double>(Width) / frameWidth, static_cast<double>(Height) / frameHeight);
    if (Width <= 0) {
        scale->set_x(scale->y);
    } else if (Height <= 0) {
        scale->set_y(scale->x);
    }
}

// The hitbox becomes the scaled frame, and offset keeps it centred on the unscaled frame: a
// 16-wide frame at scale 2 gives width 32 and offset x -8.
void KsSprite::updateHitbox() {
    set_width(frameWidth * scale->x);
    set_height(frameHeight * scale->y);
    offset->set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
    centerOrigin();
}

// Offsets that centre the hitbox in the frame: a 32-wide frame and width 20 give offset 6;
// adjustPosition moves the object by that much, so the image stays where it was drawn.
void KsSprite::centerOffsets(bool adjustPosition) {
    offset->set_x((frameWidth - width) * 0.5);
    offset->set_y((frameHeight - height) * 0.5);
    if (adjustPosition) {
        set_x(x + offset->x);
        set_y(y + offset->y);
    }
}

void KsSprite::centerOrigin() { origin->set(frameWidth * 0.5, frameHeight * 0.5); }

// Centre of a frame-sized box at the object's position, ignoring offset and scale; a pooled point
// is taken when none is passed.
Ref<KsPoint> KsSprite::getGraphicMidpoint(Ref<KsPoint> point) {
    if (!point) point = KsPoint::get();
    point->set(x + frameWidth * 0.5, y + frameHeight * 0.5);
    return point;
}

// ---------------------------------------------------------------- update and draw

void KsSprite::update(double elapsed) {
    // Motion first, so the animation advances after the object has moved this frame.
    KsObject::update(elapsed);
    updateAnimation(elapsed);
}

void KsSprite::updateAnimation(double elapsed) {
    if (animation) animation->update(elapsed);
}

void KsSprite::draw() {
    // A graphic destroyed elsewhere ends the draw before its frames are read.
    if (graphicDropped()) return;
    // A sprite with nothing loaded gets the default image; zero alpha and empty frames draw
    // nothing.
    if (!frame) loadDefaultGraphic();
    if (alpha == 0 || !frame || frame->type == KsFrameType::EMPTY) return;
    if (dirty) calcFrame();
    // Checked again after calcFrame, which may have loaded the default graphic.
    if (!frame || frame->isDestroyed()) return;

    const KsCameraListRef cameras = get_cameras();
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const Ref<KsCamera>& camera = (*cameras)[i];
        // Skips null, hidden and removed cameras and those the sprite lies outside; visibleCount
        // rises once per camera drawn to.
        if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        drawFrameOnCamera(*frame, camera);
        KsBasic::visibleCount += 1;
    }
    // The debug outline is drawn once per draw, after all cameras.
    if (KsG::debugger && KsG::debugger->drawDebug) drawDebug();
}

bool KsSprite::graphicDropped() const { return graphic && graphic->isDestroyed(); }

bool KsSprite::pictureGone() const { return graphicDropped() || (frame && frame->isDestroyed()); }

// The frame is moved so the pivot sits where the frame centre was, then flipped and scaled
// together with the camera zoom, then rotated, so scaling and rotation turn around origin.
void KsSprite::drawFrameOnCamera(KsFrame& shown, const Ref<KsCamera>& view) {
    KsCamera& camera = *view;
    // Flipping mirrors the pivot inside the frame: origin x 4 in a 16-wide frame becomes 12 when
    // flipped horizontally.
    const double ox = _facingHorizontalMult != 1 ? frameWidth - origin->x : origin->x;
    const double oy = _facingVerticalMult != 1 ? frameHeight - origin->y : origin->y;
    getScreenPosition(_point, view);
    _point->x -= offset->x;
    _point->y -= offset->y;
    // The camera returns the item for this graphic, tint, blend flag and smoothing combination;
    // the record is appended to it.
    KsDrawStackItem& item =
        camera.getDrawStackItem(shown.parent, isColored, _blendInt, antialiasing);

    KsMatrix& matrix = *_matrix;
    matrix.identity();
    // A frame stored rotated in its sheet has that rotation undone first.
    if (shown.angle != 0) shown.prepareFrameMatrix(_matrix);
    matrix.translate(ox - shown.center->x, oy - shown.center->y);
    matrix.scale(_facingHorizontalMult * scale->x * camera.totalScaleX,
                 _facingVerticalMult * scale->y * camera.totalScaleY);
    // Rotation is skipped for simple renders; sine and cosine are recomputed only after set_angle
    // has changed the angle.
    if (!isSimpleRender(view)) {
        if (_angleChanged) {
            const double radians = angle * DEG_TO_RAD;
            _sinAngle = std::sin(radians);
            _cosAngle = std::cos(radians);
            _angleChanged = false;
        }
        matrix.rotateWithTrig(_cosAngle, _sinAngle);
    }
    // Pivot position in screen pixels; pixel-perfect rendering floors it before the matrix shift
    // is subtracted.
    _point->x = (_point->x + origin->x) * camera.totalScaleX;
    _point->y = (_point->y + origin->y) * camera.totalScaleY;
    if (isPixelPerfectRender(view)) {
        _point->x = std::floor(_point->x);
        _point->y = std::floor(_point->y);
    }
    _point->x -= matrix.tx;
    _point->y -= matrix.ty;
    setDrawData(item, camera, matrix, shown.tileID);
}

// Appends one tile record: x, y, tile id, matrix a, b, c, d, red, green and blue as fractions only
// when tinted, then alpha; 11 values tinted, 8 untinted.
void KsSprite::setDrawData(KsDrawStackItem& item, KsCamera& camera, KsMatrix& matrix,
                           std::optional<int> tileID) {
    std::vector<double>& data = item.drawData;
    int position = item.position;
    putValue(data, position, _point->x);
    putValue(data, position, _point->y);
    // Without an explicit id the current frame's own tile id is used.
    putValue(data, position, tileID ? *tileID : frame->tileID);
    putValue(data, position, matrix.a);
    putValue(data, position, matrix.b);
    putValue(data, position, matrix.c);
    putValue(data, position, matrix.d);
    if (isColored) {
        // Channels become 0 to 1 fractions: colour 0xFF8000 gives 1, about 0.502 and 0.
        putValue(data, position, ((color >> 16) & 0xFF) / 255.0);
        putValue(data, position, ((color >> 8) & 0xFF) / 255.0);
        putValue(data, position, (color & 0xFF) / 255.0);
    }
    // Camera alpha and sprite alpha combine by product.
    putValue(data, position, camera.alpha * alpha);
    item.position = position;
}

// A null camera uses the default camera. Without rotation or scale the test box is the frame at
// its screen position; otherwise a square around the pivot wide enough for any rotation.
bool KsSprite::isOnScreen(const Ref<KsCamera>& view) {
    const KsCamera* camera = view ? view.get() : KsG::camera.get();
    // Scroll is weighted by scrollFactor, so a factor of 0 keeps the sprite fixed on screen.
    double minX = x - offset->x - scrollFactor->x * camera->scroll->x;
    double minY = y - offset->y - scrollFactor->y * camera->scroll->y;
    double maxX = 0;
    double maxY = 0;
    // Baked rotations already sit in the frame, so the angle alone does not enlarge the box.
    if ((angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1) {
        maxX = minX + frameWidth;
        maxY = minY + frameHeight;
    } else {
        const double radiusX = cullRadius(origin->x, _halfSize->x, scale->x, frameWidth);
        const double radiusY = cullRadius(origin->y, _halfSize->y, scale->y, frameHeight);
        // The larger axis reach turned into a half diagonal: reach 14 gives about 19.8.
        const double radius = std::max(radiusX, radiusY) * SQRT2;
        // The square is centred on the pivot's screen position.
        minX += origin->x;
        maxX = minX + radius;
        minX -= radius;
        minY += origin->y;
        maxY = minY + radius;
        minY -= radius;
    }
    // Culled only when wholly outside; a box touching the camera edge still counts as on screen.
    return !(maxX < 0 || minX > camera->width || maxY < 0 || minY > camera->height);
}

// The camera plays no part; the answer is the tile form's.
bool KsSprite::isSimpleRender(const Ref<KsCamera>& /*camera*/) { return isSimpleRenderTile(); }

bool KsSprite::isSimpleRenderTile() {
    // Simple when neither sprite nor frame is rotated, or when rotations are baked into the
    // frames.
    return (angle == 0 && frame && frame->angle == 0) || bakedRotationAngle > 0;
}

// The blit form needs no live rotation, unit scale and no blend mode; then pixel-perfect rendering
// decides, the camera's reading when given, else the sprite's own setting, false when unset.
bool KsSprite::isSimpleRenderBlit(const Ref<KsCamera>& camera) {
    const bool simple =
        (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend;
    if (!simple) return false;
    if (camera) return isPixelPerfectRender(camera);
    return pixelPerfectRender.value_or(false);
}

// ---------------------------------------------------------------- colour, alpha, blend

double KsSprite::set_alpha(double value) {
    // Clamped to 0 to 1 before the tint transform is rebuilt from it.
    alpha = std::clamp(value, 0.0, 1.0);
    updateColorTransform();
    return alpha;
}

// Only a change does work; isColored ignores the top byte, so only a colour other than white adds
// tint values to draw records.
int KsSprite::set_color(int value) {
    if (color != value) {
        color = value;
        updateColorTransform();
        isColored = (color & 0x00FFFFFF) != 0x00FFFFFF;
    }
    return color;
}

void KsSprite::updateColorTransform() {
    // A destroyed sprite has no transform left; a tween or timer that outlives it may still
    // write its alpha or colour, which then only sets the value.
    if (!colorTransform) return;
    if (alpha == 1 && color == 0xFFFFFF) {
        colorTransform->redMultiplier = 1;
        colorTransform->greenMultiplier = 1;
        colorTransform->blueMultiplier = 1;
        colorTransform->alphaMultiplier = 1;
        useColorTransform = false;
    } else {
        colorTransform->redMultiplier = ((color >> 16) & 0xFF) / 255.0;
        colorTransform->greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
        colorTransform->blueMultiplier = (color & 0xFF) / 255.0;
        colorTransform->alphaMultiplier = alpha;
        useColorTransform = true;
    }
    // Marks framePixels for rebuild, since the tint is painted into them.
    dirty = true;
}

// Keeps colour, alpha and transform in step. Each multiplier becomes a rounded 0 to 255 channel,
// 0.5 giving 128; set_color and set_alpha rewrite the transform, so the exact values written after
// them are what stays.
void KsSprite::setColorTransform(double redMultiplier, double greenMultiplier,
                                 double blueMultiplier, double alphaMultiplier, int redOffset,
                                 int greenOffset, int blueOffset, int alphaOffset) {
    // Bounded before it becomes an integer: a typed multiplier may be huge, infinite or not a
    // number (which gives 0).
    const auto channel = [](double multiplier) {
        const double level = std::floor(multiplier * 255 + 0.5);
        return level > 0 ? static_cast<int>(std::min(level, 255.0)) : 0;
    };
    set_color(channel(redMultiplier) << 16 | channel(greenMultiplier) << 8 |
              channel(blueMultiplier));
    // set_alpha clamps the stored alpha; the transform keeps the unclamped multiplier.
    set_alpha(alphaMultiplier);
    colorTransform->redMultiplier = redMultiplier;
    colorTransform->greenMultiplier = greenMultiplier;
    colorTransform->blueMultiplier = blueMultiplier;
    colorTransform->alphaMultiplier = alphaMultiplier;
    colorTransform->redOffset = redOffset;
    colorTransform->greenOffset = greenOffset;
    colorTransform->blueOffset = blueOffset;
    colorTransform->alphaOffset = alphaOffset;
    // The transform stays on whenever any offset is non-zero, even at white and full alpha.
    useColorTransform = !(alpha == 1 && color == 0xFFFFFF && redOffset == 0 && greenOffset == 0 &&
                          blueOffset == 0 && alphaOffset == 0);
    dirty = true;
}

std::optional<platform::BlendMode> KsSprite::set_blend(std::optional<platform::BlendMode> value) {
    blend = value;
    // The flag is cached because every draw passes it to getDrawStackItem.
    _blendInt = blendModeToTileFlag(value);
    return value;
}

bool KsSprite::set_antialiasing(bool value) {
    antialiasing = value;
    return value;
}

// ---------------------------------------------------------------- flipping, facing, angle

bool KsSprite::set_flipX(bool value) {
    // A real change marks the pixels for rebuild; the multiplier is the sign drawFrameOnCamera
    // applies to the x scale.
    if (value != flipX) dirty = true;
    flipX = value;
    _facingHorizontalMult = value ? -1 : 1;
    return value;
}

bool KsSprite::set_flipY(bool value) {
    // Same for the vertical axis.
    if (value != flipY) dirty = true;
    flipY = value;
    _facingVerticalMult = value ? -1 : 1;
    return value;
}

void KsSprite::setFacingFlip(int direction, bool FlipX, bool FlipY) {
    // Stores the flips that set_facing applies for this direction; a later call for the same
    // direction replaces them.
    _facingFlip[direction] = KsFacingFlip{FlipX, FlipY};
}

// A direction with no stored flips only records facing and leaves flipX and flipY unchanged.
int KsSprite::set_facing(int direction) {
    const auto found = _facingFlip.find(direction);
    if (found != _facingFlip.end()) {
        set_flipX(found->second.x);
        set_flipY(found->second.y);
    }
    facing = direction;
    return direction;
}

double KsSprite::set_angle(double value) {
    // Compared before the base setter stores the value, so the cached sine and cosine are redone
    // only after a real change.
    if (value != angle) _angleChanged = true;
    return KsObject::set_angle(value);
}

// ---------------------------------------------------------------- clipping

Ref<KsRect> KsSprite::get_clipRect() { return _clipRect; }

// Without frames nothing happens. A rectangle replaces the frames with a clipped version of them;
// null returns to the original when the current frames are clipped. The animation is detached so
// its index survives set_frames.
Ref<KsRect> KsSprite::set_clipRect(const Ref<KsRect>& rect) {
    if (!frames) return rect;
    Ref<KsAnimationController> held = animation;
    animation = nullptr;
    if (rect) {
        set_frames(KsClippedFrames::clip(frames, rect));
        // Kept as a pooled copy, stored after set_frames cleared it, so the caller keeps its own
        // rectangle.
        _clipRect = KsRect::get(rect->x, rect->y, rect->width, rect->height);
    } else {
        if (KsFrameCollectionType::equals(frames->type, KsFrameCollectionType::CLIPPED())) {
            set_frames(frames.as<KsClippedFrames>()->original);
        }
        _clipRect = nullptr;
    }
    // The frame at the held index is re-selected; an index outside the collection falls back to
    // the first frame.
    if (frames) {
        const int index = held ? held->frameIndex : 0;
        const bool inside = index >= 0 && index < static_cast<int>(frames->frames.size());
        set_frame(inside ? frames->frames[static_cast<std::size_t>(index)] : nullptr);
    }
    animation = held;
    return rect;
}

// ---------------------------------------------------------------- pixels

Ref<platform::BitmapData> KsSprite::get_pixels() { return graphic ? graphic->bitmap : nullptr; }

// Uses the cache entry already holding this bitmap, or adds it under a fresh unique key, and shows
// it as one frame; the graphic's frame bitmaps are reset because the pixels may differ.
Ref<platform::BitmapData> KsSprite::set_pixels(const Ref<platform::BitmapData>& pixels) {
    const std::optional<std::string> key = KsG::bitmap->findKeyForBitmap(pixels);
    Ref<KsGraphic> graph =
        key ? KsG::bitmap->get(*key)
            : KsG::bitmap->add(platform::Dynamic(pixels), false, KsG::bitmap->getUniqueKey());
    // set_frames sets the same graphic again, so the use count moves only once.
    set_graphic(graph);
    set_frames(graph->get_imageFrame());
    graph->resetFrameBitmaps();
    return pixels;
}

// Loads the default graphic when no frame is set; pixels are rebuilt only when asked.
void KsSprite::calcFrame(bool buildPixels) {
    if (!frame) loadDefaultGraphic();
    if (buildPixels) rebuildFramePixels();
}

// Rebuilds first when dirty; returns null while no pixels have ever been built.
Ref<platform::BitmapData> KsSprite::getKsFrameBitmapData() {
    rebuildFramePixels();
    return framePixels;
}

void KsSprite::drawFrame(bool /*force*/) { calcFrame(true); }

void KsSprite::resetFrameBitmaps() {
    if (graphic) graphic->resetFrameBitmaps();
}

// Does nothing unless dirty, so repeated calls between changes reuse the same pixels.
void KsSprite::rebuildFramePixels() {
    // A destroyed frame has no picture left: the pixels built last stay.
    if (!frame || !dirty || frame->isDestroyed()) return;
    // An unflipped regular frame paints itself, reusing the existing buffer when it can.
    if (!flipX && !flipY && frame->type == KsFrameType::REGULAR) {
        framePixels = frame->paintOnBitmap(framePixels);
    } else {
        Ref<platform::BitmapData> source;
        if (flipX && flipY) {
            source = frame->getHVReversedBitmap();
        } else if (flipX) {
            source = frame->getHReversedBitmap();
        } else if (flipY) {
            source = frame->getVReversedBitmap();
        } else {
            source = frame->getBitmap();
        }
        // The buffer is replaced only when its size differs from the frame size; the old one is
        // disposed.
        if (!framePixels || framePixels->get_width() != frameWidth ||
            framePixels->get_height() != frameHeight) {
            if (framePixels) framePixels->dispose();
            framePixels = platform::make<platform::BitmapData>(
                platform::toInt(frame->sourceSize->x), platform::toInt(frame->sourceSize->y), true,
                0);
        }
        // Copies the frame-sized rectangle from _flashRect to the buffer's corner.
        if (source) framePixels->copyPixels(*source, *_flashRect, *_flashPointZero);
    }
    // The tint is painted onto the pixels, which is why pixelsOverlapPoint reads the untinted
    // frame.
    if (useColorTransform) framePixels->colorTransform(*_flashRect, *colorTransform);
    dirty = false;
}

// Draws the brush's current pixels into this sprite's graphic bitmap, at X, Y measured from where
// this frame sits in the sheet.
void KsSprite::stamp(const Ref<KsSprite>& brush, int X, int Y) {
    // A graphic that left the cache took its surface and frames with it, on either side: the
    // target's frame places the stamp, and the brush's old pixels are a picture that is gone.
    if (!brush || pictureGone() || brush->pictureGone()) return;
    // Brings the brush's pixels up to date before they are read.
    brush->calcFrame(true);
    const Ref<platform::BitmapData> source = brush->framePixels;
    if (!graphic || !graphic->bitmap || !frame || !source) return;
    platform::BitmapData& target = *graphic->bitmap;
    // Without a camera, the blit form needs the sprite's own pixel-perfect setting on; the copy
    // then merges alpha with what is already there.
    if (isSimpleRenderBlit()) {
        _flashPoint->x = X + frame->frame->x;
        _flashPoint->y = Y + frame->frame->y;
        _flashRect2->width = source->get_width();
        _flashRect2->height = source->get_height();
        target.copyPixels(*source, *_flashRect2, *_flashPoint, nullptr, nullptr, true);
        // Restores the whole-graphic size that resetHelpers gave the rectangle.
        _flashRect2->width = target.get_width();
        _flashRect2->height = target.get_height();
    } else {
        // Otherwise the brush is moved so its pivot is at zero, scaled, rotated by its angle, then
        // placed at the target plus its pivot.
        KsMatrix& matrix = *_matrix;
        matrix.identity();
        matrix.translate(-brush->origin->x, -brush->origin->y);
        matrix.scale(brush->scale->x, brush->scale->y);
        if (brush->angle != 0) matrix.rotate(brush->angle * DEG_TO_RAD);
        matrix.translate(X + frame->frame->x + brush->origin->x,
                         Y + frame->frame->y + brush->origin->y);
        target.draw(*source, &matrix, nullptr, brush->blend.value_or(platform::BlendMode::NORMAL),
                    nullptr, brush->antialiasing);
    }
    // Cached frame bitmaps of the graphic are reset so they pick up the new pixels.
    graphic->resetFrameBitmaps();
}

std::optional<std::vector<Ref<KsPoint>>> KsSprite::replaceColor(int Color, int NewColor,
                                                                bool fetchPositions) {
    // No bitmap gives no result; redraw flags are set only when the util returns one.
    if (!graphic || !graphic->bitmap) return std::nullopt;
    auto positions =
        KsBitmapDataUtil::replaceColor(*graphic->bitmap, Color, NewColor, fetchPositions);
    if (positions) {
        dirty = true;
        graphic->resetFrameBitmaps();
    }
    return positions;
}

// Converts the world point into the frame's local pixel and tests its alpha, weighted by the
// sprite's alpha, against mask: pixel alpha 200 at sprite alpha 0.5 gives 100, below the default
// 255.
bool KsSprite::pixelsOverlapPoint(const Ref<KsPoint>& point, int mask, Ref<KsCamera> camera) {
    if (!camera) camera = KsG::camera;
    getScreenPosition(_point, camera);
    _point->x -= offset->x;
    _point->y -= offset->y;
    // Point minus camera scroll minus the sprite's screen corner gives the pixel inside the frame.
    _flashPoint->x = point->x - camera->scroll->x - _point->x;
    _flashPoint->y = point->y - camera->scroll->y - _point->y;
    // The point is released once read, so callers may pass a weak pooled point.
    point->putWeak();
    // Points on the frame's far edges still pass this check.
    if (_flashPoint->x < 0 || _flashPoint->x > frameWidth || _flashPoint->y < 0 ||
        _flashPoint->y > frameHeight) {
        return false;
    }
    rebuildFramePixels();
    if (!framePixels) return false;
    // The frame's own alpha is weighed by the sprite's alpha once: frame pixels built with the
    // colour transform already carry that alpha, so a tinted sprite reads its untinted frame.
    Ref<platform::BitmapData> source = framePixels;
    // Tinted pixels already include alpha, so the untinted frame in the current flip is read
    // instead.
    if (useColorTransform && frame) {
        source = flipX && flipY ? frame->getHVReversedBitmap()
                 : flipX        ? frame->getHReversedBitmap()
                 : flipY        ? frame->getVReversedBitmap()
                                : frame->getBitmap();
    }
    if (!source) return false;
    const int pixel =
        source->getPixel32(platform::toInt(_flashPoint->x), platform::toInt(_flashPoint->y));
    const int pixelAlpha = (pixel >> 24) & 0xFF;
    return pixelAlpha * alpha >= mask;
}

// Out of line, so users of the header need not see the types of the Ref members.
KsSprite::~KsSprite() = default;

namespace {

// Properties write through their setters, so by-name writes keep use counts, flags and dirty in
// step; fields write directly.
void registerSpriteFields(platform::ClassBuilder<KsSprite>& builder) {
    builder.field("animation", &KsSprite::animation)
        .field("framePixels", &KsSprite::framePixels)
        .property("antialiasing", &KsSprite::get_antialiasing, &KsSprite::set_antialiasing,
                  &KsSprite::antialiasing)
        .field("dirty", &KsSprite::dirty)
        .property("frame", &KsSprite::get_frame, &KsSprite::set_frame, &KsSprite::frame)
        .field("frameWidth", &KsSprite::frameWidth)
        .field("frameHeight", &KsSprite::frameHeight)
        .field("numFrames", &KsSprite::numFrames)
        .property("frames", &KsSprite::get_frames, &KsSprite::set_frames, &KsSprite::frames)
        .property("graphic", &KsSprite::get_graphic, &KsSprite::set_graphic, &KsSprite::graphic)
        .field("bakedRotationAngle", &KsSprite::bakedRotationAngle)
        .property("alpha", &KsSprite::get_alpha, &KsSprite::set_alpha, &KsSprite::alpha)
        .property("facing", &KsSprite::get_facing, &KsSprite::set_facing, &KsSprite::facing)
        .property("flipX", &KsSprite::get_flipX, &KsSprite::set_flipX, &KsSprite::flipX)
        .property("flipY", &KsSprite::get_flipY, &KsSprite::set_flipY, &KsSprite::flipY)
        .field("origin", &KsSprite::origin)
        .field("offset", &KsSprite::offset)
        .field("scale", &KsSprite::scale)
        .property("color", &KsSprite::get_color, &KsSprite::set_color, &KsSprite::color)
        .field("colorTransform", &KsSprite::colorTransform)
        .field("useColorTransform", &KsSprite::useColorTransform)
        .property("clipRect", &KsSprite::get_clipRect, &KsSprite::set_clipRect,
                  &KsSprite::_clipRect)
        .field("_facingHorizontalMult", &KsSprite::_facingHorizontalMult)
        .field("_facingVerticalMult", &KsSprite::_facingVerticalMult)
        .field("_blendInt", &KsSprite::_blendInt)
        .field("isColored", &KsSprite::isColored)
        .field("_flashPoint", &KsSprite::_flashPoint)
        .field("_flashRect", &KsSprite::_flashRect)
        .field("_flashRect2", &KsSprite::_flashRect2)
        .field("_flashPointZero", &KsSprite::_flashPointZero)
        .field("_matrix", &KsSprite::_matrix)
        .field("_halfSize", &KsSprite::_halfSize)
        .field("_sinAngle", &KsSprite::_sinAngle)
        .field("_cosAngle", &KsSprite::_cosAngle)
        .field("_angleChanged", &KsSprite::_angleChanged)
        .property("pixels", &KsSprite::get_pixels, &KsSprite::set_pixels);
}

// The lists give defaults for trailing arguments, used when a by-name call omits them.
void registerSpriteMethods(platform::ClassBuilder<KsSprite>& builder) {
    builder.method("clone", &KsSprite::clone)
        .method("loadGraphicFromSprite", &KsSprite::loadGraphicFromSprite)
        .method("loadGraphic", &KsSprite::loadGraphic,
                {Dynamic(false), Dynamic(0), Dynamic(0), Dynamic(false), Dynamic()})
        .method("loadRotatedGraphic", &KsSprite::loadRotatedGraphic,
                {Dynamic(16), Dynamic(-1), Dynamic(false), Dynamic(false), Dynamic()})
        .method("loadRotatedFrame", &KsSprite::loadRotatedFrame,
                {Dynamic(16), Dynamic(false), Dynamic(false)})
        .method("makeGraphic", &KsSprite::makeGraphic, {Dynamic(-1), Dynamic(false), Dynamic()})
        .method("graphicLoaded", &KsSprite::graphicLoaded)
        .method("resetSize", &KsSprite::resetSize)
        .method("resetFrameSize", &KsSprite::resetFrameSize)
        .method("resetSizeFromFrame", &KsSprite::resetSizeFromFrame)
        .method("setGraphicSize", &KsSprite::setGraphicSize, {Dynamic(0), Dynamic(0)})
        .method("updateHitbox", &KsSprite::updateHitbox)
        .method("resetHelpers", &KsSprite::resetHelpers)
        .method("updateAnimation", &KsSprite::updateAnimation)
        .method("stamp", &KsSprite::stamp, {Dynamic(0), Dynamic(0)})
        .method("drawFrame", &KsSprite::drawFrame, {Dynamic(false)})
        .method("centerOffsets", &KsSprite::centerOffsets, {Dynamic(false)})
        .method("centerOrigin", &KsSprite::centerOrigin)
        .method("setColorTransform", &KsSprite::setColorTransform,
                {Dynamic(1.0), Dynamic(1.0), Dynamic(1.0), Dynamic(1.0), Dynamic(0), Dynamic(0),
                 Dynamic(0), Dynamic(0)})
        .method("updateColorTransform", &KsSprite::updateColorTransform)
        .method("pixelsOverlapPoint", &KsSprite::pixelsOverlapPoint, {Dynamic(0xFF), Dynamic()})
        .method("calcFrame", &KsSprite::calcFrame, {Dynamic(false)})
        .method("getKsFrameBitmapData", &KsSprite::getKsFrameBitmapData)
        .method("getGraphicMidpoint", &KsSprite::getGraphicMidpoint, {Dynamic()})
        .method("resetFrameBitmaps", &KsSprite::resetFrameBitmaps)
        .method("isSimpleRender", &KsSprite::isSimpleRender, {Dynamic()})
        .method("isSimpleRenderBlit", &KsSprite::isSimpleRenderBlit, {Dynamic()})
        .method("isSimpleRenderTile", &KsSprite::isSimpleRenderTile)
        .method("setFacingFlip", &KsSprite::setFacingFlip)
        .method("setFrames", &KsSprite::setFrames, {Dynamic(true)});
}

}  // namespace

// Registers under its name with KsObject as parent; the by-name constructor defaults to position
// 0, 0 and no graphic.
void KsSprite::registerClass() {
    auto builder = platform::ClassInfo::define<KsSprite>("kestrel.KsSprite");
    builder.parent<KsObject>().constructor<double, double, Dynamic>(
        {Dynamic(0.0), Dynamic(0.0), Dynamic()});
    registerSpriteFields(builder);
    registerSpriteMethods(builder);
}

}  // namespace kestrel
