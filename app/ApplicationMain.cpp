#include "app/ApplicationMain.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "app/AppClasses.h"
#include "app/Main.h"
#include "engine/EngineClasses.h"
#include "game/GameClasses.h"
#include "platform/backend/Application.h"
#include "platform/backend/Clock.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/display/DisplayClasses.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/StageAlign.h"
#include "platform/display/list/StageScaleMode.h"
#include "platform/display/renderer/BandedRenderer.h"
#include "platform/media/MediaClasses.h"
#include "platform/media/Mixer.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/Process.h"
#include "platform/system/SystemClasses.h"
#include "platform/tween/TweenService.h"

using platform::Application;

// Made by the build from the engine's built-in files (the ks_builtin_blocks library).
void registerBuiltinBlocks();

void ApplicationMain::boot() {
    platform::Boot::add("embedded resources", [] { registerBuiltinBlocks(); });
    platform::Boot::add("platform classes", [] {
        platform::registerDisplayClasses();
        platform::registerMediaClasses();
        platform::registerSystemClasses();
    });
    platform::Boot::add("engine classes", kestrel::registerEngineClasses);
    platform::Boot::add("game classes", registerGameClasses);
    platform::Boot::add("application classes", [] {
        registerAppClasses();
        installAssetCatalogue();
    });
    platform::Boot::run();
}

int ApplicationMain::start(int argc, const char* const* argv) {
    platform::Process::init(argc, argv);
    const platform::HeadlessOptions options = platform::HeadlessDriver::parse(argc, argv);
    // As the program was started: a name from outside, escaped like every other word.
    const std::string program = platform::PrintableText::of(
        argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "vornak");
    if (options.help) {
        std::cout << ABOUT << "\n\n"
                  << platform::HeadlessDriver::usage(program) << "\n"
                  << ENVIRONMENT;
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << program << ": " << options.error << "\n\n"
                  << platform::HeadlessDriver::usage(program);
        return 2;
    }
    if (options.threads > 0) platform::BandedRenderer::setDefaultThreads(options.threads);
    boot();
    if (options.headless && !platform::HeadlessDriver::install(options)) return 2;
    return main();
}

int ApplicationMain::main() {
    Application::setIdentity(COMPANY, FILE_NAME, PACKAGE_ID, VERSION);
    int exitCode =
        Application::createWindow(onLoaded, WIDTH, HEIGHT, FRAME_RATE, BACKGROUND, FLAGS, TITLE);
    // The statics that hold objects are emptied in the reverse order of the boot's steps, then
    // the window and the display list go, all while every registry they touch still exists
    // (the order in which the statics of different files are destroyed at exit is not
    // defined).
    releaseGameStatics();
    kestrel::releaseEngineStatics();
    Application::shutdown();
    return exitCode;
}

void ApplicationMain::prepareStage() {
    platform::Backend* backend = Application::backend();
    // The backend pulls the mix (the sound device's thread, or the driven clock headless);
    // completion events reach their listeners on the main thread at the start of each frame.
    backend->setAudioCallback(
        [](float* out, int frames) { platform::Mixer::instance().mix(out, frames); });
    backend->addFrameHook([](double) { platform::Mixer::instance().dispatchCompletions(); });
    platform::TweenService::setClock(&platform::Clock::now);
    platform::TweenService::attachTo(*Application::stage());
    platform::Stage* stage = Application::stage();
    stage->set_align(platform::StageAlign::TOP_LEFT);
    stage->set_scaleMode(platform::StageScaleMode::NO_SCALE);
}

void ApplicationMain::onLoaded() {
    prepareStage();
    // "manifest" and "assets/" lie beside the executable; if the folder cannot be entered the
    // program keeps the working directory it was started in.
    platform::Process::setWorkingDirectory(platform::Process::executableDirectory());
    Main::main();
}
