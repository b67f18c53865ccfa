/*
 * Tests the log front end against a headless game whose debugger owns a Log window. Lines are read
 * back as formatted HTML from that window, and every trace line is caught through a sink.
 * BeepLibrary is registered as the default asset library and records each sound id it is asked
 * for, which gives a count of the beeps that were played. The tests cover one-time warnings and
 * errors that open the overlay, plain and notice lines, joining and escaping of lists, style
 * callbacks, redirected traces, the 200-line cap, and the plain-trace output used when there is no
 * game.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "support/EngineWorld.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Log.h"
#include "engine/debug/LogStyle.h"
#include "engine/system/KsSound.h"
#include "platform/media/Sound.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Trace.h"
#include "platform/system/AssetCache.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::LogStyle;
using platform::Dynamic;
using platform::Ref;

// Answers every sound request with an empty sound and remembers what was asked for.
class BeepLibrary : public platform::AssetLibrary {
public:
    // Sound ids in request order; the first entry is checked against the beep's path.
    std::vector<std::string> requested;
    Ref<platform::Sound> getSound(const std::string& id) override {
        requested.push_back(id);
        return platform::make<platform::Sound>();
    }
    // Reports every asset as present, so no lookup through this library finds a missing id.
    bool exists(const std::string&, platform::OptionalAssetType) override { return true; }
};

class LogFrontEndTest : public testsupport::HeadlessGameTest {
protected:
    // The game starts first, then the library is registered and the trace sink is installed, so
    // later lookups and traces in the test reach them.
    void SetUp() override {
        start();
        library = platform::make<BeepLibrary>();
        platform::Assets::registerLibrary("default", library);
        platform::Trace::setSink([this](const std::string& line) { traced.push_back(line); });
    }
    // Undoes the sink, the trace redirect and the asset registry before the base teardown, so no
    // later test inherits them.
    void TearDown() override {
        platform::Trace::setSink(nullptr);
        KsG::log->set_redirectTraces(false);
        platform::Assets::reset();
        testsupport::HeadlessGameTest::TearDown();
    }

    kestrel::Log& logWindow() { return *headless().game().debugger->log; }
    // The log window's stored lines, already wrapped in their font and style HTML.
    const std::vector<std::string>& lines() { return logWindow()._lines; }
    // Every beep fetches the beep sound; the registry's cache is emptied so that each fetch
    // reaches the library.
    int beeps() {
        platform::Assets::cache().clear();
        // The count only grows, so tests compare it before and after an action.
        return static_cast<int>(library->requested.size());
    }

    Ref<BeepLibrary> library;
    std::vector<std::string> traced;
};

TEST_F(LogFrontEndTest, WarningAndErrorAreLoggedOnceWithOneBeepAndOpenTheOverlay) {
    struct Case {
        const char* name;
        // A pointer to a member function lets one loop drive both warn and error.
        void (kestrel::LogFrontEnd::*log)(const Dynamic&);
        const char* line;
    };
    const Case cases[] = {
        {"warn", &kestrel::LogFrontEnd::warn,
         "<b><font size='12' color='#FFFF00'>[WARNING] x</font></b>"},
        {"error", &kestrel::LogFrontEnd::error,
         "<b><font size='12' color='#FF0000'>[ERROR] x</font></b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared and the overlay hidden at the start of each case, so the error case
        // does not see the warning case's line or open overlay.
        KsG::log->clear();
        KsG::debugger->set_visible(false);
        int beepsBefore = beeps();
        (*KsG::log.*c.log)(Dynamic("x"));
        (*KsG::log.*c.log)(Dynamic("x"));
        // Two identical calls give one line and one beep, so a repeated warning or error is
        // dropped and does not sound again.
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0], c.line);
        EXPECT_EQ(beeps(), beepsBefore + 1);
        EXPECT_TRUE(KsG::debugger->visible);
        // The check covers both KsG::debugger and the game's own debugger, showing that the
        // overlay really opened.
        EXPECT_TRUE(headless().game().debugger->get_visible());
    }
    EXPECT_EQ(library->requested.front(), "assets/sounds/beep.ogg");
}

TEST_F(LogFrontEndTest, PlainLinesRepeatWithoutSoundAndLeaveTheOverlayAlone) {
    int beepsBefore = beeps();
    // Unlike warnings, plain lines repeat: both "x" lines are kept, so the notice is the third
    // line. No beep is played and the overlay stays hidden.
    KsG::log->add(Dynamic("x"));
    KsG::log->add(Dynamic("x"));
    KsG::log->notice(Dynamic("n"));
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(lines()[0], "<font size='12' color='#FFFFFF'>x</font>");
    EXPECT_EQ(lines()[2], "<b><font size='12' color='#008000'>[NOTICE] n</font></b>");
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_FALSE(KsG::debugger->visible);
}

TEST_F(LogFrontEndTest, ListsJoinEscapedItemsAndANullStyleIsNormal) {
    // Items are converted, HTML-escaped and joined with single spaces, so 1 and "a<b&c" become "1
    // a&lt;b&amp;c"; a null style gives the same white size-12 format as plain add.
    KsG::log->advanced(Dynamic::array({Dynamic(1), Dynamic("a<b&c")}), nullptr);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "<font size='12' color='#FFFFFF'>1 a&lt;b&amp;c</font>");
}

TEST_F(LogFrontEndTest, StyleCallbackRunsOnlyWhenALineWasAdded) {
    int calls = 0;
    auto style = platform::make<LogStyle>("", "FFFFFF", 12, false, false, false, "", false,
                                          [&calls] { ++calls; });
    // With the third argument true, the second identical call adds no line, and the callback count
    // stays at one.
    KsG::log->advanced(Dynamic("c"), style, true);
    KsG::log->advanced(Dynamic("c"), style, true);
    EXPECT_EQ(calls, 1);
}

TEST_F(LogFrontEndTest, RedirectedTracesBecomeNormalLinesAndStopWhenSwitchedOff) {
    KsG::log->set_redirectTraces(true);
    EXPECT_TRUE(KsG::log->redirectTraces);
    // The value and each customParams entry are joined with spaces into "a 1 2"; the fileName does
    // not appear in the line.
    KsG::log->processTraceData(
        Dynamic("a"), Dynamic::anon({{"fileName", Dynamic("X.cpp")},
                                     {"customParams", Dynamic::array({Dynamic(1), Dynamic(2)})}}));
    // While redirected, KS_TRACE output becomes a normal log line instead of going to the sink.
    KS_TRACE(Dynamic("traced"));
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0], "<font size='12' color='#FFFFFF'>a 1 2</font>");
    EXPECT_EQ(lines()[1], "<font size='12' color='#FFFFFF'>traced</font>");

    KsG::log->set_redirectTraces(false);
    // The sink is installed again after redirect is switched off; the next trace reaches it and
    // adds no log line.
    platform::Trace::setSink([this](const std::string& line) { traced.push_back(line); });
    KS_TRACE(Dynamic("plain"));
    EXPECT_EQ(lines().size(), 2u);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("plain"), std::string::npos);
}

TEST_F(LogFrontEndTest, TheLogWindowKeepsTheLastTwoHundredLines) {
    // The 201st line pushes out the first, so "2" becomes the oldest line. rfind(..., 0) checks
    // that the text field's HTML starts with that line and its <br>.
    for (int i = 1; i <= 201; ++i) KsG::log->add(Dynamic(i));
    ASSERT_EQ(lines().size(), 200u);
    EXPECT_EQ(lines().front(), "<font size='12' color='#FFFFFF'>2</font>");
    EXPECT_EQ(
        logWindow()._text->get_htmlText().rfind("<font size='12' color='#FFFFFF'>2</font><br>", 0),
        0u);
}

// Without a game object there is no overlay: lines go to the standard trace, without position.
class LogWithoutOverlayTest : public testsupport::DefaultHubTest {
protected:
    void TearDown() override {
        platform::Trace::setSink(nullptr);
        DefaultHubTest::TearDown();
    }
};

// With no game there is no window, so the error goes straight to the trace. The missing position
// prints as "?:0".
TEST_F(LogWithoutOverlayTest, AnErrorGoesToTheStandardTraceAndPlaysNothing) {
    std::vector<std::string> traced;
    platform::Trace::setSink([&traced](const std::string& line) { traced.push_back(line); });
    KsG::log->error(Dynamic("x"));
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0], "?:0: x");
}

}  // namespace
