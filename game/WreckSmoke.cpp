#include "game/WreckSmoke.h"

#include <string>

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/display/KsTypedEmitter.h"
#include "engine/graphics/KsAnimationController.h"
#include "engine/math/KsPointRangeBounds.h"
#include "engine/math/KsRandom.h"
#include "game/Embed.h"
#include "game/PlayState.h"

namespace {
constexpr int PUFFS = 30;
constexpr int BAKED_ANGLES = 16;
// Ended emitters a battle keeps for its next wrecks: enough for the busiest stretch, few
// enough that the battle's end does not free many more objects than it used to.
constexpr std::size_t MAX_IDLE = 16;

using kestrel::KsG;
using kestrel::KsTypedEmitter;
using platform::Ref;

// An emitter as a new one comes out of make(): puffs and settings as built, each puff with a
// fresh random frame (drawn in the same order as loading them would).
void makeAsNew(KsTypedEmitter& emitter) {
    emitter.setPosition(0, 0);
    emitter.scale->set(1, 1, 1, 1, 1, 1, 1, 1);
    emitter._quantity = 0;
    emitter._marker = 0;
    emitter.set_alive(true);
    for (int i = 0; i < emitter.length; ++i) {
        auto puff = emitter.members.get(i).as<kestrel::KsSprite>();
        puff->set_alive(true);
        puff->animation->set_frameIndex(KsG::random->int_(0, puff->numFrames - 1));
    }
}

Ref<KsTypedEmitter> takeIdle(PlayState* battle) {
    if (!battle || battle->idleSmoke.empty()) return nullptr;
    Ref<KsTypedEmitter> emitter = std::move(battle->idleSmoke.back());
    battle->idleSmoke.pop_back();
    return emitter;
}

}  // namespace

Ref<KsTypedEmitter> WreckSmoke::make(int room) {
    PlayState* battle = PlayState::current();
    Ref<KsTypedEmitter> emitter = takeIdle(battle);
    if (emitter) {
        makeAsNew(*emitter);
    } else {
        emitter = platform::create<KsTypedEmitter>(0, 0, room);
        // Each puff shows a random frame of the smoke sheet.
        emitter->loadParticles(platform::Dynamic(Embed::CANNONTRAIL), PUFFS, BAKED_ANGLES, true);
    }
    emitter->alpha->set(0.9, 1, 0.3, 0.45);
    if (battle) battle->fxGroup->add(emitter);
    return emitter;
}

void WreckSmoke::drop(Ref<KsTypedEmitter>& emitter) {
    if (!emitter) return;
    PlayState* battle = PlayState::current();
    if (battle) battle->fxGroup->remove(emitter, false);
    // Wrecks come and go all battle long: an ended emitter and its puffs serve the next one
    // instead of being rebuilt from the heap.
    if (battle && battle->idleSmoke.size() < MAX_IDLE) {
        emitter->kill();
        battle->idleSmoke.push_back(std::move(emitter));
    } else {
        emitter->destroy();
    }
    emitter = nullptr;
}
