/*
 * Forwards each console registration to the console inside the game's debugger overlay, and makes
 * the class and its members known by name. Apart from autoPause it keeps no state of its own.
 * Every call reaches the console through KsG::game, so the game object, its debugger and its
 * console must exist before any of these methods runs.
 */
#include "engine/core/frontEnds/ConsoleFrontEnd.h"

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Dynamic;

namespace {

// Dereferences the game, its debugger and its console with no null checks.
Console& console() { return *KsG::game->debugger->console; }

}  // namespace

void ConsoleFrontEnd::registerFunction(const std::string& functionAlias, const Dynamic& function) {
    // The entry is assigned by alias, so a later registration under the same alias takes the place
    // of the earlier one.
    console().registeredFunctions[functionAlias] = function;
}

void ConsoleFrontEnd::registerObject(const std::string& objectAlias, const Dynamic& anyObject) {
    console().registeredObjects[objectAlias] = anyObject;
}

void ConsoleFrontEnd::addCommand(const std::vector<std::string>& aliases,
                                 const Dynamic& processFunction, const Dynamic& help,
                                 const Dynamic& paramHelp, int numParams, int paramCutoff) {
    console().addCommand(aliases, processFunction, help, paramHelp, numParams, paramCutoff);
}

void ConsoleFrontEnd::registerClass() {
    using C = ConsoleFrontEnd;
    platform::ClassInfo::define<C>("kestrel.system.frontEnds.ConsoleFrontEnd")
        .field("autoPause", &C::autoPause)
        .method("registerFunction", &C::registerFunction)
        .method("registerObject", &C::registerObject)
        .method("addCommand", &C::addCommand, {Dynamic(), Dynamic(), Dynamic(0), Dynamic(-1)});
}

}  // namespace kestrel
