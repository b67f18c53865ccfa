#pragma once

#include "platform/runtime/Object.h"

namespace kestrel {

class KsKeyManager;

// Per-key questions about one input state ("is A pressed?") answered by a key manager.
class KsBaseKeyList : public platform::Object {
public:
    KsBaseKeyList(int status, KsKeyManager* keyManager);

    static void registerClass();

    int status = 0;
    // The owning manager (which owns this list).
    KsKeyManager* keyManager = nullptr;

    // Throws for a code that has no key.
    virtual bool check(int keyCode) const;
    // Any key of the manager is in the list's state.
    virtual bool get_ANY() const;
};

}  // namespace kestrel
