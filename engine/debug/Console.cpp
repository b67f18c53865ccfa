#include "engine/debug/Console.h"

#include "engine/debug/CommandEntry.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Dynamic;

Console::Console() : Window("Console") {}

void Console::registerObject(const std::string& objectAlias, const Dynamic& anyObject) {
    registeredObjects[objectAlias] = anyObject;
}

void Console::registerFunction(const std::string& functionAlias, const Dynamic& function) {
    registeredFunctions[functionAlias] = function;
}

void Console::addCommand(const std::vector<std::string>& aliases, const Dynamic& processFunction,
                         const Dynamic& help, const Dynamic& paramHelp, int numParams,
                         int paramCutoff) {
    commands.push_back(platform::make<CommandEntry>(aliases, processFunction, help, paramHelp,
                                                    numParams, paramCutoff));
}

void Console::registerClass() {
    using C = Console;
    platform::ClassInfo::define<C>("kestrel.system.debug.Console")
        .parent<Window>()
        .field("commands", &C::commands)
        .method("registerObject", &C::registerObject)
        .method("registerFunction", &C::registerFunction)
        .method("addCommand", &C::addCommand, {Dynamic(), Dynamic(), Dynamic(0), Dynamic(-1)});
}

}  // namespace kestrel
