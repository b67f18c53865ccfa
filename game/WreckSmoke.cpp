/*
 * Hands out and takes back the smoke emitters of wreck pieces. While a battle runs, make reuses an
 * ended emitter from the battle's pool or builds a new one. It then sets the fade and adds the
 * emitter to the battle's effect group. drop undoes this: it removes the emitter from the group
 * and returns it to the pool, or destroys it when no battle is running.
 */
#include "game/WreckSmoke.h"

#include <string>

#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/math/helpers/KsPointRangeBounds.h"
#include "game/Embed.h"
#include "game/PlayState.h"

namespace {
constexpr int PUFFS = 30;
constexpr int BAKED_ANGLES = 16;
}  // namespace

platform::Ref<kestrel::KsTypedEmitter> WreckSmoke::make(int room) {
    PlayState* battle = PlayState::current();
    // Without a battle there is no pool, so a fresh emitter is built.
    platform::Ref<kestrel::KsTypedEmitter> emitter =
        battle ? battle->idleSmoke.take(0, 0) : nullptr;
    if (emitter) {
        // The only setting a wreck changes; the others stay as made.
        emitter->scale->set(1, 1, 1, 1, 1, 1, 1, 1);
    } else {
        emitter = platform::create<kestrel::KsTypedEmitter>(0, 0, room);
        // Each puff shows a random frame of the smoke sheet.
        emitter->loadParticles(platform::Dynamic(Embed::CANNONTRAIL), PUFFS, BAKED_ANGLES, true);
    }
    // Set on both paths, so a reused emitter fades like a new one.
    emitter->alpha->set(0.9, 1, 0.3, 0.45);
    if (battle) battle->fxGroup->add(emitter);
    return emitter;
}

void WreckSmoke::drop(platform::Ref<kestrel::KsTypedEmitter>& emitter) {
    if (!emitter) return;
    if (PlayState* battle = PlayState::current()) {
        battle->fxGroup->remove(emitter, false);
        battle->idleSmoke.give(std::move(emitter));
    } else {
        emitter->destroy();
    }
    // Cleared on both paths, so the caller never keeps a handle to a pooled or destroyed emitter.
    emitter = nullptr;
}
