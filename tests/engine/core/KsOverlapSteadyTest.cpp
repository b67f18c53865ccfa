// Counts the heap allocations of the whole executable: kept to this one source file.
#include "bench/AllocationCounter.h"

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsState.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/system/KsLinkedList.h"
#include "engine/core/system/KsQuadTree.h"
#include "platform/runtime/ClassBuilder.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::KsObject;
using platform::Ref;

// Keeps a count of the pairs it is told of; bound to a method, its callback is too large to be
// stored inline, so a copy of it per call would show as an allocation.
class PairCounter : public platform::Object {
public:
    int pairs = 0;
    void onPair(Ref<KsObject>, Ref<KsObject>) { ++pairs; }
};

class OverlapSteady : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        testsupport::bootEngineForTests();
        start(platform::ClassInfo::of<kestrel::KsState>());
    }

    // A row of boxes, each overlapping its neighbour, spread over the world.
    static Ref<kestrel::KsGroup> row(double y, int count) {
        auto group = platform::create<kestrel::KsGroup>();
        for (int i = 0; i < count; ++i) group->add(platform::create<KsObject>(i * 15.0, y, 20, 20));
        return group;
    }
};

// Steady frames call overlap and collide many times each: once the quad tree's free lists are
// warm, the calls take nothing from the heap, and the trees and cells all return to the lists.
TEST_F(OverlapSteady, WarmOverlapAndCollideCallsAllocateNothing) {
    auto ships = row(100, 30);
    auto shots = row(110, 30);
    auto counter = platform::make<PairCounter>();
    const auto notify = KsG::NotifyCallback::bind(counter, &PairCounter::onPair);

    KsG::overlap(ships, shots, notify);  // warm
    KsG::collide(ships, nullptr, notify);
    const int nodes = kestrel::KsQuadTree::_NUM_CACHED_QUAD_TREES;
    const int cells = kestrel::KsLinkedList::_NUM_CACHED_KS_LIST;
    counter->pairs = 0;

    const long before = benchalloc::allocations.load();
    for (int frame = 0; frame < 10; ++frame) {
        KsG::overlap(ships, shots, notify);
        KsG::overlap(ships, nullptr, notify);
    }
    EXPECT_EQ(benchalloc::allocations.load() - before, 0);

    EXPECT_GT(counter->pairs, 0);
    EXPECT_EQ(counter->pairs % 10, 0);  // the same pairs every frame
    EXPECT_EQ(kestrel::KsQuadTree::_NUM_CACHED_QUAD_TREES, nodes);
    EXPECT_EQ(kestrel::KsLinkedList::_NUM_CACHED_KS_LIST, cells);
}

}  // namespace
