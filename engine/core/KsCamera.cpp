/*
 * A camera keeps a scroll position and view size in game pixels and collects tile data in a linked
 * draw stack. It rasterises that stack into its canvas sprite, which sits inside flashSprite
 * beside a debug layer. Each frame, update follows a target, clamps the scroll, advances the
 * flash, fade and shake effects and repositions flashSprite. Drawing code appends tiles through
 * getDrawStackItem, render issues one drawTiles call per stack item, and clearDrawStack returns
 * the items to a static free list shared by all cameras. Zoom and the global scale mode set the
 * canvas's offset and scroll rectangle.
 */
#include "engine/core/KsCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/list/Transform.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/EnumInfo.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

// This is the one shared list that objects without cameras of their own draw to. It is a null
// pointer until assigned.
KsCameraListRef KsCamera::defaultCameras;
// This is the head of the free list of draw stack items, shared by every camera. clearDrawStack
// pushes items here and getDrawStackItem pops them. A frame that needs no more items than are
// stored here makes no new ones.
Ref<KsDrawStackItem> KsCamera::_storageHead;

namespace {

// The smallest positive double: a zero duration still ends at the next update.
constexpr double TINY_DURATION = std::numeric_limits<double>::denorm_min();

double scaleModeX() {
    // The value falls back to 1 when there is no scale mode or it has no scale point. Cameras
    // built before the scale mode exists are therefore unscaled.
    return KsG::scaleMode && KsG::scaleMode->scale ? KsG::scaleMode->scale->x : 1.0;
}

double scaleModeY() {
    return KsG::scaleMode && KsG::scaleMode->scale ? KsG::scaleMode->scale->y : 1.0;
}

// Reads the canvas's scroll rectangle, changes it and assigns it back.
template <typename Change>
void changeScrollRect(platform::Sprite& canvas, Change change) {
    Ref<platform::Rectangle> rect = canvas.get_scrollRect();
    // A canvas without a scroll rectangle gets a fresh rectangle, which the change then fills in.
    if (!rect) rect = platform::make<platform::Rectangle>();
    change(*rect);
    canvas.set_scrollRect(rect);
}

double bound(double value, const std::optional<double>& lo, double hi) {
    // The optional lower bound is applied first, then the upper one. When the upper bound is below
    // the lower, the upper wins. For example, value 50 with lo 100 and hi 80 becomes 100 and then
    // 80.
    if (lo && value < *lo) value = *lo;
    if (value > hi) value = hi;
    return value;
}

// The largest scroll along one axis: the scroll limit less the view's size; none without a limit.
double maxScroll(const std::optional<double>& limit, double size) {
    // For example, a limit of 3200 with a 680-wide view gives 2520. Infinity lets bound leave the
    // value unlimited above.
    return limit ? *limit - size : std::numeric_limits<double>::infinity();
}

}  // namespace

int KsCamera::updateRate() {
    // This gives updates per second from the game's step in milliseconds, using integer division:
    // 16 ms gives 62 and 17 ms gives 58. It returns 60 when there is no game or the step is not
    // positive.
    if (KsG::game && KsG::game->_stepMS > 0) return 1000 / KsG::game->_stepMS;
    return 60;
}

KsCamera::KsCamera(int X, int Y, int Width, int Height, double Zoom) {
    // followLerp starts at its ceiling of 60 / rate, which makes updateFollow jump straight to its
    // target. At 60 updates a second the ceiling is 1.
    followLerp = 60.0 / updateRate();
    _scrollTarget = KsPoint::get(0, 0);
    set_x(X);
    set_y(Y);
    // A width or height of zero or less takes the hub's game size. canvas is still null here, so
    // these setters only store the size. setScale, run later through set_zoom, sizes the canvas.
    set_width(Width > 0 ? Width : KsG::width);
    set_height(Height > 0 ? Height : KsG::height);
    scroll = KsPoint::get(0, 0);
    followLead = KsPoint::get(0, 0);
    targetOffset = KsPoint::get(0, 0);
    _point = KsPoint::get(0, 0);
    _flashOffset = KsPoint::get(0, 0);

    canvas = platform::make<platform::Sprite>();
    canvas->set_scrollRect(platform::make<platform::Rectangle>(0, 0, width, height));
    // -1 has every colour byte at 0xFF, which gives multipliers of 1 and an untinted canvas.
    set_color(-1);
    flashSprite = platform::make<platform::Sprite>();
    flashSprite->addChild(canvas);
    _flashRect = platform::make<platform::Rectangle>(0, 0, width, height);
    _flashPoint = platform::make<platform::Point>(0, 0);
    _fxShakeOffset = KsPoint::get(0, 0);
    canvas->set_scrollRect(platform::make<platform::Rectangle>(0, 0, width, height));
    debugLayer = platform::make<platform::Sprite>();
    flashSprite->addChild(debugLayer);

    // Every camera has a head item from here until destroy. clearDrawStack and getDrawStackItem
    // read it without a null check.
    _headOfDrawStack = platform::make<KsDrawStackItem>();
    _currentStackItem = _headOfDrawStack;

    // This must come after canvas, debugLayer and _flashOffset exist, because setScale writes to
    // all three. A Zoom of 0 takes defaultZoom.
    set_zoom(Zoom);
    updateFlashSpritePosition();
    // The background colour comes from the camera front end when there is one, and is opaque black
    // otherwise.
    bgColor = KsG::cameras ? KsG::cameras->get_bgColor() : static_cast<int>(0xFF000000);
}

// ---------------------------------------------------------------- lifecycle

void KsCamera::update(double elapsed) {
    if (target) updateFollow();
    // This runs after following, so a followed target cannot scroll the view past its bounds.
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    updateShake(elapsed);
    // This sets flashSprite's place absolutely, which removes last frame's shake. drawFX then adds
    // the current shake offset, so offsets do not pile up as long as drawFX runs once between
    // updates.
    updateFlashSpritePosition();
}

bool KsCamera::set_visible(bool value) {
    // Hiding the camera hides the whole flashSprite, including the debug layer, not just the
    // canvas.
    if (flashSprite) flashSprite->set_visible(value);
    visible = value;
    return value;
}

void KsCamera::destroy() {
    // Each step checks its pointer first, so a second destroy finds nulls and skips them.
    if (flashSprite && debugLayer && flashSprite->contains(debugLayer)) {
        flashSprite->removeChild(debugLayer);
    }
    debugLayer = nullptr;
    if (flashSprite && canvas && flashSprite->contains(canvas)) flashSprite->removeChild(canvas);
    if (canvas) {
        // Children are removed from index 0, once for each child counted at the start.
        for (int i = canvas->get_numChildren(); i > 0; --i) canvas->removeChildAt(0);
        canvas = nullptr;
    }
    if (_headOfDrawStack) {
        // clearDrawStack moves the extra items onto the shared free list before the head is
        // emptied and dropped. Those items outlive this camera and other cameras reuse them.
        clearDrawStack();
        _headOfDrawStack->graphics = nullptr;
        _headOfDrawStack->drawData.clear();
        _headOfDrawStack->next = nullptr;
        _headOfDrawStack = nullptr;
    }
    _currentStackItem = nullptr;
    // scroll, targetOffset and deadzone came from KsPoint::get and KsRect::get. They are handed
    // back with put before the fields are nulled.
    if (scroll) scroll->put();
    scroll = nullptr;
    if (targetOffset) targetOffset->put();
    targetOffset = nullptr;
    if (deadzone) deadzone->put();
    deadzone = nullptr;
    target = nullptr;
    flashSprite = nullptr;
    _flashRect = nullptr;
    _flashPoint = nullptr;
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    _fxShakeOffset = nullptr;
    KsBasic::destroy();
}

// ---------------------------------------------------------------- draw stack

KsDrawStackItem& KsCamera::getDrawStackItem(KsGraphic* graphic, bool colored, int blending,
                                            bool antialiasing) {
    // The current item is reused while the graphic, colour flag, blending and smoothing all match,
    // so consecutive tiles of one sheet share one drawTiles call. Any difference starts a new item
    // linked after the current one.
    KsDrawStackItem* current = _currentStackItem.get();
    KsDrawStackItem* result = current;
    // An item that is not yet initialized is the current one just after clearDrawStack or
    // construction. It takes the requested settings itself instead of linking a new item.
    if (!current->initialized) {
        _headOfDrawStack = _currentStackItem;
    } else if (current->graphics.get() != graphic || current->colored != colored ||
               current->blending != blending || current->antialiasing != antialiasing) {
        Ref<KsDrawStackItem> item;
        // An item is popped from the shared free list and unlinked. A new item is made only when
        // that list is empty.
        if (_storageHead) {
            item = _storageHead;
            _storageHead = item->next;
            item->next = nullptr;
        } else {
            item = platform::make<KsDrawStackItem>();
        }
        current->next = item;
        _currentStackItem = item;
        result = item.get();
    }
    // Settings are written only to a new or uninitialized item, since a matching current item
    // already holds them.
    if (result != current || !current->initialized) {
        result->graphics = graphic;
        result->antialiasing = antialiasing;
        result->colored = colored;
        result->blending = blending;
    }
    result->initialized = true;
    return *result;
}

void KsCamera::clearDrawStack() {
    // Each item after the head is reset and pushed onto the shared free list. following is read
    // before item->next is overwritten. For example, head -> A -> B leaves the free list as B -> A
    // -> (old list) and the head on its own.
    Ref<KsDrawStackItem> item = _headOfDrawStack->next;
    while (item) {
        Ref<KsDrawStackItem> following = item->next;
        item->reset();
        item->next = _storageHead;
        _storageHead = item;
        item = following;
    }
    // The head stays with this camera and is reset in place, so _headOfDrawStack is never null
    // between frames.
    _headOfDrawStack->reset();
    _headOfDrawStack->next = nullptr;
    _currentStackItem = _headOfDrawStack;
}

void KsCamera::releaseDrawStackStorage() {
    // Unlinked one by one: a chain of owning links freed from its head would recurse once per
    // item.
    while (_storageHead) _storageHead = std::exchange(_storageHead->next, nullptr);
}

// This counts values, not items: it sums the drawData capacity of every item on the shared free
// list.
std::size_t KsCamera::drawStackStorageCapacity() {
    std::size_t values = 0;
    for (KsDrawStackItem* item = _storageHead.get(); item; item = item->next.get())
        values += item->drawData.capacity();
    return values;
}

void KsCamera::render() {
    platform::Graphics& target = *canvas->get_graphics();
    for (KsDrawStackItem* item = _headOfDrawStack.get(); item; item = item->next.get()) {
        // Items with no values written or no graphic are skipped. Every other item is one
        // drawTiles call and counts once in KsTilesheet::_DRAWCALLS.
        if (item->position <= 0 || !item->graphics) continue;
        // Every call draws with a 2 x 2 transform and alpha per tile. The colour flag adds RGB,
        // and the item's blending value is ORed into the flags.
        int flags = platform::Tilesheet::TILE_TRANS_2x2 | platform::Tilesheet::TILE_ALPHA;
        if (item->colored) flags |= platform::Tilesheet::TILE_RGB;
        flags |= item->blending;
        // Smoothing is on when either the camera or the item asks for it.
        const bool smoothing = antialiasing || item->antialiasing;
        // position, the count of values filled in, is passed alongside the buffer's full size.
        item->graphics->get_tilesheet()->drawTiles(
            target, item->drawData.data(), item->drawData.size(), smoothing, flags, item->position);
        KsTilesheet::_DRAWCALLS += 1;
    }
}

// ---------------------------------------------------------------- scroll and follow

void KsCamera::updateScroll() {
    // Each axis is clamped to [min, max - view size]. A missing min leaves no floor and a missing
    // max leaves no ceiling. For example, maxScrollX 3200, width 680 and scroll.x 3000 give 2520.
    scroll->x = bound(scroll->x, minScrollX, maxScroll(maxScrollX, width));
    scroll->y = bound(scroll->y, minScrollY, maxScroll(maxScrollY, height));
}

void KsCamera::updateFollow() {
    const double W = width;
    const double H = height;
    // With no dead zone, the target's midpoint plus targetOffset is centred at once, and lerp and
    // lead are ignored. For example, a midpoint of (500, 300) in a 680 x 512 view gives a scroll
    // of (160, 44).
    if (!deadzone) {
        target->getMidpoint(_point);
        _point->x += targetOffset->x;
        _point->y += targetOffset->y;
        scroll->x = _point->x - W / 2;
        scroll->y = _point->y - H / 2;
        return;
    }
    // The dead-zone styles use the target's top-left corner, not its midpoint.
    const double tx = target->x + targetOffset->x;
    const double ty = target->y + targetOffset->y;
    // _scrollTarget moves by one whole view per update when the target leaves the area currently
    // shown. For example, with W 680, scroll.x 0 and a target at x 700, _scrollTarget.x grows by
    // 680.
    if (style == KsCameraFollowStyle::SCREEN_BY_SCREEN) {
        if (tx >= scroll->x + W) {
            _scrollTarget->x += W;
        } else if (tx < scroll->x) {
            _scrollTarget->x -= W;
        }
        if (ty >= scroll->y + H) {
            _scrollTarget->y += H;
        } else if (ty < scroll->y) {
            _scrollTarget->y -= H;
        }
    } else {
        // _scrollTarget is pushed just far enough that the target's box stays inside the dead
        // zone. For example, take a zone at x 300 with width 80, a target at x 500 with width 16,
        // and _scrollTarget.x 0. The first edge is 200, which leaves it alone. The second edge is
        // 136, so _scrollTarget.x becomes 136 and the target's right side meets the zone's right
        // side at 380.
        double edge = tx - deadzone->x;
        if (_scrollTarget->x > edge) _scrollTarget->x = edge;
        edge = tx + target->width - deadzone->x - deadzone->width;
        if (_scrollTarget->x < edge) _scrollTarget->x = edge;
        edge = ty - deadzone->y;
        if (_scrollTarget->y > edge) _scrollTarget->y = edge;
        edge = ty + target->height - deadzone->y - deadzone->height;
        if (_scrollTarget->y < edge) _scrollTarget->y = edge;
    }
    // Lead applies only to a KsSprite target: its movement since the last update, times
    // followLead, is added. The first update after follow only stores the position.
    if (dynamic_cast<KsSprite*>(target.get())) {
        if (!_lastTargetPosition) _lastTargetPosition = KsPoint::get(target->x, target->y);
        _scrollTarget->x += (target->x - _lastTargetPosition->x) * followLead->x;
        _scrollTarget->y += (target->y - _lastTargetPosition->y) * followLead->y;
        _lastTargetPosition->x = target->x;
        _lastTargetPosition->y = target->y;
    }
    const int rate = updateRate();
    // A lerp at its ceiling of 60 / rate snaps straight to the target. Otherwise the scroll closes
    // the fraction followLerp * rate / 60 of the remaining gap each update. For example, at rate
    // 60 with lerp 0.1 and a gap of 100, it moves 10.
    if (followLerp >= 60.0 / rate) {
        scroll->x = _scrollTarget->x;
        scroll->y = _scrollTarget->y;
    } else {
        scroll->x += (_scrollTarget->x - scroll->x) * followLerp * rate / 60.0;
        scroll->y += (_scrollTarget->y - scroll->y) * followLerp * rate / 60.0;
    }
}

void KsCamera::follow(const Ref<KsObject>& Target, std::optional<KsCameraFollowStyle> Style,
                      const Ref<KsPoint>& Offset, double Lerp) {
    // Without a style, LOCKON is used. The stored lead position and the old dead zone are reset,
    // and the new zone is derived from the view size W x H.
    const KsCameraFollowStyle chosen = Style.value_or(KsCameraFollowStyle::LOCKON);
    style = chosen;
    target = Target;
    // The lerp is clamped to [0, 60 / rate] by the setter.
    set_followLerp(Lerp);
    _lastTargetPosition = nullptr;
    deadzone = nullptr;
    const double W = width;
    const double H = height;
    const double offsetX = Offset ? Offset->x : 0;
    const double offsetY = Offset ? Offset->y : 0;
    switch (chosen) {
        case KsCameraFollowStyle::LOCKON: {
            double w = 0;
            double h = 0;
            if (target) {
                w = target->width + offsetX;
                h = target->height + offsetY;
            }
            // The zone is the target's size plus the offset, centred across and raised by a
            // quarter of its height. For example, a 680 x 512 view with a 16 x 16 target gives
            // (332, 244, 16, 16). With no target it gives (340, 256, 0, 0).
            deadzone = KsRect::get((W - w) / 2, (H - h) / 2 - h / 4, w, h);
            break;
        }
        case KsCameraFollowStyle::PLATFORMER: {
            // For example, a 680 x 512 view with no offset gives w 85 and h about 170.7, so the
            // zone sits at (297.5, 128).
            const double w = W / 8 + offsetX;
            const double h = H / 3 + offsetY;
            deadzone = KsRect::get((W - w) / 2, (H - h) / 2 - h / 4, w, h);
            break;
        }
        case KsCameraFollowStyle::TOPDOWN:
        case KsCameraFollowStyle::TOPDOWN_TIGHT: {
            // The zone is a square of the larger side over 4, or over 8 for TOPDOWN_TIGHT. For
            // example, a 680 x 512 view with TOPDOWN gives (255, 171, 170, 170).
            const double divisor = chosen == KsCameraFollowStyle::TOPDOWN ? 4 : 8;
            const double s = std::max(W, H) / divisor;
            deadzone = KsRect::get((W - s) / 2, (H - s) / 2, s, s);
            break;
        }
        // SCREEN_BY_SCREEN's zone is the whole view. NO_DEAD_ZONE leaves deadzone null, so
        // updateFollow centres the target.
        case KsCameraFollowStyle::SCREEN_BY_SCREEN: deadzone = KsRect::get(0, 0, W, H); break;
        case KsCameraFollowStyle::NO_DEAD_ZONE: break;
    }
    // Offset is only used to size the zone. It is not stored in targetOffset, and a weak point is
    // handed back here.
    if (Offset && Offset->_weak) Offset->putWeak();
}

void KsCamera::focusOn(const Ref<KsPoint>& point) {
    // The view is centred on the point, and putWeak is then called on it. The scroll is not
    // clamped here; the next update's updateScroll does that.
    scroll->x = point->x - width * 0.5;
    scroll->y = point->y - height * 0.5;
    point->putWeak();
}

double KsCamera::set_followLerp(double value) {
    // For example, at 60 updates a second the range is 0 to 1, and at 30 it is 0 to 2.
    const double top = 60.0 / updateRate();
    followLerp = std::clamp(value, 0.0, top);
    return followLerp;
}

void KsCamera::setScrollBounds(std::optional<double> MinX, std::optional<double> MaxX,
                               std::optional<double> MinY, std::optional<double> MaxY) {
    // An empty optional removes that bound. The current scroll is clamped against the new bounds
    // at once.
    minScrollX = MinX;
    maxScrollX = MaxX;
    minScrollY = MinY;
    maxScrollY = MaxY;
    updateScroll();
}

void KsCamera::setScrollBoundsRect(double X, double Y, double Width, double Height,
                                   bool UpdateWorld) {
    // worldBounds is changed only when asked, and only if the hub has one.
    if (UpdateWorld && KsG::worldBounds) {
        KsG::worldBounds->x = X;
        KsG::worldBounds->y = Y;
        KsG::worldBounds->width = Width;
        KsG::worldBounds->height = Height;
    }
    // The rectangle's far edges become the max bounds. For example, X 0 with Width 3200 caps
    // scroll.x at 3200 minus the view width.
    setScrollBounds(X, X + Width, Y, Y + Height);
}

Ref<KsCamera> KsCamera::copyFrom(const Ref<KsCamera>& camera) {
    // Bounds and target are copied, and the dead zone is copied by value into this camera's own
    // rectangle. With no target, the dead zone is left as it was. Style, lerp and lead are not
    // copied.
    setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
    target = camera->target;
    if (target) {
        if (!camera->deadzone) {
            deadzone = nullptr;
        } else {
            if (!deadzone) deadzone = KsRect::get(0, 0, 0, 0);
            deadzone->x = camera->deadzone->x;
            deadzone->y = camera->deadzone->y;
            deadzone->width = camera->deadzone->width;
            deadzone->height = camera->deadzone->height;
        }
    }
    return Ref<KsCamera>(this);
}

// ---------------------------------------------------------------- effects

void KsCamera::flash(int Color, double Duration, const Complete& OnComplete, bool Force) {
    // A running flash is kept unless Force is set. A duration of 0 or less becomes TINY_DURATION,
    // so the flash ends on the next update.
    if (!Force && _fxFlashAlpha > 0) return;
    _fxFlashColor = Color;
    _fxFlashDuration = Duration <= 0 ? TINY_DURATION : Duration;
    _fxFlashComplete = OnComplete;
    _fxFlashAlpha = 1.0;
}

void KsCamera::fade(int Color, double Duration, bool FadeIn, const Complete& OnComplete,
                    bool Force) {
    if (!Force && _fxFadeAlpha > 0) return;
    _fxFadeColor = Color;
    _fxFadeIn = FadeIn;
    _fxFadeDuration = Duration <= 0 ? TINY_DURATION : Duration;
    _fxFadeComplete = OnComplete;
    // A fade-in starts just under 1 and falls, and a fade-out starts just above 0 and rises. Both
    // must start strictly inside (0, 1), because updateFade only advances an alpha in that range.
    _fxFadeAlpha = FadeIn ? 0.999999 : TINY_DURATION;
}

void KsCamera::shake(double Intensity, double Duration, const Complete& OnComplete, bool Force,
                     std::optional<KsCameraShakeDirection> Direction) {
    const KsCameraShakeDirection direction = Direction.value_or(KsCameraShakeDirection::BOTH_AXES);
    // A shake in progress is recognised by a non-zero offset, not by its remaining duration.
    if (!Force && (_fxShakeOffset->x != 0 || _fxShakeOffset->y != 0)) return;
    _fxShakeIntensity = Intensity;
    _fxShakeDuration = Duration;
    _fxShakeComplete = OnComplete;
    _fxShakeDirection = direction;
    _fxShakeOffset->x = 0;
    _fxShakeOffset->y = 0;
}

void KsCamera::stopFX() {
    // Every effect goes idle without its completion callback running. flashSprite is put back in
    // its place without shake.
    _fxFlashAlpha = 0;
    _fxFadeAlpha = 0;
    _fxShakeDuration = 0;
    _fxShakeOffset->x = 0;
    _fxShakeOffset->y = 0;
    updateFlashSpritePosition();
}

void KsCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha <= 0) return;
    // For example, a 0.5 s flash with 0.016 s steps takes 32 updates. The callback runs on the
    // update that takes alpha to 0 or below; later updates return early.
    _fxFlashAlpha -= elapsed / _fxFlashDuration;
    if (_fxFlashAlpha <= 0 && _fxFlashComplete) _fxFlashComplete();
}

void KsCamera::updateFade(double elapsed) {
    // A finished fade is held at 0 or 1 and stays idle. A fade-out that ended therefore keeps
    // being drawn at full alpha by drawFX until stopFX or a new fade.
    if (!(_fxFadeAlpha > 0 && _fxFadeAlpha < 1)) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            if (_fxFadeComplete) _fxFadeComplete();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            _fxFadeAlpha = 1;
            if (_fxFadeComplete) _fxFadeComplete();
        }
    }
}

void KsCamera::updateShake(double elapsed) {
    // The remaining time counts down in seconds. On the update it reaches 0, the offset is cleared
    // and the callback runs.
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        _fxShakeOffset->x = 0;
        _fxShakeOffset->y = 0;
        if (_fxShakeComplete) _fxShakeComplete();
        return;
    }
    const bool both = _fxShakeDirection == KsCameraShakeDirection::BOTH_AXES;
    if (both || _fxShakeDirection == KsCameraShakeDirection::X_AXIS) {
        // Each axis gets a new random offset every update, within plus or minus intensity times
        // the view size, scaled by zoom. For example, intensity 0.05, width 680 and zoom 2 give an
        // offset within 68 either way.
        const double reach = _fxShakeIntensity * width;
        _fxShakeOffset->x = KsG::random->float_(-reach, reach) * zoom;
    }
    if (both || _fxShakeDirection == KsCameraShakeDirection::Y_AXIS) {
        const double reach = _fxShakeIntensity * height;
        _fxShakeOffset->y = KsG::random->float_(-reach, reach) * zoom;
    }
}

void KsCamera::drawFX() {
    platform::Graphics* graphics = canvas->get_graphics().get();
    const auto fillEffect = [&](int effectColor, double effectAlpha) {
        // The colour's top byte scales the effect alpha, and a top byte of 0 counts as 255, so
        // 0xFF0000 and 0xFFFF0000 flash alike. For example, 0x80FFFFFF at alpha 1 fills at about
        // 0.5.
        int alphaByte = (effectColor >> 24) & 0xFF;
        if (alphaByte == 0) alphaByte = 255;
        fill(effectColor & 0x00FFFFFF, true, effectAlpha * alphaByte / 255.0, graphics);
    };
    if (_fxFlashAlpha > 0) fillEffect(_fxFlashColor, _fxFlashAlpha);
    if (_fxFadeAlpha > 0) fillEffect(_fxFadeColor, _fxFadeAlpha);
    if (_fxShakeOffset->x != 0 || _fxShakeOffset->y != 0) {
        // The shake is added on top of the place update just set, and is scaled by the scale mode.
        flashSprite->set_x(flashSprite->get_x() + scaleModeX() * _fxShakeOffset->x);
        flashSprite->set_y(flashSprite->get_y() + scaleModeY() * _fxShakeOffset->y);
    }
}

void KsCamera::fill(int Color, bool /*BlendAlpha*/, double FxAlpha, platform::Graphics* graphics) {
    // An alpha of 0 draws nothing. The rectangle covers the view in canvas pixels, that is width
    // times totalScaleX by height times totalScaleY.
    if (FxAlpha == 0) return;
    platform::Graphics* target = graphics ? graphics : canvas->get_graphics().get();
    target->beginFill(Color & 0xFFFFFF, FxAlpha);
    target->drawRect(0, 0, width * totalScaleX, height * totalScaleY);
    target->endFill();
}

// ---------------------------------------------------------------- size, position and scale

void KsCamera::setSize(int Width, int Height) {
    set_width(Width);
    set_height(Height);
}

void KsCamera::setPosition(double X, double Y) {
    set_x(X);
    set_y(Y);
}

void KsCamera::setScale(double X, double Y) {
    scaleX = X;
    scaleY = Y;
    totalScaleX = X * scaleModeX();
    totalScaleY = Y * scaleModeY();
    // The canvas is shifted left and up by half its scaled size, and _flashOffset shifts
    // flashSprite right and down by the same amount. The view's top-left therefore stays at (x, y)
    // times the scale mode, and flashSprite's origin sits at the view's centre. For example, width
    // 680 at a total scale of 2 puts canvas.x at -680 and _flashOffset.x at 680.
    canvas->set_x(-width * 0.5 * totalScaleX);
    canvas->set_y(-height * 0.5 * totalScaleY);
    changeScrollRect(*canvas, [&](platform::Rectangle& rect) {
        rect.width = width * totalScaleX;
        rect.height = height * totalScaleY;
    });
    debugLayer->set_x(canvas->get_x());
    debugLayer->set_y(canvas->get_y());
    _flashOffset->x = width * 0.5 * totalScaleX;
    _flashOffset->y = height * 0.5 * totalScaleY;
}

void KsCamera::updateFlashSpritePosition() {
    if (!flashSprite) return;
    // Camera x and y are in game pixels and are scaled by the scale mode only; zoom enters through
    // _flashOffset.
    flashSprite->set_x(x * scaleModeX() + _flashOffset->x);
    flashSprite->set_y(y * scaleModeY() + _flashOffset->y);
}

double KsCamera::set_x(double value) {
    x = value;
    updateFlashSpritePosition();
    return value;
}

double KsCamera::set_y(double value) {
    y = value;
    updateFlashSpritePosition();
    return value;
}

int KsCamera::set_width(int value) {
    // A width of zero or less is ignored and returned. Before canvas exists, only the field is
    // set.
    if (value <= 0) return value;
    width = value;
    if (canvas) {
        changeScrollRect(*canvas,
                         [&](platform::Rectangle& rect) { rect.width = value * totalScaleX; });
        _flashOffset->x = width * 0.5 * totalScaleX;
        canvas->set_x(-_flashOffset->x);
        debugLayer->set_x(canvas->get_x());
    }
    return value;
}

int KsCamera::set_height(int value) {
    if (value <= 0) return value;
    height = value;
    if (canvas) {
        changeScrollRect(*canvas,
                         [&](platform::Rectangle& rect) { rect.height = value * totalScaleY; });
        _flashOffset->y = height * 0.5 * totalScaleY;
        canvas->set_y(-_flashOffset->y);
        debugLayer->set_y(canvas->get_y());
    }
    return value;
}

double KsCamera::set_zoom(double value) {
    // A zoom of 0 takes defaultZoom.
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

double KsCamera::set_alpha(double value) {
    alpha = std::clamp(value, 0.0, 1.0);
    canvas->set_alpha(value);
    return value;
}

double KsCamera::set_angle(double value) {
    angle = value;
    // The rotation is applied to flashSprite, whose origin setScale places at the view's centre,
    // so the view turns about its middle.
    flashSprite->set_rotation(value);
    return value;
}

int KsCamera::set_color(int value) {
    color = value;
    Ref<platform::Transform> transform = canvas->get_transform();
    Ref<platform::ColorTransform> tint = transform->get_colorTransform();
    // Each colour byte becomes a multiplier from 0 to 1, and the alpha byte is ignored. For
    // example, 0xFF8000 gives red 1, green about 0.5 and blue 0.
    tint->redMultiplier = ((value >> 16) & 0xFF) / 255.0;
    tint->greenMultiplier = ((value >> 8) & 0xFF) / 255.0;
    tint->blueMultiplier = (value & 0xFF) / 255.0;
    // The changed colour transform is assigned back through the transform so that the canvas takes
    // it.
    transform->set_colorTransform(*tint);
    return value;
}

bool KsCamera::set_antialiasing(bool value) {
    antialiasing = value;
    return value;
}

namespace {

void registerCameraFields(platform::ClassBuilder<KsCamera>& builder) {
    builder.property("x", &KsCamera::get_x, &KsCamera::set_x, &KsCamera::x)
        .property("y", &KsCamera::get_y, &KsCamera::set_y, &KsCamera::y)
        .field("scaleX", &KsCamera::scaleX)
        .field("scaleY", &KsCamera::scaleY)
        .field("totalScaleX", &KsCamera::totalScaleX)
        .field("totalScaleY", &KsCamera::totalScaleY)
        .field("style", &KsCamera::style)
        .field("target", &KsCamera::target)
        .field("targetOffset", &KsCamera::targetOffset)
        .property("followLerp", &KsCamera::get_followLerp, &KsCamera::set_followLerp,
                  &KsCamera::followLerp)
        .field("deadzone", &KsCamera::deadzone)
        .field("minScrollX", &KsCamera::minScrollX)
        .field("maxScrollX", &KsCamera::maxScrollX)
        .field("minScrollY", &KsCamera::minScrollY)
        .field("maxScrollY", &KsCamera::maxScrollY)
        .field("scroll", &KsCamera::scroll)
        .field("bgColor", &KsCamera::bgColor)
        .field("useBgAlphaBlending", &KsCamera::useBgAlphaBlending)
        .field("flashSprite", &KsCamera::flashSprite)
        .field("pixelPerfectRender", &KsCamera::pixelPerfectRender)
        .property("width", &KsCamera::get_width, &KsCamera::set_width, &KsCamera::width)
        .property("height", &KsCamera::get_height, &KsCamera::set_height, &KsCamera::height)
        .property("zoom", &KsCamera::get_zoom, &KsCamera::set_zoom, &KsCamera::zoom)
        .property("alpha", &KsCamera::get_alpha, &KsCamera::set_alpha, &KsCamera::alpha)
        .property("angle", &KsCamera::get_angle, &KsCamera::set_angle, &KsCamera::angle)
        .property("color", &KsCamera::get_color, &KsCamera::set_color, &KsCamera::color)
        .property("antialiasing", &KsCamera::get_antialiasing, &KsCamera::set_antialiasing,
                  &KsCamera::antialiasing)
        .field("followLead", &KsCamera::followLead)
        .field("_flashRect", &KsCamera::_flashRect)
        .field("_flashPoint", &KsCamera::_flashPoint)
        .field("_flashOffset", &KsCamera::_flashOffset)
        .field("_fxFlashColor", &KsCamera::_fxFlashColor)
        .field("_fxFlashDuration", &KsCamera::_fxFlashDuration)
        .field("_fxFlashAlpha", &KsCamera::_fxFlashAlpha)
        .field("_fxFadeColor", &KsCamera::_fxFadeColor)
        .field("_lastTargetPosition", &KsCamera::_lastTargetPosition)
        .field("_scrollTarget", &KsCamera::_scrollTarget)
        .field("_fxFadeDuration", &KsCamera::_fxFadeDuration)
        .field("_fxFadeIn", &KsCamera::_fxFadeIn)
        .field("_fxFadeAlpha", &KsCamera::_fxFadeAlpha)
        .field("_fxShakeIntensity", &KsCamera::_fxShakeIntensity)
        .field("_fxShakeDuration", &KsCamera::_fxShakeDuration)
        .field("_fxShakeOffset", &KsCamera::_fxShakeOffset)
        .field("_fxShakeDirection", &KsCamera::_fxShakeDirection)
        .field("_point", &KsCamera::_point)
        .field("canvas", &KsCamera::canvas)
        .field("debugLayer", &KsCamera::debugLayer)
        .field("_currentStackItem", &KsCamera::_currentStackItem)
        .field("_headOfDrawStack", &KsCamera::_headOfDrawStack)
        .staticField("defaultZoom", &KsCamera::defaultZoom)
        .staticField("_storageHead", &KsCamera::_storageHead);
}

void registerCameraMethods(platform::ClassBuilder<KsCamera>& builder) {
    // Each default list lines up with the method's last parameters. follow's three cover Style,
    // Offset and Lerp, so Target has none, and Dynamic() appears where a callback, optional or
    // point is left empty.
    builder.method("clearDrawStack", &KsCamera::clearDrawStack)
        .method("render", &KsCamera::render)
        .method("updateScroll", &KsCamera::updateScroll)
        .method("updateFollow", &KsCamera::updateFollow)
        .method("updateFlash", &KsCamera::updateFlash)
        .method("updateFade", &KsCamera::updateFade)
        .method("updateShake", &KsCamera::updateShake)
        .method("updateFlashSpritePosition", &KsCamera::updateFlashSpritePosition)
        .method("follow", &KsCamera::follow, {Dynamic(), Dynamic(), Dynamic(1.0)})
        .method("focusOn", &KsCamera::focusOn)
        .method("flash", &KsCamera::flash, {Dynamic(-1), Dynamic(1.0), Dynamic(), Dynamic(false)})
        .method("fade", &KsCamera::fade,
                {Dynamic(static_cast<int>(0xFF000000)), Dynamic(1.0), Dynamic(false), Dynamic(),
                 Dynamic(false)})
        .method("shake", &KsCamera::shake,
                {Dynamic(0.05), Dynamic(0.5), Dynamic(), Dynamic(true), Dynamic()})
        .method("stopFX", &KsCamera::stopFX)
        .method("copyFrom", &KsCamera::copyFrom)
        .method("drawFX", &KsCamera::drawFX)
        .method("setSize", &KsCamera::setSize)
        .method("setPosition", &KsCamera::setPosition, {Dynamic(0.0), Dynamic(0.0)})
        .method("setScrollBoundsRect", &KsCamera::setScrollBoundsRect,
                {Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(false)})
        .method("setScrollBounds", &KsCamera::setScrollBounds)
        .method("setScale", &KsCamera::setScale);
}

}  // namespace

void KsCamera::registerClass() {
    platform::EnumInfo::definePlain<KsCameraFollowStyle>(
        "kestrel.KsCameraFollowStyle",
        {"LOCKON", "PLATFORMER", "TOPDOWN", "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE"});
    platform::EnumInfo::definePlain<KsCameraShakeDirection>("kestrel.KsCameraShakeDirection",
                                                            {"BOTH_AXES", "X_AXIS", "Y_AXIS"});
    auto builder = platform::ClassInfo::define<KsCamera>("kestrel.KsCamera");
    // The constructor defaults of 0 mean the hub's width and height and defaultZoom, through the
    // constructor and set_zoom.
    builder.parent<KsBasic>().constructor<int, int, int, int, double>(
        {Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0.0)});
    registerCameraFields(builder);
    registerCameraMethods(builder);
}

}  // namespace kestrel
