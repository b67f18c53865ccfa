/*
 * Passes each call through to the debugger's Watch window. Removal by object and field and removal
 * of a quick entry by name both go through Watch::remove, with the unused key left null.
 */
#include "engine/core/frontEnds/WatchFrontEnd.h"

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Watch.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace kestrel {

using platform::Dynamic;

namespace {

// Reaches the window through KsG::game and its debugger without testing either, so both must exist
// before any method here is called.
Watch& watch() { return *KsG::game->debugger->watch; }

// The class KsG, whose static field "mouse" the mouse watch shows.
Dynamic hubClass() { return Dynamic(platform::ClassInfo::of<KsG>()); }

}  // namespace

void WatchFrontEnd::add(const Dynamic& anyObject, const std::string& variableName,
                        const Dynamic& displayName) {
    watch().add(anyObject, variableName, displayName);
}

void WatchFrontEnd::remove(const Dynamic& anyObject, const Dynamic& variableName) {
    watch().remove(anyObject, variableName, nullptr);
}

void WatchFrontEnd::addQuick(const std::string& name, const Dynamic& newValue) {
    watch().updateQuickWatch(name, newValue);
}

void WatchFrontEnd::removeQuick(const std::string& name) {
    // A quick entry is found by its name, passed as the third argument.
    watch().remove(nullptr, nullptr, Dynamic(name));
}

// The class object stands for KsG itself, so the entry reads the static field and is labelled
// "Mouse Position".
void WatchFrontEnd::addMouse() { watch().add(hubClass(), "mouse", Dynamic("Mouse Position")); }

void WatchFrontEnd::removeMouse() { watch().remove(hubClass(), Dynamic("mouse"), nullptr); }

void WatchFrontEnd::registerClass() {
    using W = WatchFrontEnd;
    platform::ClassInfo::define<W>("kestrel.system.frontEnds.WatchFrontEnd")
        .method("add", &W::add, {Dynamic()})
        .method("remove", &W::remove)
        .method("addQuick", &W::addQuick)
        .method("removeQuick", &W::removeQuick)
        .method("addMouse", &W::addMouse)
        .method("removeMouse", &W::removeMouse);
}

}  // namespace kestrel
