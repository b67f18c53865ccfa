#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsObject.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/system/KsLinkedList.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::KsBasic;
using kestrel::KsGroup;
using kestrel::KsLinkedList;
using kestrel::KsObject;
using kestrel::KsQuadTree;
using platform::Ref;

using Pair = std::pair<KsObject*, KsObject*>;

// Runs one tree over a 700 x 532 world the way an overlap call does, and records every pair
// reported to the notify callback.
class QuadTree : public ::testing::Test {
protected:
    std::vector<Pair> pairs;
    KsQuadTree::NotifyCallback onPair;

    void SetUp() override {
        onPair = [this](Ref<KsObject> a, Ref<KsObject> b) { pairs.emplace_back(a.get(), b.get()); };
    }

    bool run(const Ref<KsBasic>& first, const Ref<KsBasic>& second = nullptr,
             const KsQuadTree::NotifyCallback& notify = nullptr,
             const KsQuadTree::ProcessCallback& process = nullptr, int divisions = 6) {
        KsQuadTree::divisions = divisions;
        Ref<KsQuadTree> root = KsQuadTree::recycle(0, 0, 700, 532);
        root->load(first, second, notify ? notify : onPair, process);
        bool result = root->execute();
        root->destroy();
        return result;
    }

    static Ref<KsObject> box(double x, double y, double width = 10, double height = 10) {
        return platform::create<KsObject>(x, y, width, height);
    }

    static Ref<KsGroup> groupOf(std::initializer_list<Ref<KsObject>> objects) {
        auto group = platform::create<KsGroup>();
        for (const auto& o : objects) group->add(o);
        return group;
    }

    int count(const Ref<KsObject>& a, const Ref<KsObject>& b) const {
        int n = 0;
        for (const Pair& p : pairs)
            if ((p.first == a.get() && p.second == b.get()) ||
                (p.first == b.get() && p.second == a.get()))
                ++n;
        return n;
    }
};

TEST_F(QuadTree, TheRootSizesTheSmallestDivisibleNode) {
    KsQuadTree::divisions = 6;
    Ref<KsQuadTree> root = KsQuadTree::recycle(0, 0, 700, 532);
    EXPECT_EQ(KsQuadTree::_min, 102);
    EXPECT_TRUE(root->_canSubdivide);
    Ref<KsQuadTree> fourthLevel = KsQuadTree::recycle(0, 0, 87.5, 66.5, root.get());
    EXPECT_FALSE(fourthLevel->_canSubdivide);
    fourthLevel->destroy();
    root->destroy();
}

TEST_F(QuadTree, ReportsEachOverlappingPairOfOneGroupOnce) {
    auto a = box(100, 100), b = box(105, 105), c = box(400, 400), d = box(405, 395);
    EXPECT_TRUE(run(groupOf({a, b, c, d})));
    EXPECT_EQ(pairs.size(), 2u);
    EXPECT_EQ(count(a, b), 1);
    EXPECT_EQ(count(c, d), 1);
}

TEST_F(QuadTree, WithTwoGroupsOnlyCrossPairsCountAndTheFirstGroupComesFirst) {
    auto a1 = box(100, 100), a2 = box(102, 102), b1 = box(104, 104);
    EXPECT_TRUE(run(groupOf({a1, a2}), groupOf({b1})));
    ASSERT_EQ(pairs.size(), 2u);
    for (const Pair& p : pairs) EXPECT_EQ(p.second, b1.get());
}

TEST_F(QuadTree, AFastObjectIsCaughtByItsSweptBox) {
    // The bullet crossed the target completely during one update.
    auto bullet = box(150, 100, 4, 4);
    bullet->last->set(90, 100);
    auto target = box(120, 98);
    EXPECT_TRUE(run(bullet, groupOf({target})));
    EXPECT_EQ(count(bullet, target), 1);
}

TEST_F(QuadTree, ObjectsCoveringTheRootArePairedAgainInEveryQuadrantMadeLater) {
    // With one division the root's quadrants are leaves: the small box makes exactly one.
    auto big1 = box(-10, -10, 720, 552), big2 = box(-5, -5, 710, 542), small = box(100, 100);
    run(groupOf({big1, big2, small}), nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(count(big1, big2), 2);
    EXPECT_EQ(count(big1, small), 1);

    // Deeper trees copy the covering objects into every quadrant on the small box's path.
    pairs.clear();
    run(groupOf({big1, big2, small}));
    EXPECT_EQ(count(big1, big2), 4);
}

TEST_F(QuadTree, ObjectsThatCannotTakePartAreNeverReported) {
    auto outside = box(702, 100), inside = box(695, 100);
    auto ghost = box(100, 100), solidless = box(100, 100), partner = box(102, 102),
         buddy = box(104, 104);
    ghost->exists = false;
    solidless->allowCollisions = KsObject::NONE;
    EXPECT_FALSE(run(groupOf({outside, ghost, solidless})));
    EXPECT_TRUE(run(groupOf({inside, outside, ghost, solidless, partner, buddy})));
    EXPECT_EQ(count(partner, buddy), 1);
    EXPECT_EQ(count(outside, inside), 0);
    EXPECT_EQ(count(ghost, partner), 0);
    EXPECT_EQ(count(solidless, partner), 0);
}

TEST_F(QuadTree, TouchingEdgesAndARefusingProcessCallbackGiveNoPair) {
    auto left = box(100, 100), right = box(110, 100);
    EXPECT_FALSE(run(groupOf({left, right})));

    auto a = box(100, 100), b = box(105, 100);
    KsQuadTree::ProcessCallback refuse = [](Ref<KsObject>, Ref<KsObject>) { return false; };
    EXPECT_FALSE(run(groupOf({a, b}), nullptr, nullptr, refuse));
    EXPECT_TRUE(pairs.empty());
}

TEST_F(QuadTree, AnObjectKilledByACallbackLeavesTheRestOfTheWalk) {
    auto hunter = box(100, 100), prey = box(104, 104), other = box(102, 102);
    KsQuadTree::NotifyCallback killSecond = [this](Ref<KsObject> a, Ref<KsObject> b) {
        pairs.emplace_back(a.get(), b.get());
        b->kill();
    };
    run(groupOf({hunter, prey, other}), nullptr, killSecond);
    // hunter-prey kills prey; other is then the only partner left.
    EXPECT_EQ(count(hunter, prey), 1);
    EXPECT_EQ(count(prey, other), 0);
}

TEST_F(QuadTree, NestedGroupsAreWalkedAndAPlainBasicIsAnInvalidCast) {
    auto a = box(100, 100), b = box(104, 104);
    auto outer = groupOf({a});
    outer->add(groupOf({b}));
    EXPECT_TRUE(run(outer));
    EXPECT_EQ(count(a, b), 1);

    auto bad = platform::create<KsGroup>();
    bad->add(platform::make<KsBasic>());
    EXPECT_THROW(run(bad), platform::InvalidCast);
}

// The divisions come from outside (KsG.worldDivisions, which the console may set to anything).
// None, fewer than none, or so many that the smallest node would be narrower than a pixel are
// bounded: every branch of the tree ends at a node of a pixel or more, and the pairs are still
// found, in the game's world as in a huge one.
TEST_F(QuadTree, AnyDivisionsEndEveryBranchAtAPixelOrMore) {
    constexpr int INT_LOWEST = std::numeric_limits<int>::min();
    constexpr int INT_HIGHEST = std::numeric_limits<int>::max();
    // A branch this deep would hold nodes far below a pixel even in the huge world.
    constexpr std::size_t DEPTH_LIMIT = 80;
    const double worldSizes[] = {700, 1e9};
    const int divisionCases[] = {-3, 617, 100000, INT_HIGHEST, INT_LOWEST, 0};
    for (double worldSize : worldSizes) {
        for (int divisions : divisionCases) {
            SCOPED_TRACE(std::to_string(divisions) + " divisions of a world " +
                         std::to_string(worldSize) + " wide");
            KsQuadTree::divisions = divisions;
            Ref<KsQuadTree> root = KsQuadTree::recycle(0, 0, worldSize, worldSize * 0.76);
            // The branch that a small object in the north-west corner goes down, walked with a
            // limit, so that a tree dividing without end fails here instead of hanging.
            std::vector<Ref<KsQuadTree>> branch{root};
            while (branch.back()->_canSubdivide && branch.size() < DEPTH_LIMIT) {
                const KsQuadTree& node = *branch.back();
                branch.push_back(KsQuadTree::recycle(0, 0, node._halfWidth, node._halfHeight,
                                                     branch.back().get()));
            }
            const bool stillDividing = branch.back()->_canSubdivide;
            const double leafWidth = branch.back()->width;
            const double leafHeight = branch.back()->height;
            for (auto node = branch.rbegin(); node != branch.rend(); ++node) (*node)->destroy();
            ASSERT_FALSE(stillDividing) << "still dividing " << branch.size() << " levels deep";
            EXPECT_GE(leafWidth, 1.0);
            EXPECT_GE(leafHeight, 1.0);

            auto a = box(100, 100), b = box(105, 105), c = box(400, 300);
            root = KsQuadTree::recycle(0, 0, worldSize, worldSize * 0.76);
            pairs.clear();
            root->load(groupOf({a, b, c}), nullptr, onPair);
            EXPECT_TRUE(root->execute());
            root->destroy();
            // Small nodes report a pair once in every node the two share.
            EXPECT_GE(count(a, b), 1);
            EXPECT_EQ(pairs.size(), static_cast<std::size_t>(count(a, b)));
        }
    }
}

// The world's bounds come from outside too (KsG.worldBounds, typed in the console, where 1e999
// reads as infinity). A side without end is never divided, and the pairs are still found.
TEST_F(QuadTree, AWorldWithASideWithoutEndIsNotDividedAndStillFindsItsPairs) {
    constexpr double ENDLESS = std::numeric_limits<double>::infinity();
    const struct {
        double width, height;
    } worlds[] = {{ENDLESS, 500}, {700, ENDLESS}, {ENDLESS, ENDLESS}};
    KsQuadTree::divisions = 6;
    for (const auto& world : worlds) {
        SCOPED_TRACE(std::to_string(world.width) + " x " + std::to_string(world.height));
        Ref<KsQuadTree> root = KsQuadTree::recycle(0, 0, world.width, world.height);
        const bool divisible = root->_canSubdivide;
        root->destroy();
        ASSERT_FALSE(divisible);

        auto a = box(100, 100), b = box(105, 105), c = box(400, 300);
        root = KsQuadTree::recycle(0, 0, world.width, world.height);
        pairs.clear();
        root->load(groupOf({a, b, c}), nullptr, onPair);
        EXPECT_TRUE(root->execute());
        root->destroy();
        EXPECT_EQ(count(a, b), 1);
        EXPECT_EQ(pairs.size(), 1u);
    }
}

// World bounds written by other code are not checked as they are written: a side far larger
// than the other (1e16 beside 532) sized the smallest node from the large side while the small
// one halved on far below a pixel, so each object filled millions of thin nodes, and equal huge
// sides divided a thousand levels deep. However large the bounds, the nodes an object is listed
// in stay few: a node is divided only into quadrants a pixel or more across, and never deeper
// than MAX_DEPTH.
TEST_F(QuadTree, HugeWorldBoundsKeepTheNodesPerObjectFew) {
    // A 16-pixel box straddles some dozens of the thinnest nodes (a pixel or two across); it
    // took hundreds of thousands in a world 1e16 high, billions in one 1e20 high.
    constexpr int NODES_PER_OBJECT = 60;
    const struct {
        double width, height;
    } worlds[] = {{700, 1e16}, {1e16, 532}, {1e300, 1e300}, {700, 1e20}, {1e308, 532}};
    for (const auto& world : worlds) {
        SCOPED_TRACE(std::to_string(world.width) + " x " + std::to_string(world.height));
        auto a = box(100, 100, 16, 16), b = box(105, 105, 16, 16), c = box(400, 300, 16, 16);
        KsQuadTree::clearCache();
        KsQuadTree::divisions = 6;
        Ref<KsQuadTree> root = KsQuadTree::recycle(0, 0, world.width, world.height);
        pairs.clear();
        root->load(groupOf({a, b, c}), nullptr, onPair);
        EXPECT_TRUE(root->execute());
        root->destroy();
        // Every node of the call is back on the free list, which was empty before it.
        EXPECT_LE(KsQuadTree::_NUM_CACHED_QUAD_TREES, 3 * NODES_PER_OBJECT);
        EXPECT_GE(count(a, b), 1);
        EXPECT_EQ(pairs.size(), static_cast<std::size_t>(count(a, b)));
    }
    KsQuadTree::clearCache();
}

TEST_F(QuadTree, NodesAndCellsAreRecycled) {
    auto group = groupOf({box(100, 100), box(104, 104), box(600, 400), box(300, 300, 200, 200)});
    run(group);
    int nodes = KsQuadTree::_NUM_CACHED_QUAD_TREES;
    int cells = KsLinkedList::_NUM_CACHED_KS_LIST;
    EXPECT_GT(nodes, 1);
    run(group);
    EXPECT_EQ(KsQuadTree::_NUM_CACHED_QUAD_TREES, nodes);
    EXPECT_EQ(KsLinkedList::_NUM_CACHED_KS_LIST, cells);

    Ref<KsLinkedList> cell = KsLinkedList::recycle();
    cell->destroy();
    cell->destroy();  // a free cell is not freed twice
    EXPECT_EQ(KsLinkedList::_NUM_CACHED_KS_LIST, cells);
}

}  // namespace
