/*
 * Builds the console's built-in commands and the operations they run. The constructor fills the
 * console's command table from a table of rows. Each row pairs aliases and help texts with a
 * function that holds a reference to this object and passes the typed words to one member. It then
 * registers the KsG class info under "KsG", so paths can start at the hub. Most operations reach
 * game objects through dotted paths resolved against the console's registered objects. set and
 * call take a world-settings snapshot before they write and hand it to
 * KsG::keepUsableWorldSettings afterwards. registerClass exposes the operations and the
 * mouse-watch flag to reflection.
 */
#include "engine/debug/ConsoleCommands.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/KsBasic.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/BitmapLogFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/Console.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/ResolvedVariable.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/Watch.h"
#include "engine/services/util/KsSave.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::ClassInfo;
using platform::Dynamic;
using platform::Reflect;
using platform::Ref;

namespace {

using Args = std::vector<Dynamic>;

// Wraps plain text in a Dynamic so the string messages below go through the same logging path as
// any value.
void log(const std::string& text) { ConsoleUtil::log(Dynamic(text)); }

// The argument at the index; a word that was not typed arrives as null.
Dynamic arg(const Args& args, std::size_t index) {
    // Missing words are normal: "help" typed alone gives a null alias, which help() takes as a
    // request for the whole command list.
    return index < args.size() ? args[index] : Dynamic();
}

// A command function over one of the operations: the function keeps the operations' object.
template <typename Body>
Dynamic commandFunction(ConsoleCommands* self, Body body) {
    // The Ref goes into every copy of the function, so the operations' object stays reachable for
    // as long as the console's command table holds the function.
    Ref<ConsoleCommands> keep(self);
    return Dynamic(platform::DynamicFunction([keep, body](const Args& args) {
        body(*keep, args);
        // Every command function answers null; the operations report only through the log.
        return Dynamic();
    }));
}

// A null C string becomes a null Dynamic, so rows without help text register none, and help()
// skips the help line for them.
Dynamic text(const char* value) { return value ? Dynamic(std::string(value)) : Dynamic(); }

// The leading decimal digits of a word as a number; 0 without any.
int leadingDigits(const std::string& word) {
    // Example: "12abc" stops at index 2 and gives 12, "abc" gives 0, and a digit run too long to
    // parse also gives 0 through value_or.
    std::size_t end = 0;
    while (end < word.size() && std::isdigit(static_cast<unsigned char>(word[end]))) ++end;
    if (end == 0) return 0;
    return platform::NumberParse::parseInt(std::string_view(word).substr(0, end)).value_or(0);
}

// std::map keeps its keys sorted, so the aliases come out in alphabetical order, separated by ",
// ". An empty map gives an empty string.
std::string joinedKeys(const std::map<std::string, Dynamic>& registered) {
    std::string joined;
    for (const auto& [alias, value] : registered) {
        if (!joined.empty()) joined += ", ";
        joined += alias;
    }
    return joined;
}

// Null when there is no game or no debugger; callers then skip the watch step.
Watch* overlayWatch() {
    if (!KsG::game || !KsG::game->debugger) return nullptr;
    return KsG::game->debugger->watch.get();
}

// The class info stands in for the static hub: it is the object registered as "KsG" and the holder
// watchMouse uses for "mouse".
Dynamic hubClassInfo() { return Dynamic(ClassInfo::of<KsG>()); }

// The number a typed word gives for an element of the number's kind.
Dynamic numberOfKind(const Dynamic& current, const std::string& word) {
    // Used only for list elements, which are set directly and not through a field's own
    // conversion. An int element parses the whole word, and a failure gives 0. Any other element
    // parses it as a float.
    if (current.isInt()) return Dynamic(platform::NumberParse::parseInt(word).value_or(0));
    return Dynamic(platform::NumberParse::parseFloat(word));
}

// A whole-number field converts typed text by its leading digits: a number beyond its range
// (1e999, 3e9) would silently become another one.
bool fitsWholeNumberField(double number) {
    // Example: 3e9 is above 2147483647 and fails, and -2147483648 passes. An infinity fails both
    // comparisons.
    return number >= std::numeric_limits<std::int32_t>::min() &&
           number <= std::numeric_limits<std::int32_t>::max();
}

// A whole-number field takes the digits a typed word starts with ("0xFF0000" in hexadecimal):
// a word whose number says more than those digits (1e5, whose field would take 1) is refused
// rather than silently written as another number. A fraction (2.5) is cut, as every number put
// in a whole-number field is.
bool readsAsTypedInWholeNumberField(const std::string& word, double number) {
    // Examples: "1e5" gives digits 1, but trunc(100000) is not 1, so it is refused. "2.5" gives 2,
    // and trunc(2.5) is 2, so it passes. "0xFF0000" passes on the hexadecimal check alone. A word
    // with no leading digits gives no value and is refused.
    const std::optional<std::int32_t> digits = platform::NumberParse::parseInt(word);
    if (!digits) return false;
    return platform::NumberParse::isHexadecimal(word) || std::trunc(number) == *digits;
}

// The first typed word that reads as a number without end (1e999): a number parameter would
// take it as it is, where a word that is no number at all gives 0.
const Dynamic* endlessNumberWord(const Args& words) {
    // Only string words are checked; "-1e999" is caught as well, since isinf holds for both signs.
    for (const Dynamic& word : words)
        if (word.isString() && std::isinf(platform::NumberParse::parseFloat(word.stringRef())))
            return &word;
    return nullptr;
}

// What the field (or its element at `index`, when not negative) holds once written: a setter
// may keep its previous value or take only part of what it was given. `written` when the field
// cannot be read back.
Dynamic valueAfterWrite(const Dynamic& holder, const std::string& name, int index,
                        const Dynamic& written) {
    // With no holder there is nothing to read back, so the report shows the value that was meant
    // to be written.
    if (holder.isNull()) return written;
    try {
        const Dynamic field = ConsoleUtil::resolveProperty(holder, name);
        // A negative index asks for the whole field; otherwise the element is read from the field
        // as it stands after the write.
        return index < 0 ? field : field.at(index);
    } catch (const std::exception&) {
        return written;
    }
}

}  // namespace

// The flag starts false, so the first watchMouse adds the mouse entry. Commands are added before
// "KsG" is registered, and neither step depends on the other.
ConsoleCommands::ConsoleCommands(Console* console) : _console(console) {
    _watchingMouse = false;
    addCommands();
    _console->registerObject("KsG", hubClassInfo());
}

void ConsoleCommands::addCommands() {
    // Mirrors the parameters of Console::addCommand one for one. numParams and paramCutoff are
    // passed on unchanged, and -1 marks a command without a cutoff.
    struct Row {
        std::vector<std::string> aliases;
        Dynamic function;
        const char* help;
        const char* paramHelp;
        int numParams;
        int paramCutoff;
    };
    using C = ConsoleCommands;
    // One command a row, its texts and counts beside it; the formatter would give each field
    // a line.
    // clang-format off
    const Row rows[] = {
        {{"help", "h"}, commandFunction(this, [](C& c, const Args& a) { c.help(arg(a, 0)); }),
         nullptr, "(Command)", 1, -1},
        {{"close", "cl"}, commandFunction(this, [](C& c, const Args&) { c.close(); }),
         "Closes the debugger overlay.", nullptr, 0, -1},
        {{"clearHistory", "ch"}, commandFunction(this, [](C& c, const Args&) { c.clearHistory(); }),
         "Clears the command history.", nullptr, 0, -1},
        {{"clearLog", "clear"},
         commandFunction(this, [](C&, const Args&) { if (KsG::log) KsG::log->clear(); }),
         "Clears the log window.", nullptr, 0, -1},
        {{"resetState", "rs"}, commandFunction(this, [](C& c, const Args&) { c.resetState(); }),
         "Resets the current state.", nullptr, 0, -1},
        {{"switchState", "ss"},
         commandFunction(this, [](C& c, const Args& a) { c.switchState(arg(a, 0)); }),
         "Switches to a specified state.", "[KsState]", 0, -1},
        {{"resetGame", "rg"}, commandFunction(this, [](C& c, const Args&) { c.resetGame(); }),
         "Resets the game.", nullptr, 0, -1},
        {{"create", "cr"},
         commandFunction(this,
                         [](C& c, const Args& a) { c.create(arg(a, 0), arg(a, 1), arg(a, 2)); }),
         "Creates a new KsObject and registers it - by default at the mouse position.",
         "[KsObject] (MousePos = true)", 3, 3},
        {{"set", "s"},
         commandFunction(this,
                         [](C& c, const Args& a) { c.set(arg(a, 0), arg(a, 1), arg(a, 2)); }),
         "Sets a variable within a registered object.", "[Path to variable] [Value]", 3, -1},
        {{"call", "c"},
         commandFunction(this, [](C& c, const Args& a) { c.call(arg(a, 0), arg(a, 1)); }),
         "Calls a registered function / function within a registered object.", nullptr, 3, 2},
        {{"fields", "f"},
         commandFunction(this, [](C& c, const Args& a) { c.fields(arg(a, 0), arg(a, 1)); }),
         "Lists the fields of a class or instance",
         "[Class or path to instance] [NumSuperClassesToInclude]", 2, -1},
        {{"listObjects", "lo"}, commandFunction(this, [](C& c, const Args&) { c.listObjects(); }),
         "Lists all the aliases of the registered objects.", nullptr, 0, -1},
        {{"listFunctions", "lf"},
         commandFunction(this, [](C& c, const Args&) { c.listFunctions(); }),
         "Lists all the aliases of the registered objects.", nullptr, 0, -1},
        {{"watchMouse", "wm"}, commandFunction(this, [](C& c, const Args&) { c.watchMouse(); }),
         "Adds the mouse coordinates to the watch window.", nullptr, 0, -1},
        {{"track", "t"}, commandFunction(this, [](C& c, const Args& a) { c.track(arg(a, 0)); }),
         "Adds a tracker window for the specified object.", nullptr, 0, -1},
        {{"pause", "p"}, commandFunction(this, [](C& c, const Args&) { c.pause(); }),
         "Toggle between paused and unpaused", nullptr, 0, -1},
        {{"clearBitmapLog", "cbl"},
         commandFunction(this,
                         [](C&, const Args&) { if (KsG::bitmapLog) KsG::bitmapLog->clear(); }),
         "Clears the bitmapLog window.", nullptr, 0, -1},
        {{"viewCache", "vc"},
         commandFunction(this, [](C&, const Args&) {
             if (KsG::bitmapLog) KsG::bitmapLog->viewCache();
         }),
         "Adds the cache to the bitmapLog window", nullptr, 0, -1},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Rows are added in table order; nulls from text() leave help or paramHelp unset for that
        // command.
        _console->addCommand(row.aliases, row.function, text(row.help), text(row.paramHelp),
                             row.numParams, row.paramCutoff);
    }
}

// Every path-taking operation goes through here; a null result makes the caller return without a
// message of its own.
Ref<ResolvedVariable> ConsoleCommands::resolve(const std::string& path) const {
    return ConsoleUtil::resolveObjectAndVariableFromMap(path, _console->registeredObjects);
}

void ConsoleCommands::help(const Dynamic& alias) {
    // Without an alias, the first alias of each command is listed, each followed by ", ", so the
    // list also ends with a separator.
    if (alias.isNull()) {
        std::string list = "System commands: ";
        for (const auto& command : _console->commands) {
            if (command && !command->aliases.empty()) list += command->aliases.front() + ", ";
        }
        log(list);
        log("help (Command) for more information about a specific command");
        return;
    }
    const std::string name = alias.toString();
    Ref<CommandEntry> command = ConsoleUtil::findCommand(name, _console->commands);
    if (!command) {
        logConsoleError("A command named '" + name + "' does not exist");
        return;
    }
    // An empty entry puts a blank line between earlier output and the command's details.
    if (KsG::log) KsG::log->add(Dynamic(""));
    std::vector<Dynamic> aliases(command->aliases.begin(), command->aliases.end());
    ConsoleUtil::log(Dynamic::array(std::move(aliases)));
    if (!command->help.isNull()) ConsoleUtil::log(command->help);
    // Only a positive cutoff adds the suffix: create (3) and call (2) get it, and every -1 command
    // does not.
    const std::string cutoff = command->paramCutoff > 0 ? " [param0...paramX]" : "";
    // A command with neither parameter help nor a cutoff ends after its aliases and help line,
    // without a Params line.
    if (command->paramHelp.isNull() && cutoff.empty()) return;
    log("Params: " + command->paramHelp.toString() + cutoff);
}

void ConsoleCommands::close() {
    // Only hides the overlay; the console and its state stay as they are.
    if (KsG::debugger) KsG::debugger->set_visible(false);
}

void ConsoleCommands::clearHistory() {
    // A new empty list replaces the old one. The console's list is the one stored in the save
    // slot, so the slot must be pointed at the new list, or it would keep the old history.
    _console->cmdHistory = Dynamic::array();
    // Written back and flushed only when the save data is an anonymous object; otherwise the
    // history is cleared for this session alone.
    if (KsG::save && KsG::save->data.isAnon()) {
        KsG::save->data.setField("history", _console->cmdHistory);
        KsG::save->flush();
    }
    log("clearHistory: Command history cleared");
}

void ConsoleCommands::resetState() {
    KsG::resetState();
    log("resetState: State has been reset");
}

void ConsoleCommands::switchState(const Dynamic& className) {
    // No class name means no switch and no message.
    if (className.isNull()) return;
    Dynamic instance = ConsoleUtil::attemptToCreateInstance(className, ClassInfo::of<KsState>());
    // A class that cannot be made as a KsState gives null, and the current state stays.
    if (instance.isNull()) return;
    KsG::switchState(instance.cast<KsState>());
    log("switchState: New '" + className.toString() + "' created");
}

void ConsoleCommands::resetGame() {
    KsG::resetGame();
    log("resetGame: Game has been reset");
}

void ConsoleCommands::create(const Dynamic& className, const Dynamic& mousePos,
                             const Dynamic& params) {
    // Only a list form of the third argument supplies constructor words; anything else creates the
    // object with none.
    Args words;
    if (params.isArray()) {
        for (int i = 0; i < params.length(); ++i) words.push_back(params.at(i));
    }
    Dynamic instance =
        ConsoleUtil::attemptToCreateInstance(className, ClassInfo::of<KsObject>(), words);
    if (instance.isNull()) return;
    // A missing second word counts as "true", so new objects appear at the mouse by default. Any
    // other text ("false", "0") keeps the position the constructor gave.
    const std::string atMouse = mousePos.isNull() ? "true" : mousePos.toString();
    if (atMouse == "true" && KsG::game) {
        Reflect::setProperty(instance, "x", Dynamic(KsG::game->get_mouseX()));
        Reflect::setProperty(instance, "y", Dynamic(KsG::game->get_mouseY()));
    }
    // The object joins the current state when there is one; the report below reads x and y back
    // from the object either way.
    if (Ref<KsState> state = KsG::get_state()) state->add(instance.cast<KsBasic>());

    const std::string name = className.toString();
    std::string report = "create: New " + name +
                         " created at X = " + Reflect::getProperty(instance, "x").toString() +
                         " Y = " + Reflect::getProperty(instance, "y").toString();
    if (!words.empty()) report += " with params " + Dynamic::array(words).toString();
    log(report);

    // The stack's size after the push becomes the alias: the first object created is "1" and the
    // second "2".
    _console->objectStack.push_back(instance);
    const std::string registeredAs = std::to_string(_console->objectStack.size());
    _console->registerObject(registeredAs, instance);
    log("create: " + name + " registered as object '" + registeredAs + "'");
}

void ConsoleCommands::set(const Dynamic& path, const Dynamic& value, const Dynamic& watchName) {
    // Example: "player.health 50" resolves to the registered object behind "player" as holder and
    // "health" as the name.
    const std::string pathText = path.toString();
    const std::string valueText = value.toString();
    Ref<ResolvedVariable> resolved = resolve(pathText);
    if (!resolved) return;
    const Dynamic holder = resolved->object;
    std::string name = resolved->variableName;

    // "list[3]": one element of the list.
    const std::size_t bracket = name.rfind('[');
    const bool elementAccess = bracket != std::string::npos;
    int index = 0;
    if (elementAccess) {
        std::string indexText = name.substr(bracket + 1);
        // The last character is dropped as the closing bracket, leaving "2" and the name "grid".
        // "grid[]" leaves "", which fails to parse and is reported as invalid syntax.
        if (!indexText.empty()) indexText.pop_back();
        std::optional<int> parsed = platform::NumberParse::parseInt(indexText);
        if (!parsed) {
            logConsoleError("set: '" + pathText + "' invalid syntax");
            return;
        }
        index = *parsed;
        name = name.substr(0, bracket);
    }

    Dynamic variable;
    // A failure while reading the field ends the command without a message of its own.
    try {
        variable = ConsoleUtil::resolveProperty(holder, name);
    } catch (const std::exception&) {
        return;
    }
    if (variable.isNull()) {
        logConsoleError("set: '" + pathText + "' could not be found");
        return;
    }

    Dynamic current = variable;
    if (elementAccess) {
        // A negative index is not refused here: its element reads as null, which is not a
        // simple value, so the command ends below without writing.
        if (!variable.isArray() || variable.length() <= index) {
            logConsoleError("set: '" + name + ":" + ConsoleUtil::shortClassName(variable) +
                            "' cannot access indice " + std::to_string(index));
            return;
        }
        current = variable.at(index);
    }

    Dynamic newValue;
    // The parse is chosen by the kind of the current value, not by the look of the typed text: a
    // list needs list text and a bool needs bool text.
    if (current.isArray()) {
        newValue = ConsoleUtil::parseArray(valueText);
        if (newValue.isNull()) {
            logConsoleError("set: '" + valueText + "' is not a valid value for Array '" + name +
                            "'");
            return;
        }
    } else if (current.isBool()) {
        std::optional<bool> flag = ConsoleUtil::parseBool(valueText);
        if (!flag) {
            logConsoleError("set: '" + valueText + "' is not a valid value for Bool '" + name +
                            "'");
            return;
        }
        newValue = Dynamic(*flag);
    } else if (current.isNumber()) {
        // Worked cases for an int field: "42" passes every check. "3e9" is finite but fails the
        // range check. "1e999" is infinite and also fails the range check, as noted below.
        const double number = platform::NumberParse::parseFloat(valueText);
        // A number without end (1e999) is as unusable as none: a time scale of it sends
        // everything that moves away for good. A whole-number field reports it as beyond its
        // range below.
        if (std::isnan(number) || (!current.isInt() && std::isinf(number))) {
            logConsoleError("set: '" + valueText + "' is not a valid value for number '" + name +
                            "'");
            return;
        }
        if (current.isInt() && !fitsWholeNumberField(number)) {
            logConsoleError("set: " + platform::PrintableText::quoted(valueText) +
                            " is beyond what the whole-number field " +
                            platform::PrintableText::quoted(name) +
                            " holds (-2147483648 to 2147483647); nothing was changed");
            return;
        }
        if (current.isInt() && !readsAsTypedInWholeNumberField(valueText, number)) {
            logConsoleError("set: " + platform::PrintableText::quoted(valueText) +
                            " is no whole number the field " +
                            platform::PrintableText::quoted(name) +
                            " can hold as typed; nothing was changed");
            return;
        }
        // The number is written as the typed text, and the field's own conversion turns it into a
        // number; that is why the checks above compare against the digits it would take.
        newValue = Dynamic(valueText);
    } else if (current.isString()) {
        newValue = Dynamic(valueText);
    } else {
        logConsoleError("set: '" + name + ":" + ConsoleUtil::shortClassName(current) +
                        "' is not of a simple type (number, bool, string or array)");
        return;
    }

    // The snapshot is taken before any write, so KsG::keepUsableWorldSettings sees the settings as
    // they were before this command.
    const KsG::WorldSettings world = KsG::get_worldSettings();
    if (elementAccess) {
        // A list read by name may be a copy: the changed list is written back as a whole.
        variable.setAt(index, current.isNumber() ? numberOfKind(current, valueText) : newValue);
        if (!holder.isNull()) Reflect::setProperty(holder, name, variable);
    } else if (!holder.isNull()) {
        // With no holder, nothing is written, but the report below still runs and shows the typed
        // value.
        Reflect::setProperty(holder, name, newValue);
    }
    KsG::keepUsableWorldSettings(world);

    std::string report = "set: " + ConsoleUtil::shortClassName(holder) + "." + name;
    if (elementAccess) report += "[" + std::to_string(index) + "]";
    // Reading back shows what the field actually took, which can differ when a setter keeps or
    // trims the value.
    const Dynamic held = valueAfterWrite(holder, name, elementAccess ? index : -1, newValue);
    log(report + " is now " + held.toString());

    // A third word names a watch entry for the field. For an element, the whole field is watched
    // by its name without the index.
    if (!watchName.isNull()) {
        if (Watch* watch = overlayWatch()) watch->add(holder, name, watchName);
    }
}

void ConsoleCommands::fields(const Dynamic& path, const Dynamic& numSuperClassesToInclude) {
    const std::string pathText = path.toString();
    Ref<ResolvedVariable> resolved = resolve(pathText);
    if (!resolved) return;
    // Example: "2abc" includes two superclasses, and a missing word includes none.
    const int numSuperClasses =
        numSuperClassesToInclude.isNull() ? 0 : leadingDigits(numSuperClassesToInclude.toString());

    std::vector<std::string> names;
    Dynamic source;
    // A class path with no field name lists the class's own reflected fields. Any other path lists
    // the fields of the instance's class plus the requested number of ancestors.
    if (resolved->object.isClass() && resolved->variableName.empty()) {
        source = resolved->object;
        names = Reflect::fields(source);
    } else {
        if (resolved->object.isNull()) return;
        source = Reflect::getProperty(resolved->object, resolved->variableName);
        if (source.isNull()) return;
        names = ConsoleUtil::getInstanceFieldsAdvanced(ClassInfo::of(source), numSuperClasses);
    }

    std::string list;
    for (const std::string& name : names)
        list += "\n" + name + ":" + ConsoleUtil::getTypeName(Reflect::getProperty(source, name));
    log("fields: list of fields for " + pathText);
    log(list);
}

void ConsoleCommands::call(const Dynamic& path, const Dynamic& params) {
    const std::string pathText = path.toString();
    Args args;
    if (params.isArray()) {
        for (int i = 0; i < params.length(); ++i) args.push_back(params.at(i));
    }

    Dynamic function;
    // A registered function alias wins over an object path of the same text.
    auto registered = _console->registeredFunctions.find(pathText);
    if (registered != _console->registeredFunctions.end() && registered->second.isFunction()) {
        function = registered->second;
    } else {
        // Example: "player.weapon.fire" looks up "player", walks "weapon", and takes "fire" as the
        // method. A path without a dot looks its one word up as a field of the registered object
        // itself.
        std::vector<std::string> parts = ConsoleUtil::split(pathText, '.');
        auto found = _console->registeredObjects.find(parts.front());
        Dynamic current = found == _console->registeredObjects.end() ? Dynamic() : found->second;
        // An unregistered first part leaves current null, which is refused here.
        if (!Reflect::isObject(current)) {
            logConsoleError("call: '" + ConsoleUtil::shortClassName(current) +
                            "' is not a valid Object to call");
            return;
        }
        for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
            try {
                current = Reflect::getProperty(current, parts[i]);
            } catch (const std::exception&) {
                logConsoleError("call: " + ConsoleUtil::shortClassName(current) +
                                " does not have a field '" + parts[i] + "' to call");
                return;
            }
        }
        function = Reflect::field(current, parts.back());
        if (function.isNull()) {
            logConsoleError("call: " + ConsoleUtil::shortClassName(current) +
                            " does not have a method '" + parts.back() + "' to call");
            return;
        }
    }
    // Catches a registered alias or a field that holds something other than a function.
    if (!function.isFunction()) {
        logConsoleError("call: '" + pathText + "' is not a valid function");
        return;
    }
    // An elapsed time or a scale without end (`call state.update 1e999`) would send everything
    // that moves away for good.
    if (const Dynamic* endless = endlessNumberWord(args)) {
        logConsoleError("call: '" + endless->toString() + "' is not a valid value for a number; '" +
                        pathText + "' was not called");
        return;
    }
    // A call may write the world settings too (`KsG.worldBounds.set`); a failure inside it
    // passes on to the console, which reports it, after the check.
    const KsG::WorldSettings world = KsG::get_worldSettings();
    // The settings are handed over on both paths. The rethrow lets the console's runCommand turn
    // the failure into an error line.
    bool called = false;
    try {
        called = ConsoleUtil::callFunction(function, args);
    } catch (...) {
        KsG::keepUsableWorldSettings(world);
        throw;
    }
    KsG::keepUsableWorldSettings(world);
    // A false result ends the command without the success line.
    if (!called) return;
    if (args.empty()) {
        log("call: Called '" + pathText + "()'");
    } else {
        log("call: Called '" + pathText + "()' with params " + Dynamic::array(args).toString());
    }
}

void ConsoleCommands::listObjects() {
    // Example output: "Objects registered: " followed by "1, 2, KsG" on the next line.
    log("Objects registered: \n" + joinedKeys(_console->registeredObjects));
}

void ConsoleCommands::listFunctions() {
    log("Functions registered: \n" + joinedKeys(_console->registeredFunctions));
}

void ConsoleCommands::watchMouse() {
    if (Watch* watch = overlayWatch()) {
        // Toggles one watch entry: the first call adds the hub's "mouse" under the label "Mouse
        // Position", and the next removes it by the same holder and name.
        if (!_watchingMouse) {
            watch->add(hubClassInfo(), "mouse", Dynamic("Mouse Position"));
            log("watchMouse: Mouse position added to watch window");
        } else {
            watch->remove(hubClassInfo(), Dynamic("mouse"), nullptr);
            log("watchMouse: Mouse position removed from watch window");
        }
    }
    _watchingMouse = !_watchingMouse;
}

void ConsoleCommands::track(const Dynamic& path) {
    // A missing path does nothing.
    if (path.isNull()) return;
    Ref<ResolvedVariable> resolved = resolve(path.toString());
    if (!resolved) return;
    Dynamic value;
    // A path whose holder is null leaves the value null, and that null is still passed to the
    // tracker.
    if (!resolved->object.isNull())
        value = Reflect::getProperty(resolved->object, resolved->variableName);
    // No profile for the value: the failure reaches the console, which reports it.
    if (KsG::debugger) KsG::debugger->track(value, "");
}

void ConsoleCommands::pause() {
    if (!KsG::vcr) return;
    // The VCR's own paused flag decides the direction, so this command and any other pause control
    // stay in step. Without a VCR nothing happens.
    if (KsG::vcr->paused) {
        KsG::vcr->resume();
        log("pause: Game unpaused");
    } else {
        KsG::vcr->pause();
        log("pause: Game paused");
    }
}

void ConsoleCommands::registerClass() {
    using C = ConsoleCommands;
    // Only the members listed here are reachable by name through reflection. The class is declared
    // with noFactory, so it offers no way to be made from its name.
    platform::ClassInfo::define<C>("kestrel.system.debug.ConsoleCommands")
        .field("_watchingMouse", &C::_watchingMouse)
        .method("help", &C::help)
        .method("close", &C::close)
        .method("clearHistory", &C::clearHistory)
        .method("resetState", &C::resetState)
        .method("switchState", &C::switchState)
        .method("resetGame", &C::resetGame)
        .method("create", &C::create)
        .method("set", &C::set)
        .method("fields", &C::fields)
        .method("call", &C::call)
        .method("listObjects", &C::listObjects)
        .method("listFunctions", &C::listFunctions)
        .method("watchMouse", &C::watchMouse)
        .method("track", &C::track)
        .method("pause", &C::pause)
        .noFactory();
}

}  // namespace kestrel
