/*
 * Keeps a container's ordered child list in step with each child's parent and stage pointers, and
 * raises "added", "addedToStage", "removed" and "removedFromStage" as children come and go.
 * addChild goes through addChildAt, which first takes the child from its old parent, inserts it,
 * sets the stage on the whole subtree and then raises the stage event on it. removeChildAt raises
 * its events while the child is still in place and only afterwards detaches it, finding it again
 * because listeners may have moved it. The same list drives drawing (last child on top), bounds
 * and hit testing, where findMouseTarget tries children from the top down.
 */
#include "platform/display/list/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/list/Stage.h"
#include "platform/display/renderer/RenderState.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

namespace {

// The object and all its descendants, parents before children.
void collectTree(DisplayObject* object, std::vector<Ref<DisplayObject>>& out) {
    out.emplace_back(object);
    auto* container = dynamic_cast<DisplayObjectContainer*>(object);
    if (!container) return;
    for (int i = 0; i < container->get_numChildren(); ++i)
        collectTree(container->getChildAt(i).get(), out);
}

// Raises a non-bubbling event on every object of a tree that is still on `stage`.
void raiseOnTree(DisplayObject* root, const char* type, Stage* stage) {
    // The tree is collected into references before any event is raised, so listeners that add,
    // remove or drop objects neither disturb the walk nor free an object still to be visited.
    std::vector<Ref<DisplayObject>> tree;
    collectTree(root, tree);
    // Checked per object: one that an earlier listener took off this stage no longer gets the
    // event.
    for (const auto& object : tree)
        if (object->get_stage() == stage) object->dispatchEvent(make<Event>(type));
}

}  // namespace

// Children lose their parent and stage pointers here, and no removal events are raised.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : _children) {
        child->_parent = nullptr;
        child->setStage(nullptr);
    }
}

void DisplayObjectContainer::checkIndex(int index, int limit) const {
    // `limit` is inclusive: inserting passes numChildren so appending is allowed, lookups pass
    // numChildren - 1. With 3 children addChildAt accepts 0..3, getChildAt 0..2; with none,
    // getChildAt rejects every index.
    if (index < 0 || index > limit) throw std::out_of_range("The supplied index is out of bounds.");
}

void DisplayObjectContainer::checkCanAdopt(const DisplayObject* child) const {
    if (!child) throw std::invalid_argument("Parameter child must be non-null.");
    // Walks from this container up to the root; finding the child among them means adding it would
    // make a cycle.
    for (const DisplayObject* up = this; up; up = up->get_parent())
        if (up == child)
            throw std::invalid_argument(
                "An object cannot be added as a child of itself or one of its children.");
}

Ref<DisplayObject> DisplayObjectContainer::addChild(const Ref<DisplayObject>& child) {
    // A child already here is only reordered, and after its removal there is one slot less: with 3
    // children and the child at 0, top is 2, so it ends up last.
    const int top = get_numChildren() - (child && child->get_parent() == this ? 1 : 0);
    return addChildAt(child, top);
}

Ref<DisplayObject> DisplayObjectContainer::addChildAt(const Ref<DisplayObject>& child, int index) {
    checkCanAdopt(child.get());
    // Already a child: reorder only, no events.
    if (child->get_parent() == this) {
        setChildIndex(child, index);
        return child;
    }
    checkIndex(index, get_numChildren());
    if (child->get_parent()) {
        child->get_parent()->removeChild(child);
        // Listeners of the old parent's removal events may have changed this container's list, so
        // the index is clamped to keep the insert in range.
        index = std::min(index, get_numChildren());
    }
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    // Raised after the parent pointer is set, so the bubbling "added" reaches this container and
    // its ancestors.
    child->dispatchEvent(make<Event>(Event::ADDED, true));
    Stage* stage = get_stage();
    // An "added" listener may have removed or moved the child; then it gets no stage events.
    if (stage && child->get_parent() == this) {
        // For containers setStage recurses, so the whole subtree has its stage before any
        // "addedToStage" listener runs.
        child->setStage(stage);
        raiseOnTree(child.get(), Event::ADDED_TO_STAGE, stage);
    }
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(const Ref<DisplayObject>& child) {
    const int index = getChildIndex(child);
    // Also thrown for null, which is never in the list.
    if (index < 0)
        throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    return removeChildAt(index);
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    checkIndex(index, get_numChildren() - 1);
    // Held here so the child stays alive through the events and the detach.
    Ref<DisplayObject> child = _children[index];
    child->dispatchEvent(make<Event>(Event::REMOVED, true));
    // A "removed" listener may already have taken the child away; then no stage event is raised.
    if (Stage* stage = get_stage(); stage && child->get_parent() == this)
        raiseOnTree(child.get(), Event::REMOVED_FROM_STAGE, stage);
    detach(child.get());
    return child;
}

void DisplayObjectContainer::detach(DisplayObject* child) {
    // Looked up by pointer, not index, since the events may have reordered the list.
    auto at = std::find_if(_children.begin(), _children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (at == _children.end()) return;  // a listener already moved it elsewhere
    // Erasing drops the list's reference; this one keeps the child alive until its pointers are
    // cleared.
    Ref<DisplayObject> keep = *at;
    _children.erase(at);
    child->_parent = nullptr;
    // The stage is told while the child still has its stage pointer.
    if (Stage* stage = get_stage()) stage->forgetFocusWithin(child);
    child->setStage(nullptr);
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    // The default INT_MAX means up to the last child; an empty list or a reversed range returns
    // without error, but a negative beginIndex still throws.
    endIndex = std::min(endIndex, get_numChildren() - 1);
    if (get_numChildren() == 0 || beginIndex > endIndex) return;
    checkIndex(beginIndex, get_numChildren() - 1);
    // Removes from the end backwards so lower indices stay valid; the bound check skips indices
    // that listeners' removals put out of range. With 5 children, removeChildren(1) removes 4, 3,
    // 2, 1 and keeps child 0.
    for (int i = endIndex; i >= beginIndex; --i)
        if (i < get_numChildren()) removeChildAt(i);
}

Ref<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    checkIndex(index, get_numChildren() - 1);
    return _children[index];
}

Ref<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    // Direct children only, first match in drawing order.
    for (const auto& child : _children)
        if (child->get_name() == name) return child;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const Ref<DisplayObject>& child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i] == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const Ref<DisplayObject>& child, int index) {
    const int from = getChildIndex(child);
    if (from < 0)
        throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    checkIndex(index, get_numChildren() - 1);
    // Copied before erasing, because `child` may refer to the very element erased.
    Ref<DisplayObject> keep = child;
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(const Ref<DisplayObject>& a,
                                          const Ref<DisplayObject>& b) {
    // Swapping a child with itself leaves the list unchanged.
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    checkIndex(a, get_numChildren() - 1);
    checkIndex(b, get_numChildren() - 1);
    std::swap(_children[a], _children[b]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Walks up from `object`, so it is true for the container itself and false for null.
    for (const DisplayObject* up = object; up; up = up->get_parent())
        if (up == this) return true;
    return false;
}

void DisplayObjectContainer::setStage(Stage* stage) {
    DisplayObject::setStage(stage);
    for (auto& child : _children) child->setStage(stage);
}

void DisplayObjectContainer::emitContent(RenderList& list, const RenderState& state) const {
    for (const auto& child : _children) child->emitPlaced(list, state);
}

Rectangle DisplayObjectContainer::boundsThrough(const Matrix& toTarget) const {
    // With a scroll window the base box is returned as it is and children are not added.
    Rectangle box = DisplayObject::boundsThrough(toTarget);
    if (scrollWindow()) return box;
    for (const auto& child : _children) {
        // Child's local coordinates to this container's, then on to the target's.
        Matrix m = child->localMatrix();
        m.concat(toTarget);
        box = box.union_(child->boundsThrough(m));
    }
    return box;
}

bool DisplayObjectContainer::childrenHit(double contentX, double contentY) const {
    for (const auto& child : _children) {
        // Hidden children are skipped; any visible child hit is enough, in no particular order.
        if (!child->get_visible()) continue;
        Matrix toChild = child->localMatrix();
        toChild.invert();
        const Point p = toChild.transformPoint(Point(contentX, contentY));
        if (child->hitTestShape(p.x, p.y)) return true;
    }
    return false;
}

bool DisplayObjectContainer::hitTestShape(double localX, double localY) const {
    if (!insideScrollRect(localX, localY)) return false;
    if (DisplayObject::hitTestShape(localX, localY)) return true;
    const auto& scroll = scrollWindow();
    // The scroll window shifts content by (-x, -y), so the scroll offset is added back: with x =
    // 100, local (10, 5) is content (110, 5).
    return childrenHit(localX + (scroll ? scroll->x : 0), localY + (scroll ? scroll->y : 0));
}

MouseHit DisplayObjectContainer::findMouseTarget(double stageX, double stageY,
                                                 const Matrix& parentWorld) {
    // A hidden container hides its whole subtree from the pointer.
    if (!get_visible()) return {};
    Matrix toLocal = localMatrix();
    toLocal.concat(parentWorld);
    toLocal.invert();
    const Point local = toLocal.transformPoint(Point(stageX, stageY));
    // The scroll window is tested on the local point, before the scroll shift.
    if (!insideScrollRect(local.x, local.y)) return {};
    // Children sit in content coordinates, so content-to-stage is the world matrix handed to them.
    Matrix contentWorld = contentToParent();
    contentWorld.concat(parentWorld);
    Matrix toContent = contentWorld;
    toContent.invert();
    const Point content = toContent.transformPoint(Point(stageX, stageY));
    const bool enabled = get_mouseEnabled();
    // The container is the only possible target; when it is not mouse-enabled the result is no hit
    // at all.
    if (!_mouseChildren) {
        if (enabled && (childrenHit(content.x, content.y) || hitTestContent(content.x, content.y)))
            return {true, this};
        return {};
    }
    // Copy: a hit test never changes the list, but subclasses' hooks might.
    const std::vector<Ref<DisplayObject>> children = _children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const MouseHit hit = (*it)->findMouseTarget(stageX, stageY, contentWorld);
        if (!hit.hit) continue;
        // A hit with an interactive target is returned unchanged.
        if (hit.target) return hit;
        // A hit without a target is claimed here; when not enabled the search goes on to lower
        // children.
        if (enabled) return {true, this};  // a shape or bitmap of ours
    }
    // Own drawing is tested last, since it lies below every child.
    if (enabled && hitTestContent(content.x, content.y)) return {true, this};
    return {};
}

// Registered by name with InteractiveObject as its parent class.
void DisplayObjectContainer::registerClass() {
    ClassInfo::define<DisplayObjectContainer>("platform.display.DisplayObjectContainer")
        .parent<InteractiveObject>();
}

}  // namespace platform
