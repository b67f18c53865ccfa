#pragma once

#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class WatchEntry;

// The watch window: live values of object fields and quick-watch values.
class Watch : public Window {
public:
    explicit Watch(bool closable = false);

    static void registerClass();

    std::vector<platform::Ref<WatchEntry>> entries;
    // An entry's value is being edited (the mouse submits it on a click elsewhere).
    bool editing = false;

    // Adds an entry for the field (a dotted path from the object) unless one exists already.
    virtual void add(const platform::Dynamic& anyObject, const std::string& variableName,
                     const platform::Dynamic& displayName = nullptr);
    // With object and variable null: removes the quick-watch entry of that name; otherwise
    // every entry of the object whose variable matches (any variable when null).
    virtual void remove(const platform::Dynamic& anyObject,
                        const platform::Dynamic& variableName = nullptr,
                        const platform::Dynamic& quickWatchName = nullptr);
    virtual void updateQuickWatch(const std::string& name, const platform::Dynamic& newValue);
    virtual void removeAll();
    virtual void submit();
    void update() override;
    void destroy() override;
};

}  // namespace kestrel
