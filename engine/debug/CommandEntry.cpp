/*
 * Holds one console command's data and publishes its fields under a class name so they can be read
 * by name. Console::addCommand builds these entries, and ConsoleUtil::findCommand looks them up by
 * alias.
 */
#include "engine/debug/CommandEntry.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// Moves each argument into its field; paramCutoff -1 means the words are passed one by one.
CommandEntry::CommandEntry(std::vector<std::string> aliases, platform::Dynamic processFunction,
                           platform::Dynamic help, platform::Dynamic paramHelp, int numParams,
                           int paramCutoff)
    : aliases(std::move(aliases)),
      processFunction(std::move(processFunction)),
      help(std::move(help)),
      paramHelp(std::move(paramHelp)),
      numParams(numParams),
      paramCutoff(paramCutoff) {}

// Fields only, with no parent class and no methods.
void CommandEntry::registerClass() {
    using C = CommandEntry;
    platform::ClassInfo::define<C>("kestrel.system.debug.CommandEntry")
        .field("aliases", &C::aliases)
        .field("processFunction", &C::processFunction)
        .field("help", &C::help)
        .field("paramHelp", &C::paramHelp)
        .field("numParams", &C::numParams)
        .field("paramCutoff", &C::paramCutoff);
}

}  // namespace kestrel
