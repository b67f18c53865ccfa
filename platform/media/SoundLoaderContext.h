#pragma once

#include "platform/runtime/Ref.h"

namespace platform {

// Options for loading a sound from a URL. Local files are read at once, so the buffering time
// and the policy-file check have no effect; they are kept so callers can pass a context.
class SoundLoaderContext : public Object {
public:
    static void registerClass();

    explicit SoundLoaderContext(double bufferTime = 1000, bool checkPolicyFile = false)
        : bufferTime(bufferTime), checkPolicyFile(checkPolicyFile) {}

    double bufferTime;
    bool checkPolicyFile;
};

}  // namespace platform
