/*
 * Exercises the tilemap's path search on small CSV maps with 8-pixel cells, so 4, 12 and 20 are
 * cell centres. The find helper turns findPath's points into plain pairs and marks a null result
 * with one (-1, -1) entry. The clear helper passes each pair of consecutive points to ray, to
 * prove that a path crosses no wall. Further tests cover the distance table behind the search, the
 * downhill walk over it, ray hits, thinning, and maps scaled to no size.
 */
#include <utility>
#include <vector>

#include "TileTestSupport.h"
#include "engine/extras/tile/KsTilemapBuffer.h"
#include "engine/math/KsCallbackPoint.h"

namespace {

using kestrel::KsPoint;
using kestrel::KsTilemap;
using platform::Ref;

using Points = std::vector<std::pair<double, double>>;

class PathFinding : public tiletest::TileWorld {
protected:
    // The path as plain coordinates, or one (-1, -1) entry for null.
    static Points find(const Ref<KsTilemap>& map, double sx, double sy, double ex, double ey,
                       bool simplify = true, bool raySimplify = false, bool wideDiagonal = true) {
        auto path = map->findPath(KsPoint::get(sx, sy), KsPoint::get(ex, ey), simplify, raySimplify,
                                  wideDiagonal);
        if (!path) return {{-1, -1}};
        Points points;
        for (const auto& point : *path) points.emplace_back(point->x, point->y);
        return points;
    }

    // True when no segment of the path crosses a wall.
    static bool clear(const Ref<KsTilemap>& map, const Points& path) {
        for (std::size_t i = 1; i < path.size(); ++i) {
            if (!map->ray(KsPoint::get(path[i - 1].first, path[i - 1].second),
                          KsPoint::get(path[i].first, path[i].second)))
                return false;
        }
        return true;
    }
};

const Points NONE = {{-1, -1}};

TEST_F(PathFinding, FindsOrRefusesPaths) {
    auto open = csvMap("0,0,0\n0,0,0\n0,0,0");
    auto walled = csvMap("0,1,0\n1,0,0\n0,0,0");    // top-middle and middle-left walls
    auto enclosed = csvMap("0,0,0\n0,1,1\n0,1,0");  // the bottom-right cell is shut in
    auto corridor = csvMap("0,0,0,0,0");
    auto column = csvMap("0\n0\n0\n0\n0");
    struct Case {
        const char* name;
        Ref<KsTilemap> map;
        double sx, sy, ex, ey;
        bool simplify, wideDiagonal;
        Points path;
    };
    // End points keep their exact coordinates and the steps between them are cell centres;
    // simplifying drops a centre on the line of its neighbours, as (12, 12) between (3, 5) and
    // (21, 19). With wide diagonals, a diagonal step beside a wall is refused, so the walled map
    // yields no path from cell 0 to cell 4.
    const Case cases[] = {
        {"same cell", open, 2, 3, 5, 6, true, true, {{5, 6}}},
        {"diagonal, unsimplified", open, 3, 5, 21, 19, false, true, {{3, 5}, {12, 12}, {21, 19}}},
        {"diagonal, simplified", open, 3, 5, 21, 19, true, true, {{3, 5}, {21, 19}}},
        {"straight row", corridor, 4, 4, 36, 4, true, true, {{4, 4}, {36, 4}}},
        {"straight column", column, 4, 4, 4, 36, true, true, {{4, 4}, {4, 36}}},
        {"end in a wall", walled, 4, 4, 12, 4, true, true, NONE},
        {"start in a wall", walled, 12, 4, 20, 20, true, true, NONE},
        {"squeezing between two walls", walled, 4, 4, 12, 12, false, false, {{4, 4}, {12, 12}}},
        {"refused with wide diagonals", walled, 4, 4, 12, 12, false, true, NONE},
        {"shut in", enclosed, 4, 4, 20, 20, true, true, NONE},
        {"start left of the map", open, -4, 4, 20, 20, true, true, NONE},
        {"end below the map", open, 4, 4, 4, 30, true, true, NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find(c.map, c.sx, c.sy, c.ex, c.ey, c.simplify, false, c.wideDiagonal), c.path)
            << c.name;
    }
    // A map that was never loaded has no cells, so even a zero-length search gives null.
    auto never = platform::create<KsTilemap>();
    EXPECT_EQ(find(never, 0, 0, 0, 0), NONE);
}

TEST_F(PathFinding, GoesThroughAGapAndKeepsItsCorners) {
    // A wall down column 2 with a gap in row 1.
    auto map = csvMap("0,0,1,0,0\n0,0,0,0,0\n0,0,1,0,0");
    for (bool raySimplify : {false, true}) {
        const Points path = find(map, 4, 4, 36, 4, true, raySimplify);
        ASSERT_GE(path.size(), 3u) << raySimplify;
        EXPECT_EQ(path.front(), std::make_pair(4.0, 4.0));
        EXPECT_EQ(path.back(), std::make_pair(36.0, 4.0));
        EXPECT_TRUE(clear(map, path)) << raySimplify;
    }
    // Unsimplified, the path drops into row 1 at (12, 12), crosses the gap and climbs back;
    // simplifying removes (20, 12), which shares a row with both of its neighbours.
    EXPECT_EQ(find(map, 4, 4, 36, 4, false),
              (Points{{4, 4}, {12, 12}, {20, 12}, {28, 12}, {36, 4}}));
    EXPECT_EQ(find(map, 4, 4, 36, 4, true), (Points{{4, 4}, {12, 12}, {28, 12}, {36, 4}}));

    // The only way round a wall is a corner whose neighbours share a row: the corner stays.
    auto detour = csvMap("0,0,0\n0,1,0");
    EXPECT_EQ(find(detour, 4, 12, 20, 12, true, false, false),
              (Points{{4, 12}, {12, 4}, {20, 12}}));
    // With wide diagonals, the step from (4, 12) to (12, 4) would pass the wall's corner, so the
    // path goes up, along row 0 and down; (12, 4) is dropped, while both corners stay.
    const Points around = find(detour, 4, 12, 20, 12, true, false, true);
    EXPECT_EQ(around, (Points{{4, 12}, {4, 4}, {20, 4}, {20, 12}}));
    EXPECT_TRUE(clear(detour, around));
}

TEST_F(PathFinding, DistancesSpreadFromTheStart) {
    auto map = csvMap("0,1,0\n0,1,0\n0,0,0");
    // For each cell in row order, the table holds the number of steps from start cell 0, and -2
    // for each wall: the start column reads 0, 1, 2, and the bottom row leads round to 6 at cell
    // 2.
    auto full = map->computePathDistance(0, 2, true, false);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (std::vector<int>{0, -2, 6, 1, -2, 5, 2, 3, 4}));
    auto stopped = map->computePathDistance(0, 3, true, true);
    ASSERT_TRUE(stopped);
    EXPECT_EQ((*stopped)[8], -1);                        // the search ended at the end cell
    EXPECT_FALSE(map->computePathDistance(0, 4, true));  // a wall is never reached
    // A start of -1, or an end of 9 (past the nine cells), gives null rather than a table.
    EXPECT_FALSE(map->computePathDistance(-1, 2, true));
    EXPECT_FALSE(map->computePathDistance(0, 9, true));
}

TEST_F(PathFinding, RaysStopAtTheFirstWallSide) {
    auto row = csvMap("0,0,1,0,0");
    auto column = csvMap("0\n0\n1\n0\n0");
    struct Case {
        const char* name;
        Ref<KsTilemap> map;
        double sx, sy, ex, ey;
        bool clear;
        double hitX, hitY;
    };
    const Case cases[] = {
        {"left to right", row, 4, 4, 36, 4, false, 16, 4},
        {"right to left", row, 36, 4, 4, 4, false, 24, 4},
        {"downward", column, 4, 4, 4, 36, false, 4, 16},
        {"upward", column, 4, 36, 4, 4, false, 4, 24},
        {"open stretch", row, 4, 4, 12, 4, true, 0, 0},
        {"no distance", row, 20, 4, 20, 4, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The result is preset to -7 to show that a clear ray leaves it untouched; a blocked ray
        // writes the side of the wall cell it meets, x 16 from the left and x 24 from the right.
        Ref<KsPoint> result = KsPoint::get(-7, -7);
        EXPECT_EQ(c.map->ray(KsPoint::get(c.sx, c.sy), KsPoint::get(c.ex, c.ey), result), c.clear)
            << c.name;
        if (c.clear) {
            EXPECT_EQ(result->x, -7) << c.name;  // untouched
        } else {
            EXPECT_DOUBLE_EQ(result->x, c.hitX) << c.name;
            EXPECT_DOUBLE_EQ(result->y, c.hitY) << c.name;
        }
    }
    // The hit point is relative to the map's corner.
    row->setPosition(100, 50);
    Ref<KsPoint> hit = KsPoint::get();
    EXPECT_FALSE(row->ray(KsPoint::get(104, 54), KsPoint::get(136, 54), hit));
    EXPECT_DOUBLE_EQ(hit->x, 16);
    EXPECT_DOUBLE_EQ(hit->y, 4);

    // Tiles of no size and zero resolutions end at once.
    auto never = platform::create<KsTilemap>();
    EXPECT_TRUE(never->ray(KsPoint::get(0, 0), KsPoint::get(100, 100)));
    EXPECT_TRUE(row->ray(KsPoint::get(104, 54), KsPoint::get(136, 54), nullptr, 0));
}

TEST_F(PathFinding, WalkingAndThinningFollowTheirOrder) {
    auto map = csvMap("0,0,0\n0,0,0\n0,0,0");
    // From the centre, up and right both fall to 1: up is tried first.
    std::vector<Ref<KsPoint>> walked;
    // The list is a distance table and 4 the cell where the walk starts; each step moves to a
    // neighbour with a lower distance, so the walk records the centres of the middle, top-middle
    // and top-left cells.
    map->walkPath({0, 1, 2, 2, 2, 1, 2, 2, 2}, 4, walked);
    Points cells;
    for (const auto& point : walked) cells.emplace_back(point->x, point->y);
    EXPECT_EQ(cells, (Points{{12, 12}, {12, 4}, {4, 4}}));

    // A blocked first step keeps the first point as the source; a later point in sight of it
    // makes the point before unnecessary.
    auto wall = csvMap("0,1,0");
    std::vector<Ref<KsPoint>> points{KsPoint::get(4, 4), KsPoint::get(20, 4), KsPoint::get(4, 6)};
    wall->raySimplifyPath(points);
    ASSERT_TRUE(points[0] && points[2]);
    // Thinning blanks removed points in place rather than erasing them, so the vector keeps its
    // three slots with the middle one null.
    EXPECT_FALSE(points[1]);
    EXPECT_DOUBLE_EQ(points[0]->x, 4);
}

TEST_F(PathFinding, TilesOfNoSizeAnswerWithoutDividing) {
    auto map = csvMap("0,1\n0,0");
    // Scaling by 0 leaves tiles of no size; each query below must still answer with its out-of-map
    // or empty result.
    map->scale->set(0, 0);
    EXPECT_DOUBLE_EQ(map->width, 0);
    EXPECT_EQ(find(map, 1, 1, 2, 2), NONE);  // no point lies on a map of no size
    EXPECT_TRUE(map->ray(KsPoint::get(0, 0), KsPoint::get(10, 10)));
    EXPECT_FALSE(map->overlapsWithCallback(platform::create<kestrel::KsObject>(0, 0, 5, 5)));
    EXPECT_EQ(map->getTileIndexByCoords(KsPoint::get(3, 3)), -1);
    map->draw();
    ASSERT_EQ(map->_buffers.size(), 1u);
    EXPECT_EQ(map->_buffers[0]->columns, 2);  // a window over the whole map
}

}  // namespace
