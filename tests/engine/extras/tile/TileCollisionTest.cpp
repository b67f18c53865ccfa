#include <utility>
#include <vector>

#include "TileTestSupport.h"
#include "engine/core/group/KsTypedGroup.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using kestrel::KsObject;
using kestrel::KsPoint;
using kestrel::KsSprite;
using platform::Ref;

class TileCollision : public tiletest::TileWorld {
protected:
    // An object whose last position is (lastX, lastY) and that now stands at (x, y).
    static Ref<KsObject> moved(double lastX, double lastY, double x, double y, double size = 8) {
        auto object = platform::create<KsObject>(x, y, size, size);
        object->last->set(lastX, lastY);
        return object;
    }
};

TEST_F(TileCollision, OverlapIsStrictAndCountsOnlyCollidingCells) {
    auto map = csvMap("0,0,0\n0,1,0\n0,0,0");
    struct Case {
        double x, y;
        bool overlaps;
    };
    const Case cases[] = {
        {16, 8, false}, {0, 8, false}, {8, 0, false}, {8, 16, false},  // touching an edge only
        {15, 8, true},  {1, 9, true},  {8, 8, true},  {40, 40, false}, {-20, -20, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map->overlapsWithCallback(platform::create<KsObject>(c.x, c.y, 8, 8)), c.overlaps)
            << c.x << "," << c.y;
    }
    // A value past the sheet has no record: an open cell.
    map->setTileByIndex(0, 99);
    EXPECT_FALSE(map->overlapsWithCallback(platform::create<KsObject>(0, 0, 4, 4)));
}

TEST_F(TileCollision, TileCallbacksRunWithTheCellIndexAndTheFilter) {
    auto map = csvMap("2,1\n3,0");
    std::vector<std::pair<int, int>> calls;  // (tile value, cell index)
    auto record = [&calls](const Ref<KsObject>& tile, const Ref<KsObject>& object) {
        auto* hit = dynamic_cast<kestrel::KsTile*>(tile.get());
        calls.emplace_back(hit->index, hit->mapIndex);
        EXPECT_TRUE(object);
    };
    map->setTileProperties(2, KsObject::NONE, record);
    map->setTileProperties(3, KsObject::ANY, record, platform::ClassInfo::of<KsSprite>());

    // A non-colliding value still calls back, but does not count.
    EXPECT_FALSE(map->overlapsWithCallback(platform::create<KsObject>(1, 1, 4, 4)));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 0}}));

    // The filter suppresses the callback, not the collision.
    calls.clear();
    EXPECT_TRUE(map->overlapsWithCallback(platform::create<KsObject>(1, 9, 4, 4)));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(map->overlapsWithCallback(platform::create<KsSprite>(1, 9)));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{3, 2}}));

    // A callback answering false for a solid cell removes it from the result and its callback.
    calls.clear();
    EXPECT_FALSE(map->overlapsWithCallback(platform::create<KsSprite>(1, 9),
                                           [](auto&, auto&) { return false; }));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TileCollision, TheCallbackSeesEveryCollidingCellInRowOrder) {
    auto map = csvMap("1,1,0\n1,1,0\n0,0,1");
    std::vector<std::pair<double, double>> order;
    Ref<KsObject> passedFirst;
    auto object = platform::create<KsObject>(4, 4, 8, 8);
    auto callback = [&](const Ref<KsObject>& first, const Ref<KsObject>& second) {
        passedFirst = first;
        const Ref<KsObject>& tile = first == object ? second : first;
        order.emplace_back(tile->x, tile->y);
        return true;
    };
    EXPECT_TRUE(map->overlapsWithCallback(object, callback));
    EXPECT_EQ(order, (std::vector<std::pair<double, double>>{{0, 0}, {8, 0}, {0, 8}, {8, 8}}));
    EXPECT_NE(passedFirst, object);  // without flip the tile comes first

    order.clear();
    EXPECT_TRUE(map->overlapsWithCallback(object, callback, true));
    EXPECT_EQ(passedFirst, object);
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(TileCollision, SeparationStopsObjectsAtWalls) {
    // Open floor with a wall in column 2 (x 16 to 24) and one in column 4 (x 32 to 40).
    auto map = csvMap("0,0,1,0,1\n0,0,1,0,1");
    struct Case {
        const char* name;
        double lastX, x;
        double expectedX;
        int touching;
    };
    const Case cases[] = {
        {"walks into the wall", 6, 10, 8, KsObject::RIGHT},
        {"fast: 18 pixels in one step, 6 deep", 4, 14, 8, KsObject::RIGHT},
        {"from the right", 26, 22, 24, KsObject::LEFT},
        {"free in between", 24, 24, 24, KsObject::NONE},
    };
    for (const Case& c : cases) {
        auto object = moved(c.lastX, 4, c.x, 4);
        KsObject::separate(object, map);
        EXPECT_DOUBLE_EQ(object->x, c.expectedX) << c.name;
        EXPECT_EQ(object->touching, c.touching) << c.name;
    }
    // The map on either side of the pair.
    auto first = moved(6, 4, 10, 4);
    EXPECT_TRUE(KsObject::separateX(map, first));
    EXPECT_DOUBLE_EQ(first->x, 8);

    // A falling object lands on the top of a floor.
    auto floor = csvMap("0,0\n0,0\n1,1");
    auto faller = moved(4, 2, 4, 12, 6);
    EXPECT_TRUE(KsObject::separate(faller, floor));
    EXPECT_DOUBLE_EQ(faller->y, 10);
    EXPECT_EQ(faller->touching, KsObject::DOWN);
}

TEST_F(TileCollision, CellsLeftOfTheMapAreOutsideIt) {
    // Row 0 ends in a wall; an object hanging over the left edge of row 1 would, with wrapped
    // indexes, meet that wall.
    auto map = csvMap("0,0,1\n0,0,0");
    EXPECT_FALSE(map->overlapsWithCallback(platform::create<KsObject>(-4, 9, 6, 6)));
    EXPECT_FALSE(map->overlapsPoint(KsPoint::get(-4, 12)));
    EXPECT_TRUE(map->overlapsPoint(KsPoint::get(20, 4)));
    auto faraway = platform::create<KsObject>(-1e12, 9, 6, 6);
    EXPECT_FALSE(map->overlapsWithCallback(faraway));
}

TEST_F(TileCollision, GroupsPointsAndShiftedMaps) {
    auto map = csvMap("0,1\n0,0");
    auto group = platform::create<kestrel::KsGroup>();
    EXPECT_FALSE(map->overlaps(group));
    int tested = 0;
    map->setTileProperties(1, KsObject::ANY,
                           [&tested](const Ref<KsObject>&, const Ref<KsObject>&) { ++tested; });
    group->add(platform::create<KsObject>(0, 10, 4, 4));
    group->add(platform::create<KsObject>(10, 2, 4, 4));
    group->add(platform::create<KsObject>(12, 2, 4, 4));
    EXPECT_TRUE(map->overlaps(group));
    EXPECT_EQ(tested, 1);  // the walk ends at the first member that overlaps

    // As if the map's corner stood at (100, 100).
    auto there = platform::create<KsObject>(110, 102, 4, 4);
    EXPECT_TRUE(map->overlapsAt(100, 100, there));
    EXPECT_FALSE(map->overlaps(there));
    EXPECT_DOUBLE_EQ(map->x, 0);
    EXPECT_TRUE(there->overlapsAt(10, 2, map));

    EXPECT_TRUE(map->overlapsPoint(KsPoint::get(12, 4)));
    EXPECT_FALSE(map->overlapsPoint(KsPoint::get(4, 4)));
    camera->scroll->set(100, 0);
    EXPECT_TRUE(map->overlapsPoint(KsPoint::get(112, 4), true));
    EXPECT_TRUE(map->overlapsPoint(KsPoint::get(112, 4), true, camera));

    // A map that was never loaded overlaps nothing.
    auto empty = platform::create<kestrel::KsTilemap>();
    EXPECT_FALSE(empty->overlaps(there));
    EXPECT_FALSE(empty->overlapsPoint(KsPoint::get(0, 0)));
}

}  // namespace
