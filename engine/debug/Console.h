#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class CommandEntry;

// The debugger's console window: the named objects and functions that command lines reach,
// and the command table.
class Console : public Window {
public:
    Console();

    static void registerClass();

    std::map<std::string, platform::Dynamic> registeredObjects;
    std::map<std::string, platform::Dynamic> registeredFunctions;
    std::vector<platform::Ref<CommandEntry>> commands;

    virtual void registerObject(const std::string& objectAlias, const platform::Dynamic& anyObject);
    virtual void registerFunction(const std::string& functionAlias,
                                  const platform::Dynamic& function);
    virtual void addCommand(const std::vector<std::string>& aliases,
                            const platform::Dynamic& processFunction,
                            const platform::Dynamic& help = nullptr,
                            const platform::Dynamic& paramHelp = nullptr, int numParams = 0,
                            int paramCutoff = -1);
};

}  // namespace kestrel
