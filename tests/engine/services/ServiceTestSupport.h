#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsPathManager.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"
#include "platform/runtime/Ref.h"
#include "support/EngineWorld.h"

namespace servicetest {

// Fresh timer, tween and path managers in the classes' statics, subscribed to the hub's
// state-switch signal as the plugin front end makes them; dropped again after each test.
class ServiceTest : public testsupport::EmptyHubTest {
protected:
    void SetUp() override {
        EmptyHubTest::SetUp();
        kestrel::KsTimer::manager = platform::make<kestrel::KsTimerManager>();
        kestrel::KsTween::manager = platform::make<kestrel::KsTweenManager>();
        kestrel::KsPath::manager = platform::make<kestrel::KsPathManager>();
    }

    void TearDown() override {
        kestrel::KsTimer::manager->destroy();
        kestrel::KsTween::manager->destroy();
        kestrel::KsPath::manager->destroy();
        kestrel::KsTimer::manager = nullptr;
        kestrel::KsTween::manager = nullptr;
        kestrel::KsPath::manager = nullptr;
        EmptyHubTest::TearDown();
    }

    static void switchState() { kestrel::KsG::signals->stateSwitched->dispatch(); }

    // What the callbacks saw, in order: "start", "update", "complete" with the scale at the time.
    std::vector<std::string> events;

    kestrel::TweenOptions recording(kestrel::TweenOptions options = {}) {
        options.onStart = [this](const platform::Ref<kestrel::KsTween>& t) { log("start", t); };
        options.onUpdate = [this](const platform::Ref<kestrel::KsTween>& t) { log("update", t); };
        options.onComplete = [this](const platform::Ref<kestrel::KsTween>& t) {
            log("complete", t);
        };
        return options;
    }

private:
    void log(const char* what, const platform::Ref<kestrel::KsTween>& tween) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %g", what, tween->scale);
        events.emplace_back(text);
    }
};

}  // namespace servicetest
