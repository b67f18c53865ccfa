#pragma once

#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTimer;

// The plugin that advances the running timers once per step; every state switch drops them.
class KsTimerManager : public KsBasic {
public:
    KsTimerManager();

    static void registerClass();

    std::vector<platform::Ref<KsTimer>> _timers;

    virtual platform::Ref<KsTimer> add(const platform::Ref<KsTimer>& item);
    virtual void remove(const platform::Ref<KsTimer>& item);
    // Drops every running one.
    virtual void clear();
    void update(double elapsed) override;
    void destroy() override;
};

}  // namespace kestrel
