/*
 * Steers an object through a list of nodes by setting its velocity each step, so the object's own
 * motion does the moving. start() and restart() register the path with the shared manager, point
 * nodeIndex at the first node for the mode, and make the object immovable. The manager then calls
 * update(). update() checks whether the object's point is within one step of the node; if so it
 * snaps the object there and advances through advancePath(), then aims the velocity at the node
 * now headed for. onEnd() restores the object's immovable flag, and cancel() additionally stops
 * the object and leaves the manager.
 */
#include "engine/services/util/KsPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsDestroyUtil.h"
#include "engine/services/util/KsPathManager.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

// Colours of the first and last node when a path has more than one.
constexpr int FIRST_NODE_COLOR = static_cast<int>(0xFF008000u);
constexpr int LAST_NODE_COLOR = static_cast<int>(0xFFFF0000u);

}  // namespace

Ref<KsPathManager> KsPath::manager;

Ref<KsPoint>& KsPath::_point() {
    static Ref<KsPoint> point = KsPoint::get();
    return point;
}

KsPath::KsPath(const Ref<KsObject>& object_, const KsPathNodes& nodes_, double speed_, int mode,
               bool autoRotate) {
    // Without an object nothing is started, so the path stays out of the manager until start() is
    // called.
    if (object_) KsPath::start(object_, nodes_, speed_, mode, autoRotate);
}

Ref<KsPath> KsPath::reset() {
    // Only the debug and centring settings are restored. The nodes, object, speed and mode are
    // left as they are.
    debugColor = 0xFFFFFF;
    debugScrollX = debugScrollY = 1.0;
    ignoreDrawDebug = false;
    autoCenter = true;
    return Ref<KsPath>(this);
}

Ref<KsPath> KsPath::start(const Ref<KsObject>& object_, const KsPathNodes& nodes_, double speed_,
                          int mode, bool autoRotate) {
    object = object_;
    nodes = nodes_;
    // The sign of speed is dropped. Direction comes from the node order and the mode, not from
    // speed.
    speed = std::abs(speed_);
    _mode = mode;
    _autoRotate = autoRotate;
    return restart();
}

Ref<KsPath> KsPath::restart() {
    Ref<KsPath> self(this);
    // _inManager keeps a restart from adding the path to the manager a second time.
    if (manager && !_inManager) {
        manager->add(self);
        _inManager = true;
    }
    finished = false;
    // An empty node list leaves the path inactive, so the manager skips its updates.
    active = nodeCount() > 0;
    // Either backward mode starts at the last node and walks down. Every other mode, YOYO
    // included, starts at node 0 and walks up.
    if (_mode & (BACKWARD | LOOP_BACKWARD)) {
        nodeIndex = nodeCount() - 1;
        _inc = -1;
    } else {
        nodeIndex = 0;
        _inc = 1;
    }
    if (object) {
        // The flag is saved so that onEnd() can restore it. While the path runs, the object stays
        // immovable.
        _wasObjectImmovable = object->immovable;
        object->set_immovable(true);
    }
    return self;
}

void KsPath::setNode(int index) {
    // Example: with 5 nodes, index 9 becomes 4 and index -2 becomes 0. The object is snapped onto
    // that node, and advancePath() then moves nodeIndex one step further in the current direction.
    nodeIndex = std::clamp(index, 0, std::max(nodeCount() - 1, 0));
    advancePath(true);
}

void KsPath::update(double elapsed) {
    Ref<KsPath> self(this);
    if (!object || nodeIndex < 0 || nodeIndex >= nodeCount()) {
        // Nothing left to steer (destroyed, or nodes removed under it): the path is over.
        onEnd();
        return;
    }
    const bool horizontalOnly = (_mode & HORIZONTAL_ONLY) != 0;
    const bool verticalOnly = (_mode & VERTICAL_ONLY) != 0;
    Ref<KsPoint>& point = _point();
    placeObjectPoint(point);
    Ref<KsPoint> node = (*nodes)[nodeIndex];

    const double dx = node->x - point->x;
    const double dy = node->y - point->y;
    // A node counts as reached when it is closer than one step of travel, measured on the locked
    // axis only. For example, speed 100 at an elapsed time of 0.016 gives a step of 1.6 pixels.
    const double step = speed * elapsed;
    bool reached;
    if (horizontalOnly) reached = std::abs(dx) < step;
    else if (verticalOnly) reached = std::abs(dy) < step;
    else reached = std::sqrt(dx * dx + dy * dy) < step;
    // Snapping puts the object exactly on the node before it heads on, so overshoot does not build
    // up from node to node.
    if (reached) node = advancePath(true);

    // With a speed of 0 the object's velocity is left as it was.
    if (speed == 0) return;
    // advancePath() may have run the complete callback, so the object is checked again here.
    if (!object) return;
    // The point is read again because advancePath() may have snapped the object to a new place.
    placeObjectPoint(point);
    if (node) {
        // If the object already sits on the node, it is stopped rather than given a direction.
        if (KsMath::equal(point->x, node->x) && KsMath::equal(point->y, node->y)) {
            object->velocity->set(0, 0);
        } else {
            calculateVelocity(node, horizontalOnly, verticalOnly);
        }
    }
    // Angular motion is zeroed so the object's own rotation cannot turn it away from the path
    // heading.
    if (_autoRotate) {
        object->angularVelocity = 0;
        object->angularAcceleration = 0;
        object->set_angle(angle);
    }
    // A path that ended during this update also stops the object and leaves the manager.
    if (finished) cancel();
}

void KsPath::placeObjectPoint(const Ref<KsPoint>& point) {
    point->set(object->x, object->y);
    // Example: a 20 by 10 object at (100, 50) is measured from (110, 55) when autoCenter is on.
    if (autoCenter) point->add(object->get_width() / 2, object->get_height() / 2);
}

void KsPath::calculateVelocity(const Ref<KsPoint>& node, bool horizontalOnly, bool verticalOnly) {
    const Ref<KsPoint>& point = _point();
    const Ref<KsPoint>& velocity = object->velocity;
    // On the same row, or when horizontal-only, the object moves along x at full speed. The angle
    // is 90 going right and -90 going left.
    if (horizontalOnly || node->y == point->y) {
        velocity->set_x(point->x < node->x ? speed : -speed);
        angle = velocity->x < 0 ? -90 : 90;
        if (!horizontalOnly) velocity->set_y(0);
    } else if (verticalOnly || node->x == point->x) {
        velocity->set_y(point->y < node->y ? speed : -speed);
        angle = velocity->y < 0 ? 0 : 180;
        if (!verticalOnly) velocity->set_x(0);
    } else {
        // Diagonal case: a velocity of (0, -speed) is rotated by the heading toward the node, so
        // the speed stays the same in every direction.
        angle = point->angleBetween(node);
        velocity->set(0, -speed);
        velocity->rotate(KsPoint::weak(0, 0), angle);
    }
}

Ref<KsPoint> KsPath::advancePath(bool snap) {
    // Snapping respects the axis lock. A vertical-only path keeps the object's x, and a
    // horizontal-only path keeps its y.
    if (snap && object && nodeIndex >= 0 && nodeIndex < nodeCount()) {
        const Ref<KsPoint>& node = (*nodes)[nodeIndex];
        if (!(_mode & VERTICAL_ONLY)) {
            object->set_x(autoCenter ? node->x - object->get_width() / 2 : node->x);
        }
        if (!(_mode & HORIZONTAL_ONLY)) {
            object->set_y(autoCenter ? node->y - object->get_height() / 2 : node->y);
        }
    }
    // The mode flags are tested in a fixed order and the first one set wins: BACKWARD,
    // LOOP_FORWARD, LOOP_BACKWARD, YOYO, then plain forward.
    nodeIndex += _inc;
    const int count = nodeCount();
    bool callback = false;
    if (_mode & BACKWARD) {
        if (nodeIndex < 0) {
            nodeIndex = 0;
            onEnd();
            callback = true;
        }
    } else if (_mode & LOOP_FORWARD) {
        if (nodeIndex >= count) {
            nodeIndex = 0;
            callback = true;
        }
    } else if (_mode & LOOP_BACKWARD) {
        if (nodeIndex < 0) {
            // Wraps to the last node. max() keeps an empty list at index 0.
            nodeIndex = std::max(count - 1, 0);
            callback = true;
        }
    } else if (_mode & YOYO) {
        // Example: with 4 nodes, passing index 3 turns the path round at index 2, and on the way
        // down passing 0 turns it round at 1. With a single node, both turns give index 0.
        if (_inc > 0 && nodeIndex >= count) {
            nodeIndex = std::max(count - 2, 0);
            _inc = -_inc;
            callback = true;
        } else if (_inc < 0 && nodeIndex < 0) {
            nodeIndex = std::max(count < 2 ? count - 1 : 1, 0);
            _inc = -_inc;
            callback = true;
        }
    } else if (nodeIndex >= count) {
        nodeIndex = count - 1;
        onEnd();
        callback = true;
    }
    // Through a copy: the callback may replace itself.
    if (PathCallback complete = onComplete; callback && complete) complete(Ref<KsPath>(this));
    // Returns null whenever the index lies outside the list.
    return nodeIndex >= 0 && nodeIndex < nodeCount() ? (*nodes)[nodeIndex] : nullptr;
}

void KsPath::cancel() {
    Ref<KsPath> self(this);
    onEnd();
    if (object) object->velocity->set(0, 0);
    // Removal is skipped when the path has already left the manager, for example after clear().
    if (manager && _inManager) {
        manager->remove(self);
        _inManager = false;
    }
}

void KsPath::onEnd() {
    finished = true;
    active = false;
    if (object) object->set_immovable(_wasObjectImmovable);
}

void KsPath::destroy() {
    if (nodes) KsDestroyUtil::putArray(*nodes);
    nodes = nullptr;
    object = nullptr;
    onComplete = nullptr;
}

std::vector<Ref<KsPoint>>& KsPath::nodeList() {
    if (!nodes) nodes = std::make_shared<std::vector<Ref<KsPoint>>>();
    return *nodes;
}

Ref<KsPath> KsPath::add(double x, double y) {
    nodeList().push_back(KsPoint::get(x, y));
    return Ref<KsPath>(this);
}

Ref<KsPath> KsPath::addAt(double x, double y, int index) {
    if (index < 0) return Ref<KsPath>(this);
    auto& list = nodeList();
    // An index past the end appends the node. A negative index was already ignored above.
    const auto at = std::min(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), KsPoint::get(x, y));
    return Ref<KsPath>(this);
}

Ref<KsPath> KsPath::addPoint(const Ref<KsPoint>& point, bool asReference) {
    // With asReference the caller's point itself is stored, so moving that point later moves the
    // node. Otherwise a pooled copy of its coordinates is stored.
    nodeList().push_back(asReference ? point : KsPoint::get(point->x, point->y));
    return Ref<KsPath>(this);
}

Ref<KsPath> KsPath::addPointAt(const Ref<KsPoint>& point, int index, bool asReference) {
    if (index < 0) return Ref<KsPath>(this);
    auto& list = nodeList();
    const auto at = std::min(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                asReference ? point : KsPoint::get(point->x, point->y));
    return Ref<KsPath>(this);
}

Ref<KsPoint> KsPath::remove(const Ref<KsPoint>& point) {
    if (!nodes) return nullptr;
    // Only the first match is removed. The result is null when there is no match or the list was
    // never created.
    auto found = std::find(nodes->begin(), nodes->end(), point);
    if (found == nodes->end()) return nullptr;
    Ref<KsPoint> removed = *found;
    nodes->erase(found);
    return removed;
}

Ref<KsPoint> KsPath::removeAt(int index) {
    const int count = nodeCount();
    if (count == 0) return nullptr;
    // Negative indexes count from the end, and both directions are clamped. With 5 nodes, 7
    // removes index 4, -1 removes index 4, and -9 removes index 0.
    if (index >= count) index = count - 1;
    if (index < 0) index = std::max(count + index, 0);
    Ref<KsPoint> removed = (*nodes)[index];
    nodes->erase(nodes->begin() + index);
    return removed;
}

std::vector<Ref<KsPoint>> KsPath::get_nodes() const {
    return nodes ? *nodes : std::vector<Ref<KsPoint>>{};
}

Ref<KsPoint> KsPath::head() { return nodeCount() > 0 ? nodes->front() : nullptr; }

Ref<KsPoint> KsPath::tail() { return nodeCount() > 0 ? nodes->back() : nullptr; }

void KsPath::drawDebug(Ref<KsCamera> camera) {
    const int count = nodeCount();
    if (count == 0) return;
    // The global camera is used when none is given. Without a debug layer nothing is drawn.
    if (!camera) camera = KsG::camera;
    if (!camera || !camera->debugLayer) return;
    platform::Graphics& gfx = *camera->debugLayer->get_graphics();
    for (int i = 0; i < count; ++i) {
        const Ref<KsPoint>& node = (*nodes)[i];
        // debugScrollX and debugScrollY scale the camera scroll. A value of 0.5 makes the nodes
        // shift by half the scroll.
        const double screenX = node->x - camera->scroll->x * debugScrollX;
        const double screenY = node->y - camera->scroll->y * debugScrollY;
        const bool end = i == 0 || i == count - 1;
        int color = debugColor;
        // The end nodes get their own colours only when there are two or more nodes. End squares
        // are 4 pixels wide and the rest are 2.
        if (count > 1 && i == 0) color = FIRST_NODE_COLOR;
        else if (count > 1 && i == count - 1) color = LAST_NODE_COLOR;
        const double size = end ? 4 : 2;
        gfx.lineStyle();
        gfx.beginFill(color, 0.5);
        gfx.drawRect(screenX - size / 2, screenY - size / 2, size, size);
        gfx.endFill();
        if (i < count - 1) {
            const Ref<KsPoint>& next = (*nodes)[i + 1];
            // Each node is joined to the next by a 1-pixel line in the path colour at alpha 0.3.
            gfx.lineStyle(1, debugColor, 0.3);
            gfx.moveTo(screenX, screenY);
            gfx.lineTo(next->x - camera->scroll->x * debugScrollX,
                       next->y - camera->scroll->y * debugScrollY);
        }
    }
}

void KsPath::registerClass() {
    using T = KsPath;
    const platform::Dynamic none;
    // advancePath() defaults snap to true, addPoint() and addPointAt() default asReference to
    // false, and drawDebug() defaults to no camera.
    platform::ClassInfo::define<T>("kestrel.util.KsPath")
        .property("nodes", &T::get_nodes)
        .field("object", &T::object)
        .field("speed", &T::speed)
        .field("angle", &T::angle)
        .field("autoCenter", &T::autoCenter)
        .field("active", &T::active)
        .field("onComplete", &T::onComplete)
        .field("debugColor", &T::debugColor)
        .field("debugScrollX", &T::debugScrollX)
        .field("debugScrollY", &T::debugScrollY)
        .field("ignoreDrawDebug", &T::ignoreDrawDebug)
        .field("nodeIndex", &T::nodeIndex)
        .field("finished", &T::finished)
        .field("_mode", &T::_mode)
        .field("_inc", &T::_inc)
        .field("_autoRotate", &T::_autoRotate)
        .field("_inManager", &T::_inManager)
        .field("_wasObjectImmovable", &T::_wasObjectImmovable)
        .staticField("FORWARD", &T::FORWARD)
        .staticField("BACKWARD", &T::BACKWARD)
        .staticField("LOOP_FORWARD", &T::LOOP_FORWARD)
        .staticField("LOOP_BACKWARD", &T::LOOP_BACKWARD)
        .staticField("YOYO", &T::YOYO)
        .staticField("HORIZONTAL_ONLY", &T::HORIZONTAL_ONLY)
        .staticField("VERTICAL_ONLY", &T::VERTICAL_ONLY)
        .staticField("manager", &T::manager)
        .method("reset", &T::reset)
        .method("restart", &T::restart)
        .method("setNode", &T::setNode)
        .method("update", &T::update)
        .method("calculateVelocity", &T::calculateVelocity)
        .method("advancePath", &T::advancePath, {platform::Dynamic(true)})
        .method("cancel", &T::cancel)
        .method("onEnd", &T::onEnd)
        .method("destroy", &T::destroy)
        .method("add", &T::add)
        .method("addAt", &T::addAt)
        .method("addPoint", &T::addPoint, {platform::Dynamic(false)})
        .method("addPointAt", &T::addPointAt, {platform::Dynamic(false)})
        .method("remove", &T::remove)
        .method("removeAt", &T::removeAt)
        .method("head", &T::head)
        .method("tail", &T::tail)
        .method("drawDebug", &T::drawDebug, {none});
}

}  // namespace kestrel
