// Feeds arbitrary lines to the debugger console of a running headless game, as typed or pasted
// commands: every line must run, be refused or fail inside its command without a crash. The
// save slot lives in a folder of its own and links are recorded, never opened. On its first
// input the target also runs `create` and `switchState` over every registered class name,
// with no arguments and with text arguments.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/DebuggerFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/VCRFrontEnd.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/math/KsRandom.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/TextField.h"
#include "platform/runtime/ClassInfo.h"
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

// Runs the line in the console.
void enter(testsupport::HeadlessGame& game, const std::string& line) {
    kestrel::Console& console = *game.game().debugger->console;
    if (!console._input || line.empty()) return;
    console._input->set_text(line);
    console.processCommand();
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
    auto game = std::make_unique<testsupport::HeadlessGame>(nullptr, small);
    kestrel::KsG::random->set_initialSeed(7);
    kestrel::KsG::debugger->set_visible(true);
    return game;
}

void sweepEveryClass() {
    auto game = newGame();
    for (const std::string& name : platform::ClassInfo::names()) {
        for (const char* words : {"", " false word 12 [1]"}) {
            enter(*game, "create " + name + words);
            step(*game);
            enter(*game, "switchState " + name + words);
            step(*game);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        boot();
        sweepEveryClass();
        return true;
    }();
    (void)ready;
    platform::UrlOpener::clearRequests();
    auto game = newGame();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int lines = 0; lines < MAX_LINES && start <= text.size(); ++lines) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        enter(*game, text.substr(start, std::min(end - start, MAX_LINE)));
        start = end + 1;
    }
    step(*game);
    return 0;
}
