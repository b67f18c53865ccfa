#include "game/IdleEmitters.h"

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/math/KsRandom.h"

using kestrel::KsTypedEmitter;
using platform::Ref;

namespace {
// A destroyed emitter has given up its particles and its settings: it cannot be made new again.
bool reusable(const KsTypedEmitter& emitter) {
    return emitter.speed && emitter.members.length() >= emitter.length;
}
}  // namespace

IdleEmitters::IdleEmitters(std::size_t capacity) : _capacity(capacity) {}

IdleEmitters::~IdleEmitters() = default;

void IdleEmitters::clear() { _idle.clear(); }

Ref<KsTypedEmitter> IdleEmitters::take(double x, double y) {
    if (_idle.empty()) return nullptr;
    Ref<KsTypedEmitter> emitter = std::move(_idle.back());
    _idle.pop_back();
    emitter->setPosition(x, y);
    emitter->_quantity = 0;
    emitter->_marker = 0;
    emitter->set_alive(true);
    for (int i = 0; i < emitter->length; ++i) {
        auto particle = emitter->members.get(i).as<kestrel::KsSprite>();
        particle->set_alive(true);
        particle->animation->set_frameIndex(kestrel::KsG::random->int_(0, particle->numFrames - 1));
    }
    return emitter;
}

void IdleEmitters::give(Ref<KsTypedEmitter> emitter) {
    // Destroyed elsewhere (with the battle it belonged to): nothing left to keep.
    if (!emitter || !reusable(*emitter)) return;
    if (_idle.size() >= _capacity) {
        emitter->destroy();
        return;
    }
    emitter->kill();
    _idle.push_back(std::move(emitter));
}
