#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

class CommandEntry;
class ResolvedVariable;

// Turns what the user types into the console into values and object references: Bool and
// list words, dotted paths with list indices, class names, and calls of function values.
// Every failure is written to the engine log as an error and gives null (or false).
class ConsoleUtil : public platform::Object {
public:
    static void registerClass();

    // A new instance of the class named (by its dotted name) when that class is the required
    // one or derives from it; the words in `params` are the constructor's arguments, converted
    // by the runtime's rules. Null, after an error line, otherwise.
    static platform::Dynamic attemptToCreateInstance(
        const platform::Dynamic& className, const platform::ClassInfo* requiredClass,
        const std::vector<platform::Dynamic>& params = {});
    // Calls the function with the arguments; a function that takes fewer arguments than given
    // is called again with as many as it takes. False when the call could not be made. A
    // failure of the function itself passes on to the caller.
    static bool callFunction(const platform::Dynamic& function,
                             const std::vector<platform::Dynamic>& args);
    // The first command that has the alias (exact, case-sensitive), or null.
    // The text cut at every separator; repeated, leading or trailing separators give empty parts.
    static std::vector<std::string> split(const std::string& text, char separator);
    static platform::Ref<CommandEntry> findCommand(
        const std::string& alias, const std::vector<platform::Ref<CommandEntry>>& commands);
    // The holder of the last part of a dotted path walked from the object; parts may carry
    // "[index]" suffixes.
    static platform::Ref<ResolvedVariable> resolveObjectAndVariable(
        const std::string& path, const platform::Dynamic& object);
    // The field of the object named by `property` ("name" or "name[1][2]").
    static platform::Dynamic resolveProperty(const platform::Dynamic& object,
                                             const std::string& property);
    // As resolveObjectAndVariable, starting at the object registered under the path's first part.
    static platform::Ref<ResolvedVariable> resolveObjectAndVariableFromMap(
        const std::string& path, const std::map<std::string, platform::Dynamic>& objects);
    // The instance member names of the class, less those its base classes already have,
    // except for the `numSuperClassesToInclude` nearest ones (negative: every name).
    static std::vector<std::string> getInstanceFieldsAdvanced(const platform::ClassInfo* cls,
                                                              int numSuperClassesToInclude = 0);
    static std::string getTypeName(const platform::Dynamic& v);
    static std::optional<bool> parseBool(const std::string& s);
    // A list written as "[1,true,"text",[2,3]]", or null when any item is no value.
    static platform::Dynamic parseArray(const std::string& s);
    // Writes the value to the engine log in the console's style.
    static void log(const platform::Dynamic& value);

    // The class name of a value (of the class itself for a class) without its package; "null"
    // for values without a class.
    static std::string shortClassName(const platform::Dynamic& value);
};

// Writes the text to the log as an error line, when there is a log.
void logConsoleError(const std::string& text);

}  // namespace kestrel
