/*
 * Tests the display list: transforms composed from child to stage, rotation and size read back
 * through scale, alpha multiplied down the tree, drawing to a stage or bitmap, stage events and
 * the rules for moving children. The render tests share a fixture whose 40 by 20 white stage is
 * drawn anew on each pixel read, so changes made between reads show. The event tests log each
 * object's added and removed events, with whether it had a stage when the event fired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Shape.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"
#include "support/Pixels.h"

using namespace platform;

namespace {

// The rectangle is drawn in the shape's own coordinates, so its x and y place it while the shape
// stays at the origin.
Ref<Shape> filledRect(double x, double y, double w, double h, int rgb) {
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(rgb);
    shape->get_graphics()->drawRect(x, y, w, h);
    shape->get_graphics()->endFill();
    return shape;
}

}  // namespace

TEST(DisplayListTest, TransformsComposeFromChildToStage) {
    auto parent = make<Sprite>();
    parent->set_x(100);
    parent->set_scaleX(2);
    parent->set_scaleY(2);
    auto child = make<Sprite>();
    child->set_x(10);
    child->set_rotation(90);
    parent->addChild(child);
    // (5, 0) in the child turns to (0, 5), moves to (10, 5), doubles to (20, 10), then +100.
    const Point global = child->localToGlobal(Point(5, 0));
    EXPECT_NEAR(global.x, 120, 1e-9);
    EXPECT_NEAR(global.y, 10, 1e-9);
    const Point back = child->globalToLocal(global);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

// Setting 270 reads back as -90. A fresh sprite given the copied matrix must get back the rotation
// and both scales, so scaleX 3 must stay apart from the rotation inside the matrix.
TEST(DisplayListTest, RotationWrapsAndMatrixRoundTrips) {
    auto s = make<Sprite>();
    s->set_rotation(270);
    EXPECT_DOUBLE_EQ(s->get_rotation(), -90);
    s->set_scaleX(3);
    auto t = make<Sprite>();
    t->setLocalMatrix(s->localMatrix());
    EXPECT_NEAR(t->get_rotation(), -90, 1e-9);
    EXPECT_NEAR(t->get_scaleX(), 3, 1e-9);
    EXPECT_NEAR(t->get_scaleY(), 1, 1e-9);
}

// The 40 by 10 content gives width 40 at scale 1, and width 80 needs scaleX 2. After a 90 degree
// turn the 80 by 10 box stands upright: 10 wide and 80 tall.
TEST(DisplayListTest, WidthAndHeightFollowContentAndScale) {
    auto s = make<Sprite>();
    s->addChild(filledRect(0, 0, 40, 10, 0xFF0000));
    EXPECT_DOUBLE_EQ(s->get_width(), 40);
    s->set_width(80);
    EXPECT_DOUBLE_EQ(s->get_scaleX(), 2);
    s->set_rotation(90);
    EXPECT_NEAR(s->get_width(), 10, 1e-9);
    EXPECT_NEAR(s->get_height(), 80, 1e-9);
}

// The two halves multiply: 0.5 × 0.5 = 0.25.
TEST(DisplayListTest, AlphaMultipliesDownTheTree) {
    auto outer = make<Sprite>();
    outer->set_alpha(0.5);
    auto inner = make<Sprite>();
    inner->set_alpha(0.5);
    outer->addChild(inner);
    EXPECT_DOUBLE_EQ(inner->concatenatedColorTransform().alphaMultiplier, 0.25);
    // Kept as given, above 1 and below 0 alike.
    for (double alpha : {3.0, 1.5, -0.5}) {
        inner->set_alpha(alpha);
        EXPECT_DOUBLE_EQ(inner->get_alpha(), alpha);
    }
}

class StageRenderTest : public ::testing::Test {
protected:
    Ref<Stage> stage = make<Stage>(40, 20, 0xFFFFFF);
    // The stage drawn anew, read at (x, y).
    std::uint32_t pixel(int x, int y) { return testsupport::pixelAt(*stage->renderFrame(), x, y); }
};

// Half-strength red over white keeps red at 255 and gives green and blue 255 × 0.5 ≈ 128, within
// 2. Outside the rectangle the stage stays opaque white.
TEST_F(StageRenderTest, NestedAlphaBlendsOverTheStageColour) {
    auto outer = make<Sprite>();
    outer->set_alpha(0.5);
    outer->addChild(filledRect(0, 0, 10, 10, 0xFF0000));
    stage->addChild(outer);
    const std::uint32_t p = pixel(5, 5);
    EXPECT_EQ(testsupport::redOf(p), 255);
    EXPECT_NEAR(testsupport::greenOf(p), 128, 2);
    EXPECT_NEAR(testsupport::blueOf(p), 128, 2);
    EXPECT_EQ(pixel(20, 5), 0xFFFFFFFFu);
}

// Alpha 1.5 draws opaque content exactly as alpha 1 would, with nothing brightened past the fill
// colour.
TEST_F(StageRenderTest, AlphaAboveOneDrawsOpaqueContentAsAtOne) {
    auto outer = make<Sprite>();
    outer->set_alpha(1.5);
    outer->addChild(filledRect(0, 0, 10, 10, 0x3366CC));
    stage->addChild(outer);
    EXPECT_EQ(pixel(5, 5), 0xFF3366CCu);
    EXPECT_EQ(pixel(20, 5), 0xFFFFFFFFu);
}

TEST_F(StageRenderTest, InvisibleObjectsAreSkipped) {
    auto shape = filledRect(0, 0, 10, 10, 0x0000FF);
    stage->addChild(shape);
    EXPECT_EQ(pixel(5, 5), 0xFF0000FFu);
    shape->set_visible(false);
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);
}

// The window is content x 15 to 25 and y 0 to 10, and the view sits at stage x 5. Stage x 16 is
// content 26, past the window. Width reports the window's 10. globalToLocal gives content
// coordinates: 7 − 5 + 15 = 17.
TEST_F(StageRenderTest, ScrollRectShiftsAndClipsTheContent) {
    auto view = make<Sprite>();
    view->addChild(filledRect(0, 0, 20, 20, 0xFF0000));
    view->addChild(filledRect(20, 0, 20, 20, 0x00FF00));
    view->set_x(5);
    Rectangle window(15, 0, 10, 10);
    view->set_scrollRect(&window);
    stage->addChild(view);
    // Stage x 5..15 shows content x 15..25: red up to content 20, then green.
    EXPECT_EQ(pixel(7, 5), 0xFFFF0000u);
    EXPECT_EQ(pixel(12, 5), 0xFF00FF00u);
    EXPECT_EQ(pixel(16, 5), 0xFFFFFFFFu);  // cut at the window's right edge
    EXPECT_EQ(pixel(7, 12), 0xFFFFFFFFu);  // and bottom edge
    EXPECT_DOUBLE_EQ(view->get_width(), 10);
    const Point local = view->globalToLocal(Point(7, 5));
    EXPECT_DOUBLE_EQ(local.x, 17);  // content coordinates
}

// Only the shift matrix places the sprite, so the 4 by 4 rectangle covers target pixels 2 to 5.
// (3, 3) is green and (1, 1) keeps the fill, read back as 0xFF000000.
TEST_F(StageRenderTest, BitmapDrawAlsoDrawsDisplayObjects) {
    auto sprite = make<Sprite>();
    sprite->set_x(30);  // the object's own placement is ignored by draw
    sprite->addChild(filledRect(0, 0, 4, 4, 0x00FF00));
    auto target = make<BitmapData>(8, 8, false, 0);
    Matrix shift(1, 0, 0, 1, 2, 2);
    target->draw(*sprite, &shift);
    EXPECT_EQ(testsupport::pixelAt(*target, 3, 3), 0xFF00FF00u);
    EXPECT_EQ(testsupport::pixelAt(*target, 1, 1), 0xFF000000u);
}

// The 2 by 2 bitmap at x 10 with scaleX 3 covers stage x 10 to 15: x 15 is its colour and x 16 the
// white stage.
TEST_F(StageRenderTest, BitmapsShowTheirPixels) {
    auto data = make<BitmapData>(2, 2, false, 0xFF123456);
    auto bitmap = make<Bitmap>(data);
    bitmap->set_x(10);
    bitmap->set_scaleX(3);
    stage->addChild(bitmap);
    EXPECT_EQ(pixel(15, 1), 0xFF123456u);
    EXPECT_EQ(pixel(16, 1), 0xFFFFFFFFu);
}

// Which stage events reached which object, in order.
class StageEventsTest : public ::testing::Test {
protected:
    Ref<Stage> stage = make<Stage>(10, 10);
    std::vector<std::string> log;

    // Each listener holds a raw pointer rather than a Ref, so it does not keep its own object
    // alive. It logs the name, the event type and whether get_stage was set when the event fired.
    void watch(const Ref<DisplayObject>& o, const std::string& name) {
        for (const char* type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
            o->addEventListener(type, [this, name, raw = o.get()](Event* e) {
                log.push_back(name + " " + e->get_type() + (raw->get_stage() ? " on" : " off"));
            });
    }
};

// The parent's events come before the child's. removedFromStage fires while get_stage is still
// set, and it is null only after removeChild returns.
TEST_F(StageEventsTest, AddedToStageFiresDuringAddChildForTheWholeSubtree) {
    auto parent = make<Sprite>();
    auto child = make<Sprite>();
    watch(parent, "parent");
    watch(child, "child");
    parent->addChild(child);
    EXPECT_TRUE(log.empty());  // not on the stage yet
    stage->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent addedToStage on", "child addedToStage on"}));
    log.clear();
    stage->removeChild(parent);
    EXPECT_EQ(
        log, (std::vector<std::string>{"parent removedFromStage on", "child removedFromStage on"}));
    EXPECT_EQ(child->get_stage(), nullptr);
}

// A child added by an addedToStage listener still gets its own addedToStage and a stage.
TEST_F(StageEventsTest, ListenerAddingAChildDuringAddedToStageWorks) {
    auto root = make<Sprite>();
    auto late = make<Sprite>();
    watch(late, "late");
    root->addEventListener(Event::ADDED_TO_STAGE, [&](Event*) { root->addChild(late); });
    // (the listener refers to the test's own handles, so no object keeps itself alive)
    stage->addChild(root);
    EXPECT_EQ(late->get_stage(), stage.get());
    EXPECT_EQ(log, (std::vector<std::string>{"late addedToStage on"}));
}

// Adding a present child again moves it to the top (index 1), and adding it to another parent
// takes it from the first. Adding an object to itself or to its own descendant throws
// invalid_argument, and so does removing a non-child. contains finds y even though it sits two
// levels down, under b's child a.
TEST(DisplayListTreeTest, ReAddingMovesToTopAndAdoptingMovesBetweenParents) {
    auto a = make<Sprite>(), b = make<Sprite>();
    auto x = make<Shape>(), y = make<Shape>();
    a->addChild(x);
    a->addChild(y);
    a->addChild(x);
    EXPECT_EQ(a->getChildIndex(x), 1);
    b->addChild(x);
    EXPECT_EQ(a->get_numChildren(), 1);
    EXPECT_EQ(x->get_parent(), b.get());
    EXPECT_THROW(a->addChild(a), std::invalid_argument);
    b->addChild(a);
    EXPECT_THROW(a->addChild(b), std::invalid_argument);
    EXPECT_THROW(a->removeChild(x), std::invalid_argument);
    EXPECT_THROW(a->getChildAt(5), std::out_of_range);
    EXPECT_TRUE(b->contains(y));
}
