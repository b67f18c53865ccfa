#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/BitmapLog.h"
#include "engine/debug/Console.h"
#include "engine/debug/GraphicArrowRight.h"
#include "engine/debug/KsButtonAlignment.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Log.h"
#include "engine/debug/Stats.h"
#include "engine/debug/VCR.h"
#include "engine/debug/Watch.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/system/KsVersion.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/text/TextField.h"

namespace overlaytest {
namespace {

using kestrel::KsButtonAlignment;
using kestrel::KsDebugger;
using kestrel::KsG;
using kestrel::KsSystemButton;
using platform::Ref;
using Buttons = std::vector<Ref<KsSystemButton>>;

void click(KsSystemButton& button) {
    button.onMouseDown(nullptr);
    button.onMouseUp(nullptr);
}

double rightEdge(const KsSystemButton& button) { return button.get_x() + button.get_width(); }

// The buttons stand 10 pixels apart, in order, from `first`.
void expectRow(const Buttons& buttons, double first) {
    ASSERT_FALSE(buttons.empty());
    EXPECT_DOUBLE_EQ(buttons.front()->get_x(), first);
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_DOUBLE_EQ(buttons[i]->get_x(), rightEdge(*buttons[i - 1]) + 10) << "button " << i;
    }
}

using KsDebuggerTest = OverlayTest;

TEST_F(KsDebuggerTest, TheTopBarHoldsItsThreeGroupsInOrder) {
    KsDebugger& o = overlay();
    ASSERT_EQ(o._leftButtons.size(), 2u);
    expectRow(o._leftButtons, 10);
    // The version text rides on the second left button.
    auto version = o._leftButtons[1]->getChildAt(0).as<platform::TextField>();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->get_text(), KsG::VERSION->toString());

    // Middle: restart, pause/play, step, centred with the spacing after the last one counted.
    const Buttons middle{o.vcr->restartBtn, o.vcr->playbackToggleBtn, o.vcr->stepBtn};
    EXPECT_EQ(o._middleButtons, middle);
    expectRow(middle, 340 - (rightEdge(*middle.back()) + 10 - middle.front()->get_x()) / 2);

    // Right: the window toggles, then debug drawing; the last ends 10 pixels before the edge.
    const Buttons toggles{o.bitmapLog->toggleButton, o.log->toggleButton, o.watch->toggleButton,
                          o.console->toggleButton, o.stats->toggleButton};
    ASSERT_EQ(o._rightButtons.size(), 6u);
    EXPECT_EQ(Buttons(o._rightButtons.begin(), o._rightButtons.begin() + 5), toggles);
    expectRow(o._rightButtons, o._rightButtons.front()->get_x());
    EXPECT_DOUBLE_EQ(rightEdge(*o._rightButtons.back()), 670);
    for (const auto& button : o._rightButtons) {
        EXPECT_DOUBLE_EQ(button->get_y(), 10 - button->get_height() / 2);
    }

    // The bitmap log starts hidden, so its toggle starts dimmed; a click on a toggle flips its
    // window.
    EXPECT_TRUE(o.bitmapLog->toggleButton->toggled);
    EXPECT_FALSE(o.log->toggleButton->toggled);
    click(*o.log->toggleButton);
    EXPECT_FALSE(o.log->get_visible());
    EXPECT_TRUE(o.log->toggleButton->toggled);
    EXPECT_DOUBLE_EQ(o.log->toggleButton->get_alpha(), 0.3);
}

TEST_F(KsDebuggerTest, AddingAndRemovingButtonsReflowsAsAsked) {
    KsDebugger& o = overlay();
    const double firstRight = o._rightButtons.front()->get_x();
    // The overlay's own addButton leaves the layout alone unless asked...
    auto quiet =
        o.addButton(KsButtonAlignment::RIGHT, platform::make<kestrel::GraphicArrowRight>());
    EXPECT_DOUBLE_EQ(o._rightButtons.front()->get_x(), firstRight);
    EXPECT_DOUBLE_EQ(quiet->get_y(), 10 - 11 / 2.0);
    // ...the front end's asks for it.
    auto loud = KsG::debugger->addButton(KsButtonAlignment::LEFT, nullptr);
    EXPECT_DOUBLE_EQ(loud->get_y(), 10);
    EXPECT_DOUBLE_EQ(o._rightButtons.front()->get_x(), firstRight - 21);
    expectRow(o._rightButtons, firstRight - 21);

    // Removing (default: with a re-layout) takes the button out of its group and off the bar,
    // and re-flows all three groups.
    o.removeButton(quiet);
    EXPECT_FALSE(o.contains(quiet));
    EXPECT_EQ(std::count(o._rightButtons.begin(), o._rightButtons.end(), quiet), 0);
    EXPECT_DOUBLE_EQ(o._rightButtons.front()->get_x(), firstRight);
    EXPECT_EQ(o._leftButtons.back(), loud);
    KsG::debugger->removeButton(loud);
    EXPECT_EQ(o._leftButtons.size(), 2u);
}

TEST_F(KsDebuggerTest, RemovingAWindowSwapsItWithTheLast) {
    KsDebugger& o = overlay();
    auto extra = platform::create<kestrel::Window>("Extra", nullptr, 60, 40, true, nullptr, true);
    o.addWindow(extra);
    ASSERT_EQ(o._windows.size(), 6u);
    EXPECT_EQ(extra->_bounds, o._screenBounds) << "an added window keeps to the bounds";

    o.removeWindow(o.log);
    EXPECT_FALSE(o.contains(o.log));
    const std::vector<Ref<kestrel::Window>> expected{extra, o.bitmapLog, o.watch, o.console,
                                                     o.stats};
    EXPECT_EQ(o._windows, expected);
    o.removeWindow(o.log);  // not in the list any more: nothing changes
    EXPECT_EQ(o._windows, expected);
}

TEST_F(KsDebuggerTest, ThePointerOverTheVisibleOverlayKeepsClicksFromTheGame) {
    auto& backend = headless().backend();
    auto pressAt = [&](double x, double y) {
        backend.mouseMove(x, y);
        backend.mouseDown();
        headless().frameAfter(17);
        const bool pressed = KsG::mouse->get_pressed();
        backend.mouseUp();
        headless().frameAfter(17);
        return pressed;
    };
    // On the top bar: the overlay has the pointer and the system cursor shows.
    EXPECT_FALSE(pressAt(200, 10));
    EXPECT_TRUE(overlay().hasMouse);
    EXPECT_TRUE(KsG::mouse->useSystemCursor);
    // Over no window: the game takes the click.
    EXPECT_TRUE(pressAt(430, 120));
    EXPECT_FALSE(overlay().hasMouse);
    EXPECT_FALSE(KsG::mouse->useSystemCursor);
    // Hidden, the overlay takes nothing.
    KsG::debugger->set_visible(false);
    EXPECT_TRUE(pressAt(200, 10));

    // Leaving the overlay while the game is paused keeps the system cursor.
    KsG::debugger->set_visible(true);
    backend.mouseMove(200, 10);
    KsG::vcr->pause();
    backend.mouseMove(430, 120);
    EXPECT_FALSE(overlay().hasMouse);
    EXPECT_TRUE(KsG::mouse->useSystemCursor);
}

TEST_F(KsDebuggerTest, TheDebugDrawingButtonIsDimmedWhileDebugDrawingIsOff) {
    auto& button = *overlay()._rightButtons.back();
    ASSERT_FALSE(KsG::debugger->drawDebug);
    EXPECT_TRUE(button.toggled);
    click(button);
    EXPECT_TRUE(KsG::debugger->drawDebug);
    EXPECT_FALSE(button.toggled);
    EXPECT_DOUBLE_EQ(button.get_alpha(), 1.0);
    click(button);
    EXPECT_FALSE(KsG::debugger->drawDebug);
    EXPECT_TRUE(button.toggled);
    // Switched elsewhere, the button follows.
    KsG::debugger->set_drawDebug(true);
    EXPECT_FALSE(button.toggled);
}

// The two left buttons open the engine's pages; the opener gets each address as it stands.
class KsDebuggerLinkTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        platform::UrlOpener::recordRequests();
        platform::UrlOpener::clearRequests();
        homepage = KsDebugger::HOMEPAGE_URL;
        source = KsDebugger::SOURCE_URL;
    }
    void TearDown() override {
        KsDebugger::HOMEPAGE_URL = homepage;
        KsDebugger::SOURCE_URL = source;
        kestrel::KsVersion::sha = platform::Dynamic("");
        platform::UrlOpener::clearRequests();
        OverlayTest::TearDown();
    }
    std::vector<std::string> opened() {
        std::vector<std::string> urls;
        for (const auto& request : platform::UrlOpener::requests()) {
            EXPECT_EQ(request.target, "_blank");
            urls.push_back(request.url);
        }
        platform::UrlOpener::clearRequests();
        return urls;
    }
    std::string homepage, source;
};

TEST_F(KsDebuggerLinkTest, TheLeftButtonsOpenTheConfiguredPages) {
    using Urls = std::vector<std::string>;
    click(*overlay()._leftButtons[0]);
    EXPECT_EQ(opened(), Urls{KsDebugger::HOMEPAGE_URL});
    click(*overlay()._leftButtons[1]);
    EXPECT_EQ(opened(), Urls{KsDebugger::SOURCE_URL});

    // A build's commit leads to that commit's page; an address without a scheme gets "http://".
    kestrel::KsVersion::sha = platform::Dynamic("4f2a9c1");
    KsDebugger::SOURCE_URL = "source.example.org/kestrel";
    overlay().openGitHub();
    EXPECT_EQ(opened(), Urls{"http://source.example.org/kestrel/commit/4f2a9c1"});
}

TEST_F(KsDebuggerLinkTest, ShellCharactersReachTheOpenerAsOneUnchangedArgument) {
    const std::string sha = "1;touch${IFS}/tmp/x|id&&`id`$(id)>out'\"";
    kestrel::KsVersion::sha = platform::Dynamic(sha);
    KsDebugger::SOURCE_URL = "https://source.example.org/kestrel";
    overlay().openGitHub();
    EXPECT_EQ(opened(),
              std::vector<std::string>{"https://source.example.org/kestrel/commit/" + sha});
}

TEST_F(KsDebuggerTest, RestartWhilePausedSwitchesStateAndStaysPaused) {
    auto before = headless().state();
    KsG::vcr->pause();
    const int statsFrames = overlay().stats->_totalCount;
    headless().frameAfter(17);
    EXPECT_EQ(overlay().stats->_totalCount, statsFrames)
        << "a paused frame does not reach the overlay";

    click(*overlay().vcr->restartBtn);
    headless().frameAfter(17);
    EXPECT_NE(headless().state(), before);
    EXPECT_EQ(overlay().console->registeredObjects["state"].object().get(),
              static_cast<platform::Object*>(headless().state().get()));
    EXPECT_TRUE(KsG::vcr->paused);
    EXPECT_EQ(overlay().stats->_totalCount, statsFrames + 1) << "the switching frame ran";
    auto restarted = headless().state();
    headless().frameAfter(17);
    EXPECT_EQ(headless().state(), restarted);
    EXPECT_EQ(overlay().stats->_totalCount, statsFrames + 1);
}

}  // namespace
}  // namespace overlaytest

namespace overlaytest {
namespace {

TEST_F(KsDebuggerTest, DestroyTakesTheWindowsAndTopBarOffAndDestroysTheButtons) {
    KsDebugger& o = overlay();
    auto firstButton = o._rightButtons.front();
    o.log->close();  // already gone before the overlay goes
    o.destroy();
    EXPECT_TRUE(o._leftButtons.empty() && o._middleButtons.empty() && o._rightButtons.empty());
    EXPECT_TRUE(o._windows.empty());
    EXPECT_FALSE(o.stats || o.log || o.watch || o.console || o.bitmapLog);
    EXPECT_FALSE(firstButton->upHandler) << "the buttons were destroyed";
    EXPECT_TRUE(o.vcr) << "the VCR is left as it is";
    // The hub's signals no longer reach the destroyed parts (under the sanitizers a stale
    // listener would show here).
    KsG::debugger->set_drawDebug(true);
    KsG::resetState();
    headless().frameAfter(17);
    // Only the inert buttons stay on the sprite: no window and no top bar.
    for (int i = 0; i < o.get_numChildren(); ++i) {
        EXPECT_TRUE(o.getChildAt(i).as<KsSystemButton>()) << "child " << i;
    }
    EXPECT_FALSE(o._topBar);
}

}  // namespace
}  // namespace overlaytest
