/*
 * A broad-phase overlap test over a rectangle. load flattens one or two objects or groups into
 * lists A and B, and each object is placed in the deepest node it fits. execute walks every node
 * and tests each A object against the later A objects, or against all of B, by swept boxes;
 * overlaps go to the process callback and then the notify callback. The static _object and edge
 * fields carry the object being placed through the recursive addObject. Nodes and list cells come
 * from static free lists. The calls run in order: recycle a root, load, execute, destroy.
 */
#include "engine/core/system/KsQuadTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/KsObject.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/system/KsLinkedList.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

// Shared by every node: the object being placed during add, or the object being tested during
// execute.
Ref<KsObject> KsQuadTree::_object;
Ref<KsQuadTree> KsQuadTree::_cachedTreesHead;

KsQuadTree::KsQuadTree(double X, double Y, double Width, double Height, KsQuadTree* parent)
    : KsRect(X, Y, Width, Height) {
    // reset is not reached through the vtable here; the node is a plain KsQuadTree.
    KsQuadTree::reset(X, Y, Width, Height, parent);
}

// The node taken from the free list is fully reinitialised by reset, lists and quadrants included.
Ref<KsQuadTree> KsQuadTree::recycle(double X, double Y, double Width, double Height,
                                    KsQuadTree* parent) {
    if (!_cachedTreesHead) return platform::make<KsQuadTree>(X, Y, Width, Height, parent);
    Ref<KsQuadTree> node = _cachedTreesHead;
    _cachedTreesHead = std::move(node->next);
    --_NUM_CACHED_QUAD_TREES;
    node->reset(X, Y, Width, Height, parent);
    return node;
}

void KsQuadTree::clearCache() {
    Ref<KsQuadTree> node = std::move(_cachedTreesHead);
    while (node) node = std::move(node->next);
    _NUM_CACHED_QUAD_TREES = 0;
}

// Rebuilds all of a node's state; used both by the constructor and when a node is reused.
void KsQuadTree::reset(double X, double Y, double Width, double Height, KsQuadTree* parent) {
    x = X;
    y = Y;
    width = Width;
    height = Height;
    exists = true;

    // Each list starts as one empty cell. A null object in the head marks an empty list, and
    // appendToList fills that cell before it links any more.
    _headA = _tailA = KsLinkedList::recycle();
    _headB = _tailB = KsLinkedList::recycle();

    _depth = parent ? parent->_depth + 1 : 0;
    if (parent) {
        // A new quadrant starts with the objects that cover its parent whole.
        if (parent->_headA->object)
            for (KsLinkedList* cell = parent->_headA.get(); cell; cell = cell->next.get())
                appendToList(A_LIST, cell->object);
        if (parent->_headB->object)
            for (KsLinkedList* cell = parent->_headB.get(); cell; cell = cell->next.get())
                appendToList(B_LIST, cell->object);
    } else {
        // Only a root sets _min. It is static, so every quadrant is measured against the root's
        // size. Example: a 640x480 root with 6 divisions gives floor(1120 / 12) = 93.
        _min = smallestDivisibleSize(Width, Height);
    }
    // Must come after _min and _depth are set, since divisible reads both.
    _canSubdivide = divisible();

    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    // Edges and midpoints are cached for addObject. Example: x 0 and width 640 give a midpoint of
    // 320.
    _leftEdge = x;
    _rightEdge = x + width;
    _halfWidth = width * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = y;
    _bottomEdge = y + height;
    _halfHeight = height * 0.5;
    _midpointY = _topEdge + _halfHeight;
}

bool KsQuadTree::divisible() const {
    // At least one side must exceed _min.
    if (!(width > _min || height > _min)) return false;
    // A side without end (a world bound typed as 1e999) halves into sides without end: such a
    // node is never divided, or its branch would never end.
    if (!std::isfinite(width) || !std::isfinite(height)) return false;
    // `_min` follows the mean side: in a world far longer than wide (1e16 beside 532) the long
    // side keeps it high while the short side halves on far below a pixel, and every object
    // would be listed in millions of thin nodes. Quadrants are at least a pixel across either
    // way, and the depth has a ceiling, so the nodes of one object stay few.
    return width >= MIN_DIVISIBLE_SIZE && height >= MIN_DIVISIBLE_SIZE && _depth < MAX_DEPTH;
}

int KsQuadTree::smallestDivisibleSize(double width, double height) {
    // The divisions come from outside (KsG.worldDivisions may be set to anything): none would
    // divide by zero, fewer would make the size negative and very many round it down to 0, and
    // a branch would then divide without end. Below 1 they count as 1, and the size is at least
    // two pixels, so the last nodes of every branch are a pixel or more across.
    const double usableDivisions = std::max(divisions, 1);
    const double size = std::floor((width + height) / (2 * usableDivisions));
    if (!(size > MIN_DIVISIBLE_SIZE)) return MIN_DIVISIBLE_SIZE;
    // Clamped before the cast, so a huge world cannot overflow int.
    if (size >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(size);
}

// Appends without checking for duplicates. The tail cell is filled in place while it is still
// empty.
void KsQuadTree::appendToList(int list, const Ref<KsObject>& object) {
    Ref<KsLinkedList>& tail = list == A_LIST ? _tailA : _tailB;
    if (tail->object) {
        Ref<KsLinkedList> cell = KsLinkedList::recycle();
        tail->next = cell;
        tail = cell;
    }
    tail->object = object;
}

void KsQuadTree::load(const Ref<KsBasic>& objectOrGroup1, const Ref<KsBasic>& objectOrGroup2,
                      const NotifyCallback& notifyCallback,
                      const ProcessCallback& processCallback) {
    // Fills A first. Without a second argument, _useBothLists stays false and execute compares
    // list A against itself.
    add(objectOrGroup1, A_LIST);
    if (objectOrGroup2) {
        add(objectOrGroup2, B_LIST);
        _useBothLists = true;
    } else {
        _useBothLists = false;
    }
    // Only the callbacks' addresses are kept, so the caller's callbacks must outlive execute.
    _notifyCallback = notifyCallback ? &notifyCallback : nullptr;
    _processingCallback = processCallback ? &processCallback : nullptr;
}

// Nested groups are flattened by recursion. Null members and members that do not exist are
// skipped, and _list tells addToList which list gets the object.
void KsQuadTree::add(const Ref<KsBasic>& objectOrGroup, int list) {
    _list = list;
    if (KsGroup* group = KsGroup::resolveGroup(objectOrGroup.get())) {
        for (int i = 0; i < group->length; ++i) {
            Ref<KsBasic> member = group->members.get(i);
            if (!member || !member->exists) continue;
            if (KsGroup::resolveGroup(member.get())) {
                add(member, list);
            } else {
                addMember(member.get());
            }
        }
    } else {
        addMember(objectOrGroup.get());
    }
}

void KsQuadTree::addMember(KsBasic* member) {
    auto* object = dynamic_cast<KsObject*>(member);
    // Every non-group entry must be a KsObject, or this throws.
    if (!object) throw platform::InvalidCast();
    _object = object;
    // Objects that do not exist, or with allowCollisions 0, are never listed.
    if (object->exists && object->allowCollisions) {
        _objectLeftEdge = object->x;
        _objectTopEdge = object->y;
        _objectRightEdge = object->x + object->get_width();
        _objectBottomEdge = object->y + object->get_height();
        addObject();
    }
}

// Creates a quadrant lazily, at half this node's size. Passing this as the parent makes it inherit
// this node's listed objects and depth.
KsQuadTree& KsQuadTree::quadrant(Ref<KsQuadTree>& slot, double X, double Y) {
    if (!slot) slot = recycle(X, Y, _halfWidth, _halfHeight, this);
    return *slot;
}

void KsQuadTree::addObject() {
    // The object stays in this node when the node cannot divide or when the box covers the node
    // whole.
    if (!_canSubdivide || (_leftEdge >= _objectLeftEdge && _objectRightEdge >= _rightEdge &&
                           _objectTopEdge <= _topEdge && _objectBottomEdge >= _bottomEdge)) {
        addToList();
        return;
    }

    // The tests are strict, so a box that touches an edge or a midline is not inside; it takes the
    // straddle path below. Example: in a 640x480 node, a box from 10 to 40 on both axes goes to
    // the north-west quadrant.
    bool insideNorth = _objectTopEdge > _topEdge && _objectBottomEdge < _midpointY;
    bool insideSouth = _objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge;
    if (_objectLeftEdge > _leftEdge && _objectRightEdge < _midpointX) {
        if (insideNorth) {
            quadrant(_northWestTree, _leftEdge, _topEdge).addObject();
            return;
        }
        if (insideSouth) {
            quadrant(_southWestTree, _leftEdge, _midpointY).addObject();
            return;
        }
    }
    if (_objectLeftEdge > _midpointX && _objectRightEdge < _rightEdge) {
        if (insideNorth) {
            quadrant(_northEastTree, _midpointX, _topEdge).addObject();
            return;
        }
        if (insideSouth) {
            quadrant(_southEastTree, _midpointX, _midpointY).addObject();
            return;
        }
    }

    // The box straddles the midlines: every quadrant it overlaps takes it.
    bool west = _objectRightEdge > _leftEdge && _objectLeftEdge < _midpointX;
    // Example: a box from 300 to 340 across the 320 midline is both west and east, so it is placed
    // in two quadrants.
    bool east = _objectRightEdge > _midpointX && _objectLeftEdge < _rightEdge;
    bool north = _objectBottomEdge > _topEdge && _objectTopEdge < _midpointY;
    bool south = _objectBottomEdge > _midpointY && _objectTopEdge < _bottomEdge;
    if (west && north) quadrant(_northWestTree, _leftEdge, _topEdge).addObject();
    if (east && north) quadrant(_northEastTree, _midpointX, _topEdge).addObject();
    if (east && south) quadrant(_southEastTree, _midpointX, _midpointY).addObject();
    if (west && south) quadrant(_southWestTree, _leftEdge, _midpointY).addObject();
}

// The object covers this node and so every descendant; existing quadrants get it here, and
// quadrants made later copy it in reset.
void KsQuadTree::addToList() {
    appendToList(_list, _object);
    if (!_canSubdivide) return;
    for (KsQuadTree* child :
         {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (child) child->addToList();
}

bool KsQuadTree::execute() {
    bool overlapProcessed = false;
    if (_headA->object) {
        // The cell is held while its object is tested: a callback may not free the chain.
        for (Ref<KsLinkedList> cell = _headA; cell; cell = cell->next) {
            _object = cell->object;
            _iterator = _useBothLists ? _headB.get() : cell->next.get();
            if (_object && _object->exists && _object->allowCollisions > 0 && _iterator &&
                _iterator->object && overlapNode())
                overlapProcessed = true;
        }
    }
    // Returns true if this node or any node below it processed an overlap.
    for (KsQuadTree* child :
         {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (child && child->execute()) overlapProcessed = true;
    return overlapProcessed;
}

bool KsQuadTree::overlapNode() {
    KsObject& object = *_object;
    // The swept box joins the last position and the current one. Example: x 100, last x 90 and
    // width 10 give a hull at 90, 20 wide.
    _objectHullX = std::min(object.x, object.last->x);
    _objectHullY = std::min(object.y, object.last->y);
    _objectHullWidth = object.get_width() + std::abs(object.x - object.last->x);
    _objectHullHeight = object.get_height() + std::abs(object.y - object.last->y);

    bool overlapProcessed = false;
    for (KsLinkedList* cell = _iterator; cell; cell = cell->next.get()) {
        Ref<KsObject> checkObject = cell->object;
        if (!checkObject || checkObject == _object || !checkObject->exists ||
            checkObject->allowCollisions <= 0)
            continue;
        KsObject& check = *checkObject;
        _checkObjectHullX = std::min(check.x, check.last->x);
        _checkObjectHullY = std::min(check.y, check.last->y);
        _checkObjectHullWidth = check.get_width() + std::abs(check.x - check.last->x);
        _checkObjectHullHeight = check.get_height() + std::abs(check.y - check.last->y);

        // The comparisons are strict: hulls that only touch do not overlap.
        if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
            _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
            _objectHullY + _objectHullHeight > _checkObjectHullY &&
            _objectHullY < _checkObjectHullY + _checkObjectHullHeight) {
            // Without a process callback every overlap counts. When there is one it can veto, and
            // notify runs only for accepted pairs.
            if (!_processingCallback || (*_processingCallback)(_object, checkObject)) {
                overlapProcessed = true;
                if (_notifyCallback) (*_notifyCallback)(_object, checkObject);
            }
        }
    }
    return overlapProcessed;
}

void KsQuadTree::destroy() {
    // The heads go first. Their destroy marks every cell as not existing, so the later calls on
    // the tails return at once.
    for (Ref<KsLinkedList>* list : {&_headA, &_headB, &_tailA, &_tailB}) {
        if (*list) (*list)->destroy();
        *list = nullptr;
    }
    for (Ref<KsQuadTree>* child :
         {&_northWestTree, &_northEastTree, &_southWestTree, &_southEastTree}) {
        if (*child) (*child)->destroy();
        *child = nullptr;
    }
    _object = nullptr;
    _processingCallback = nullptr;
    _notifyCallback = nullptr;
    exists = false;
    // The node joins the free-node list through next.
    next = _cachedTreesHead;
    _cachedTreesHead = Ref<KsQuadTree>(this);
    ++_NUM_CACHED_QUAD_TREES;
    KsRect::destroy();
}

void KsQuadTree::registerClass() {
    // recycle is exposed without a parent, so nodes made by name are always roots.
    platform::ClassInfo::define<KsQuadTree>("kestrel.system.KsQuadTree")
        .parent<KsRect>()
        .noFactory()
        .field("exists", &KsQuadTree::exists)
        .field("_canSubdivide", &KsQuadTree::_canSubdivide)
        .field("_headA", &KsQuadTree::_headA)
        .field("_tailA", &KsQuadTree::_tailA)
        .field("_headB", &KsQuadTree::_headB)
        .field("_tailB", &KsQuadTree::_tailB)
        .field("_northWestTree", &KsQuadTree::_northWestTree)
        .field("_northEastTree", &KsQuadTree::_northEastTree)
        .field("_southEastTree", &KsQuadTree::_southEastTree)
        .field("_southWestTree", &KsQuadTree::_southWestTree)
        .field("_leftEdge", &KsQuadTree::_leftEdge)
        .field("_rightEdge", &KsQuadTree::_rightEdge)
        .field("_topEdge", &KsQuadTree::_topEdge)
        .field("_bottomEdge", &KsQuadTree::_bottomEdge)
        .field("_halfWidth", &KsQuadTree::_halfWidth)
        .field("_halfHeight", &KsQuadTree::_halfHeight)
        .field("_midpointX", &KsQuadTree::_midpointX)
        .field("_midpointY", &KsQuadTree::_midpointY)
        .field("next", &KsQuadTree::next)
        .method("execute", &KsQuadTree::execute)
        .method("destroy", &KsQuadTree::destroy)
        .staticMethod(
            "recycle", +[](double X, double Y, double Width,
                           double Height) { return KsQuadTree::recycle(X, Y, Width, Height); })
        .staticMethod("clearCache", &KsQuadTree::clearCache)
        .staticField("divisions", &KsQuadTree::divisions)
        .staticField("_min", &KsQuadTree::_min)
        .staticField("_NUM_CACHED_QUAD_TREES", &KsQuadTree::_NUM_CACHED_QUAD_TREES);
}

}  // namespace kestrel
