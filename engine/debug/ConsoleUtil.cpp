/*
 * Parses console input into runtime values and walks dotted paths to fields through the runtime's
 * reflection. A path such as "state.members[2].length" starts in resolveObjectAndVariableFromMap,
 * which picks the registered root by the first part. It then goes to resolveObjectAndVariable,
 * which calls resolveProperty for every part but the last and returns a ResolvedVariable made of
 * the object reached and that last part. parseArray recurses through parseList and listItemValue
 * under a depth bound. Failures write an error line through logConsoleError and return null or
 * false.
 */
#include "engine/debug/ConsoleUtil.h"

#include <algorithm>
#include <exception>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/LogStyle.h"
#include "engine/debug/ResolvedVariable.h"
#include "platform/runtime/ArgumentError.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::ClassInfo;
using platform::Dynamic;
using platform::Ref;

namespace {

// Joins parts from index `from` to the end; a `from` at or past the end gives "". For example
// ["state","members","length"] from 1 gives "members.length".
std::string join(const std::vector<std::string>& parts, std::size_t from, char separator) {
    std::string text;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from) text += separator;
        text += parts[i];
    }
    return text;
}

// Space and the controls from tab to carriage return (9 to 13) count as blank.
bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::string trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The items of a list's inner text. One flag, not a depth count, tells whether a "," ends
// an item: "[" sets it and "]" clears it.
std::vector<std::string> listItems(const std::string& inner) {
    // Starts with one empty item, so "a," gives "a" and "", and an empty inner text gives a single
    // empty item.
    std::vector<std::string> items(1);
    bool inBrackets = false;
    for (char c : inner) {
        if (c == ',' && !inBrackets) {
            items.emplace_back();
            continue;
        }
        // Brackets stay in the item so that a nested list can be parsed from it later.
        items.back() += c;
        if (c == '[') inBrackets = true;
        if (c == ']') inBrackets = false;
    }
    return items;
}

// Lists nested deeper than this are refused: the parse recurses once per level, and a
// typed or pasted line must not be able to exhaust the stack.
constexpr int MAX_LIST_DEPTH = 64;

Dynamic parseList(const std::string& s, int depth);

// The value of one list item, by the first rule that gives one; nothing when none does.
std::optional<Dynamic> listItemValue(const std::string& item, int depth) {
    // The rules run in order: "true" is a Bool before anything else, and a number comes before a
    // quoted word, so "1" is the number 1.
    if (std::optional<bool> flag = ConsoleUtil::parseBool(item)) return Dynamic(*flag);
    double number = platform::NumberParse::parseFloat(item);
    // Only NaN is unequal to itself, so any parse result other than NaN is taken as the number.
    if (number == number) return Dynamic(number);
    std::size_t firstQuote = item.find('"');
    std::size_t lastQuote = item.rfind('"');
    // The text between the first and last quote; with a single quote both finds are equal, so it
    // is no string. For example "a b" in quotes gives a b.
    if (firstQuote != std::string::npos && lastQuote != firstQuote)
        return Dynamic(item.substr(firstQuote + 1, lastQuote - firstQuote - 1));
    // Anything else must be a list one level deeper; a failed nested parse is not an array, so the
    // item has no value.
    Dynamic list = parseList(item, depth + 1);
    if (list.isArray()) return list;
    return std::nullopt;
}

Dynamic parseList(const std::string& s, int depth) {
    // Null past the bound leaves the enclosing item without a value, which fails every list around
    // it.
    if (depth > MAX_LIST_DEPTH) return nullptr;
    if (s.size() < 2 || s.front() != '[' || s.back() != ']') return nullptr;
    std::vector<Dynamic> values;
    for (const std::string& item : listItems(s.substr(1, s.size() - 2))) {
        std::optional<Dynamic> value = listItemValue(trim(item), depth);
        // One item without a value fails the whole list, so no partial array is ever returned.
        if (!value) return nullptr;
        values.push_back(std::move(*value));
    }
    return Dynamic::array(std::move(values));
}

// The index of an "[index]" part (the text after a "["), or nothing when it is not one.
std::optional<int> indexOfPart(const std::string& part) {
    // "2]" is parsed as "2"; a part without its closing bracket is refused.
    if (part.empty() || part.back() != ']') return std::nullopt;
    return platform::NumberParse::parseInt(std::string_view(part).substr(0, part.size() - 1));
}

}  // namespace

// Each separator found closes a part and moves start past it, and the tail is always pushed, so
// "a..b" gives "a", "", "b" and "" gives one empty part.
std::vector<std::string> ConsoleUtil::split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         start = at + 1, at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string ConsoleUtil::shortClassName(const Dynamic& value) {
    const ClassInfo* cls = value.isClass() ? value.classInfo() : ClassInfo::of(value);
    if (!cls) return "null";
    std::string name = cls->name();
    // "::" becomes "." so both separators are cut the same way: "kestrel.system.debug.ConsoleUtil"
    // gives "ConsoleUtil".
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::"))
        name.replace(at, 2, ".");
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

Dynamic ConsoleUtil::attemptToCreateInstance(const Dynamic& className,
                                             const ClassInfo* requiredClass,
                                             const std::vector<Dynamic>& params) {
    // A null name gives null with no error line.
    if (className.isNull()) return nullptr;
    const std::string name = className.toString();
    const ClassInfo* cls = ClassInfo::resolve(name);
    if (!cls) {
        logConsoleError(
            name +
            "' is not a valid class name. Try passing the full class path. Also make sure "
            "the class is being compiled.");
        return nullptr;
    }
    // The class is checked before anything is made: a constructor may have effects of its own.
    if (requiredClass && cls != requiredClass && !cls->isSubclassOf(requiredClass)) {
        logConsoleError(name + "' is not a " + requiredClass->name());
        return nullptr;
    }
    // Even a class of the right kind may refuse creation by name; this is checked before any
    // constructor runs.
    if (!cls->canCreate()) {
        logConsoleError(name + "' cannot be created by name");
        return nullptr;
    }
    try {
        return Dynamic(cls->createInstance(params));
    } catch (const platform::InvalidCast&) {
        // A word given where the constructor takes an object, a class or a function.
        logConsoleError(name + "' cannot take the arguments " + Dynamic::array(params).toString());
    } catch (const std::exception& failure) {
        logConsoleError(name + "' could not be created: " + failure.what());
    }
    return nullptr;
}

bool ConsoleUtil::callFunction(const Dynamic& function, const std::vector<Dynamic>& args) {
    try {
        platform::Reflect::call(function, args);
        return true;
    } catch (const platform::ArgumentError& refused) {
        // Any other argument error gives false with no error line.
        if (refused.errorID != platform::ArgumentError::WRONG_ARGUMENT_COUNT) return false;
        const int expected = refused.expectedCount;
        const int given = static_cast<int>(args.size());
        // Extra arguments are dropped: expected 1 and given 3 calls again with args[0] only, and
        // that second call's failures pass to the caller. Too few arguments, or a negative
        // expected count, are reported instead.
        if (expected >= 0 && expected < given) {
            platform::Reflect::call(function,
                                    std::vector<Dynamic>(args.begin(), args.begin() + expected));
            return true;
        }
        logConsoleError("Invalid number or parameters: " + std::to_string(expected) +
                        " expected, " + std::to_string(given) + " passed");
        return false;
    }
}

Ref<CommandEntry> ConsoleUtil::findCommand(const std::string& alias,
                                           const std::vector<Ref<CommandEntry>>& commands) {
    for (const auto& command : commands) {
        // Null entries in the table are skipped.
        if (!command) continue;
        const auto& aliases = command->aliases;
        if (std::find(aliases.begin(), aliases.end(), alias) != aliases.end()) return command;
    }
    return nullptr;
}

Ref<ResolvedVariable> ConsoleUtil::resolveObjectAndVariable(const std::string& path,
                                                            const Dynamic& object) {
    std::vector<std::string> parts = split(path, '.');
    // A one-part path names a variable of the given object itself, and no Object check is made.
    if (parts.size() == 1) return platform::make<ResolvedVariable>(object, path);
    if (!platform::Reflect::isObject(object)) {
        logConsoleError("'" + shortClassName(object) + "' is not a valid Object");
        return nullptr;
    }
    Dynamic current = object;
    // Every part but the last is read as a property; the last stays a name so that the holder can
    // be read or set later.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        current = resolveProperty(current, parts[i]);
        // resolveProperty has already written the reason.
        if (current.isNull()) return nullptr;
    }
    return platform::make<ResolvedVariable>(current, parts.back());
}

Dynamic ConsoleUtil::resolveProperty(const Dynamic& object, const std::string& property) {
    // "items[2][0]" splits into "items", "2]" and "0]": the field name and then one index per
    // part.
    std::vector<std::string> parts = split(property, '[');
    const std::string& fieldName = parts.front();
    std::vector<int> indices;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::optional<int> index = indexOfPart(parts[i]);
        // Every index is checked before the field is read, so "items[x]" fails without reading the
        // object.
        if (!index) {
            logConsoleError("'" + shortClassName(object) + "' does not have a field '" + fieldName +
                            "'");
            return nullptr;
        }
        indices.push_back(*index);
    }
    Dynamic current = object;
    try {
        current = platform::Reflect::getProperty(object, fieldName);
    } catch (const std::exception&) {
        logConsoleError("'" + shortClassName(current) + "' does not have a field '" + fieldName +
                        "'");
        return nullptr;
    }
    // Indices apply from left to right: for "grid[1][2]", the field, then its element 1, then
    // element 2 of that.
    for (int index : indices) {
        // A negative index passes (it is below the length) and reads as null.
        if (!current.isArray() || current.length() <= index) {
            logConsoleError("'" + shortClassName(current) + "' does not have index '" +
                            std::to_string(index) + "' or is not an Array");
            return nullptr;
        }
        current = current.at(index);
    }
    return current;
}

Ref<ResolvedVariable> ConsoleUtil::resolveObjectAndVariableFromMap(
    const std::string& path, const std::map<std::string, Dynamic>& objects) {
    std::vector<std::string> parts = split(path, '.');
    auto found = objects.find(parts.front());
    Dynamic first = found == objects.end() ? Dynamic() : found->second;
    // For a bare root such as "state", the join gives "", so the result is the root with an empty
    // name. A first part that is not registered starts from a default Dynamic.
    return resolveObjectAndVariable(join(parts, 1, '.'), first);
}

std::vector<std::string> ConsoleUtil::getInstanceFieldsAdvanced(const ClassInfo* cls,
                                                                int numSuperClassesToInclude) {
    if (!cls) return {};
    std::vector<std::string> names = cls->instanceMembers();
    // A negative count keeps every name, inherited ones included.
    if (numSuperClassesToInclude < 0) return names;
    // Base classes from the most distant to the nearest.
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* base = cls->parent(); base; base = base->parent()) chain.push_back(base);
    std::reverse(chain.begin(), chain.end());
    // For example, if C derives from B and B from A, the chain is [A, B]. A count of 0 excludes 2
    // and removes the names of A and B, 1 removes only A's, and 5 is capped at 2 and removes none.
    const std::size_t excluded =
        chain.size() - std::min(chain.size(), static_cast<std::size_t>(numSuperClassesToInclude));
    for (std::size_t i = 0; i < excluded; ++i) {
        for (const std::string& inherited : chain[i]->instanceMembers())
            std::erase(names, inherited);
    }
    return names;
}

std::string ConsoleUtil::getTypeName(const Dynamic& v) {
    switch (v.kind()) {
        case Dynamic::Kind::Object:
        case Dynamic::Kind::String:
        case Dynamic::Kind::Array: return shortClassName(v);
        case Dynamic::Kind::Enum: {
            // Enum names are cut at the last dot only.
            const std::string& name = v.enumValue()->enumInfo()->name();
            std::size_t dot = name.rfind('.');
            return dot == std::string::npos ? name : name.substr(dot + 1);
        }
        case Dynamic::Kind::Null: return "Null";
        case Dynamic::Kind::Int: return "Int";
        case Dynamic::Kind::Float: return "Float";
        case Dynamic::Kind::Bool: return "Bool";
        // A class value is an object of its own kind, like an anonymous record.
        case Dynamic::Kind::Anon:
        case Dynamic::Kind::Class: return "Object";
        case Dynamic::Kind::Function: return "Function";
    }
    return "Unknown";
}

std::optional<bool> ConsoleUtil::parseBool(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

// Starts at depth 1, so lists nested up to 64 levels are accepted and a 65th is refused.
Dynamic ConsoleUtil::parseArray(const std::string& s) { return parseList(s, 1); }

void ConsoleUtil::log(const Dynamic& value) {
    if (KsG::log) KsG::log->advanced(Dynamic::array({value}), LogStyle::CONSOLE, false);
}

void ConsoleUtil::registerClass() {
    using U = ConsoleUtil;
    using RegisteredObjects = std::map<std::string, Dynamic>;
    // Makes each helper callable by name from script code; the braced lists give defaults for the
    // last arguments.
    platform::ClassInfo::define<U>("kestrel.system.debug.ConsoleUtil")
        .staticMethod("attemptToCreateInstance", &U::attemptToCreateInstance,
                      {Dynamic(), Dynamic::array()})
        .staticMethod("callFunction", &U::callFunction)
        .staticMethod("findCommand", &U::findCommand)
        .staticMethod("resolveObjectAndVariable", &U::resolveObjectAndVariable)
        .staticMethod("resolveProperty", &U::resolveProperty)
        .staticMethod(
            "resolveObjectAndVariableFromMap",
            +[](const std::string& path, const Dynamic& objects) {
                // Script callers pass the registered objects as a record, whose fields are copied
                // into a map keyed by field name.
                RegisteredObjects map;
                for (const std::string& name : objects.fieldNames())
                    map[name] = objects.field(name);
                return resolveObjectAndVariableFromMap(path, map);
            })
        .staticMethod("getInstanceFieldsAdvanced", &U::getInstanceFieldsAdvanced, {Dynamic(0)})
        .staticMethod("getTypeName", &U::getTypeName)
        .staticMethod("parseBool", &U::parseBool)
        .staticMethod("parseArray", &U::parseArray)
        .staticMethod("log", &U::log);
}

// Does nothing while no log is set.
void logConsoleError(const std::string& text) {
    if (KsG::log) KsG::log->error(Dynamic(text));
}

}  // namespace kestrel
