#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class Console;
class ResolvedVariable;

// The console's built-in commands: fills the console's command table and carries out most of
// them. Results go to the engine log in the console's style; failures are error lines and
// change nothing. A path names a registered object by its first part ("KsG", "state", "1")
// and walks fields from there ("state.members.length").
class ConsoleCommands : public platform::Object {
public:
    // Appends the built-in commands to the console's table and registers the hub as "KsG".
    explicit ConsoleCommands(Console* console);

    static void registerClass();

    // The console that owns the table (and, through it, this object).
    Console* _console = nullptr;
    // The mouse position is in the watch window through watchMouse.
    bool _watchingMouse = false;

    virtual void help(const platform::Dynamic& alias);
    virtual void close();
    virtual void clearHistory();
    virtual void resetState();
    virtual void switchState(const platform::Dynamic& className);
    virtual void resetGame();
    virtual void create(const platform::Dynamic& className, const platform::Dynamic& mousePos,
                        const platform::Dynamic& params);
    virtual void set(const platform::Dynamic& path, const platform::Dynamic& value,
                     const platform::Dynamic& watchName);
    virtual void fields(const platform::Dynamic& path,
                        const platform::Dynamic& numSuperClassesToInclude);
    virtual void call(const platform::Dynamic& path, const platform::Dynamic& params);
    virtual void listObjects();
    virtual void listFunctions();
    virtual void watchMouse();
    virtual void track(const platform::Dynamic& path);
    virtual void pause();

private:
    void addCommands();
    platform::Ref<ResolvedVariable> resolve(const std::string& path) const;
};

}  // namespace kestrel
