#pragma once

#include "engine/math/util/IKsDestroyable.h"
#include "engine/system/KsSound.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// One event of a button (up, down, over or out): an optional callback and an optional sound,
// both run when the event fires.
class KsButtonEvent : public platform::Object, public IKsDestroyable {
public:
    using Function = platform::Callback<void()>;

    explicit KsButtonEvent(Function callback = nullptr, platform::Ref<KsSound> sound = nullptr);
    ~KsButtonEvent() override;

    static void registerClass();

    Function callback;
    platform::Ref<KsSound> sound;

    // Drops the callback and destroys the sound.
    void destroy() override;
    // Calls the callback, then plays the sound from its start (a sound still playing restarts).
    // The callback may destroy this event (or the button owning it): the sound is then gone
    // and nothing more happens.
    virtual void fire();
};

}  // namespace kestrel
