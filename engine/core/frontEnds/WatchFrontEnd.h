#pragma once

#include <string>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// KsG.watch: adds and removes entries of the debugger's watch window.
class WatchFrontEnd : public platform::Object {
public:
    WatchFrontEnd() = default;

    static void registerClass();

    virtual void add(const platform::Dynamic& anyObject, const std::string& variableName,
                     const platform::Dynamic& displayName = nullptr);
    virtual void remove(const platform::Dynamic& anyObject, const platform::Dynamic& variableName);
    virtual void addQuick(const std::string& name, const platform::Dynamic& newValue);
    virtual void removeQuick(const std::string& name);
    // A watch entry on the static field KsG.mouse.
    virtual void addMouse();
    virtual void removeMouse();
};

}  // namespace kestrel
