// Feeds arbitrary lines to the debugger console of a running headless game, as typed or pasted
// commands: every line must run, be refused or fail inside its command, and whatever it left
// must not fail in the frames after it: either would end the program. The save slot lives in a
// folder of its own and links are recorded, never opened.
//
// The engine boots and the game starts once per process; before each input the game is reset
// (a new initial state holding a few sprites, a particle stream and a text, the console's tables
// and history as they were at start, no watch lines or tracker windows, the debugger shown, the
// run-time settings and the loop's rates back to their defaults), so an input starts from the
// same place whatever ran before it.
//
// After each line the game runs a few frames (its updates, its drawing into the cameras, the
// overlay's update) and the stage's picture is drawn once: a line that leaves something to fail
// in a later update, or in the picture's drawing, is a finding as much as one that fails at
// once. After the last line about a second more of frames runs, without the picture (the
// renderer costs most under the sanitizers, and what the lines left has been drawn by then),
// then a switch to a fresh start state, which must find the engine's camera and input working.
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

#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/Console.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/Watch.h"
#include "engine/debug/Window.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/display/text/KsText.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/input/KsBaseKeyList.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/services/util/KsSave.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/renderer/BandedRenderer.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/system/SharedObject.h"
#include "tests/fuzz/ConsoleLineMutator.h"
#include "tests/fuzz/ConsoleWords.h"
#include "tests/support/HeadlessGameFixture.h"

void registerBuiltinBlocks();
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// Lines longer than this are cut: a console line is typed or pasted, not a file.
constexpr std::size_t MAX_LINE = 512;
// Lines past this are not run: three lines already make an object, destroy it and call it.
constexpr int MAX_LINES = 8;
// One frame of game time: a little more than one update step (16 ms at the game's 61 updates a
// second), so each frame runs one update (the surplus adds a second one to about every 27th).
constexpr int FRAME_MS = 17;
// Frames run after each line before the picture is drawn: what a line starts (a state switch,
// a reset, a timer due in the next update) has come about by then.
constexpr int FRAMES_AFTER_EACH_LINE = 3;
// Frames run after the last line: about a second of game time, the length of the engine's
// default tweens, flickers and timers. They take about a third of an input's time.
constexpr int FRAMES_AFTER_LINES = 60;

// The save slot's folder for this run; removed when the fuzzer ends. Every entered line flushes
// the slot (the console keeps its history there): in memory when the system has a memory-backed
// folder, since a disk makes each flush wait for its sync.
std::filesystem::path& saveRoot() {
    static std::filesystem::path root;
    return root;
}

void removeSaveRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(saveRoot(), ignored);
}

// The state every input starts in. It holds what a running game's state holds, so that a line
// reaching everything at once (a cleared cache, a reset of the hub, a huge time scale, an update
// of the state by name) meets the kinds of object it may break: a still sprite and an animated
// one drawn from the cache, a particle stream and a text. Every update it also does what a
// game's state does with the engine's managers, so that a line destroying one of them (`call
// KsG.keys.destroy`) meets its readers: a key checked by name, the still sprite placed where the
// pointer is in the world through the default camera, and the mouse's button read. It starts by
// reading the mouse's left button as the battle's guns once did: a restart after such a line
// (each input ends with one) must find the engine's input working again.
class StartState : public kestrel::KsState {
public:
    void create() override {
        pressedAtStart = kestrel::KsG::mouse->_leftButton->get_pressed();
        auto still = platform::create<kestrel::KsSprite>(20.0, 20.0);
        follower = still;
        still->makeGraphic(8, 8, static_cast<int>(0xFFFF0000));
        add(still);
        auto animated = platform::create<kestrel::KsSprite>(40.0, 20.0);
        animated->loadGraphic(platform::Dynamic(platform::make<platform::BitmapData>(
                                  32, 8, true, static_cast<int>(0xFF00FF00))),
                              true, 8, 8);
        animated->animation->add("run", {0, 1, 2, 3}, 12, true);
        animated->animation->play("run");
        add(animated);
        auto stream = platform::make<kestrel::KsTypedEmitter>(80.0, 60.0, 20);
        stream->makeParticles(2, 2, -1, 20);
        stream->lifespan->set(0.5, 0.5);
        stream->start(false, 0.05);
        add(stream);
        add(platform::create<kestrel::KsText>(10.0, 100.0, 0.0, std::string("fuzz")));
    }

    void update(double elapsed) override {
        kestrel::KsState::update(elapsed);
        using kestrel::KsG;
        if (KsG::keys && KsG::keys->justReleased)
            platform::Reflect::getProperty(platform::Dynamic(KsG::keys->justReleased), "F");
        if (!KsG::mouse) return;
        const bool pressed = KsG::mouse->get_pressed();
        platform::Ref<kestrel::KsPoint> world = KsG::mouse->getWorldPosition(KsG::camera);
        if (follower && !pressed) follower->setPosition(world->x, world->y);
        world->put();
    }

    void destroy() override {
        follower = nullptr;
        kestrel::KsState::destroy();
    }

    platform::Ref<kestrel::KsSprite> follower;
    bool pressedAtStart = false;
};

void boot() {
    registerBuiltinBlocks();
    testsupport::bootEngineForTests();
    // The picture is drawn on the calling thread: a frame this small gains nothing from bands on
    // other threads, and a pool whose threads wait for work that comes once a line cost, on a
    // busy machine, twice what the rest of an input costs.
    platform::BandedRenderer::setDefaultThreads(1);
    // By name, as the console's resetState makes the running state's class again.
    platform::ClassInfo::define<StartState>("fuzz.console.StartState").parent<kestrel::KsState>();
    std::error_code noShm;
    const std::filesystem::path parent = std::filesystem::is_directory("/dev/shm", noShm)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    saveRoot() = parent / ("ks_console_fuzz_" + std::to_string(::getpid()));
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

// One frame of the stage's listeners (the game's loop with its update and its drawing into the
// cameras, the overlay's windows, the tweens), without drawing the stage's picture.
void step(testsupport::HeadlessGame& game) {
    // A paused game would not take a state switch in.
    if (kestrel::KsG::vcr) kestrel::KsG::vcr->resume();
    game.clockMs += FRAME_MS;
    game.stage().enterFrame();
}

// Lets the game take in what the line asked for (a state switch waits for the next update) and
// run on with it for a few frames, then draws the stage's picture as the window would show it.
void stepAndDraw(testsupport::HeadlessGame& game) {
    for (int frame = 0; frame < FRAMES_AFTER_EACH_LINE; ++frame) step(game);
    game.stage().renderFrame();
}

std::unique_ptr<testsupport::HeadlessGame> newGame() {
    platform::RuntimeRandom::seed(7);
    // A small screen: every frame is drawn, and the commands do not depend on its size.
    testsupport::HeadlessGame::Options small;
    small.stageWidth = small.gameWidth = 160;
    small.stageHeight = small.gameHeight = 128;
    return std::make_unique<testsupport::HeadlessGame>(platform::ClassInfo::of<StartState>(),
                                                       small);
}

// The console's tables as the game left them at start.
struct ConsoleTables {
    std::map<std::string, platform::Dynamic> objects;
    std::map<std::string, platform::Dynamic> functions;
    std::vector<platform::Ref<kestrel::CommandEntry>> commands;
};

// An empty command history, also in the save slot (as the console's clearHistory leaves it, but
// without its flush): a line repeating the previous input's last one is recorded all the same.
void clearHistory(kestrel::Console& console) {
    console.cmdHistory = platform::Dynamic::array();
    console._historyIndex = 0;
    if (kestrel::KsG::save && kestrel::KsG::save->data.isAnon())
        kestrel::KsG::save->data.setField("history", console.cmdHistory);
}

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
    clearHistory(console);
    // A new initial state now, as the game's own start does (a paused or inactive state would
    // hold a requested reset back).
    game.game().resetGame();
    game.game().switchState();
    // The loop's rates (and so its step and catch-up cap), which a line may have written, and
    // the fixed step's time bank: every input's frames run the same number of updates.
    const testsupport::HeadlessGame::Options rates;
    kestrel::KsG::set_updateFramerate(rates.updateFramerate);
    kestrel::KsG::set_drawFramerate(rates.drawFramerate);
    game.game()._accumulator = 0;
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

const ConsoleLineMutator& lineMutator() {
    static const ConsoleLineMutator mutator(ConsoleWords(*theGame().game().debugger->console),
                                            MAX_LINES);
    return mutator;
}

}  // namespace

// libFuzzer's settings for this target, before the ones given on the command line (which win):
// - no entropic scheduling: its count of every coverage feature of every input costs, with the
//   whole engine instrumented, about as much as running the input;
// - no leak check after each input whose allocations and releases differ, which is nearly every
//   input here (the game keeps caches, the log its lines): it runs the input a second time; the
//   sanitizer's leak check at exit stays;
// - inputs of at most 512 bytes: a few console lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static char noEntropic[] = "-entropic=0";
    static char noLeakRerun[] = "-detect_leaks=0";
    static char maxLength[] = "-max_len=512";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + 1);
    arguments.insert(arguments.end(), {noEntropic, noLeakRerun, maxLength});
    arguments.insert(arguments.end(), *argv + 1, *argv + *argc);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

// Every other mutation works on whole lines (see ConsoleLineMutator); the rest are libFuzzer's own
// (bytes, dictionary words, cross-over).
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    if (seed % 2 == 0) {
        const std::size_t mutated = lineMutator().mutate(data, size, maxSize, seed / 2);
        if (mutated > 0) return mutated;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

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
        if (enter(game, text.substr(begin, std::min(end - begin, MAX_LINE)))) stepAndDraw(game);
        begin = end + 1;
    }
    // What the lines started runs on (tweens, flickers, timers, a switched-in state's first
    // updates): a failure there ends the program just as well.
    for (int frame = 0; frame < FRAMES_AFTER_LINES; ++frame) step(game);
    // A restart, which brings back what the lines destroyed of the engine's own.
    kestrel::KsG::switchState(platform::create<StartState>());
    step(game);
    return 0;
}
