#pragma once

#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTimer;

// The plugin that advances the running timers once per engine step. Removal swaps in the last
// timer, so the list's order is not kept; a walk re-reads the length at every step, so a timer
// started from a callback is advanced in the same pass. Every state switch drops the list.
class KsTimerManager : public KsBasic {
public:
    KsTimerManager();

    // Makes the class known by name ("kestrel.util.KsTimerManager"); run once by the boot.
    static void registerClass();

    std::vector<platform::Ref<KsTimer>> _timers;

    virtual void add(const platform::Ref<KsTimer>& timer);
    virtual void remove(const platform::Ref<KsTimer>& timer);
    // Drops every timer without cancelling it; a dropped timer rejoins when started again.
    virtual void clear();
    void update(double elapsed) override;
    void destroy() override;
};

}  // namespace kestrel
