/*
 * A sprite that keeps its members in an inner KsGroup, made in afterConstruct, and forwards the
 * group operations to it, answering null, -1 or the given value while that group is missing.
 * Members keep world coordinates. Setters on the group pass each change on to the members through
 * transformChildren: position and angle as deltas, alpha as a ratio, the rest as plain values. The
 * offset, origin, scale and scrollFactor points are callback points whose callbacks copy the new
 * value into every member. Graphic and frame operations either throw, echo their argument or do
 * nothing.
 */
#include "engine/core/group/KsTypedSpriteGroup.h"

#include <cmath>
#include <limits>

#include "engine/core/KsCamera.h"
#include "engine/core/group/KsTypedGroupIterator.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "engine/math/KsCallbackPoint.h"
#include "engine/math/util/KsDestroyUtil.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Ref;
using SpriteRef = KsSpriteGroup::SpriteRef;

namespace {
constexpr const char* NOT_SUPPORTED = "This function is not supported in KsSpriteGroup";
}  // namespace

// Only the size is kept here; the inner group is built later, in afterConstruct.
KsTypedSpriteGroup<KsSprite>::KsTypedSpriteGroup(double X, double Y, int maxSize)
    : KsSprite(X, Y), _initialMaxSize(maxSize) {}

void KsTypedSpriteGroup<KsSprite>::afterConstruct() {
    // The sprite's set-up runs first, while the inner group is still missing, so the setters it
    // calls pass nothing on.
    KsSprite::afterConstruct();
    // Until this line runs, every forwarding method sees a null group and returns its fallback.
    group = platform::create<KsGroup>(_initialMaxSize);
}

// Each point is bound weakly to this group, so a change to the point runs the matching callback,
// which copies it to the members.
void KsTypedSpriteGroup<KsSprite>::initVars() {
    kestrelType = KsType::SPRITEGROUP;
    offset = platform::make<KsCallbackPoint>(
        KsCallbackPoint::Listener::bindWeak(this, &KsTypedSpriteGroup::offsetCallback));
    origin = platform::make<KsCallbackPoint>(
        KsCallbackPoint::Listener::bindWeak(this, &KsTypedSpriteGroup::originCallback));
    scale = platform::make<KsCallbackPoint>(
        KsCallbackPoint::Listener::bindWeak(this, &KsTypedSpriteGroup::scaleCallback));
    scrollFactor = platform::make<KsCallbackPoint>(
        KsCallbackPoint::Listener::bindWeak(this, &KsTypedSpriteGroup::scrollFactorCallback));
    scale->set(1, 1);
    scrollFactor->set(1, 1);
    initMotionVars();
}

// ---- group operations

SpriteRef KsTypedSpriteGroup<KsSprite>::add(const SpriteRef& sprite) {
    // Example: group at (100, 50) with alpha 0.5, sprite at (10, 5) with alpha 0.8: the sprite
    // moves to (110, 55) with alpha 0.4, and takes the group's scroll factor and cameras.
    if (sprite) {
        // Members keep world coordinates: the group's position is their origin.
        sprite->set_x(sprite->x + x);
        sprite->set_y(sprite->y + y);
        sprite->set_alpha(sprite->alpha * alpha);
        sprite->scrollFactor->set_x(scrollFactor->x);
        sprite->scrollFactor->set_y(scrollFactor->y);
        sprite->set_cameras(_cameras);
    }
    // With no inner group the sprite is still shifted and adjusted, then handed back without being
    // stored.
    if (!group) return sprite;
    return group->add(sprite).as<KsSprite>();
}

// Revive is always true here. Objects the inner group creates or revives do not pass through this
// class's add, so they get no position, alpha, scroll-factor or camera adjustment.
KsGroup::Member KsTypedSpriteGroup<KsSprite>::recycle(const platform::ClassInfo* objectClass,
                                                      const KsGroup::Factory& objectFactory,
                                                      bool force) {
    return group ? group->recycle(objectClass, objectFactory, force, true) : nullptr;
}

KsGroup::Member KsTypedSpriteGroup<KsSprite>::remove(const Member& sprite, bool splice) {
    return group ? group->remove(sprite, splice) : nullptr;
}

KsGroup::Member KsTypedSpriteGroup<KsSprite>::replace(const Member& oldSprite,
                                                      const Member& newSprite) {
    return group ? group->replace(oldSprite, newSprite) : nullptr;
}

void KsTypedSpriteGroup<KsSprite>::sort(const KsGroup::Comparison& function, int order) {
    if (group) group->sort(function, order);
}

Ref<KsTypedGroupIterator> KsTypedSpriteGroup<KsSprite>::iterator(
    const KsGroup::MemberFilter& filter) {
    return group ? group->iterator(filter) : nullptr;
}

KsGroup::Member KsTypedSpriteGroup<KsSprite>::getFirstAvailable(
    const platform::ClassInfo* objectClass, bool force) {
    return group ? group->getFirstAvailable(objectClass, force) : nullptr;
}

// -1 is the answer when there is no inner group.
int KsTypedSpriteGroup<KsSprite>::getFirstNull() { return group ? group->getFirstNull() : -1; }
KsGroup::Member KsTypedSpriteGroup<KsSprite>::getFirstExisting() {
    return group ? group->getFirstExisting() : nullptr;
}
KsGroup::Member KsTypedSpriteGroup<KsSprite>::getFirstAlive() {
    return group ? group->getFirstAlive() : nullptr;
}
KsGroup::Member KsTypedSpriteGroup<KsSprite>::getFirstDead() {
    return group ? group->getFirstDead() : nullptr;
}
// Both counts answer -1 when there is no inner group.
int KsTypedSpriteGroup<KsSprite>::countLiving() { return group ? group->countLiving() : -1; }
int KsTypedSpriteGroup<KsSprite>::countDead() { return group ? group->countDead() : -1; }

KsGroup::Member KsTypedSpriteGroup<KsSprite>::getRandom(int startIndex, int length) {
    return group ? group->getRandom(startIndex, length) : nullptr;
}

void KsTypedSpriteGroup<KsSprite>::forEach(const KsGroup::MemberFunction& function, bool recurse) {
    if (group) group->forEach(function, recurse);
}
void KsTypedSpriteGroup<KsSprite>::forEachAlive(const KsGroup::MemberFunction& function,
                                                bool recurse) {
    if (group) group->forEachAlive(function, recurse);
}
void KsTypedSpriteGroup<KsSprite>::forEachDead(const KsGroup::MemberFunction& function,
                                               bool recurse) {
    if (group) group->forEachDead(function, recurse);
}
void KsTypedSpriteGroup<KsSprite>::forEachExists(const KsGroup::MemberFunction& function,
                                                 bool recurse) {
    if (group) group->forEachExists(function, recurse);
}
void KsTypedSpriteGroup<KsSprite>::forEachOfType(const platform::ClassInfo* objectClass,
                                                 const KsGroup::MemberFunction& function,
                                                 bool recurse) {
    if (group) group->forEachOfType(objectClass, function, recurse);
}

void KsTypedSpriteGroup<KsSprite>::clear() {
    if (group) group->clear();
}

// Without an inner group the requested size is echoed back and stored nowhere.
int KsTypedSpriteGroup<KsSprite>::set_maxSize(int size) {
    return group ? group->set_maxSize(size) : size;
}

// ---- life cycle

void KsTypedSpriteGroup<KsSprite>::destroy() {
    // The callback points and the inner group are released first, then the sprite's own teardown
    // runs. Each field keeps whatever KsDestroyUtil::destroy hands back.
    offset = KsDestroyUtil::destroy(offset);
    origin = KsDestroyUtil::destroy(origin);
    scale = KsDestroyUtil::destroy(scale);
    scrollFactor = KsDestroyUtil::destroy(scrollFactor);
    group = KsDestroyUtil::destroy(group);
    KsSprite::destroy();
}

// Goes straight to KsBasic, past KsSprite's kill, then passes the kill to the inner group.
void KsTypedSpriteGroup<KsSprite>::kill() {
    KsBasic::kill();
    if (group) group->kill();
}

void KsTypedSpriteGroup<KsSprite>::revive() {
    KsBasic::revive();
    if (group) group->revive();
}

// Members update first, then the group's own motion; KsSprite's update is never called.
void KsTypedSpriteGroup<KsSprite>::update(double elapsed) {
    if (group) group->update(elapsed);
    if (moves) updateMotion(elapsed);
}

// The group has no graphic of its own; only the inner group draws.
void KsTypedSpriteGroup<KsSprite>::draw() {
    if (group) group->draw();
}

// Example: group at (10, 10), setPosition(30, 5): dx = 20 and dy = -5, so every existing member
// moves by (20, -5) in one pass. _skipTransformChildren then keeps set_x and set_y from moving
// them a second time.
void KsTypedSpriteGroup<KsSprite>::setPosition(double X, double Y) {
    double dx = X - x;
    double dy = Y - y;
    multiTransformChildren_Float({&KsTypedSpriteGroup::xTransform, &KsTypedSpriteGroup::yTransform},
                                 {dx, dy});
    _skipTransformChildren = true;
    set_x(X);
    set_y(Y);
    _skipTransformChildren = false;
}

// After the group moves, each member, including those that do not exist, is reset to the same (X,
// Y). Members therefore end at the group's position and lose their offsets.
void KsTypedSpriteGroup<KsSprite>::reset(double X, double Y) {
    revive();
    setPosition(X, Y);
    KsGroup::MemberArray* sprites = _sprites();
    if (!sprites) return;
    for (int i = 0; i < sprites->length(); ++i) {
        SpriteRef sprite = sprites->get(i).as<KsSprite>();
        if (sprite) sprite->reset(X, Y);
    }
}

// ---- questions answered by the members

namespace {
// True when a present, existing, visible member answers true.
template <typename Question>
bool anyVisibleMember(KsGroup::MemberArray* sprites, Question question) {
    // A null array answers false; the walk stops at the first member that answers true.
    if (!sprites) return false;
    for (int i = 0; i < sprites->length(); ++i) {
        SpriteRef sprite = sprites->get(i).as<KsSprite>();
        if (sprite && sprite->exists && sprite->visible && question(*sprite)) return true;
    }
    return false;
}
}  // namespace

bool KsTypedSpriteGroup<KsSprite>::isOnScreen(const Ref<KsCamera>& camera) {
    return anyVisibleMember(_sprites(),
                            [&](KsSprite& sprite) { return sprite.isOnScreen(camera); });
}

bool KsTypedSpriteGroup<KsSprite>::overlapsPoint(const Ref<KsPoint>& point, bool inScreenSpace,
                                                 const Ref<KsCamera>& camera) {
    return anyVisibleMember(_sprites(), [&](KsSprite& sprite) {
        return sprite.overlapsPoint(point, inScreenSpace, camera);
    });
}

bool KsTypedSpriteGroup<KsSprite>::pixelsOverlapPoint(const Ref<KsPoint>& point, int mask,
                                                      Ref<KsCamera> camera) {
    return anyVisibleMember(_sprites(), [&](KsSprite& sprite) {
        return sprite.pixelsOverlapPoint(point, mask, camera);
    });
}

// Every present member is recoloured, whether or not it exists or is visible. Positions are
// concatenated in member order. Without fetchPositions the answer is nullopt; with it, a vector
// that may be empty.
std::optional<std::vector<Ref<KsPoint>>> KsTypedSpriteGroup<KsSprite>::replaceColor(
    int color, int newColor, bool fetchPositions) {
    std::vector<Ref<KsPoint>> positions;
    KsGroup::MemberArray* sprites = _sprites();
    for (int i = 0; sprites && i < sprites->length(); ++i) {
        SpriteRef sprite = sprites->get(i).as<KsSprite>();
        if (!sprite) continue;
        auto found = sprite->replaceColor(color, newColor, fetchPositions);
        if (fetchPositions && found)
            positions.insert(positions.end(), found->begin(), found->end());
    }
    if (!fetchPositions) return std::nullopt;
    return positions;
}

// The copy sits at (0, 0), so its add leaves the clones' world positions as they were; the copy
// keeps only the maximum size.
SpriteRef KsTypedSpriteGroup<KsSprite>::clone() {
    Ref<KsSpriteGroup> copy = platform::create<KsSpriteGroup>(0, 0, get_maxSize());
    KsGroup::MemberArray* sprites = _sprites();
    for (int i = 0; sprites && i < sprites->length(); ++i) {
        Member member = sprites->get(i);
        if (!member) continue;
        // Called by name, like any dynamic call: a member class may supply its own clone.
        platform::Dynamic cloned =
            platform::Reflect::callMethod(platform::Dynamic(member), "clone", {});
        copy->add(cloned.as<KsSprite>());
    }
    return copy;
}

namespace {
// The extent of the members along one axis: largest far edge minus smallest near edge.
template <typename Near, typename Size>
double extent(KsGroup* group, Near near, Size size) {
    // Example: one sprite with x 10 and width 20, another with x 50 and width 5: low 10, high 55,
    // extent 45. Members are counted whether or not they exist or are visible.
    if (!group || group->length == 0) return 0;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < group->members.length(); ++i) {
        SpriteRef sprite = group->members.get(i).as<KsSprite>();
        if (!sprite) continue;
        low = std::min(low, near(*sprite));
        high = std::max(high, near(*sprite) + size(*sprite));
    }
    return high - low;
}
}  // namespace

double KsTypedSpriteGroup<KsSprite>::get_width() {
    return extent(
        group.get(), [](KsSprite& s) { return s.x; }, [](KsSprite& s) { return s.get_width(); });
}

double KsTypedSpriteGroup<KsSprite>::get_height() {
    return extent(
        group.get(), [](KsSprite& s) { return s.y; }, [](KsSprite& s) { return s.get_height(); });
}

// Width and height come only from the members, so both setters ignore the value and echo it.
double KsTypedSpriteGroup<KsSprite>::set_width(double value) { return value; }
double KsTypedSpriteGroup<KsSprite>::set_height(double value) { return value; }

// ---- setters that pass a change on

bool KsTypedSpriteGroup<KsSprite>::set_visible(bool value) {
    // The setters in this family pass a change on only while the group exists and the value really
    // changes. Otherwise only the group's own field is written.
    if (exists && visible != value) transformChildren(&KsTypedSpriteGroup::visibleTransform, value);
    return KsBasic::set_visible(value);
}

bool KsTypedSpriteGroup<KsSprite>::set_active(bool value) {
    if (exists && active != value) transformChildren(&KsTypedSpriteGroup::activeTransform, value);
    return KsBasic::set_active(value);
}

bool KsTypedSpriteGroup<KsSprite>::set_alive(bool value) {
    if (exists && alive != value) transformChildren(&KsTypedSpriteGroup::aliveTransform, value);
    return KsBasic::set_alive(value);
}

bool KsTypedSpriteGroup<KsSprite>::set_exists(bool value) {
    // A destroyed group stays out of the frames: destroy() releases `_point`, which only the
    // constructor makes (initVars, callable by name, makes the group's other parts again).
    value = value && _point;
    // Unlike the other setters this has no exists guard, so members follow both ways, and a
    // destroyed group pushes false to them.
    if (exists != value) transformChildren(&KsTypedSpriteGroup::existsTransform, value);
    return KsBasic::set_exists(value);
}

KsCameraListRef KsTypedSpriteGroup<KsSprite>::set_cameras(const KsCameraListRef& cameras) {
    // Passes on whenever the list differs from get_cameras(), even while the group does not exist.
    if (get_cameras() != cameras) transformChildren(&KsTypedSpriteGroup::camerasTransform, cameras);
    return KsBasic::set_cameras(cameras);
}

// Example: x going from 10 to 25 moves each existing member by +15. setPosition sets
// _skipTransformChildren after moving the members itself.
double KsTypedSpriteGroup<KsSprite>::set_x(double value) {
    if (!_skipTransformChildren && exists && x != value)
        transformChildren(&KsTypedSpriteGroup::xTransform, value - x);
    return x = value;
}

double KsTypedSpriteGroup<KsSprite>::set_y(double value) {
    if (!_skipTransformChildren && exists && y != value)
        transformChildren(&KsTypedSpriteGroup::yTransform, value - y);
    return y = value;
}

double KsTypedSpriteGroup<KsSprite>::set_angle(double value) {
    // Each member turns its own angle by the same delta; members are not moved around the group.
    if (exists && angle != value)
        transformChildren(&KsTypedSpriteGroup::angleTransform, value - angle);
    return angle = value;
}

double KsTypedSpriteGroup<KsSprite>::set_alpha(double value) {
    // Example: alpha from 0.5 to 1.0 gives a factor of 2, so a member at 0.3 goes to 0.6. From
    // alpha 0 the factor is 0 rather than a division by zero.
    value = std::clamp(value, 0.0, 1.0);
    if (exists && alpha != value)
        transformChildren(&KsTypedSpriteGroup::alphaTransform, alpha > 0 ? value / alpha : 0.0);
    return alpha = value;
}

int KsTypedSpriteGroup<KsSprite>::set_facing(int direction) {
    // Facing, flips, colour, blend, moves and immovable are copied to members as absolute values,
    // not deltas.
    if (exists && facing != direction)
        transformChildren(&KsTypedSpriteGroup::facingTransform, direction);
    return facing = direction;
}

bool KsTypedSpriteGroup<KsSprite>::set_flipX(bool value) {
    if (exists && flipX != value) transformChildren(&KsTypedSpriteGroup::flipXTransform, value);
    return flipX = value;
}

bool KsTypedSpriteGroup<KsSprite>::set_flipY(bool value) {
    if (exists && flipY != value) transformChildren(&KsTypedSpriteGroup::flipYTransform, value);
    return flipY = value;
}

int KsTypedSpriteGroup<KsSprite>::set_color(int value) {
    if (exists && color != value) transformChildren(&KsTypedSpriteGroup::gColorTransform, value);
    return color = value;
}

std::optional<platform::BlendMode> KsTypedSpriteGroup<KsSprite>::set_blend(
    std::optional<platform::BlendMode> value) {
    if (exists && blend != value) transformChildren(&KsTypedSpriteGroup::blendTransform, value);
    return blend = value;
}

bool KsTypedSpriteGroup<KsSprite>::set_moves(bool value) {
    if (exists && moves != value) transformChildren(&KsTypedSpriteGroup::movesTransform, value);
    return moves = value;
}

bool KsTypedSpriteGroup<KsSprite>::set_immovable(bool value) {
    if (exists && immovable != value)
        transformChildren(&KsTypedSpriteGroup::immovableTransform, value);
    return immovable = value;
}

bool KsTypedSpriteGroup<KsSprite>::set_solid(bool value) {
    // The change is compared through get_solid and stored through KsObject, past KsSprite's
    // setter.
    if (exists && get_solid() != value)
        transformChildren(&KsTypedSpriteGroup::solidTransform, value);
    return KsObject::set_solid(value);
}

std::optional<bool> KsTypedSpriteGroup<KsSprite>::set_pixelPerfectRender(
    std::optional<bool> value) {
    // An unset current value always passes on, even when the new value is unset too.
    if (exists && (!pixelPerfectRender.has_value() || pixelPerfectRender != value))
        transformChildren(&KsTypedSpriteGroup::pixelPerfectTransform, value);
    return KsObject::set_pixelPerfectRender(value);
}

// ---- passing on

void KsTypedSpriteGroup<KsSprite>::multiTransformChildren_Float(
    const std::vector<FloatTransform>& functions, const std::vector<double>& values) {
    KsGroup::MemberArray* sprites = _sprites();
    // Functions and values are paired by index: extra values are ignored, and too few values means
    // nothing runs. Each existing member gets every function before the next member is reached.
    if (!sprites || functions.size() > values.size()) return;
    for (int i = 0; i < sprites->length(); ++i) {
        SpriteRef sprite = sprites->get(i).as<KsSprite>();
        if (!sprite || !sprite->exists) continue;
        for (std::size_t f = 0; f < functions.size(); ++f) (this->*functions[f])(sprite, values[f]);
    }
}

// These go through the members' own setters, so a member that is itself a sprite group passes the
// change on to its own members.
void KsTypedSpriteGroup<KsSprite>::xTransform(const SpriteRef& sprite, double value) {
    sprite->set_x(sprite->x + value);
}
void KsTypedSpriteGroup<KsSprite>::yTransform(const SpriteRef& sprite, double value) {
    sprite->set_y(sprite->y + value);
}
void KsTypedSpriteGroup<KsSprite>::angleTransform(const SpriteRef& sprite, double value) {
    sprite->set_angle(sprite->angle + value);
}
void KsTypedSpriteGroup<KsSprite>::alphaTransform(const SpriteRef& sprite, double value) {
    sprite->set_alpha(sprite->alpha * value);
}
void KsTypedSpriteGroup<KsSprite>::facingTransform(const SpriteRef& sprite, int value) {
    sprite->set_facing(value);
}
void KsTypedSpriteGroup<KsSprite>::flipXTransform(const SpriteRef& sprite, bool value) {
    sprite->set_flipX(value);
}
void KsTypedSpriteGroup<KsSprite>::flipYTransform(const SpriteRef& sprite, bool value) {
    sprite->set_flipY(value);
}
void KsTypedSpriteGroup<KsSprite>::movesTransform(const SpriteRef& sprite, bool value) {
    sprite->set_moves(value);
}
void KsTypedSpriteGroup<KsSprite>::pixelPerfectTransform(const SpriteRef& sprite,
                                                         std::optional<bool> value) {
    sprite->set_pixelPerfectRender(value);
}
void KsTypedSpriteGroup<KsSprite>::gColorTransform(const SpriteRef& sprite, int value) {
    sprite->set_color(value);
}
void KsTypedSpriteGroup<KsSprite>::blendTransform(const SpriteRef& sprite,
                                                  std::optional<platform::BlendMode> value) {
    sprite->set_blend(value);
}
void KsTypedSpriteGroup<KsSprite>::immovableTransform(const SpriteRef& sprite, bool value) {
    sprite->set_immovable(value);
}
void KsTypedSpriteGroup<KsSprite>::visibleTransform(const SpriteRef& sprite, bool value) {
    sprite->set_visible(value);
}
void KsTypedSpriteGroup<KsSprite>::activeTransform(const SpriteRef& sprite, bool value) {
    sprite->set_active(value);
}
void KsTypedSpriteGroup<KsSprite>::solidTransform(const SpriteRef& sprite, bool value) {
    sprite->set_solid(value);
}
void KsTypedSpriteGroup<KsSprite>::aliveTransform(const SpriteRef& sprite, bool value) {
    sprite->set_alive(value);
}
void KsTypedSpriteGroup<KsSprite>::existsTransform(const SpriteRef& sprite, bool value) {
    sprite->set_exists(value);
}
void KsTypedSpriteGroup<KsSprite>::camerasTransform(const SpriteRef& sprite,
                                                    KsCameraListRef value) {
    sprite->set_cameras(value);
}

namespace {
// Copies the coordinates into the member's own point rather than sharing the group's; a null on
// either side copies nothing.
void copyPoint(const Ref<KsPoint>& target, const Ref<KsPoint>& value) {
    if (!target || !value) return;
    target->set_x(value->x);
    target->set_y(value->y);
}
}  // namespace

void KsTypedSpriteGroup<KsSprite>::offsetTransform(const SpriteRef& sprite, Ref<KsPoint> value) {
    copyPoint(sprite->offset, value);
}
void KsTypedSpriteGroup<KsSprite>::originTransform(const SpriteRef& sprite, Ref<KsPoint> value) {
    copyPoint(sprite->origin, value);
}
void KsTypedSpriteGroup<KsSprite>::scaleTransform(const SpriteRef& sprite, Ref<KsPoint> value) {
    copyPoint(sprite->scale, value);
}
void KsTypedSpriteGroup<KsSprite>::scrollFactorTransform(const SpriteRef& sprite,
                                                         Ref<KsPoint> value) {
    copyPoint(sprite->scrollFactor, value);
}

// Run when the group's point changes, through the weak binding made in initVars.
void KsTypedSpriteGroup<KsSprite>::offsetCallback(const Ref<KsPoint>& point) {
    transformChildren(&KsTypedSpriteGroup::offsetTransform, point);
}
void KsTypedSpriteGroup<KsSprite>::originCallback(const Ref<KsPoint>& point) {
    transformChildren(&KsTypedSpriteGroup::originTransform, point);
}
void KsTypedSpriteGroup<KsSprite>::scaleCallback(const Ref<KsPoint>& point) {
    transformChildren(&KsTypedSpriteGroup::scaleTransform, point);
}
void KsTypedSpriteGroup<KsSprite>::scrollFactorCallback(const Ref<KsPoint>& point) {
    transformChildren(&KsTypedSpriteGroup::scrollFactorTransform, point);
}

// ---- graphics a sprite group does not have

SpriteRef KsTypedSpriteGroup<KsSprite>::loadGraphicFromSprite(const SpriteRef&) {
    // Unlike loadGraphic, which quietly returns the group, these graphic builders throw.
    throw platform::Error(NOT_SUPPORTED);
}
SpriteRef KsTypedSpriteGroup<KsSprite>::loadGraphic(const platform::Dynamic&, bool, int, int, bool,
                                                    const std::optional<std::string>&) {
    return SpriteRef(this);
}
SpriteRef KsTypedSpriteGroup<KsSprite>::loadRotatedGraphic(const platform::Dynamic&, int, int, bool,
                                                           bool,
                                                           const std::optional<std::string>&) {
    throw platform::Error(NOT_SUPPORTED);
}
SpriteRef KsTypedSpriteGroup<KsSprite>::makeGraphic(int, int, int, bool,
                                                    const std::optional<std::string>&) {
    throw platform::Error(NOT_SUPPORTED);
}
// The helpers that work on the sprite's own bitmap and frame do nothing for a group.
void KsTypedSpriteGroup<KsSprite>::resetHelpers() {}
void KsTypedSpriteGroup<KsSprite>::stamp(const SpriteRef&, int, int) {}
void KsTypedSpriteGroup<KsSprite>::updateColorTransform() {}
void KsTypedSpriteGroup<KsSprite>::calcFrame(bool) {}
// A group has no pixels; the setters below echo their argument and store nothing.
Ref<platform::BitmapData> KsTypedSpriteGroup<KsSprite>::get_pixels() { return nullptr; }
Ref<platform::BitmapData> KsTypedSpriteGroup<KsSprite>::set_pixels(
    const Ref<platform::BitmapData>& pixels) {
    return pixels;
}
Ref<KsFrame> KsTypedSpriteGroup<KsSprite>::set_frame(const Ref<KsFrame>& value) { return value; }
Ref<KsFramesCollection> KsTypedSpriteGroup<KsSprite>::set_frames(
    const Ref<KsFramesCollection>& frames) {
    return frames;
}

// The constructor defaults by name to (0, 0, 0); remove defaults to no splicing, and getRandom to
// start 0 and length 0.
void KsTypedSpriteGroup<KsSprite>::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsSpriteGroup>("kestrel.group.KsTypedSpriteGroup")
        .parent<KsSprite>()
        .constructor<double, double, int>({Dynamic(0.0), Dynamic(0.0), Dynamic(0)})
        .field("group", &KsSpriteGroup::group)
        .field("_skipTransformChildren", &KsSpriteGroup::_skipTransformChildren)
        .property("length", &KsSpriteGroup::get_length)
        .property("maxSize", &KsSpriteGroup::get_maxSize, &KsSpriteGroup::set_maxSize)
        .method("add", &KsSpriteGroup::add)
        .method("remove", &KsSpriteGroup::remove, {Dynamic(false)})
        .method("replace", &KsSpriteGroup::replace)
        .method("getFirstNull", &KsSpriteGroup::getFirstNull)
        .method("getFirstExisting", &KsSpriteGroup::getFirstExisting)
        .method("getFirstAlive", &KsSpriteGroup::getFirstAlive)
        .method("getFirstDead", &KsSpriteGroup::getFirstDead)
        .method("countLiving", &KsSpriteGroup::countLiving)
        .method("countDead", &KsSpriteGroup::countDead)
        .method("getRandom", &KsSpriteGroup::getRandom, {Dynamic(0), Dynamic(0)})
        .method("clear", &KsSpriteGroup::clear)
        .method("setPosition", &KsSpriteGroup::setPosition, {Dynamic(0.0), Dynamic(0.0)})
        .method("reset", &KsSpriteGroup::reset)
        .method("clone", &KsSpriteGroup::clone)
        .method("set_maxSize", &KsSpriteGroup::set_maxSize)
        .method("get_length", &KsSpriteGroup::get_length)
        .method("get_maxSize", &KsSpriteGroup::get_maxSize);
}

}  // namespace kestrel
