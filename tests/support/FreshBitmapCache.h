#pragma once

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/runtime/Ref.h"

namespace testsupport {

// A fresh bitmap cache on the hub for the object's lifetime. On the way out every graphic it
// holds is destroyed, persistent ones too, and the cache that was there before comes back.
class FreshBitmapCache {
public:
    FreshBitmapCache() : _previous(kestrel::KsG::bitmap) {
        kestrel::KsG::bitmap = platform::create<kestrel::BitmapFrontEnd>();
    }
    ~FreshBitmapCache() {
        for (auto& entry : kestrel::KsG::bitmap->_cache) entry.second->persist = false;
        kestrel::KsG::bitmap->clearCache();
        kestrel::KsG::bitmap = _previous;
    }
    FreshBitmapCache(const FreshBitmapCache&) = delete;
    FreshBitmapCache& operator=(const FreshBitmapCache&) = delete;

private:
    platform::Ref<kestrel::BitmapFrontEnd> _previous;
};

}  // namespace testsupport
