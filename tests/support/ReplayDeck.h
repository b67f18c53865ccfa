#pragma once

#include <cstdint>
#include <string>

#include "engine/core/KsBasic.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/PluginFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/debug/replay/KsReplay.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/RuntimeRandom.h"

namespace testsupport {

// The recorder and player of replays for tests: a plugin of the running game, so it records or
// plays once per game step, after the input managers' update and before the state's update.
// The game reads exactly the recorded input states, the wheel included, in every step.
//
// Start a recording or a playback after the game object is on the stage: its start reseeds the
// engine's generator, and the replay's seed must come after that. The seed goes to both random
// sources, the engine's and the runtime's own, since the game draws from both.
class ReplayDeck : public kestrel::KsBasic {
public:
    enum class Mode { IDLE, RECORDING, PLAYING };

    // Adds a deck to the plugins of the running game.
    static platform::Ref<ReplayDeck> install() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            // The plugins hold one plugin per class name.
            platform::ClassInfo::define<ReplayDeck>("testsupport.ReplayDeck")
                .parent<kestrel::KsBasic>();
        }
        return kestrel::KsG::plugins->add(platform::make<ReplayDeck>());
    }

    static void applySeed(int seed) {
        kestrel::KsG::random->set_initialSeed(seed);
        platform::RuntimeRandom::seed(static_cast<std::uint64_t>(seed));
    }

    void record(int seed) {
        applySeed(seed);
        replay->create(seed);
        mode = Mode::RECORDING;
    }

    // The platform's pointer goes where the mouse's first record is measured from, (0, 0): a
    // recording that started anywhere else has the position in its first record.
    void play(const std::string& text, platform::HeadlessBackend& backend) {
        replay->load(text);
        applySeed(replay->seed);
        movePointer(backend, 0, 0);
        mode = Mode::PLAYING;
    }

    // Before each played frame: the platform's pointer follows the mouse record about to be
    // played, so that what follows the platform's pointer between records (the mouse's own
    // update, the cursor image) shows the recorded position too.
    void beforeFrame(platform::HeadlessBackend& backend) {
        if (mode != Mode::PLAYING || !replay->_frames) return;
        const auto& frames = *replay->_frames;
        const auto next = static_cast<std::size_t>(replay->_marker);
        if (next >= frames.size() || frames[next]->frame != replay->frame || !frames[next]->mouse)
            return;
        movePointer(backend, frames[next]->mouse->x, frames[next]->mouse->y);
    }

    void update(double elapsed) override {
        kestrel::KsBasic::update(elapsed);
        if (mode == Mode::RECORDING) replay->recordFrame();
        if (mode == Mode::PLAYING) replay->playNextFrame();
    }

    platform::Ref<kestrel::KsReplay> replay = platform::make<kestrel::KsReplay>();
    Mode mode = Mode::IDLE;

private:
    void movePointer(platform::HeadlessBackend& backend, int x, int y) {
        const auto& scale = kestrel::KsG::scaleMode->scale;
        const double stageX = x * scale->x;
        const double stageY = y * scale->y;
        if (platform::Stage::pointerX() == stageX && platform::Stage::pointerY() == stageY) return;
        backend.mouseMove(stageX, stageY);
    }
};

}  // namespace testsupport
