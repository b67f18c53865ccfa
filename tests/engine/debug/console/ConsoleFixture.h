#pragma once

#include <string>
#include <vector>

#include "../DebugWindowFixture.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/Console.h"
#include "engine/debug/LogStyle.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/Window.h"
#include "engine/math/KsRandom.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/RuntimeRandom.h"

namespace consoletest {

// The engine log with a record of every line asked for, as "<style>:<text>" with the style's
// initial (C console, E error, N normal, W warning, O notice); the overlay's log still shows
// them.
class RecordingLog : public kestrel::LogFrontEnd {
public:
    std::vector<std::string> lines;

    void advanced(const platform::Dynamic& data, const platform::Ref<kestrel::LogStyle>& style,
                  bool fireOnce) override {
        std::string text;
        const platform::Dynamic items = data.isArray() ? data : platform::Dynamic::array({data});
        for (int i = 0; i < items.length(); ++i) text += (i ? " " : "") + items.at(i).toString();
        lines.push_back(styleInitial(style) + ":" + text);
        kestrel::LogFrontEnd::advanced(data, style, fireOnce);
    }

private:
    static std::string styleInitial(const platform::Ref<kestrel::LogStyle>& style) {
        using kestrel::LogStyle;
        if (style == LogStyle::CONSOLE) return "C";
        if (style == LogStyle::ERROR) return "E";
        if (style == LogStyle::WARNING) return "W";
        if (style == LogStyle::NOTICE) return "O";
        return "N";
    }
};

// A headless game whose console runs typed lines, with the log recorded.
class ConsoleCommandTest : public debugtest::DebugWindowTest {
protected:
    void SetUp() override {
        debugtest::DebugWindowTest::SetUp();
        recorder = platform::make<RecordingLog>();
        kestrel::KsG::log = recorder;
    }
    void TearDown() override {
        // Tracker windows left open close with the overlay's other windows.
        for (const auto& window : std::vector<platform::Ref<kestrel::Window>>(overlay()._windows)) {
            if (auto tracker = window.as<kestrel::Tracker>()) tracker->close();
        }
        kestrel::Tracker::profiles = nullptr;
        kestrel::Tracker::_numTrackerWindows = 0;
        debugtest::DebugWindowTest::TearDown();
    }
    kestrel::Console& console() { return *overlay().console; }
    // Runs the line as typed into the console; answers the log lines it gave.
    std::vector<std::string> run(const std::string& line) {
        recorder->lines.clear();
        // An error already shown would be dropped as a repeat.
        kestrel::KsG::log->clear();
        recorder->lines.clear();
        console()._input->set_text(line);
        console().processCommand();
        return recorder->lines;
    }

    platform::Ref<RecordingLog> recorder;
};

// The console of a game on a small screen (every frame is drawn, and the commands do not depend
// on its size), with seeded random sources and links recorded, never opened: for sweeps that
// run many lines with game frames between them.
class SmallGameConsoleTest : public ConsoleCommandTest {
protected:
    void SetUp() override {
        ConsoleCommandTest::SetUp();
        testsupport::HeadlessGame::Options small;
        small.stageWidth = small.gameWidth = 160;
        small.stageHeight = small.gameHeight = 128;
        start(nullptr, small);
        kestrel::KsG::log = recorder;
        platform::UrlOpener::recordRequests();
        platform::RuntimeRandom::seed(21);
        kestrel::KsG::random->set_initialSeed(21);
    }
    void TearDown() override {
        platform::UrlOpener::setHandler(nullptr);
        platform::UrlOpener::clearRequests();
        ConsoleCommandTest::TearDown();
    }
    // Runs the line, then lets the game take it in (with the overlay shown and running).
    std::vector<std::string> runAndStep(const std::string& line, int frames = 2) {
        std::vector<std::string> lines = run(line);
        kestrel::KsG::vcr->resume();
        kestrel::KsG::debugger->set_visible(true);
        headless().frames(frames);
        return lines;
    }
};

}  // namespace consoletest
