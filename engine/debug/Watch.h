#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Sprite;
}

namespace kestrel {

class WatchEntry;

// The watch window: one line per watched value, its name on the left and its current value
// on the right, refreshed every frame. A line watches a field reached by a dotted path from
// an object (or a class), or is a quick watch whose value the program pushes in. A click on a
// field's value edits it in place: Enter or Tab writes the text back, Escape restores it.
// Every state switch empties the window.
class Watch : public Window {
public:
    // Declared for the log's sake; the number of lines is not limited.
    static constexpr int MAX_LOG_LINES = 1024;
    static constexpr int LINE_HEIGHT = 15;

    explicit Watch(bool closable = false);

    static void registerClass();

    // Some line did not refresh in the last update: one is being edited, or is a quick watch.
    bool editing = false;
    platform::Ref<platform::Sprite> _names;
    platform::Ref<platform::Sprite> _values;
    // The lines in display order; line i stands at y = i * LINE_HEIGHT.
    std::vector<platform::Ref<WatchEntry>> _watching;
    std::map<std::string, platform::Ref<WatchEntry>> _quickWatchList;

    void destroy() override;
    void update() override;
    void updateSize() override;
    // Watches the field at the end of the dotted path from the object, unless a line for the
    // same holder and field exists already.
    virtual void add(const platform::Dynamic& anyObject, const std::string& variableName,
                     const platform::Dynamic& displayName = nullptr);
    // Creates the named quick-watch line when missing, then shows the value.
    virtual void updateQuickWatch(const std::string& name, const platform::Dynamic& newValue);
    // With object and path null: removes the named quick watch. Otherwise removes every line
    // held by the object (compared as given, the path is not walked) whose field is the path
    // (every field when the path is null).
    virtual void remove(const platform::Dynamic& anyObject,
                        const platform::Dynamic& variableName = nullptr,
                        const platform::Dynamic& quickWatchName = nullptr);
    virtual void removeEntry(const platform::Ref<WatchEntry>& entry, int index = 0);
    virtual void removeAll();
    // Ends every edit by writing its text back.
    virtual void submit();

private:
    void addLine(const platform::Ref<WatchEntry>& entry);
};

}  // namespace kestrel
