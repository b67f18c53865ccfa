// The collision broad phase: 1,000 moving objects against 1,000 others over a 700 x 532 world,
// through the quad tree and by checking every pair, in the same run. Both test swept boxes
// strictly; the tree reports a pair once per node the two share (objects straddling a midline
// sit in several nodes), so its pair count is a little higher than the brute-force one.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/KsObject.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/math/KsPoint.h"

namespace {

using kestrel::KsGroup;
using kestrel::KsObject;
using kestrel::KsQuadTree;
using platform::Ref;

constexpr double WORLD_WIDTH = 700;
constexpr double WORLD_HEIGHT = 532;

// A group of small objects scattered over the world, each having moved a little this update.
Ref<KsGroup> scatter(int count, unsigned seed, double size) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(0, WORLD_WIDTH - size), y(0, WORLD_HEIGHT - size);
    std::uniform_real_distribution<double> step(-6, 6);
    auto group = platform::create<KsGroup>();
    for (int i = 0; i < count; ++i) {
        auto object = platform::create<KsObject>(x(random), y(random), size, size);
        object->last->set(object->x - step(random), object->y - step(random));
        group->add(object);
    }
    return group;
}

struct Hull {
    double x, y, width, height;
};

Hull hullOf(const KsObject& o) {
    return {std::min(o.x, o.last->x), std::min(o.y, o.last->y), o.width + std::abs(o.x - o.last->x),
            o.height + std::abs(o.y - o.last->y)};
}

void QuadTreeOverlap(benchmark::State& state) {
    Ref<KsGroup> moving = scatter(1000, 1, 8);
    Ref<KsGroup> others = scatter(1000, 2, 16);
    int pairs = 0;
    KsQuadTree::NotifyCallback count = [&pairs](Ref<KsObject>, Ref<KsObject>) { ++pairs; };
    for (auto _ : state) {
        pairs = 0;
        KsQuadTree::divisions = 6;
        Ref<KsQuadTree> root = KsQuadTree::recycle(0, 0, WORLD_WIDTH, WORLD_HEIGHT);
        root->load(moving, others, count);
        benchmark::DoNotOptimize(root->execute());
        root->destroy();
    }
    state.counters["pairs"] = pairs;
}
BENCHMARK(QuadTreeOverlap)->Unit(benchmark::kMicrosecond);

void BruteForceOverlap(benchmark::State& state) {
    Ref<KsGroup> moving = scatter(1000, 1, 8);
    Ref<KsGroup> others = scatter(1000, 2, 16);
    std::vector<KsObject*> first, second;
    for (int i = 0; i < moving->length; ++i)
        first.push_back(moving->members.get(i).as<KsObject>().get());
    for (int i = 0; i < others->length; ++i)
        second.push_back(others->members.get(i).as<KsObject>().get());
    int pairs = 0;
    for (auto _ : state) {
        pairs = 0;
        for (KsObject* one : first) {
            Hull a = hullOf(*one);
            for (KsObject* other : second) {
                Hull b = hullOf(*other);
                if (a.x + a.width > b.x && a.x < b.x + b.width && a.y + a.height > b.y &&
                    a.y < b.y + b.height)
                    ++pairs;
            }
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = pairs;
}
BENCHMARK(BruteForceOverlap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
