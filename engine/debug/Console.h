#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
class TextField;
}  // namespace platform

namespace kestrel {

class CommandEntry;

// The debugger's command window: one editable line. Enter runs the line's first word as a
// command with the other words as its arguments; the line goes into a history kept in the
// save slot under "history". The window also keeps what commands work on: the objects and
// functions registered under an alias, the objects made from the console, and the command
// table.
class Console : public Window {
public:
    static constexpr const char* _DEFAULT_TEXT =
        "(Click here / press [Tab] to enter command. Type 'help' for help.)";
    static constexpr int _HISTORY_MAX = 25;
    static constexpr int TAB_KEY = 9;

    Console();

    static void registerClass();

    std::map<std::string, platform::Dynamic> registeredObjects;
    std::map<std::string, platform::Dynamic> registeredFunctions;
    std::vector<platform::Dynamic> objectStack;
    // The command history, oldest first: the very list stored in the save slot, so appended
    // lines are saved with it.
    platform::Dynamic cmdHistory;
    std::vector<platform::Ref<CommandEntry>> commands;
    int _historyIndex = 0;
    platform::Ref<platform::TextField> _input;
    // A button went down on the input line / anywhere on the stage since the last update.
    bool inputMouseDown = false;
    bool stageMouseDown = false;

    void destroy() override;
    void update() override;
    void updateSize() override;
    virtual void onFocus(platform::Event* event);
    virtual void onFocusLost(platform::Event* event);
    virtual void onKeyPress(platform::Event* event);
    virtual void processCommand();
    virtual void overrideDefaultSelection(platform::Event* event);
    virtual std::optional<std::string> getPreviousCommand();
    virtual std::string getNextCommand();
    virtual void registerObject(const std::string& objectAlias, const platform::Dynamic& anyObject);
    virtual void registerFunction(const std::string& functionAlias,
                                  const platform::Dynamic& function);
    virtual void addCommand(const std::vector<std::string>& aliases,
                            const platform::Dynamic& processFunction,
                            const platform::Dynamic& help = nullptr,
                            const platform::Dynamic& paramHelp = nullptr, int numParams = 0,
                            int paramCutoff = -1);

private:
    void loadHistory();
    // The history entry at the index as text; nothing outside the list or for a null entry.
    std::optional<std::string> historyEntry(int index) const;
    void recordInHistory(const std::string& line);
    // Runs the command's function; a failure inside it becomes an error line.
    void runCommand(const CommandEntry& command, const std::string& alias,
                    std::vector<platform::Dynamic> args);
    bool isShowing() const;
    void onInputMouseDown(platform::Event* event);
    void onStageMouseDown(platform::Event* event);
    void onStageKeyDown(platform::Event* event);
};

}  // namespace kestrel
