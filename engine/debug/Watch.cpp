/*
 * Shows watched values as a two-column list in a debug window: names in one Sprite, values in
 * another, with one WatchEntry per line supplying both displays. add() resolves a variable path on
 * an object, skips a repeat of the same object and field, and places the new line below the
 * others. Quick watches are lines with no object, kept by name and set by updateQuickWatch().
 * Removing a line moves the last one into its slot and re-lays every y. Each update() refreshes
 * all entries and recomputes editing, and every state switch empties the list until destroy()
 * detaches the listener.
 */
#include "engine/debug/Watch.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/GraphicWatch.h"
#include "engine/debug/ResolvedVariable.h"
#include "engine/debug/WatchEntry.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// The name column takes half of the window, the value column the rest less a margin.
constexpr double VALUE_MARGIN = 10;
// Both columns start 15 below and 2 right of the window's origin; updateSize() then moves the
// values column to mid-width.
constexpr double LIST_TOP = 15;
constexpr double LIST_LEFT = 2;
// Room under the last line for the title bar's share and the resize handle.
constexpr int EXTRA_HEIGHT = 17;

// Held strongly: the signal keeps the window until destroy() takes the listener off.
platform::Callback<void()> clearOnSwitch(Watch* watch) {
    return platform::Callback<void()>::bind(watch, &Watch::removeAll);
}

}  // namespace

Watch::Watch(bool closable)
    : Window("Watch", platform::make<GraphicWatch>(), 0, 0, true, nullptr, closable) {
    _names = platform::make<platform::Sprite>();
    _values = platform::make<platform::Sprite>();
    _names->set_x(LIST_LEFT);
    _names->set_y(LIST_TOP);
    _values->set_x(LIST_LEFT);
    _values->set_y(LIST_TOP);
    addChild(_names);
    addChild(_values);
    editing = false;
    // Starts from empty containers; this is also the handler the state-switch signal calls.
    removeAll();
    // Every state switch starts with an empty window.
    if (KsG::signals) KsG::signals->stateSwitched->add(clearOnSwitch(this));
}

void Watch::add(const Dynamic& anyObject, const std::string& variableName,
                const Dynamic& displayName) {
    Ref<ResolvedVariable> resolved = ConsoleUtil::resolveObjectAndVariable(variableName, anyObject);
    if (!resolved) return;
    // A repeat is the same resolved object and final variable name, whatever the display name.
    for (const auto& line : _watching) {
        if (line->object == resolved->object && line->field == Dynamic(resolved->variableName))
            return;
    }
    // Line n sits at n * LINE_HEIGHT; with a _width of 200 the name column gets 100 and the value
    // column 90.
    auto entry =
        platform::make<WatchEntry>(static_cast<double>(_watching.size()) * LINE_HEIGHT,
                                   _width * 0.5, _width * 0.5 - VALUE_MARGIN, resolved->object,
                                   Dynamic(resolved->variableName), displayName);
    // The entry's own walk of the path failed: it has said why.
    if (entry->field.isNull()) {
        entry->destroy();
        return;
    }
    addLine(entry);
}

void Watch::addLine(const Ref<WatchEntry>& entry) {
    _names->addChild(entry->nameDisplay);
    _values->addChild(entry->valueDisplay);
    _watching.push_back(entry);
}

void Watch::updateQuickWatch(const std::string& name, const Dynamic& newValue) {
    auto found = _quickWatchList.find(name);
    // The first call for a name creates a line with no object or field; later calls only replace
    // its text.
    if (found == _quickWatchList.end()) {
        auto entry = platform::make<WatchEntry>(static_cast<double>(_watching.size()) * LINE_HEIGHT,
                                                _width * 0.5, _width * 0.5 - VALUE_MARGIN, nullptr,
                                                nullptr, Dynamic(name));
        addLine(entry);
        found = _quickWatchList.emplace(name, entry).first;
    }
    found->second->valueDisplay->set_text(newValue.toString());
}

void Watch::remove(const Dynamic& anyObject, const Dynamic& variableName,
                   const Dynamic& quickWatchName) {
    // A name given alone removes a quick watch; otherwise lines are matched by object. Passing all
    // three null matches lines whose object is null, which includes quick watches.
    if (anyObject.isNull() && variableName.isNull() && !quickWatchName.isNull()) {
        auto found = _quickWatchList.find(quickWatchName.toString());
        if (found == _quickWatchList.end()) return;
        Ref<WatchEntry> entry = found->second;
        _quickWatchList.erase(found);
        removeEntry(entry);
        return;
    }
    // Matches are collected first because removeEntry() edits _watching.
    std::vector<Ref<WatchEntry>> doomed;
    for (const auto& line : _watching) {
        if (!(line->object == anyObject)) continue;
        // A null variable name removes every line of the object.
        if (!variableName.isNull() && !(line->field == variableName)) continue;
        doomed.push_back(line);
    }
    for (const auto& line : doomed) removeEntry(line);
}

void Watch::removeEntry(const Ref<WatchEntry>& entry, int) {
    if (!entry) return;
    auto found = std::find(_watching.begin(), _watching.end(), entry);
    if (found != _watching.end()) {
        // The last line takes the removed one's place.
        *found = _watching.back();
        _watching.pop_back();
    }
    // A quick watch removed by its (null) object must not stay findable by its name.
    std::erase_if(_quickWatchList, [&](const auto& named) { return named.second == entry; });
    // Displays are detached only from this window's own columns.
    if (entry->nameDisplay && entry->nameDisplay->get_parent() == _names.get())
        _names->removeChild(entry->nameDisplay);
    if (entry->valueDisplay && entry->valueDisplay->get_parent() == _values.get())
        _values->removeChild(entry->valueDisplay);
    entry->destroy();
    // Because of the swap, order changes: removing B from A, B, C, D leaves A, D, C at 0, 1 and 2
    // line heights.
    for (std::size_t i = 0; i < _watching.size(); ++i)
        _watching[i]->setY(static_cast<double>(i) * LINE_HEIGHT);
}

void Watch::removeAll() {
    for (const auto& line : _watching) {
        if (_names && line->nameDisplay && line->nameDisplay->get_parent() == _names.get())
            _names->removeChild(line->nameDisplay);
        if (_values && line->valueDisplay && line->valueDisplay->get_parent() == _values.get())
            _values->removeChild(line->valueDisplay);
        line->destroy();
    }
    _watching = {};
    _quickWatchList = {};
}

void Watch::submit() {
    // Loops over a copy, so a submit that changes _watching cannot disturb the loop.
    for (const auto& line : std::vector<Ref<WatchEntry>>(_watching)) {
        if (line->editing) line->submit();
    }
    editing = false;
}

void Watch::update() {
    Window::update();
    editing = false;
    for (const auto& line : _watching) {
        // editing starts each call as false and becomes true if any entry's updateValue() returns
        // false.
        if (!line->updateValue()) editing = true;
    }
}

void Watch::updateSize() {
    const int linesHeight = static_cast<int>(_watching.size()) * LINE_HEIGHT + EXTRA_HEIGHT;
    // The height only grows. It is raised to fit all lines plus 17, so 4 lines need 4 *
    // LINE_HEIGHT + 17, and a taller window is left as it is.
    if (_height < linesHeight) _height = linesHeight;
    Window::updateSize();
    if (!_values) return;
    // The values column starts at mid-width plus the list margin, and each line's widths follow
    // the new width.
    _values->set_x(_width * 0.5 + LIST_LEFT);
    for (const auto& line : _watching) line->updateWidth(_width * 0.5, _width * 0.5 - VALUE_MARGIN);
}

void Watch::destroy() {
    if (_names && _names->get_parent() == this) removeChild(_names);
    if (_values && _values->get_parent() == this) removeChild(_values);
    for (const auto& line : _watching) line->destroy();
    _names = nullptr;
    _values = nullptr;
    _watching.clear();
    _quickWatchList.clear();
    if (KsG::signals) KsG::signals->stateSwitched->remove(clearOnSwitch(this));
    Window::destroy();
}

void Watch::registerClass() {
    using W = Watch;
    // Registered defaults: an empty display name, two empty remove() arguments, 0 for
    // removeEntry's int and false for closable.
    platform::ClassInfo::define<W>("kestrel.system.debug.Watch")
        .parent<Window>()
        .staticField("MAX_LOG_LINES", &W::MAX_LOG_LINES)
        .staticField("LINE_HEIGHT", &W::LINE_HEIGHT)
        .field("editing", &W::editing)
        .field("_names", &W::_names)
        .field("_values", &W::_values)
        .field("_watching", &W::_watching)
        .method("add", &W::add, {Dynamic()})
        .method("updateQuickWatch", &W::updateQuickWatch)
        .method("remove", &W::remove, {Dynamic(), Dynamic()})
        .method("removeEntry", &W::removeEntry, {Dynamic(0)})
        .method("removeAll", &W::removeAll)
        .method("submit", &W::submit)
        .method("update", &W::update)
        .method("updateSize", &W::updateSize)
        .constructor<bool>({Dynamic(false)});
}

}  // namespace kestrel
