/*
 * Checks KsPath, which steers an object through a list of node points by setting its velocity on
 * each manager update. step stands in for one engine frame: the manager update runs first, then
 * the test moves the object by velocity × STEP. At speed 80 each step therefore covers one 10 px
 * gap between nodes. follow makes a path for the fixture's object and counts completions through
 * onComplete; listed tells whether the manager still holds a path. Between cases the tests cancel
 * each path so that it stops steering the shared object.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsObject.h"
#include "engine/math/KsPoint.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsPathManager.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"

namespace {

using kestrel::KsObject;
using kestrel::KsPath;
using kestrel::KsPathNodes;
using kestrel::KsPoint;
using platform::Ref;

// With the default speed of 80 one step covers exactly 10 pixels.
constexpr double STEP = 0.125;

class KsPathTest : public servicetest::ServiceTest {
protected:
    // A point-sized object, so that its corner and its centre are the same.
    Ref<KsObject> object = platform::create<KsObject>(0.0, 0.0, 0.0, 0.0);
    // Every onComplete call of a path made by follow adds one; cases that check it set it back to
    // zero first.
    int completions = 0;

    static KsPathNodes nodesAt(std::initializer_list<std::pair<double, double>> list) {
        // The nodes live in a shared vector, so the path and the test see the same list.
        auto nodes = std::make_shared<std::vector<Ref<KsPoint>>>();
        for (const auto& [x, y] : list) nodes->push_back(KsPoint::get(x, y));
        return nodes;
    }
    Ref<KsPath> follow(const KsPathNodes& nodes, int mode, double speed = 80) {
        auto path = platform::make<KsPath>(object, nodes, speed, mode);
        path->onComplete = [this](const Ref<KsPath>&) { ++completions; };
        return path;
    }
    // One engine step: the manager steers, then the object moves by its velocity.
    void step() {
        KsPath::manager->update(STEP);
        // The velocity is applied here by hand: in these tests the manager update on its own
        // leaves the position where it was.
        object->setPosition(object->x + object->velocity->x * STEP,
                            object->y + object->velocity->y * STEP);
    }
    static bool listed(const Ref<KsPath>& path) {
        const auto& list = KsPath::manager->_paths;
        return std::find(list.begin(), list.end(), path) != list.end();
    }
};

TEST_F(KsPathTest, EachModeVisitsTheNodesInItsOrder) {
    struct {
        const char* name;
        int mode;
        std::initializer_list<std::pair<double, double>> nodes;
        double startX;
        std::vector<int> indices;
        int completions;
        bool finished;
    } cases[] = {
        {"forward", KsPath::FORWARD, {{0, 0}, {10, 0}, {20, 0}}, 0, {1, 2, 2}, 1, true},
        {"backward", KsPath::BACKWARD, {{0, 0}, {10, 0}, {20, 0}}, 20, {1, 0, 0}, 1, true},
        {"loop forward",
         KsPath::LOOP_FORWARD,
         {{0, 0}, {10, 0}, {20, 0}},
         0,
         {1, 2, 0, 0, 1, 2, 0},
         2,
         false},
        {"loop backward",
         KsPath::LOOP_BACKWARD,
         {{0, 0}, {10, 0}, {20, 0}},
         20,
         {1, 0, 2, 2, 1},
         1,
         false},
        {"yoyo", KsPath::YOYO, {{0, 0}, {10, 0}, {20, 0}}, 0, {1, 2, 1, 0, 1, 2}, 2, false},
        {"yoyo on one node", KsPath::YOYO, {{0, 0}}, 0, {0, 0, 0}, 3, false},
    };
    // Looping modes jump 20 px from one end to the other, which takes two steps, so that node's
    // index shows twice: loop forward goes 1, 2, then 0, 0 while crossing back from x 20 to x 0,
    // with a completion at each wrap. Yoyo counts each reversal at an end, and a single-node yoyo
    // stays on index 0 and completes on every step.
    for (const auto& c : cases) {
        completions = 0;
        object->setPosition(c.startX, 0);
        object->velocity->set(0, 0);
        auto path = follow(nodesAt(c.nodes), c.mode);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            step();
            seen.push_back(path->nodeIndex);
        }
        EXPECT_EQ(seen, c.indices) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_EQ(path->finished, c.finished) << c.name;
        // A finished path is dropped from the manager's list; a looping one stays in it.
        EXPECT_EQ(listed(path), !c.finished) << c.name;
        path->cancel();
    }
}

TEST_F(KsPathTest, AFinishedPathStopsItsObjectAndGivesBackItsFlag) {
    auto path = follow(nodesAt({{0, 0}, {10, 0}}), KsPath::FORWARD);
    // The object is marked immovable as soon as the path is made.
    EXPECT_TRUE(object->immovable);
    step();
    step();
    // Two nodes 10 px apart: the first step reaches the second node and the next one ends the
    // path, zeroing the velocity and clearing the flag.
    EXPECT_TRUE(path->finished);
    EXPECT_EQ(object->velocity->x, 0);
    EXPECT_EQ(object->velocity->y, 0);
    EXPECT_FALSE(object->immovable);
}

TEST_F(KsPathTest, HeadingsFollowTheScreenCompass) {
    struct {
        double x, y, angle;
    } cases[] = {{0, 10, 180}, {-10, 0, -90}, {10, 0, 90}, {0, -10, 0}, {10, 10, 135}};
    for (const auto& c : cases) {
        object->setPosition(0, 0);
        // Speed 5; with the extra true argument the test expects the object's angle to take the
        // path's heading.
        auto path = platform::make<KsPath>(object, nodesAt({{c.x, c.y}}), 5, KsPath::FORWARD, true);
        KsPath::manager->update(STEP);
        // Angles are degrees clockwise from straight up with y growing downward: (10, 0) is 90,
        // (0, 10) is 180, (-10, 0) is -90 and (10, 10), halfway between right and down, is 135.
        EXPECT_NEAR(path->angle, c.angle, 1) << c.x << "," << c.y;
        EXPECT_NEAR(object->angle, path->angle, 1e-9);
        // Whatever the direction, the velocity's length is the path's speed 5.
        EXPECT_NEAR(std::hypot(object->velocity->x, object->velocity->y), 5, 0.1);
        path->cancel();
    }
}

TEST_F(KsPathTest, OneAxisModesLeaveTheOtherAxisAlone) {
    struct {
        int mode;
        double keptX, keptY, keptVelocityX, keptVelocityY;
    } cases[] = {
        {KsPath::HORIZONTAL_ONLY, 0, 5, 80, 30},
        {KsPath::VERTICAL_ONLY, 5, 0, 30, 80},
    };
    for (const auto& c : cases) {
        object->setPosition(c.keptX, c.keptY);
        object->velocity->set(30, 30);
        auto path = follow(nodesAt({{0, 0}, {100, 100}}), c.mode);
        // Only the manager update runs, so the position is unchanged; the steered axis gets the
        // full speed 80 and the other axis keeps its 30.
        KsPath::manager->update(STEP);
        EXPECT_EQ(object->x, c.keptX);
        EXPECT_EQ(object->y, c.keptY);
        EXPECT_EQ(object->velocity->x, c.keptVelocityX);
        EXPECT_EQ(object->velocity->y, c.keptVelocityY);
        path->cancel();
    }
}

TEST_F(KsPathTest, AtSpeedZeroNothingMoves) {
    object->velocity->set(7, 7);
    auto path = follow(nodesAt({{0, 0}, {10, 0}}), KsPath::FORWARD, 0);
    step();
    // At speed 0 the path neither advances nor overwrites the velocity (7, 7) set before.
    EXPECT_EQ(path->nodeIndex, 0);
    EXPECT_EQ(object->velocity->x, 7);
}

TEST_F(KsPathTest, SetNodePastTheEndFinishesWithoutCancelling) {
    object->velocity->set(3, 4);
    auto path = follow(nodesAt({{0, 0}, {10, 0}, {20, 0}, {30, 5}}), KsPath::FORWARD);
    // An index past the end puts the object straight onto the last node (30, 5), reports
    // completion once and deactivates the path, yet leaves it in the manager's list and the
    // velocity (3, 4) untouched.
    path->setNode(99);
    EXPECT_EQ(object->x, 30);
    EXPECT_EQ(object->y, 5);
    EXPECT_TRUE(path->finished);
    EXPECT_FALSE(path->active);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(listed(path));
    EXPECT_EQ(object->velocity->x, 3);
}

TEST_F(KsPathTest, NodeEditing) {
    auto path = platform::make<KsPath>();
    EXPECT_FALSE(path->removeAt(0));
    EXPECT_FALSE(path->head());
    // Six nodes are offered and five are kept, with 0 first and 4 last.
    path->add(1, 1)->add(2, 2)->add(3, 3)->addAt(0, 0, 0)->addAt(9, 9, -1)->addAt(4, 4, 99);
    EXPECT_EQ(path->nodes->size(), 5u);
    EXPECT_EQ(path->head()->x, 0);
    EXPECT_EQ(path->tail()->x, 4);
    // Removal matches the point object itself: a new point with equal coordinates is not found,
    // though a node at (1, 1) is present.
    EXPECT_FALSE(path->remove(KsPoint::get(1, 1)));

    struct {
        int index;
        double removedX;
    } removals[] = {{99, 4}, {-1, 3}, {-99, 0}, {0, 1}};
    // 99 takes the last node (4), -1 the new last (3), -99 the first (0), and 0 the next first
    // (1), leaving one node.
    for (const auto& r : removals) EXPECT_EQ(path->removeAt(r.index)->x, r.removedX) << r.index;
    EXPECT_EQ(path->nodes->size(), 1u);
}

TEST_F(KsPathTest, DestroyReturnsEveryNodeToThePool) {
    auto path = platform::make<KsPath>();
    Ref<KsPoint> own = KsPoint::get(5, 5);
    // own is handed to the path with true, and destroy returns it to the pool together with the
    // node that add created; nodes is then null.
    path->addPoint(own, true)->add(1, 1);
    Ref<KsPoint> copy = (*path->nodes)[1];
    path->destroy();
    EXPECT_TRUE(own->_inPool);
    EXPECT_TRUE(copy->_inPool);
    EXPECT_FALSE(path->nodes);
}

TEST_F(KsPathTest, AStateSwitchDropsPathsAndARestartBringsThemBack) {
    auto path = follow(nodesAt({{0, 0}, {10, 0}, {20, 0}}), KsPath::LOOP_FORWARD);
    // The switch empties the manager's list but leaves the object immovable, so the following step
    // does not advance the path.
    switchState();
    EXPECT_TRUE(KsPath::manager->_paths.empty());
    EXPECT_TRUE(object->immovable);
    step();
    EXPECT_EQ(path->nodeIndex, 0);

    // restart registers the path again, and the next step moves it on to node 1.
    path->restart();
    step();
    EXPECT_EQ(path->nodeIndex, 1);
}

TEST_F(KsPathTest, APathWithoutNodesStaysIdle) {
    // With no node list, or an empty one, the path starts inactive and never completes.
    auto path = follow(nullptr, KsPath::FORWARD);
    EXPECT_FALSE(path->active);
    auto emptied = follow(nodesAt({}), KsPath::FORWARD);
    EXPECT_FALSE(emptied->active);
    step();
    EXPECT_EQ(completions, 0);
}

TEST_F(KsPathTest, DebugDrawingMarksTheEndsAndJoinsTheNodesOnTheCameraLayer) {
    auto camera = platform::make<kestrel::KsCamera>(0, 0, 100, 80, 1);
    camera->scroll->set(10, 4);
    auto path = platform::make<KsPath>();
    path->add(20, 20)->add(40, 20)->add(60, 30);
    path->debugColor = 0x0000FF;
    // With debugScrollY 0 only the horizontal scroll of 10 applies: node (20, 20) is drawn at (10,
    // 20), (40, 20) at (30, 20) and (60, 30) at (50, 30).
    path->debugScrollY = 0;
    path->drawDebug(camera);

    using Kind = platform::GraphicsCommand::Kind;
    struct Square {
        unsigned rgb;
        double left, right, top;
    };
    std::vector<Square> squares;
    int lines = 0;
    for (const auto& command : camera->debugLayer->get_graphics()->commands()) {
        if (command.kind == Kind::Stroke) {
            ++lines;
            // The two lines joining the three nodes use debugColor; the mask drops the alpha byte.
            EXPECT_EQ(command.stroke.argb & 0xFFFFFFu, 0x0000FFu);
            continue;
        }
        // Each filled square is measured by the bounds of its first contour.
        double left = 1e9, right = -1e9, top = 1e9;
        for (const auto& point : command.contours.at(0).points) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            top = std::min(top, point.y);
        }
        squares.push_back({command.fill.argb & 0xFFFFFFu, left, right, top});
    }
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_EQ(lines, 2);
    // Scrolled by (10, 4) with the vertical scroll factor 0: the first node sits at (10, 20).
    const Square expected[] = {
        {0x008000u, 8, 12, 18}, {0x0000FFu, 29, 31, 19}, {0xFF0000u, 48, 52, 28}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(squares[i].rgb, expected[i].rgb) << i;
        EXPECT_EQ(squares[i].left, expected[i].left) << i;
        EXPECT_EQ(squares[i].right, expected[i].right) << i;
        EXPECT_EQ(squares[i].top, expected[i].top) << i;
    }
}

}  // namespace
