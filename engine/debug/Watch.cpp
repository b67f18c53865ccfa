#include "engine/debug/Watch.h"

#include <algorithm>

#include "engine/debug/WatchEntry.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

struct Target {
    Dynamic object;
    std::string field;
};

// Follows a dotted path ("a.b.c") from the object to the owner of its last field.
Target resolvePath(Dynamic object, const std::string& path) {
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string::npos;
         start = dot + 1, dot = path.find('.', start)) {
        object = platform::Reflect::getProperty(object, path.substr(start, dot - start));
    }
    return {object, path.substr(start)};
}

}  // namespace

Watch::Watch(bool closable) : Window("Watch", nullptr, 0, 0, true, nullptr, closable) {}

void Watch::add(const Dynamic& anyObject, const std::string& variableName,
                const Dynamic& displayName) {
    Target target = resolvePath(anyObject, variableName);
    if (target.object.isNull()) return;
    for (const auto& entry : entries) {
        if (!entry->isQuickWatch && entry->object == target.object && entry->field == target.field)
            return;
    }
    std::string shown = displayName.isNull() ? variableName : displayName.toString();
    auto entry = platform::make<WatchEntry>(target.object, target.field, shown);
    entry->updateValue();
    entries.push_back(entry);
}

void Watch::remove(const Dynamic& anyObject, const Dynamic& variableName,
                   const Dynamic& quickWatchName) {
    if (anyObject.isNull() && variableName.isNull() && !quickWatchName.isNull()) {
        std::string name = quickWatchName.toString();
        std::erase_if(entries, [&](const Ref<WatchEntry>& entry) {
            return entry->isQuickWatch && entry->displayName == name;
        });
        return;
    }
    Target target = variableName.isNull() ? Target{anyObject, ""}
                                          : resolvePath(anyObject, variableName.toString());
    std::erase_if(entries, [&](const Ref<WatchEntry>& entry) {
        if (entry->isQuickWatch || !(entry->object == target.object)) return false;
        return variableName.isNull() || entry->field == target.field;
    });
}

void Watch::updateQuickWatch(const std::string& name, const Dynamic& newValue) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const Ref<WatchEntry>& entry) {
        return entry->isQuickWatch && entry->displayName == name;
    });
    Ref<WatchEntry> entry;
    if (found == entries.end()) {
        entry = platform::make<WatchEntry>(nullptr, "", name, true);
        entries.push_back(entry);
    } else {
        entry = *found;
    }
    entry->valueText = newValue.toString();
}

void Watch::removeAll() { entries.clear(); }

void Watch::submit() { editing = false; }

void Watch::update() {
    for (const auto& entry : entries) entry->updateValue();
}

void Watch::destroy() {
    removeAll();
    Window::destroy();
}

void Watch::registerClass() {
    using W = Watch;
    platform::ClassInfo::define<W>("kestrel.system.debug.Watch")
        .parent<Window>()
        .field("entries", &W::entries)
        .field("editing", &W::editing)
        .method("add", &W::add, {Dynamic()})
        .method("remove", &W::remove, {Dynamic(), Dynamic()})
        .method("updateQuickWatch", &W::updateQuickWatch)
        .method("removeAll", &W::removeAll)
        .method("submit", &W::submit);
}

}  // namespace kestrel
