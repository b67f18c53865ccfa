#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrel {
class Console;
}

// The words a console line is made of, read from the running engine: the command words, the
// objects that `create` makes by name with the operations callable on each (`call N.<operation>`),
// the states that `switchState` makes, and the hub's statics (`call KsG.<name>`). The console
// fuzz target mutates lines with them and its dictionary is written from them.
class ConsoleWords {
public:
    // Reads the registry of a booted engine and the console's command table.
    explicit ConsoleWords(const kestrel::Console& console);

    std::vector<std::string> commands;
    std::vector<std::string> objectClasses;
    std::vector<std::string> stateClasses;
    std::vector<std::string> hubStatics;
    // Every operation of any of the objects, once.
    std::vector<std::string> operations;
    // The operations callable on an instance of each object class, own and inherited.
    std::map<std::string, std::vector<std::string>> operationsOf;
};
