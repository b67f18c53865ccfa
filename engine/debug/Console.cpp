/*
 * Runs the debug console window. Pressing Enter in its one-line input splits the line into words
 * and looks up the first among the commands added through addCommand. The line is recorded in a
 * history kept in the save slot's data, and the command's function is called with the remaining
 * words. Up and Down walk that history through _historyIndex, which sits at the history's length
 * between recalls. While the input has the focus the game's keys are off; Tab gives the input the
 * focus, and update() takes it away after a click elsewhere, using two flags set by mouse-down
 * handlers during the frame.
 */
#include "engine/debug/Console.h"

#include <exception>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/ConsoleCommands.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/GraphicConsole.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/services/util/KsSave.h"
#include "engine/system/KsAssets.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Event.h"
#include "platform/display/list/FocusEvent.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFieldType.h"
#include "platform/display/text/TextFormat.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/DynamicArray.h"

namespace kestrel {

using platform::Dynamic;
using platform::Event;
using platform::EventListener;
using platform::Ref;

namespace {

constexpr const char* HISTORY_KEY = "history";

// Keyboard key codes, compared against KeyboardEvent::keyCode.
enum Key { SPACE = 32, ENTER = 13, ESCAPE = 27, DELETE = 46, UP = 38, DOWN = 40 };

// Space and the ASCII control characters 9 to 13, tab through carriage return.
bool isTrailingBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && isTrailingBlank(text.back())) text.pop_back();
    return text;
}

// The save slot's data while the slot is bound; null otherwise.
Dynamic saveData() {
    // Null without a save object or while its data is not an object.
    if (!KsG::save || !KsG::save->data.isAnon()) return nullptr;
    return KsG::save->data;
}

}  // namespace

Console::Console()
    : Window("Console", platform::make<GraphicConsole>(), 0, 0, false, nullptr, false) {
    inputMouseDown = false;
    stageMouseDown = false;
    _historyIndex = 0;
    cmdHistory = Dynamic::array();
    // History is loaded before the input exists; it needs only the save slot.
    loadHistory();

    _input = platform::make<platform::TextField>();
    _input->set_type(platform::TextFieldType::INPUT);
    _input->set_embedFonts(true);
    _input->set_defaultTextFormat(
        platform::TextFormat(KsAssets::FONT_DEBUGGER, 13, 0xFFFFFF, false, false, false));
    _input->set_text(_DEFAULT_TEXT);
    _input->set_width(_width - 4);
    _input->set_height(_height - 15);
    _input->set_x(2);
    _input->set_y(15);
    addChild(_input);

    _input->addEventListener(platform::FocusEvent::FOCUS_IN,
                             EventListener::bindWeak(this, &Console::onFocus));
    _input->addEventListener(platform::FocusEvent::FOCUS_OUT,
                             EventListener::bindWeak(this, &Console::onFocusLost));
    _input->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                             EventListener::bindWeak(this, &Console::onKeyPress));
    _input->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                             EventListener::bindWeak(this, &Console::onInputMouseDown));
    if (platform::Stage* stage = platform::Application::stage()) {
        // The stage listeners are bound strongly, unlike the input's weak ones; destroy() removes
        // them with the same bindings.
        stage->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                                EventListener::bind(this, &Console::onStageMouseDown));
        stage->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                EventListener::bind(this, &Console::onStageKeyDown));
    }
    // The built-in commands; their functions keep the object that carries them out.
    platform::make<ConsoleCommands>(this);
}

void Console::loadHistory() {
    Dynamic data = saveData();
    if (!data.isAnon()) return;
    Dynamic stored = data.field(HISTORY_KEY);
    // A stored value that is not a list is no history: a new one takes its place.
    if (stored.isArray()) {
        // The stored list becomes the history and the index is placed past its end, so the first
        // Up recalls the newest line.
        cmdHistory = stored;
        _historyIndex = cmdHistory.length();
    } else {
        data.setField(HISTORY_KEY, cmdHistory);
    }
}

std::optional<std::string> Console::historyEntry(int index) const {
    // A null entry yields nothing; any other value is turned into its text.
    Dynamic entry = cmdHistory.at(index);
    if (entry.isNull()) return std::nullopt;
    return entry.toString();
}

void Console::registerObject(const std::string& objectAlias, const Dynamic& anyObject) {
    // A second registration under the same alias replaces the first.
    registeredObjects[objectAlias] = anyObject;
}

void Console::registerFunction(const std::string& functionAlias, const Dynamic& function) {
    registeredFunctions[functionAlias] = function;
}

void Console::addCommand(const std::vector<std::string>& aliases, const Dynamic& processFunction,
                         const Dynamic& help, const Dynamic& paramHelp, int numParams,
                         int paramCutoff) {
    // Commands are only appended, so adding an alias twice keeps both entries.
    commands.push_back(platform::make<CommandEntry>(aliases, processFunction, help, paramHelp,
                                                    numParams, paramCutoff));
}

std::optional<std::string> Console::getPreviousCommand() {
    // Stops at 0: with 3 entries and the index at 3, Up gives entries 2, 1 and 0, and then 0
    // again.
    if (_historyIndex > 0) --_historyIndex;
    return historyEntry(_historyIndex);
}

std::string Console::getNextCommand() {
    // Stops at the history's length, one past the newest entry; a null there gives an empty line.
    if (_historyIndex < cmdHistory.length()) ++_historyIndex;
    return historyEntry(_historyIndex).value_or("");
}

void Console::onFocus(Event*) {
    // Game keys are off while typing, so typed letters do not reach the game. The placeholder is
    // cleared on entry and put back by onFocusLost when the line is left empty.
    if (KsG::keys) KsG::keys->enabled = false;
    if (_input && _input->get_text() == _DEFAULT_TEXT) _input->set_text("");
}

void Console::onFocusLost(Event*) {
    if (KsG::keys) KsG::keys->enabled = true;
    if (_input && _input->get_text().empty()) _input->set_text(_DEFAULT_TEXT);
}

void Console::onKeyPress(Event* event) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(event);
    if (!key || !_input) return;
    const int code = static_cast<int>(key->keyCode);
    // A line holding only a space is emptied when Space is pressed.
    if (code == SPACE && _input->get_text() == " ") _input->set_text("");
    if (code == ENTER) {
        // Enter on an empty line does nothing.
        if (!_input->get_text().empty()) processCommand();
    } else if (code == ESCAPE) {
        // Escape takes the stage's focus away from the input.
        if (platform::Stage* stage = get_stage()) stage->set_focus(nullptr);
    } else if (code == DELETE) {
        _input->set_text("");
    } else if (code == UP) {
        // Up and Down do nothing with an empty history.
        if (cmdHistory.length() == 0) return;
        _input->set_text(getPreviousCommand().value_or(""));
        // The field's own handling of the key moves the cursor afterwards: the cursor goes
        // to the end of the recalled line just before the next drawing instead.
        addEventListener(Event::RENDER,
                         EventListener::bindWeak(this, &Console::overrideDefaultSelection));
        // Invalidating the stage makes the RENDER event fire before the next drawing.
        if (platform::Stage* stage = get_stage()) stage->invalidate();
    } else if (code == DOWN) {
        if (cmdHistory.length() == 0) return;
        _input->set_text(getNextCommand());
    }
}

// One-shot: the cursor goes to the end of the text, then the listener takes itself off so later
// renders leave the selection alone.
void Console::overrideDefaultSelection(Event*) {
    if (_input) {
        const int end = _input->get_length();
        _input->setSelection(end, end);
    }
    removeEventListener(Event::RENDER,
                        EventListener::bindWeak(this, &Console::overrideDefaultSelection));
}

void Console::processCommand() {
    if (!_input) return;
    const std::string text = _input->get_text();
    // Trailing blanks are cut first; the first word names the command and the rest become its
    // arguments.
    std::vector<std::string> lineWords = ConsoleUtil::split(withoutTrailingBlanks(text), ' ');
    const std::string alias = lineWords.front();
    Ref<CommandEntry> command = ConsoleUtil::findCommand(alias, commands);
    if (!command) {
        // An unknown command is logged, left in the input and not recorded in history.
        KsG::log->error(Dynamic("Console: Invalid command: '" + alias + "'"));
        return;
    }
    recordInHistory(text);
    // A found command is recorded even when its function is not callable, and the input is cleared
    // either way.
    if (command->processFunction.isFunction()) {
        std::vector<Dynamic> args(lineWords.begin() + 1, lineWords.end());
        runCommand(*command, alias, std::move(args));
    }
    if (_input) _input->set_text("");
}

void Console::recordInHistory(const std::string& line) {
    // Compares with the entry before _historyIndex, which is the newest line when the index is at
    // the end. The call moves the index, so the last step sets it again.
    std::optional<std::string> previous = getPreviousCommand();
    // The same line twice in a row is kept once.
    if (!previous || *previous != line) {
        cmdHistory.push(Dynamic(line));
        // Past _HISTORY_MAX, the oldest line is dropped from the front.
        if (cmdHistory.length() > _HISTORY_MAX) cmdHistory.arrayObject()->items.shift();
        // The save is flushed only while its data is bound.
        if (saveData().isAnon()) KsG::save->flush();
    }
    // The index goes past the newest line so the next Up recalls it.
    _historyIndex = cmdHistory.length();
}

void Console::runCommand(const CommandEntry& command, const std::string& alias,
                         std::vector<Dynamic> args) {
    // A paramCutoff above 0 folds the words from that 1-based position into one list. Cutoff 2 and
    // [a, b, c, d] give [a, [b, c, d]], and [a] alone gives [a, []]. Any earlier places with no
    // word are left as default Dynamic values.
    if (command.paramCutoff > 0) {
        // The words from the cut-off on arrive together, as one list.
        const std::size_t cut = static_cast<std::size_t>(command.paramCutoff) - 1;
        std::vector<Dynamic> rest;
        if (cut < args.size())
            rest.assign(args.begin() + static_cast<std::ptrdiff_t>(cut), args.end());
        args.resize(cut + 1);
        args[cut] = Dynamic::array(std::move(rest));
    }
    // A failing command must not end the program: its failure becomes a line in the log.
    try {
        ConsoleUtil::callFunction(command.processFunction, args);
    } catch (const std::exception& failure) {
        KsG::log->error(Dynamic("Console: '" + alias + "' failed: " + failure.what()));
    }
}

// Both mouse flags cover the time since the last update and are cleared at its end. A click on the
// input sets inputMouseDown, which keeps the focus even when the stage saw the click too.
void Console::update() {
    Window::update();
    platform::Stage* stage = get_stage();
    // A click anywhere but on the input line gives the keyboard back to the game.
    if (stage && _input && stage->get_focus() == _input.get() && stageMouseDown &&
        !inputMouseDown) {
        stage->set_focus(nullptr);
        // Taking the focus away raised the game's focus-lost handling: undo it.
        if (KsG::game) KsG::game->onFocus(nullptr);
    }
    inputMouseDown = false;
    stageMouseDown = false;
}

void Console::updateSize() {
    Window::updateSize();
    if (!_input) return;
    // The input keeps a 2-pixel margin each side and starts 15 below the top, as set in the
    // constructor.
    _input->set_width(_width - 4);
    _input->set_height(_height - 15);
}

// True only when on a stage and neither this window nor any of its parents is hidden.
bool Console::isShowing() const {
    if (!get_stage()) return false;
    for (const platform::DisplayObject* shown = this; shown; shown = shown->get_parent()) {
        if (!shown->get_visible()) return false;
    }
    return true;
}

void Console::onInputMouseDown(Event*) { inputMouseDown = true; }

void Console::onStageMouseDown(Event*) { stageMouseDown = true; }

void Console::onStageKeyDown(Event* event) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(event);
    // Only TAB_KEY counts, and only while the console is on screen.
    if (!key || static_cast<int>(key->keyCode) != TAB_KEY || !_input || !isShowing()) return;
    platform::Stage* stage = get_stage();
    if (stage->get_focus() != _input.get()) stage->set_focus(_input);
}

// Removes each listener the constructor added, in the same weak or strong binding, and detaches
// the input. It then empties the commands, registered names and object stack; cmdHistory is kept.
void Console::destroy() {
    Window::destroy();
    if (_input) {
        _input->removeEventListener(platform::FocusEvent::FOCUS_IN,
                                    EventListener::bindWeak(this, &Console::onFocus));
        _input->removeEventListener(platform::FocusEvent::FOCUS_OUT,
                                    EventListener::bindWeak(this, &Console::onFocusLost));
        _input->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                    EventListener::bindWeak(this, &Console::onKeyPress));
        _input->removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                                    EventListener::bindWeak(this, &Console::onInputMouseDown));
        if (_input->get_parent() == this) removeChild(_input);
        _input = nullptr;
    }
    if (platform::Stage* stage = platform::Application::stage()) {
        stage->removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                                   EventListener::bind(this, &Console::onStageMouseDown));
        stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                   EventListener::bind(this, &Console::onStageKeyDown));
    }
    commands.clear();
    registeredObjects.clear();
    registeredFunctions.clear();
    objectStack.clear();
}

void Console::registerClass() {
    using C = Console;
    // addCommand's defaults give null help texts, 0 parameters and cutoff -1, which runCommand
    // treats as no cutoff.
    platform::ClassInfo::define<C>("kestrel.system.debug.Console")
        .parent<Window>()
        .staticProperty("_DEFAULT_TEXT", [] { return std::string(_DEFAULT_TEXT); })
        .staticField("_HISTORY_MAX", &C::_HISTORY_MAX)
        .field("objectStack", &C::objectStack)
        .field("cmdHistory", &C::cmdHistory)
        .field("commands", &C::commands)
        .field("_historyIndex", &C::_historyIndex)
        .field("_input", &C::_input)
        .field("inputMouseDown", &C::inputMouseDown)
        .field("stageMouseDown", &C::stageMouseDown)
        .method("onFocus", &C::onFocus)
        .method("onFocusLost", &C::onFocusLost)
        .method("onKeyPress", &C::onKeyPress)
        .method("processCommand", &C::processCommand)
        .method("overrideDefaultSelection", &C::overrideDefaultSelection)
        .method("getPreviousCommand", &C::getPreviousCommand)
        .method("getNextCommand", &C::getNextCommand)
        .method("registerObject", &C::registerObject)
        .method("registerFunction", &C::registerFunction)
        .method("addCommand", &C::addCommand, {Dynamic(), Dynamic(), Dynamic(0), Dynamic(-1)});
}

}  // namespace kestrel
