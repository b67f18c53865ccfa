#pragma once

#include "engine/input/KsBaseKeyList.h"

namespace kestrel {

// The keyboard's key list: one read-only property per key, named as the KsKey constants.
class KsKeyList : public KsBaseKeyList {
public:
    KsKeyList(int status, KsKeyManager* keyManager);

    static void registerClass();
};

}  // namespace kestrel
