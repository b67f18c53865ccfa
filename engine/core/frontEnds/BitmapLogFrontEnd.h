#pragma once

#include <string>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
}

namespace kestrel {

// KsG.bitmapLog: shows bitmaps in the debugger's bitmap-log window.
class BitmapLogFrontEnd : public platform::Object {
public:
    BitmapLogFrontEnd() = default;

    static void registerClass();

    virtual void add(const platform::Ref<platform::BitmapData>& data,
                     const std::string& name = std::string());
    virtual void clear();
    // -1: the last entry.
    virtual void clearAt(int index = -1);
    // Shows every bitmap of the bitmap cache under its key.
    virtual void viewCache();
};

}  // namespace kestrel
