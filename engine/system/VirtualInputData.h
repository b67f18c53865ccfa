#pragma once

#include <string>

#include "platform/runtime/ByteArray.h"

namespace kestrel {

// The frame list of the virtual-pad sheet (Sprite Sheet Packer text), from its embedded block;
// read as the buffer's text.
class VirtualInputData : public platform::ByteArray {
public:
    // The name of the embedded block (writable by name).
    static inline std::string resourceName = "__ASSET__:file_kestrel_system_VirtualInputData";

    VirtualInputData();

    static void registerClass();
};

}  // namespace kestrel
