/*
 * Gives a game object a position, a size and motion. It can test overlap against other objects,
 * groups and tilemaps, answer screen-space queries, draw a debug box and be pushed apart from
 * another object one axis at a time. The constructor only stores the initial values.
 * afterConstruct applies them through the setters and then runs initVars, which takes the points
 * from KsPoint::get. Each update stores `last`, moves the object and clears `touching`. separate
 * runs after update and reads position minus `last` as this update's movement. destroy hands the
 * points back with put. registerClass exposes the members to the runtime by name.
 */
#include "engine/core/KsObject.h"

#include <cmath>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/extras/tile/KsBaseTilemap.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/math/KsVelocity.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {
// Read-only copies of the direction flags for by-name access.
const int kNone = KsObject::NONE, kLeft = KsObject::LEFT, kRight = KsObject::RIGHT,
          kUp = KsObject::UP, kDown = KsObject::DOWN, kWall = KsObject::WALL, kAny = KsObject::ANY;
}  // namespace

// Scratch boxes shared by every separateAxis call; each call overwrites both before reading them,
// so no value carries over between calls.
Ref<KsRect> KsObject::_firstSeparateKsRect;
Ref<KsRect> KsObject::_secondSeparateKsRect;

// Only the initial values and the scratch _rect/_point are set here. A virtual call made from a
// C++ constructor reaches only this class's version, so the setters wait for afterConstruct.
KsObject::KsObject(double X, double Y, double Width, double Height)
    : _initialX(X), _initialY(Y), _initialWidth(Width), _initialHeight(Height) {
    _rect = KsRect::get(0, 0, 0, 0);
    _point = KsPoint::get(0, 0);
}

// Runs after construction is complete, so overrides of set_x, set_width and the others apply. A
// negative initial size only warns and leaves the field at its default. initVars comes last so
// `last` starts at the applied position.
void KsObject::afterConstruct() {
    KsBasic::afterConstruct();
    set_x(_initialX);
    set_y(_initialY);
    set_width(_initialWidth);
    set_height(_initialHeight);
    initVars();
}

// Makes the two scratch boxes; separateAxis also calls this when either box is missing.
void KsObject::initClass() {
    _firstSeparateKsRect = KsRect::get();
    _secondSeparateKsRect = KsRect::get();
}

// `last` begins equal to the position, so before the first update separateAxis sees zero movement
// and resolves nothing for this object.
void KsObject::initVars() {
    kestrelType = KsType::OBJECT;
    last = KsPoint::get(x, y);
    scrollFactor = KsPoint::get(1, 1);
    initMotionVars();
}

// maxVelocity is handed to KsVelocity::computeVelocity as the per-axis cap.
void KsObject::initMotionVars() {
    velocity = KsPoint::get(0, 0);
    acceleration = KsPoint::get(0, 0);
    drag = KsPoint::get(0, 0);
    maxVelocity = KsPoint::get(10000, 10000);
}

// Each point is handed back with put once and then nulled, so a second destroy finds nulls and
// skips them.
void KsObject::destroy() {
    KsBasic::destroy();
    for (Ref<KsPoint>* point :
         {&velocity, &acceleration, &drag, &maxVelocity, &scrollFactor, &last, &_point}) {
        if (*point) (*point)->put();
        *point = nullptr;
    }
    if (_rect) _rect->put();
    _rect = nullptr;
}

bool KsObject::set_exists(bool value) {
    // A destroyed object stays out of the frames. destroy() releases `last` and `_point`; a call
    // by name to initVars makes `last` again, but only the constructor makes `_point`.
    return KsBasic::set_exists(value && last && _point);
}

// `last` is recorded before the motion step, so position minus `last` is exactly this update's
// movement, which separateAxis depends on. touching is copied to wasTouching and then cleared, so
// flags set by separate between updates survive for the next update to compare.
void KsObject::update(double elapsed) {
    KsBasic::update(elapsed);
    last->set_x(x);
    last->set_y(y);
    if (moves) updateMotion(elapsed);
    wasTouching = touching;
    touching = NONE;
}

// Splits each velocity change in half around the position step, so the position advances with the
// average of the old and new velocity. Example: if computeVelocity takes velocity.x from 0 to 10
// with elapsed 0.1, delta is 5. x moves 5*0.1 = 0.5, and velocity.x ends at 10.
void KsObject::updateMotion(double elapsed) {
    double delta = 0.5 * (KsVelocity::computeVelocity(angularVelocity, angularAcceleration,
                                                      angularDrag, maxAngular, elapsed) -
                          angularVelocity);
    angularVelocity += delta;
    // The angle moves with the midpoint angular velocity, before the second half of the change is
    // added.
    set_angle(angle + angularVelocity * elapsed);
    angularVelocity += delta;

    delta = 0.5 * (KsVelocity::computeVelocity(velocity->x, acceleration->x, drag->x,
                                               maxVelocity->x, elapsed) -
                   velocity->x);
    velocity->set_x(velocity->x + delta);
    double step = velocity->x * elapsed;
    velocity->set_x(velocity->x + delta);
    // The position is set only after both halves are in, through the virtual setter so subclasses
    // see the move.
    set_x(x + step);

    delta = 0.5 * (KsVelocity::computeVelocity(velocity->y, acceleration->y, drag->y,
                                               maxVelocity->y, elapsed) -
                   velocity->y);
    velocity->set_y(velocity->y + delta);
    step = velocity->y * elapsed;
    velocity->set_y(velocity->y + delta);
    set_y(y + step);
}

// The debug box is drawn only while a global debugger exists and its drawDebug flag is on.
void KsObject::draw() {
    KsBasic::draw();
    if (KsG::debugger && KsG::debugger->drawDebug) drawDebug();
}

namespace {

// The object behind a value that is neither a group nor a tilemap; anything else (a camera, a
// plain basic) is the runtime's invalid cast.
KsObject& asObject(const Ref<KsBasic>& value) {
    auto* object = dynamic_cast<KsObject*>(value.get());
    if (!object) throw platform::InvalidCast();
    return *object;
}

KsBaseTilemap& asTilemap(const Ref<KsBasic>& value) {
    auto* tilemap = dynamic_cast<KsBaseTilemap*>(value.get());
    if (!tilemap) throw platform::InvalidCast();
    return *tilemap;
}

}  // namespace

// For a group, each non-null member goes through overlapsCallback, so an override decides per
// member. The first hit returns true, and an empty group gives false. A tilemap answers with this
// object as its argument. Otherwise the boxes are compared with strict inequalities: with x=0,
// width=10, another object at x=10 gives 10<10, which is false, so touching edges do not overlap.
bool KsObject::overlaps(const Ref<KsBasic>& objectOrGroup, bool inScreenSpace,
                        const Ref<KsCamera>& camera) {
    if (KsGroup* group = KsGroup::resolveGroup(objectOrGroup.get())) {
        int count = group->length;
        for (int i = 0; i < count; ++i) {
            Ref<KsBasic> member = group->members.get(i);
            if (member && overlapsCallback(member, 0, 0, inScreenSpace, camera)) return true;
        }
        return false;
    }
    if (objectOrGroup->kestrelType == KsType::TILEMAP)
        return asTilemap(objectOrGroup).overlaps(Ref<KsBasic>(this), inScreenSpace, camera);

    KsObject& other = asObject(objectOrGroup);
    if (!inScreenSpace) {
        return other.x + other.get_width() > x && other.x < x + get_width() &&
               other.y + other.get_height() > y && other.y < y + get_height();
    }
    return overlapsOnScreen(other, camera);
}

// Both positions go through getScreenPosition, so each object's own scrollFactor applies. The
// other object's point is taken from the pool and put back; this object's goes into the shared
// _point. A null camera means KsG::camera.
bool KsObject::overlapsOnScreen(KsObject& other, const Ref<KsCamera>& camera) {
    const Ref<KsCamera>& view = camera ? camera : KsG::camera;
    Ref<KsPoint> otherPosition = other.getScreenPosition(KsPoint::get(), view);
    getScreenPosition(_point, view);
    bool result = otherPosition->x + other.get_width() > _point->x &&
                  otherPosition->x < _point->x + get_width() &&
                  otherPosition->y + other.get_height() > _point->y &&
                  otherPosition->y < _point->y + get_height();
    otherPosition->put();
    return result;
}

// The two numbers are ignored; this is the per-member hook that overlaps calls, and an override
// can change the test for group members.
bool KsObject::overlapsCallback(const Ref<KsBasic>& objectOrGroup, double, double,
                                bool inScreenSpace, const Ref<KsCamera>& camera) {
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

// Like overlaps, but this object is tested as if it stood at X, Y. For a tilemap the map is
// shifted by the opposite offset instead. Example: this.x=100 and X=120 test the map at
// tilemap.x-20, which gives the same relative placement.
bool KsObject::overlapsAt(double X, double Y, const Ref<KsBasic>& objectOrGroup, bool inScreenSpace,
                          const Ref<KsCamera>& camera) {
    if (KsGroup* group = KsGroup::resolveGroup(objectOrGroup.get())) {
        int count = group->length;
        for (int i = 0; i < count; ++i) {
            Ref<KsBasic> member = group->members.get(i);
            if (member && overlapsAtCallback(member, X, Y, inScreenSpace, camera)) return true;
        }
        return false;
    }
    if (objectOrGroup->kestrelType == KsType::TILEMAP) {
        KsBaseTilemap& tilemap = asTilemap(objectOrGroup);
        return tilemap.overlapsAt(tilemap.x - (X - x), tilemap.y - (Y - y), Ref<KsBasic>(this),
                                  inScreenSpace, camera);
    }

    KsObject& other = asObject(objectOrGroup);
    if (!inScreenSpace) {
        return other.x + other.get_width() > X && other.x < X + get_width() &&
               other.y + other.get_height() > Y && other.y < Y + get_height();
    }
    return overlapsOnScreen(other, camera);
}

// Per-member hook for overlapsAt; it forwards to overlapsAt with the same X and Y.
bool KsObject::overlapsAtCallback(const Ref<KsBasic>& objectOrGroup, double X, double Y,
                                  bool inScreenSpace, const Ref<KsCamera>& camera) {
    return overlapsAt(X, Y, objectOrGroup, inScreenSpace, camera);
}

// The world-space test is strict on all four edges. In screen space the point is shifted by the
// full camera scroll, while the object is shifted by scroll times its scrollFactor.
bool KsObject::overlapsPoint(const Ref<KsPoint>& point, bool inScreenSpace,
                             const Ref<KsCamera>& camera) {
    if (!inScreenSpace) {
        return point->x > x && point->x < x + get_width() && point->y > y &&
               point->y < y + get_height();
    }
    const Ref<KsCamera>& view = camera ? camera : KsG::camera;
    double px = point->x - view->scroll->x;
    // The coordinates are copied before putWeak, so the test below no longer reads the point.
    double py = point->y - view->scroll->y;
    getScreenPosition(_point, view);
    point->putWeak();
    return px > _point->x && px < _point->x + get_width() && py > _point->y &&
           py < _point->y + get_height();
}

// True when any part of the object lies strictly inside KsG::worldBounds, not only when it lies
// wholly inside.
bool KsObject::inWorldBounds() {
    const KsRect& bounds = *KsG::worldBounds;
    return x + get_width() > bounds.x && x < bounds.x + bounds.width &&
           y + get_height() > bounds.y && y < bounds.y + bounds.height;
}

// With a null point a new one comes from KsPoint::get, and the caller then owns it. Flooring
// happens before the scroll is subtracted, so only the world position is rounded. Example: x=10.7,
// scroll.x=3, scrollFactor.x=0.5 gives 10 - 1.5 = 8.5.
Ref<KsPoint> KsObject::getScreenPosition(Ref<KsPoint> point, const Ref<KsCamera>& camera) {
    if (!point) point = KsPoint::get();
    const KsCamera& view = camera ? *camera : *KsG::camera;
    point->set(x, y);
    if (pixelPerfectPosition) point->floor();
    point->set_x(point->x - view.scroll->x * scrollFactor->x);
    point->set_y(point->y - view.scroll->y * scrollFactor->y);
    return point;
}

// Fills a given point, or a new one from KsPoint::get, with the centre of the box.
Ref<KsPoint> KsObject::getMidpoint(Ref<KsPoint> point) {
    if (!point) point = KsPoint::get();
    point->set(x + get_width() * 0.5, y + get_height() * 0.5);
    return point;
}

// `last` is set to the new position, so the jump is not read as movement by the next separate.
// Only velocity is zeroed; acceleration and drag stay.
void KsObject::reset(double X, double Y) {
    touching = NONE;
    wasTouching = NONE;
    setPosition(X, Y);
    last->set(x, y);
    velocity->set(0, 0);
    revive();
}

// The camera view runs from 0 to its width and height in screen coordinates, and partial
// visibility counts.
bool KsObject::isOnScreen(const Ref<KsCamera>& camera) {
    const Ref<KsCamera>& view = camera ? camera : KsG::camera;
    getScreenPosition(_point, view);
    return _point->x + get_width() > 0 && _point->x < view->width && _point->y + get_height() > 0 &&
           _point->y < view->height;
}

// The object's own setting wins; unset, it falls back to the given camera or KsG::camera.
bool KsObject::isPixelPerfectRender(const Ref<KsCamera>& camera) {
    if (pixelPerfectRender.has_value()) return *pixelPerfectRender;
    return (camera ? camera : KsG::camera)->pixelPerfectRender;
}

// True when any bit of `direction` is set, so ANY asks about every side at once.
bool KsObject::isTouching(int direction) { return (touching & direction) > 0; }

// True only when the side is touching now and none of its bits were set before the last update.
bool KsObject::justTouched(int direction) {
    return (touching & direction) > 0 && (wasTouching & direction) == 0;
}

// Health at or below 0 kills; a negative damage raises health.
void KsObject::hurt(double damage) {
    health = health - damage;
    if (health <= 0) kill();
}

void KsObject::setPosition(double X, double Y) {
    set_x(X);
    set_y(Y);
}

void KsObject::setSize(double Width, double Height) {
    set_width(Width);
    set_height(Height);
}

// Nothing is drawn when ignoreDrawDebug is set or there is no camera list. Otherwise each visible,
// existing camera that sees the object gets a box.
void KsObject::drawDebug() {
    if (ignoreDrawDebug) return;
    KsCameraListRef cameras = get_cameras();
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        Ref<KsCamera> camera = (*cameras)[i];
        if (camera && camera->visible && camera->exists && isOnScreen(camera))
            drawDebugOnCamera(camera);
    }
}

// An explicit debugBoundingBoxColor wins. Otherwise objects that collide get one colour when
// immovable and another when movable, and objects with allowCollisions NONE get a third.
void KsObject::drawDebugOnCamera(const Ref<KsCamera>& camera) {
    Ref<KsRect> rect = getBoundingBox(camera);
    int color;
    if (debugBoundingBoxColor.has_value()) {
        color = *debugBoundingBoxColor;
    } else if (allowCollisions != NONE) {
        color = immovable ? static_cast<int>(0xFF008000u) : static_cast<int>(0xFFFF0000u);
    } else {
        color = static_cast<int>(0xFF0000FFu);
    }
    platform::Graphics* graphics = beginDrawDebug(camera);
    // Without a debug layer on the camera there is nothing to draw on, and endDrawDebug is not
    // called.
    if (!graphics) return;
    graphics->lineStyle(1, color, 0.5);
    graphics->drawRect(rect->x, rect->y, rect->width, rect->height);
    endDrawDebug(camera);
}

// Returns the graphics of the camera's debug layer, or null when the camera has none.
platform::Graphics* KsObject::beginDrawDebug(const Ref<KsCamera>& camera) {
    return camera->debugLayer ? camera->debugLayer->get_graphics().get() : nullptr;
}

// Empty hook paired with beginDrawDebug; subclasses may finish their drawing here.
void KsObject::endDrawDebug(const Ref<KsCamera>&) {}

// The screen position is scaled by the camera's total scale and floored when pixel-perfect. The
// camera must be non-null here. The shared _rect is returned, so the next call overwrites it.
Ref<KsRect> KsObject::getBoundingBox(const Ref<KsCamera>& camera) {
    getScreenPosition(_point, camera);
    _rect->set(_point->x, _point->y, get_width(), get_height());
    _rect->x *= camera->totalScaleX;
    _rect->width *= camera->totalScaleX;
    _rect->y *= camera->totalScaleY;
    _rect->height *= camera->totalScaleY;
    if (isPixelPerfectRender(camera)) _rect->floor();
    return _rect;
}

// Returns a new point from the pool that the caller owns.
Ref<KsPoint> KsObject::toPoint() { return KsPoint::get(x, y); }

// Returns a new rectangle from the pool that the caller owns.
Ref<KsRect> KsObject::toRect() { return KsRect::get(x, y, get_width(), get_height()); }

double KsObject::set_x(double value) { return x = value; }
double KsObject::set_y(double value) { return y = value; }

// A negative width only warns; the value is returned but not stored, so width keeps its old value.
double KsObject::set_width(double value) {
    if (value < 0) {
        warn(
            "An object's width cannot be smaller than 0. Use offset for sprites to control the hitbox position!");
        return value;
    }
    return width = value;
}

// Same rule as set_width: a negative height only warns and is not stored.
double KsObject::set_height(double value) {
    if (value < 0) {
        warn(
            "An object's height cannot be smaller than 0. Use offset for sprites to control the hitbox position!");
        return value;
    }
    return height = value;
}

// Without a log the warning is dropped.
void KsObject::warn(const std::string& text) {
    if (KsG::log) KsG::log->warn(platform::Dynamic(text));
}

// An unset override is exposed to the runtime as a null Dynamic.
platform::Dynamic KsObject::get_pixelPerfectRender() const {
    return pixelPerfectRender.has_value() ? platform::Dynamic(*pixelPerfectRender)
                                          : platform::Dynamic();
}

// Setting null from the runtime clears the override, so the camera's setting applies again.
void KsObject::set_pixelPerfectRenderValue(const platform::Dynamic& value) {
    set_pixelPerfectRender(value.isNull() ? std::nullopt : std::optional<bool>(value.toBool()));
}

platform::Dynamic KsObject::get_debugBoundingBoxColor() const {
    return debugBoundingBoxColor.has_value() ? platform::Dynamic(*debugBoundingBoxColor)
                                             : platform::Dynamic();
}

// Null clears the colour, so drawDebugOnCamera goes back to picking it from the collision flags.
void KsObject::set_debugBoundingBoxColorValue(const platform::Dynamic& value) {
    debugBoundingBoxColor = value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

double KsObject::get_width() { return width; }
double KsObject::get_height() { return height; }
// Solid means any side allows collision; set_solid switches between all sides and none.
bool KsObject::get_solid() { return (allowCollisions & ANY) > NONE; }

bool KsObject::set_solid(bool value) {
    allowCollisions = value ? ANY : NONE;
    return value;
}

double KsObject::set_angle(double value) { return angle = value; }
bool KsObject::set_moves(bool value) { return moves = value; }
bool KsObject::set_immovable(bool value) { return immovable = value; }

std::optional<bool> KsObject::set_pixelPerfectRender(std::optional<bool> value) {
    return pixelPerfectRender = value;
}

// After destroy, velocity is null and is reported as a null value.
std::string KsObject::toString() const {
    // The size is read through the virtual getters (a sprite group reports its extent).
    auto& self = const_cast<KsObject&>(*this);
    platform::Dynamic velocityValue =
        velocity ? platform::Dynamic(Ref<platform::Object>(velocity.get())) : platform::Dynamic();
    return KsStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                         LabelValuePair::weak("w", self.get_width()),
                                         LabelValuePair::weak("h", self.get_height()),
                                         LabelValuePair::weak("visible", visible),
                                         LabelValuePair::weak("velocity", velocityValue)});
}

// One axis of the resolver. The x pass sweeps along x from the start-of-update y; the y pass
// sweeps along y at the current x (so it sees what the x pass just moved).
struct KsObject::Axis {
    // Picks x (true) or y (false) for each accessor below.
    bool horizontal;
    int lowSide;   // the side facing smaller coordinates (LEFT or UP)
    int highSide;  // the side facing larger coordinates (RIGHT or DOWN)

    double position(const KsObject& o) const { return horizontal ? o.x : o.y; }
    double lastPosition(const KsObject& o) const { return horizontal ? o.last->x : o.last->y; }
    double size(KsObject& o) const { return horizontal ? o.get_width() : o.get_height(); }
    void setPosition(KsObject& o, double value) const {
        if (horizontal) o.set_x(value);
        else o.set_y(value);
    }
    double speed(const KsObject& o) const { return horizontal ? o.velocity->x : o.velocity->y; }
    void setSpeed(KsObject& o, double value) const {
        if (horizontal) o.velocity->set_x(value);
        else o.velocity->set_y(value);
    }
    // The box covering the object's whole movement `moved` of this update along the axis.
    void sweptBox(KsObject& o, double moved, KsRect& box) const {
        // Only a positive movement extends the box backwards. Example: x=50, moved=+10, width 16
        // gives a box from 40 of width 26. x=40, moved=-10 gives the same 40..66 span.
        double back = moved > 0 ? moved : 0;
        if (horizontal) {
            box.set(o.x - back, o.last->y, o.get_width() + std::abs(moved), o.get_height());
        } else {
            box.set(o.x, o.y - back, o.get_width(), o.get_height() + std::abs(moved));
        }
    }
};

// Both passes always run, since each result is stored before the `||`. The x pass comes first, so
// the y pass sees its correction.
bool KsObject::separate(const Ref<KsObject>& object1, const Ref<KsObject>& object2) {
    bool separatedX = separateX(object1, object2);
    bool separatedY = separateY(object1, object2);
    return separatedX || separatedY;
}

bool KsObject::separateX(const Ref<KsObject>& object1, const Ref<KsObject>& object2) {
    // One constant axis description per direction, built on first use.
    static const Axis horizontal{true, LEFT, RIGHT};
    return separateAxis(horizontal, *object1, *object2);
}

bool KsObject::separateY(const Ref<KsObject>& object1, const Ref<KsObject>& object2) {
    static const Axis vertical{false, UP, DOWN};
    return separateAxis(vertical, *object1, *object2);
}

// Two immovable objects are never moved. For a tilemap, the map calls separateX or separateY per
// tile; the last argument differs by which of the pair was the map.
bool KsObject::separateAxis(const Axis& axis, KsObject& object1, KsObject& object2) {
    if (object1.immovable && object2.immovable) return false;

    // A tilemap resolves the pair tile by tile, calling back into this axis for each tile.
    using TileCallback = KsBaseTilemap::OverlapCallback;
    TileCallback perTile =
        axis.horizontal ? TileCallback(&KsObject::separateX) : TileCallback(&KsObject::separateY);
    if (object1.kestrelType == KsType::TILEMAP)
        return asTilemap(Ref<KsBasic>(&object1))
            .overlapsWithCallback(Ref<KsObject>(&object2), perTile, false);
    if (object2.kestrelType == KsType::TILEMAP)
        return asTilemap(Ref<KsBasic>(&object2))
            .overlapsWithCallback(Ref<KsObject>(&object1), perTile, true);

    // The scratch boxes exist from class initialisation on; a resolver call made before it
    // (a test, a tool) makes them rather than failing.
    if (!_firstSeparateKsRect || !_secondSeparateKsRect) initClass();

    // Equal movement on this axis means no relative motion, so even overlapping objects are left
    // alone.
    double moved1 = axis.position(object1) - axis.lastPosition(object1);
    double moved2 = axis.position(object2) - axis.lastPosition(object2);
    if (moved1 == moved2) return false;
    double distance1 = std::abs(moved1);
    double distance2 = std::abs(moved2);

    KsRect& box1 = *_firstSeparateKsRect;
    KsRect& box2 = *_secondSeparateKsRect;
    axis.sweptBox(object1, moved1, box1);
    axis.sweptBox(object2, moved2, box2);
    // The boxes covering each object's whole movement must overlap strictly, or there is no
    // contact to resolve.
    if (!(box1.x + box1.width > box2.x && box1.x < box2.x + box2.width &&
          box1.y + box1.height > box2.y && box1.y < box2.y + box2.height))
        return false;

    // A penetration deeper than both movements plus SEPARATE_BIAS did not come from this update's
    // motion and is ignored. Example: moved1=5, moved2=-3 allow up to 8 + SEPARATE_BIAS.
    double maxOverlap = distance2 + distance1 + SEPARATE_BIAS;
    double overlap;
    // object1 moved further toward larger coordinates, so its high side met object2's low side.
    // Example: object1 at 0 with size 10 and object2 at 8 give overlap 2.
    if (moved1 > moved2) {
        overlap = axis.position(object1) + axis.size(object1) - axis.position(object2);
        if (overlap > maxOverlap || !(object1.allowCollisions & axis.highSide) ||
            !(object2.allowCollisions & axis.lowSide))
            return false;
        object1.touching |= axis.highSide;
        object2.touching |= axis.lowSide;
    } else if (moved2 > moved1) {
        // The overlap here is negative. Example: object1 at 8 and object2 at 0 with size 10 give
        // -2. Subtracting it below moves object1 up to 9 and object2 down to -1, apart.
        overlap = axis.position(object1) - axis.size(object2) - axis.position(object2);
        if (-overlap > maxOverlap || !(object1.allowCollisions & axis.lowSide) ||
            !(object2.allowCollisions & axis.highSide))
            return false;
        object1.touching |= axis.lowSide;
        object2.touching |= axis.highSide;
    } else {
        return false;  // a not-a-number movement
    }
    // A zero overlap still leaves the touching flags set above, but nothing moves.
    if (overlap == 0) return false;

    double speed1 = axis.speed(object1);
    double speed2 = axis.speed(object2);
    // Both movable: each takes half the overlap. Each new velocity comes from the other's speed
    // scaled by the square root of the mass ratio, then pulled toward the average by elasticity.
    // Example: equal masses, speeds 100 and 0. With elasticity 0 both end at 50; with elasticity 1
    // they swap.
    if (!object1.immovable && !object2.immovable) {
        double half = overlap * 0.5;
        axis.setPosition(object1, axis.position(object1) - half);
        axis.setPosition(object2, axis.position(object2) + half);
        double share1 =
            std::sqrt(speed2 * speed2 * object2.mass / object1.mass) * (speed2 > 0 ? 1 : -1);
        double share2 =
            std::sqrt(speed1 * speed1 * object1.mass / object2.mass) * (speed1 > 0 ? 1 : -1);
        double average = (share2 + share1) * 0.5;
        axis.setSpeed(object1, average + (share1 - average) * object1.elasticity);
        axis.setSpeed(object2, average + (share2 - average) * object2.elasticity);
    } else if (!object1.immovable) {
        axis.setPosition(object1, axis.position(object1) - overlap);
        axis.setSpeed(object1, speed2 - speed1 * object1.elasticity);
        // Landing on a moving platform carries the object along with it.
        if (!axis.horizontal && object1.collisonXDrag && object2.active && object2.moves &&
            moved1 > moved2)
            object1.set_x(object1.x + (object2.x - object2.last->x));
    } else {
        // Mirror of the branch above, with object2 as the only one that moves.
        axis.setPosition(object2, axis.position(object2) + overlap);
        axis.setSpeed(object2, speed1 - speed2 * object2.elasticity);
        if (!axis.horizontal && object2.collisonXDrag && object1.active && object1.moves &&
            moved2 > moved1)
            object2.set_x(object2.x + (object1.x - object1.last->x));
    }
    // True means a position and a velocity on this axis were changed.
    return true;
}

// Exposes the members to the runtime by name. Properties go through the setters, so size warnings
// and overrides apply there too. Constructor and optional arguments get the listed defaults.
// CEILING and FLOOR are the same values as UP and DOWN.
void KsObject::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsObject>("kestrel.KsObject")
        .parent<KsBasic>()
        .constructor<double, double, double, double>(
            {Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0)})
        .property("x", &KsObject::get_x, &KsObject::set_x, &KsObject::x)
        .property("y", &KsObject::get_y, &KsObject::set_y, &KsObject::y)
        .property("width", &KsObject::get_width, &KsObject::set_width, &KsObject::width)
        .property("height", &KsObject::get_height, &KsObject::set_height, &KsObject::height)
        .property("pixelPerfectRender", &KsObject::get_pixelPerfectRender,
                  &KsObject::set_pixelPerfectRenderValue)
        .field("pixelPerfectPosition", &KsObject::pixelPerfectPosition)
        .property("angle", &KsObject::get_angle, &KsObject::set_angle, &KsObject::angle)
        .property("moves", &KsObject::get_moves, &KsObject::set_moves, &KsObject::moves)
        .property("immovable", &KsObject::get_immovable, &KsObject::set_immovable,
                  &KsObject::immovable)
        .field("scrollFactor", &KsObject::scrollFactor)
        .field("velocity", &KsObject::velocity)
        .field("acceleration", &KsObject::acceleration)
        .field("drag", &KsObject::drag)
        .field("maxVelocity", &KsObject::maxVelocity)
        .field("last", &KsObject::last)
        .field("mass", &KsObject::mass)
        .field("elasticity", &KsObject::elasticity)
        .field("angularVelocity", &KsObject::angularVelocity)
        .field("angularAcceleration", &KsObject::angularAcceleration)
        .field("angularDrag", &KsObject::angularDrag)
        .field("maxAngular", &KsObject::maxAngular)
        .field("health", &KsObject::health)
        .field("touching", &KsObject::touching)
        .field("wasTouching", &KsObject::wasTouching)
        .field("allowCollisions", &KsObject::allowCollisions)
        .field("collisonXDrag", &KsObject::collisonXDrag)
        .property("debugBoundingBoxColor", &KsObject::get_debugBoundingBoxColor,
                  &KsObject::set_debugBoundingBoxColorValue)
        .field("ignoreDrawDebug", &KsObject::ignoreDrawDebug)
        .field("_point", &KsObject::_point)
        .field("_rect", &KsObject::_rect)
        .property("solid", &KsObject::get_solid, &KsObject::set_solid)
        .method("initVars", &KsObject::initVars)
        .method("initMotionVars", &KsObject::initMotionVars)
        .method("updateMotion", &KsObject::updateMotion)
        .method("overlaps", &KsObject::overlaps, {Dynamic(false), Dynamic()})
        .method("overlapsAt", &KsObject::overlapsAt, {Dynamic(false), Dynamic()})
        .method("overlapsPoint", &KsObject::overlapsPoint, {Dynamic(false), Dynamic()})
        .method("inWorldBounds", &KsObject::inWorldBounds)
        .method("getScreenPosition", &KsObject::getScreenPosition, {Dynamic(), Dynamic()})
        .method("getMidpoint", &KsObject::getMidpoint, {Dynamic()})
        .method("reset", &KsObject::reset)
        .method("isOnScreen", &KsObject::isOnScreen, {Dynamic()})
        .method("isPixelPerfectRender", &KsObject::isPixelPerfectRender, {Dynamic()})
        .method("isTouching", &KsObject::isTouching)
        .method("justTouched", &KsObject::justTouched)
        .method("hurt", &KsObject::hurt)
        .method("setPosition", &KsObject::setPosition, {Dynamic(0.0), Dynamic(0.0)})
        .method("setSize", &KsObject::setSize)
        .method("drawDebug", &KsObject::drawDebug)
        .method("drawDebugOnCamera", &KsObject::drawDebugOnCamera)
        .method("endDrawDebug", &KsObject::endDrawDebug)
        .method("getBoundingBox", &KsObject::getBoundingBox)
        .method("toPoint", &KsObject::toPoint)
        .method("toRect", &KsObject::toRect)
        .method("set_x", &KsObject::set_x)
        .method("set_y", &KsObject::set_y)
        .method("set_width", &KsObject::set_width)
        .method("set_height", &KsObject::set_height)
        .method("get_width", &KsObject::get_width)
        .method("get_height", &KsObject::get_height)
        .method("get_solid", &KsObject::get_solid)
        .method("set_solid", &KsObject::set_solid)
        .method("set_angle", &KsObject::set_angle)
        .method("set_moves", &KsObject::set_moves)
        .method("set_immovable", &KsObject::set_immovable)
        .method("toString", &KsObject::toString)
        .staticMethod("separate", &KsObject::separate)
        .staticMethod("separateX", &KsObject::separateX)
        .staticMethod("separateY", &KsObject::separateY)
        .staticField("SEPARATE_BIAS", &KsObject::SEPARATE_BIAS)
        .staticField("NONE", &kNone)
        .staticField("LEFT", &kLeft)
        .staticField("RIGHT", &kRight)
        .staticField("UP", &kUp)
        .staticField("DOWN", &kDown)
        .staticField("CEILING", &kUp)
        .staticField("FLOOR", &kDown)
        .staticField("WALL", &kWall)
        .staticField("ANY", &kAny);
}

// Out of line, so users of the header need not see the types of the Ref members.
KsObject::~KsObject() = default;

}  // namespace kestrel
