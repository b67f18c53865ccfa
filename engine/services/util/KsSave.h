#pragma once

#include <string>

#include "engine/math/util/IKsDestroyable.h"
#include "engine/services/util/KsSaveStatus.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class SharedObject;
}

namespace kestrel {

// A named, persistent save slot over the platform's shared-object store: bind it, read and
// write fields of `data` by name, flush to write the whole object to its file.
class KsSave : public platform::Object, public IKsDestroyable {
public:
    using CompleteCallback = platform::Callback<void(bool)>;

    KsSave() = default;

    static void registerClass();

    platform::Dynamic data;
    // Empty while unbound.
    std::string name;
    platform::Ref<platform::SharedObject> _sharedObject;
    CompleteCallback _onComplete;
    bool _closeRequested = false;

    void destroy() override;
    virtual bool bind(const std::string& name);
    // Flushes, then unbinds once the flush was reported.
    virtual bool close(int minFileSize = 0, const CompleteCallback& onComplete = nullptr);
    virtual bool flush(int minFileSize = 0, const CompleteCallback& onComplete = nullptr);
    // Deletes the slot's file; `data` becomes the store's data object again.
    virtual bool erase();
    virtual bool onDone(KsSaveStatus result);
    virtual bool checkBinding();
};

}  // namespace kestrel
