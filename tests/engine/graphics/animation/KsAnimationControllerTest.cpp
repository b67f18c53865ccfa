/*
 * Tests the sprite animation controller and the animations it plays, on fixture sprites whose
 * frames are numbered 4 x 4 strips or named 2 x 2 cells. The controller tests cover adding lists,
 * which drops frame numbers past the end, and playing by name, which sends warnings for unknown
 * names to the recording log. They also cover the frame index and its callback, finishing, random
 * frames, copying between controllers, and picking frames by name, prefix or index. The animation
 * tests build an animation directly, install it as the controller's current one and step time
 * through update. They check delays, directions, start frames, huge or non-finite times, restart,
 * clone and the angle a prerotated animation picks. A last group drives the controller and a
 * colour helper by name through Reflect.
 */
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/animation/KsAnimation.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/animation/KsFrameList.h"
#include "engine/graphics/animation/KsPrerotatedAnimation.h"
#include "platform/runtime/Reflect.h"
#include "tests/engine/graphics/AnimationTestSupport.h"

using kestrel::KsAnimation;
using kestrel::KsAnimationController;
using kestrel::KsFrameList;
using kestrel::KsPrerotatedAnimation;
using platform::Ref;

namespace {

class AnimationControllerTest : public animationtest::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        // Five frames numbered 0 to 4, so any frame number from 5 up is past the end.
        sprite = stripSprite(5);
        animation = sprite->animation;
    }

    std::vector<int> framesOf(const std::string& name) {
        auto anim = animation->getByName(name);
        // An unknown name gives an empty list, so comparing with an expected list still works.
        return anim ? anim->_frames->items : std::vector<int>{};
    }

    Ref<kestrel::KsSprite> sprite;
    Ref<KsAnimationController> animation;
};

TEST_F(AnimationControllerTest, AddDropsFramesPastTheEndIntoACopy) {
    auto callers = platform::make<KsFrameList>(std::vector<int>{0, 9, 1});
    // 9 is past the 5 frames, so the stored list is a new copy holding {0, 1} while the caller's
    // list keeps all three. A list with nothing to drop is stored as given.
    animation->add("walk", callers);
    EXPECT_EQ(framesOf("walk"), (std::vector<int>{0, 1}));
    EXPECT_EQ(callers->items, (std::vector<int>{0, 9, 1}));
    EXPECT_NE(animation->getByName("walk")->_frames, callers);

    auto kept = platform::make<KsFrameList>(std::vector<int>{0, 1});
    animation->add("run", kept);
    EXPECT_EQ(animation->getByName("run")->_frames, kept);

    // With both numbers past the end nothing is left, so no animation is added. No warning is
    // logged until play asks for the name.
    animation->add("none", std::vector<int>{7, 8});
    EXPECT_FALSE(animation->getByName("none"));
    EXPECT_TRUE(log->warnings.empty());
    animation->play("none");
    EXPECT_EQ(log->warnings, (std::vector<std::string>{"No animation called \"none\""}));
}

TEST_F(AnimationControllerTest, UnknownAndNullNamesAreWarnedAbout) {
    animation->add("walk", {0, 1, 2}, 10);
    animation->play("walk");
    // An unknown name warns and leaves "walk" playing, unpaused.
    animation->play("missing");
    EXPECT_EQ(animation->get_name(), std::optional<std::string>("walk"));
    EXPECT_FALSE(animation->get_curAnim()->paused);

    // A null name stops the current animation and warns with "null" as the name.
    animation->play(std::nullopt);
    EXPECT_FALSE(animation->get_curAnim());
    EXPECT_EQ(log->warnings, (std::vector<std::string>{"No animation called \"missing\"",
                                                       "No animation called \"null\""}));
    // Appending to an unknown name also warns, giving a third warning.
    animation->append("missing", {1});
    EXPECT_EQ(log->warnings.size(), 3u);
}

TEST_F(AnimationControllerTest, FrameIndexWrapsAndNotifiesOnlyOnChange) {
    std::vector<std::tuple<std::optional<std::string>, int, int>> calls;
    animation->callback = [&calls](std::optional<std::string> name, int frame, int index) {
        calls.emplace_back(name, frame, index);
    };
    // 7 wraps over 5 frames to 2, and the sprite shows frame 2. Setting 2 again does not call
    // back, so there is one call: no name (nothing is playing), frame 2, index 2.
    EXPECT_EQ(animation->set_frameIndex(7), 2);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[2]);
    animation->set_frameIndex(2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_tuple(std::optional<std::string>(), 2, 2));
}

TEST_F(AnimationControllerTest, PlayingTheCurrentNameResumesUnlessForced) {
    animation->add("loop", {0, 1, 2, 3}, 10);
    animation->play("loop");
    // At 10 frames a second the delay is 0.1 s, so 0.25 s passes two delays and reaches position
    // 2.
    animation->update(0.25);
    EXPECT_EQ(animation->get_curAnim()->curFrame, 2);
    // Playing the current name again keeps position 2; the force flag restarts at 0.
    animation->play("loop");
    EXPECT_EQ(animation->get_curAnim()->curFrame, 2);
    animation->play("loop", true);
    EXPECT_EQ(animation->get_curAnim()->curFrame, 0);
}

TEST_F(AnimationControllerTest, StatusWithoutAnAnimation) {
    // With no animation the controller reports finished and not paused, and setting finished to
    // false changes nothing.
    EXPECT_TRUE(animation->get_finished());
    EXPECT_FALSE(animation->get_paused());
    EXPECT_FALSE(animation->get_name());
    animation->set_finished(false);
    EXPECT_TRUE(animation->get_finished());
}

TEST_F(AnimationControllerTest, FinishingShowsTheListedLastFrame) {
    animation->add("pick", {4, 1, 3}, 10);
    animation->play("pick");
    // Finishing jumps to the last listed position. Its frame is 3, not the highest frame number,
    // 4.
    animation->set_finished(true);
    EXPECT_TRUE(animation->get_finished());
    EXPECT_EQ(animation->frameIndex, 3);
}

TEST_F(AnimationControllerTest, RandomFrameDropsTheCurrentAnimation) {
    auto single = stripSprite(1);
    single->animation->add("a", {0});
    single->animation->play("a");
    // randomFrame drops the current animation; with a single frame the only possible index is 0.
    single->animation->randomFrame();
    EXPECT_FALSE(single->animation->get_curAnim());
    EXPECT_EQ(single->animation->frameIndex, 0);
}

TEST_F(AnimationControllerTest, CopyFromSharesListsAndPlaysTheSameName) {
    animation->add("walk", {0, 1, 2}, 12);
    animation->play("walk");
    auto other = stripSprite(5);
    // copyFrom shares the frame lists instead of copying them and plays the same name. Once the
    // source is prerotated, copying leaves the target with no named animations and with a
    // prerotated animation set.
    other->animation->copyFrom(animation);
    EXPECT_EQ(other->animation->getByName("walk")->_frames, animation->getByName("walk")->_frames);
    EXPECT_EQ(other->animation->get_name(), std::optional<std::string>("walk"));

    animation->createPrerotated();
    other->animation->copyFrom(animation);
    EXPECT_TRUE(other->animation->_animations.empty());
    EXPECT_TRUE(other->animation->_prerotated);
}

class NamedFramesTest : public animationtest::SpriteFixture {};

TEST_F(NamedFramesTest, PrefixesSortByTheNumberInTheName) {
    // Matching names sort by their number: flyer (3, no number) comes first, then fly2 (1), fly3
    // (2) and fly10 (0). walk01 does not match the prefix.
    auto sprite = namedSprite({"fly10.png", "fly2.png", "fly3.png", "flyer.png", "walk01.png"});
    sprite->animation->addByPrefix("fly", "fly");
    auto anim = sprite->animation->getByName("fly");
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->_frames->items, (std::vector<int>{3, 1, 2, 0}));
}

TEST_F(NamedFramesTest, IndicesParseNumbersButStringIndicesMatchText) {
    auto sprite = namedSprite({"run01.png", "run2.png", "walk1.png"});
    auto& controller = *sprite->animation;
    // Indices compare as numbers, so 1 matches run01 and 2 matches run2. String indices must match
    // the text exactly: "1" finds no run1.png and "01" finds run01. addByNames keeps the given
    // order and skips "none".
    controller.addByIndices("run", "run", {1, 2}, ".png");
    EXPECT_EQ(controller.getByName("run")->_frames->items, (std::vector<int>{0, 1}));
    controller.addByStringIndices("text", "run", {"1", "01"}, ".png");
    EXPECT_EQ(controller.getByName("text")->_frames->items, (std::vector<int>{0}));
    controller.addByNames("names", {"walk1.png", "none", "run2.png"});
    EXPECT_EQ(controller.getByName("names")->_frames->items, (std::vector<int>{2, 1}));
}

TEST_F(NamedFramesTest, FrameNameStopsTheAnimationAndShowsTheFrame) {
    auto sprite = namedSprite({"a", "b", "c"});
    auto& controller = *sprite->animation;
    controller.add("all", {0, 1, 2}, 10);
    controller.play("all");
    // Setting a frame name stops the animation and shows that frame. An unknown name leaves index
    // 2 and logs no warning.
    controller.set_frameName("c");
    EXPECT_FALSE(controller.get_curAnim());
    EXPECT_EQ(controller.get_frameName(), std::optional<std::string>("c"));
    controller.set_frameName("zzz");
    EXPECT_EQ(controller.frameIndex, 2);
    EXPECT_TRUE(log->warnings.empty());
}

// --- the animations themselves

class AnimationTest : public animationtest::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        sprite = stripSprite(5);
    }

    // The animation is built directly and installed as the controller's current one, so its
    // updates set the controller's frame index.
    Ref<KsAnimation> make(std::vector<int> frames, int frameRate, bool looped) {
        auto anim = platform::make<KsAnimation>(sprite->animation.get(), "a",
                                                platform::make<KsFrameList>(std::move(frames)),
                                                frameRate, looped);
        sprite->animation->_curAnim = anim;
        return anim;
    }

    Ref<kestrel::KsSprite> sprite;
};

TEST_F(AnimationTest, AdvancesStrictlyAfterItsDelay) {
    // At 30 fps the delay is 1/30, about 0.0333 s. The leftover time is carried: 0.016, 0.032 and
    // then 0.048 passes one delay, which gives positions 0, 0, 1, 1, 2, 2.
    auto anim = make({0, 1, 2, 3, 4}, 30, true);
    anim->play();
    std::vector<int> positions;
    for (int i = 0; i < 6; ++i) {
        anim->update(0.016);
        positions.push_back(anim->curFrame);
    }
    EXPECT_EQ(positions, (std::vector<int>{0, 0, 1, 1, 2, 2}));

    auto exact = make({0, 1, 2}, 10, true);
    exact->play();
    // Exactly one delay of 0.1 s does not advance; only 0.001 s more moves to position 1.
    exact->update(0.1);
    EXPECT_EQ(exact->curFrame, 0);
    exact->update(0.001);
    EXPECT_EQ(exact->curFrame, 1);
}

TEST_F(AnimationTest, OnceThroughFinishesWhenTheLastFrameShows) {
    auto anim = make({0, 1, 2}, 10, false);
    anim->play();
    // 0.25 s passes two 0.1 s delays and reaches the last of three positions. A once-through
    // animation finishes there, and further time does not move it.
    anim->update(0.25);
    EXPECT_EQ(anim->curFrame, 2);
    EXPECT_TRUE(anim->finished);
    EXPECT_EQ(sprite->animation->frameIndex, 2);
    anim->update(1.0);
    EXPECT_EQ(anim->curFrame, 2);
}

TEST_F(AnimationTest, StartFramesAndDirections) {
    auto reversed = make({0, 1, 2, 3, 4}, 10, false);
    // In reverse, start 0 puts the animation on the last position, 4. 0.45 s then passes four
    // delays down to 0, where it finishes.
    reversed->play(true, true, 0);
    EXPECT_EQ(reversed->curFrame, 4);
    reversed->update(0.45);
    EXPECT_EQ(reversed->curFrame, 0);
    EXPECT_TRUE(reversed->finished);

    auto beyond = make({0, 1, 2, 3, 4}, 10, true);
    // A start past the end is clamped to position 4 and counts as finished even though the
    // animation loops. 0.15 s later the loop wraps to 0.
    beyond->play(true, false, 10);
    EXPECT_EQ(beyond->curFrame, 4);
    EXPECT_TRUE(beyond->finished);
    beyond->update(0.15);
    EXPECT_EQ(beyond->curFrame, 0);

    // A frame rate of 0 never advances. It is finished at once and stays at position 0, showing
    // frame 3.
    auto still = make({3, 1}, 0, true);
    still->play(true);
    EXPECT_TRUE(still->finished);
    still->update(5);
    EXPECT_EQ(still->curFrame, 0);
    EXPECT_EQ(sprite->animation->frameIndex, 3);

    auto random = make({0, 1, 2, 3, 4}, 10, true);
    // Start -1 picks a random position inside the list.
    random->play(true, false, -1);
    EXPECT_GE(random->curFrame, 0);
    EXPECT_LE(random->curFrame, 4);

    // An empty list still finishes after an update.
    auto empty = make({}, 10, false);
    empty->play(true);
    empty->update(1);
    EXPECT_TRUE(empty->finished);
}

// A time far beyond a round of positions (a large time scale, an update called by name with a
// value typed in the console) ends where its last round would, without passing every position
// one at a time; a time that is no finite number passes none and leaves the animation running.
TEST_F(AnimationTest, AHugeOrEndlessTimeEndsWhereItsLastRoundDoes) {
    int positionsShown = 0;
    // Counting the callback calls lets the exception end a run that would otherwise step through
    // positions one at a time.
    sprite->animation->callback = [&positionsShown](std::optional<std::string>, int, int) {
        // Passing the positions one at a time would not end: a bounded count of them fails.
        if (++positionsShown > 1000) throw std::runtime_error("every position passed in turn");
    };
    for (double time : {1e300, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(time);
        positionsShown = 0;
        auto looped = make({0, 1, 2, 3, 4}, 10, true);
        looped->play();
        ASSERT_NO_THROW(looped->update(time));
        // Each time may show at most three rounds of 5 positions, 15 in all.
        EXPECT_LE(positionsShown, 3 * 5) << "at most three rounds";
        const int before = looped->curFrame;
        looped->update(0.15);
        // The animation must still advance one position afterwards, so a huge time must not leave
        // it stuck.
        EXPECT_EQ(looped->curFrame, (before + 1) % 5) << "the animation runs on";
    }

    auto once = make({0, 1, 2, 3, 4}, 10, false);
    once->play();
    // A once-through animation given a huge time ends on its last position, 4, and finishes.
    once->update(1e300);
    EXPECT_EQ(once->curFrame, 4);
    EXPECT_TRUE(once->finished);
}

TEST_F(AnimationTest, RestartKeepsTheDirectionAndCloneSharesTheList) {
    auto anim = make({0, 1, 2}, 10, true);
    anim->play(true, true);
    anim->update(0.15);
    // A restart after reversed play returns to the reversed start, position 2, and stays reversed.
    // The clone shares the frame list and starts paused.
    anim->restart();
    EXPECT_TRUE(anim->reversed);
    EXPECT_EQ(anim->curFrame, 2);
    auto copy = anim->clone(sprite->animation.get()).as<KsAnimation>();
    EXPECT_EQ(copy->_frames, anim->_frames);
    EXPECT_TRUE(copy->paused);
}

TEST_F(AnimationTest, PrerotatedPicksTheNearestBakedAngle) {
    struct Case {
        double baked;
        double angle;
        int frame;
    };
    // Each case is the baked step in degrees, the requested angle and the expected index. 14.9 is
    // nearest to 10, giving 1. 355 and -5 wrap to 0. 22.5 at 45 goes down to 0 and 23 goes up to
    // 1. 725.5 is 5.5 after two turns, giving 0. 100 is nearest 90, giving 2.
    const Case cases[] = {{10, 14.9, 1}, {10, 355, 0},  {10, -5, 0}, {10, 360, 0},   {10, -0.5, 0},
                          {45, 22.4, 0}, {45, 22.5, 0}, {45, 23, 1}, {45, 725.5, 0}, {45, 100, 2}};
    for (const auto& c : cases) {
        auto anim = platform::make<KsPrerotatedAnimation>(sprite->animation.get(), c.baked);
        // curIndex starts each case at -1, so a result of 0 shows that set_angle wrote it.
        anim->curIndex = -1;
        anim->set_angle(c.angle);
        EXPECT_EQ(anim->curIndex, c.frame) << c.baked << " " << c.angle;
    }
    // 360 / 45 gives 8 baked rotations, even with a null controller.
    EXPECT_EQ(platform::make<KsPrerotatedAnimation>(nullptr, 45)->rotations, 8);
}

}  // namespace

// --- by-name access

namespace {

class ByNameTest : public animationtest::SpriteFixture {};

TEST_F(ByNameTest, AnimationsAndColoursAnswerByName) {
    using platform::Dynamic;
    using platform::Reflect;
    auto sprite = stripSprite(5);
    Dynamic controller(sprite->animation);
    // Adding by name applies the same filter: 9 is past the 5 frames, so curAnim has 2 frames,
    // while "frames" reports the sprite's 5.
    Reflect::callMethod(controller, "add",
                        {Dynamic("walk"), Dynamic::array({Dynamic(0), Dynamic(9), Dynamic(2)})});
    Reflect::setProperty(controller, "name", Dynamic("walk"));
    EXPECT_EQ(Reflect::getProperty(controller, "name").toString(), "walk");
    EXPECT_EQ(Reflect::getProperty(controller, "frames").toInt(), 5);
    EXPECT_EQ(
        Reflect::getProperty(Reflect::getProperty(controller, "curAnim"), "numFrames").toInt(), 2);

    Dynamic color(platform::ClassInfo::resolve("kestrel.util._KsColor.KsColor_Impl_"));
    // fromRGB clamps each channel: 300 becomes 0xFF, -5 becomes 0 and 128 becomes 0x80. With alpha
    // 0xFF this gives 0xFFFF0080.
    EXPECT_EQ(
        Reflect::callMethod(color, "fromRGB", {Dynamic(300), Dynamic(-5), Dynamic(128)}).toInt(),
        static_cast<int>(0xFFFF0080u));
    EXPECT_EQ(Reflect::getProperty(color, "RED").toInt(), static_cast<int>(0xFFFF0000u));
    // The three-digit "#FFF" gives null. toWebString prints only the RGB part as #RRGGBB and drops
    // the alpha.
    EXPECT_TRUE(Reflect::callMethod(color, "fromString", {Dynamic("#FFF")}).isNull());
    EXPECT_EQ(Reflect::callMethod(color, "toWebString", {Dynamic(static_cast<int>(0xFF0A0B0Cu))})
                  .toString(),
              "#0A0B0C");
}

}  // namespace
