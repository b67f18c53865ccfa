#pragma once

#include "engine/math/KsRect.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsBasic;
class KsLinkedList;
class KsObject;

// The broad phase of overlap and collision: a quad tree over the world bounds, built for one
// call, loaded with the objects of one or two objects or groups, walked for pairs whose swept
// boxes overlap, and destroyed again. Nodes and list cells come from static free lists.
//
// All working state is static: the tree is not reentrant (a callback must not start another
// overlap or collide call while a walk is under way).
class KsQuadTree : public KsRect {
public:
    using ProcessCallback =
        platform::Callback<bool(platform::Ref<KsObject>, platform::Ref<KsObject>)>;
    using NotifyCallback =
        platform::Callback<void(platform::Ref<KsObject>, platform::Ref<KsObject>)>;

    static constexpr int A_LIST = 0;
    static constexpr int B_LIST = 1;

    // Set from KsG::worldDivisions by the caller before each tree; below 1 counts as 1.
    static inline int divisions = 0;
    // A node may be divided while its width or its height exceeds this; never below
    // MIN_DIVISIBLE_SIZE, so that every branch ends at nodes a pixel or more across.
    static inline int _min = 0;
    static constexpr int MIN_DIVISIBLE_SIZE = 2;
    // However large the world's bounds, no node is divided below this depth (the root is 0):
    // the game's 700 x 532 world ends at depth 3, a world of 1e9 pixels divided a billion times
    // near 29, so this only ever stops bounds that other code wrote past what KsG accepts.
    static constexpr int MAX_DEPTH = 32;
    static platform::Ref<KsObject> _object;
    static inline double _objectLeftEdge = 0;
    static inline double _objectTopEdge = 0;
    static inline double _objectRightEdge = 0;
    static inline double _objectBottomEdge = 0;
    static inline int _list = A_LIST;
    static inline bool _useBothLists = false;
    // The callbacks of the call under way, the caller's own objects: copying them into the tree
    // would allocate on every call. They must outlive execute(); destroy() clears them.
    static inline const ProcessCallback* _processingCallback = nullptr;
    static inline const NotifyCallback* _notifyCallback = nullptr;
    static inline KsLinkedList* _iterator = nullptr;
    static inline double _objectHullX = 0;
    static inline double _objectHullY = 0;
    static inline double _objectHullWidth = 0;
    static inline double _objectHullHeight = 0;
    static inline double _checkObjectHullX = 0;
    static inline double _checkObjectHullY = 0;
    static inline double _checkObjectHullWidth = 0;
    static inline double _checkObjectHullHeight = 0;
    static inline int _NUM_CACHED_QUAD_TREES = 0;
    static platform::Ref<KsQuadTree> _cachedTreesHead;

    KsQuadTree(double X, double Y, double Width, double Height, KsQuadTree* parent = nullptr);

    // Makes the class known by name ("kestrel.system.KsQuadTree"); run once by the boot.
    static void registerClass();

    // A node from the free list (reset to this rectangle), or a new one.
    static platform::Ref<KsQuadTree> recycle(double X, double Y, double Width, double Height,
                                             KsQuadTree* parent = nullptr);
    // Unlinks every free node and empties the free list.
    static void clearCache();

    bool exists = true;
    bool _canSubdivide = false;
    // Levels below the root (0 for the root).
    int _depth = 0;
    platform::Ref<KsLinkedList> _headA;
    platform::Ref<KsLinkedList> _tailA;
    platform::Ref<KsLinkedList> _headB;
    platform::Ref<KsLinkedList> _tailB;
    platform::Ref<KsQuadTree> _northWestTree;
    platform::Ref<KsQuadTree> _northEastTree;
    platform::Ref<KsQuadTree> _southEastTree;
    platform::Ref<KsQuadTree> _southWestTree;
    double _leftEdge = 0;
    double _rightEdge = 0;
    double _topEdge = 0;
    double _bottomEdge = 0;
    double _halfWidth = 0;
    double _halfHeight = 0;
    double _midpointX = 0;
    double _midpointY = 0;
    platform::Ref<KsQuadTree> next;

    virtual void reset(double X, double Y, double Width, double Height,
                       KsQuadTree* parent = nullptr);
    virtual void load(const platform::Ref<KsBasic>& objectOrGroup1,
                      const platform::Ref<KsBasic>& objectOrGroup2 = nullptr,
                      const NotifyCallback& notifyCallback = nullptr,
                      const ProcessCallback& processCallback = nullptr);
    virtual void add(const platform::Ref<KsBasic>& objectOrGroup, int list);
    virtual void addObject();
    virtual void addToList();
    virtual bool execute();
    virtual bool overlapNode();
    void destroy() override;

private:
    // `_min` for a root of this size: the world's mean side over the divisions, bounded.
    static int smallestDivisibleSize(double width, double height);
    // Whether this node (its size and depth set) may make quadrants.
    bool divisible() const;
    // Stores the box of `_object` and places it, when it exists and can collide.
    void addMember(KsBasic* member);
    // Appends `_object` to list A or B of this node.
    void appendToList(int list, const platform::Ref<KsObject>& object);
    // The quadrant made on demand at the given corner with this node as its parent.
    KsQuadTree& quadrant(platform::Ref<KsQuadTree>& slot, double X, double Y);
};

}  // namespace kestrel
