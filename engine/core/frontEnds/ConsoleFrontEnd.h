/*
 * Declares the console front end: a thin object whose methods hand aliases, values and commands on
 * to the debugger's console, plus the autoPause setting it exposes by name.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// KsG.console: registers objects, functions and commands with the debugger's console.
class ConsoleFrontEnd : public platform::Object {
public:
    ConsoleFrontEnd() = default;

    static void registerClass();

    bool autoPause = true;

    virtual void registerFunction(const std::string& functionAlias,
                                  const platform::Dynamic& function);
    virtual void registerObject(const std::string& objectAlias, const platform::Dynamic& anyObject);
    // numParams and paramCutoff reach the console unchanged; the by-name registration repeats
    // these defaults, so calls from C++ and by name agree.
    virtual void addCommand(const std::vector<std::string>& aliases,
                            const platform::Dynamic& processFunction,
                            const platform::Dynamic& help = nullptr,
                            const platform::Dynamic& paramHelp = nullptr, int numParams = 0,
                            int paramCutoff = -1);
};

}  // namespace kestrel
