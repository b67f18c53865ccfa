#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// One console command: the words that call it, the function that runs it and its help texts.
class CommandEntry : public platform::Object {
public:
    CommandEntry() = default;
    CommandEntry(std::vector<std::string> aliases, platform::Dynamic processFunction,
                 platform::Dynamic help, platform::Dynamic paramHelp, int numParams,
                 int paramCutoff);

    static void registerClass();

    std::vector<std::string> aliases;
    platform::Dynamic processFunction;
    // Null or a String each.
    platform::Dynamic help;
    platform::Dynamic paramHelp;
    int numParams = 0;
    int paramCutoff = -1;
};

}  // namespace kestrel
