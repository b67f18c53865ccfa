#include "engine/extras/ui/KsButtonEvent.h"

#include "engine/system/KsSound.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsButtonEvent::KsButtonEvent(Function Callback, Ref<KsSound> Sound)
    : callback(std::move(Callback)), sound(std::move(Sound)) {}

KsButtonEvent::~KsButtonEvent() = default;

void KsButtonEvent::destroy() {
    callback = nullptr;
    if (sound) sound->destroy();
    sound = nullptr;
}

void KsButtonEvent::fire() {
    // The callback runs from a copy and the event stays alive until fire returns, so a callback
    // that destroys its button (and with it this event) does not pull the rug from under itself.
    const Ref<KsButtonEvent> keepAlive(this);
    if (callback) {
        const Function call = callback;
        call();
    }
    if (sound) sound->play(true);
}

void KsButtonEvent::registerClass() {
    using E = KsButtonEvent;
    platform::ClassInfo::define<E>("kestrel.ui.KsButtonEvent")
        .field("callback", &E::callback)
        .field("sound", &E::sound)
        .method("destroy", &E::destroy)
        .method("fire", &E::fire)
        .constructor<Function, Ref<KsSound>>({platform::Dynamic(), platform::Dynamic()});
}

}  // namespace kestrel
