#pragma once

#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPath;

// The plugin that advances the running paths once per engine step and draws them for the
// debugger. It is drawn only while debug drawing is on. Removal swaps in the last path; every
// state switch drops the list.
class KsPathManager : public KsBasic {
public:
    KsPathManager();

    // Makes the class known by name ("kestrel.util.KsPathManager"); run once by the boot.
    static void registerClass();

    std::vector<platform::Ref<KsPath>> _paths;

    virtual platform::Ref<KsPath> add(const platform::Ref<KsPath>& path);
    // The flag has no effect; kept for callers that pass it.
    virtual platform::Ref<KsPath> remove(const platform::Ref<KsPath>& path,
                                         bool returnInPool = false);
    // Drops every path without cancelling it; a dropped path rejoins when restarted.
    virtual void clear();
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
};

}  // namespace kestrel
