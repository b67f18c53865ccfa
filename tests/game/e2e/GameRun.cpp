#include "GameRun.h"

#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/math/KsRandom.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassInfo.h"
#include "support/ProgramBoot.h"

namespace e2etest {

using platform::Application;

// The program is booted before the world seeds the runtime's source and installs the backend.
GameRun::GameRun(std::uint64_t seed) : _world((testsupport::bootProgramForTests(), seed)) {
    _world.backend().setMaxFrames(0);  // the test runs the frames itself
    Application::setIdentity(ApplicationMain::COMPANY, ApplicationMain::FILE_NAME,
                             ApplicationMain::PACKAGE_ID, ApplicationMain::VERSION);
    Application::createWindow(&GameRun::onLoaded, ApplicationMain::WIDTH, ApplicationMain::HEIGHT,
                              ApplicationMain::FRAME_RATE, ApplicationMain::BACKGROUND,
                              ApplicationMain::FLAGS, ApplicationMain::TITLE);

    // From here on every sound request is recorded; the music already playing is kept.
    _sound = platform::create<RecordingSound>();
    _sound->music = kestrel::KsG::sound->music;
    kestrel::KsG::sound = _sound;
    frame();
    // The game has started (and reseeded the engine's generator) by now: one fixed seed from
    // here on, whatever the runtime's source gave it.
    kestrel::KsG::random->set_initialSeed(static_cast<int>(seed % 2147483647));
}

// The program's own start once the window exists, except that the working directory stays the
// test's (where the build put "manifest" and "assets/"), not the folder of the test program.
void GameRun::onLoaded() {
    ApplicationMain::prepareStage();
    Main::main();
}

void GameRun::frame() {
    _sound->plays.clear();
    _world.backend().step();
    framePlays = _sound->plays;
    kestrel::KsState* current = state().get();
    if (current != _lastState) {
        _lastState = current;
        states.push_back(stateName());
        stateTimes.push_back(nowSeconds());
    }
}

void GameRun::click() {
    _world.backend().mouseDown(0);
    frame();
    _world.backend().mouseUp(0);
    frame();
}

platform::Ref<kestrel::KsState> GameRun::state() const {
    return kestrel::KsG::game ? kestrel::KsG::game->_state : nullptr;
}

std::string GameRun::stateName() const {
    auto current = state();
    return current ? platform::ClassInfo::of(*current)->name() : std::string();
}

}  // namespace e2etest
