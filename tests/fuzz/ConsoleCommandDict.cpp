// Writes the dictionary of fuzz_console_command to standard output: the console's command words,
// the objects that `create` makes by name and the operations callable on them
// (`call N.<operation>`), the states that `switchState` makes, the hub's statics
// (`call KsG.<name>`) and numbers at the edges of what a field or a time holds, each once. With
// these words libFuzzer's own mutations swap one operation or class for another instead of
// spelling it letter by letter.
//
//   build/fuzz/bin/console_command_dict > tests/fuzz/console_command.dict
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/debug/KsDebugger.h"
#include "tests/fuzz/ConsoleWords.h"
#include "tests/support/HeadlessGame.h"

void registerBuiltinBlocks();

namespace {

// One entry in libFuzzer's dictionary syntax: a quoted string, quotes and backslashes escaped,
// other bytes outside printable ASCII (the line breaks) as \xNN.
void writeEntry(const std::string& word) {
    std::string quoted = "\"";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
            continue;
        }
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    std::printf("%s\"\n", quoted.c_str());
}

void writeSection(const char* comment, const std::vector<std::string>& words) {
    std::printf("# %s\n", comment);
    for (const std::string& word : words) writeEntry(word);
}

}  // namespace

int main() {
    registerBuiltinBlocks();
    testsupport::HeadlessGame game;
    const ConsoleWords words(*game.game().debugger->console);
    std::printf(
        "# Words of console lines for fuzz_console_command, written by "
        "tests/fuzz/ConsoleCommandDict.cpp.\n");
    writeSection("Starts of lines that reach the objects made by the first lines",
                 {"\ncall 1.", "\ncall 2.", "\nset 1.", "\ncreate ", "\nswitchState "});
    writeSection("Starts of lines that reach the hub and the running state",
                 {"\ncall KsG.", "\nset KsG.", "\ncall state.", "\nset state."});
    writeSection("Numbers at the edges of what fields and times hold",
                 {" 0", " -1", " 1e999", " -1e999", " 1e300", " 1e-300", " 2147483648"});
    writeSection("Command words", words.commands);
    writeSection("Objects made by name", words.objectClasses);
    writeSection("Operations on them", words.operations);
    writeSection("States made by name", words.stateClasses);
    writeSection("The hub's statics", words.hubStatics);
    return 0;
}
