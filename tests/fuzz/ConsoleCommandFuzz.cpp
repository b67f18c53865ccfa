// Feeds arbitrary lines to the debugger console of a running headless game, as typed or pasted
// commands: every line must run, be refused or fail inside its command without a crash. The
// save slot lives in a folder of its own and links are recorded, never opened.
//
// The engine boots and the game starts once per process; before each input the game is reset
// (a new initial state, the console's tables as they were at start, no watch lines or tracker
// windows, the debugger shown, the run-time settings back to their defaults), so an input
// starts from the same place whatever ran before it, at the cost of one state switch.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/DebuggerFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/LogFrontEnd.h"
#include "engine/core/VCRFrontEnd.h"
#include "engine/debug/Console.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/Watch.h"
#include "engine/debug/Window.h"
#include "engine/math/KsRandom.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/TextField.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/system/SharedObject.h"
#include "tests/support/HeadlessGameFixture.h"

void registerBuiltinBlocks();

namespace {

// Lines longer than this are cut: a console line is typed or pasted, not a file.
constexpr std::size_t MAX_LINE = 512;
constexpr int MAX_LINES = 16;

// The save slot's folder for this run; removed when the fuzzer ends.
std::filesystem::path& saveRoot() {
    static std::filesystem::path root;
    return root;
}

void removeSaveRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(saveRoot(), ignored);
}

void boot() {
    registerBuiltinBlocks();
    testsupport::bootEngineForTests();
    saveRoot() =
        std::filesystem::temp_directory_path() / ("ks_console_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(saveRoot());
    std::atexit(removeSaveRoot);
    platform::SharedObject::setStorageRoot(saveRoot().string());
    platform::UrlOpener::recordRequests();
}

// Runs the line in the console; false when there was nothing to run.
bool enter(testsupport::HeadlessGame& game, const std::string& line) {
    kestrel::Console& console = *game.game().debugger->console;
    if (!console._input || line.empty()) return false;
    console._input->set_text(line);
    console.processCommand();
    return true;
}

// Lets the game take in what the lines asked for (a state switch waits for the next update).
void step(testsupport::HeadlessGame& game) {
    // A paused game would not take a state switch in.
    if (kestrel::KsG::vcr) kestrel::KsG::vcr->resume();
    game.frames(2);
}

std::unique_ptr<testsupport::HeadlessGame> newGame() {
    platform::RuntimeRandom::seed(7);
    // A small screen: every frame is drawn, and the commands do not depend on its size.
    testsupport::HeadlessGame::Options small;
    small.stageWidth = small.gameWidth = 160;
    small.stageHeight = small.gameHeight = 128;
    return std::make_unique<testsupport::HeadlessGame>(nullptr, small);
}

// The console's tables as the game left them at start.
struct ConsoleTables {
    std::map<std::string, platform::Dynamic> objects;
    std::map<std::string, platform::Dynamic> functions;
    std::vector<platform::Ref<kestrel::CommandEntry>> commands;
};

// Puts the game back where a new one starts, without building one.
void startOver(testsupport::HeadlessGame& game, const ConsoleTables& tables) {
    platform::UrlOpener::clearRequests();
    platform::RuntimeRandom::seed(7);
    kestrel::KsDebugger& overlay = *game.game().debugger;
    for (const auto& window : std::vector<platform::Ref<kestrel::Window>>(overlay._windows)) {
        if (auto tracker = window.as<kestrel::Tracker>()) tracker->close();
    }
    overlay.watch->removeAll();
    kestrel::Console& console = *overlay.console;
    console.objectStack.clear();
    console.registeredObjects = tables.objects;
    console.registeredFunctions = tables.functions;
    console.commands = tables.commands;
    // A new initial state now, as the game's own start does (a paused or inactive state would
    // hold a requested reset back).
    game.game().resetGame();
    game.game().switchState();
    kestrel::KsG::random->set_initialSeed(7);
    kestrel::KsG::debugger->set_visible(true);
    kestrel::KsG::vcr->resume();
    kestrel::KsG::log->clear();
}

testsupport::HeadlessGame& theGame() {
    static std::unique_ptr<testsupport::HeadlessGame> game = [] {
        boot();
        return newGame();
    }();
    return *game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::HeadlessGame& game = theGame();
    static const ConsoleTables start = [&game] {
        const kestrel::Console& console = *game.game().debugger->console;
        return ConsoleTables{console.registeredObjects, console.registeredFunctions,
                             console.commands};
    }();
    startOver(game, start);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t begin = 0;
    for (int lines = 0; lines < MAX_LINES && begin <= text.size(); ++lines) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        // Frames between the lines: what a line left behind is updated and drawn before the next.
        if (enter(game, text.substr(begin, std::min(end - begin, MAX_LINE)))) step(game);
        begin = end + 1;
    }
    return 0;
}
