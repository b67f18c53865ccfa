#pragma once

#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTween;

// The plugin that advances the running tweens once per step; every state switch drops them.
class KsTweenManager : public KsBasic {
public:
    KsTweenManager();

    static void registerClass();

    std::vector<platform::Ref<KsTween>> _tweens;

    virtual platform::Ref<KsTween> add(const platform::Ref<KsTween>& item);
    virtual void remove(const platform::Ref<KsTween>& item);
    // Drops every running one.
    virtual void clear();
    void update(double elapsed) override;
    void destroy() override;
};

}  // namespace kestrel
