/*
 * Main is the display root, a Sprite that starts once it is on a stage: at once if the constructor
 * finds a stage, or else on ADDED_TO_STAGE. init drops that listener, sets up the stage, adds the
 * game object and quits when Escape is released.
 */
#include "app/Main.h"

#include "app/ProjectClass.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Event.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/StageAlign.h"
#include "platform/display/list/StageScaleMode.h"
#include "platform/runtime/ClassBuilder.h"

using platform::Application;
using platform::EventListener;

Main::Main() {
    if (get_stage()) {
        // The stage already exists, so init runs at once with no event, which it never reads.
        init(nullptr);
    } else {
        // Its own event: a weak binding, so the root does not keep itself alive.
        addEventListener(platform::Event::ADDED_TO_STAGE,
                         EventListener::bindWeak(this, &Main::init));
    }
}

void Main::main() { Application::current()->addChild(platform::make<Main>()); }

void Main::init(platform::Event*) {
    // The guard makes this a no-op when init was called directly, since then no listener was
    // added.
    if (hasEventListener(platform::Event::ADDED_TO_STAGE)) {
        removeEventListener(platform::Event::ADDED_TO_STAGE,
                            EventListener::bindWeak(this, &Main::init));
    }
    // The stage is set up before ProjectClass is built, because its constructor reads the stage
    // size to pick its zoom.
    initialize();
    addChild(platform::make<ProjectClass>());
    Application::stage()->addEventListener(platform::KeyboardEvent::KEY_UP,
                                           EventListener::bind(this, &Main::onKeyUP));
}

void Main::initialize() {
    platform::Stage* stage = Application::stage();
    stage->set_align(platform::StageAlign::TOP_LEFT);
    stage->set_scaleMode(platform::StageScaleMode::NO_SCALE);
    stage->set_opaqueBackground(0);
}

void Main::onKeyUP(platform::Event* event) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(event);
    if (key && key->keyCode == ESCAPE) Application::stage()->quit();
}

void Main::registerClass() {
    platform::ClassInfo::define<Main>("Main")
        .parent<platform::Sprite>()
        .staticMethod("main", &Main::main)
        .method("init", &Main::init)
        .method("onKeyUP", &Main::onKeyUP)
        .method("initialize", &Main::initialize);
}
