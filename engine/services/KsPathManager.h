#pragma once

#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPath;

// The plugin that advances the running paths once per step; every state switch drops them.
class KsPathManager : public KsBasic {
public:
    KsPathManager();

    static void registerClass();

    std::vector<platform::Ref<KsPath>> _paths;

    virtual platform::Ref<KsPath> add(const platform::Ref<KsPath>& item);
    virtual void remove(const platform::Ref<KsPath>& item);
    // Drops every running one.
    virtual void clear();
    void update(double elapsed) override;
    void destroy() override;
};

}  // namespace kestrel
