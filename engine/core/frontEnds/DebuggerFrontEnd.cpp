/*
 * Backs KsG.debugger: layout, buttons and tracker windows are forwarded to the overlay held by
 * KsG::game->debugger, while precision, toggle keys, drawDebug and visibility live on this object.
 * Tracking first checks Tracker's list of tracked objects, then looks up a profile, builds a
 * Tracker window and adds it to the overlay. The drawDebug setter dispatches drawDebugChanged
 * before it stores the value, and the visible setter updates the overlay before the field.
 */
#include "engine/core/frontEnds/DebuggerFrontEnd.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/KsButtonAlignment.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/KsDebuggerLayout.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// No null check: the game and its debugger must exist before any forwarding method runs.
KsDebugger& overlay() { return *KsG::game->debugger; }

// A reference entry matches only the very same object, so two distinct objects of one class can
// each get a window; a value entry matches when both class info and value are equal.
bool isTracked(const Dynamic& anyObject) {
    const auto& tracked = Tracker::objectsBeingTracked;
    return std::any_of(tracked.begin(), tracked.end(), [&](const Dynamic& each) {
        return each.isReference() ? each.object() == anyObject.object()
                                  : each.classInfo() == anyObject.classInfo() && each == anyObject;
    });
}

}  // namespace

// The signal is created here, once, so listeners can connect before the first change.
DebuggerFrontEnd::DebuggerFrontEnd() : drawDebugChanged(platform::make<KsSignal0>()) {}

void DebuggerFrontEnd::setLayout(KsDebuggerLayout layout) { overlay().setLayout(layout); }

void DebuggerFrontEnd::resetLayout() { overlay().resetLayout(); }

Ref<KsSystemButton> DebuggerFrontEnd::addButton(KsButtonAlignment alignment,
                                                const Ref<platform::BitmapData>& icon,
                                                const Handler& upHandler, bool toggleMode,
                                                bool updateLayout) {
    return overlay().addButton(alignment, icon, upHandler, toggleMode, updateLayout);
}

Ref<Tracker> DebuggerFrontEnd::track(const Dynamic& anyObject, const std::string& windowTitle) {
    // An object that is already tracked gets null instead of a second window.
    if (isTracked(anyObject)) return nullptr;
    Ref<TrackerProfile> profile = Tracker::findProfile(anyObject);
    if (!profile) {
        throw platform::Error("Could not find a tracking profile for object of class '" +
                              ConsoleUtil::shortClassName(anyObject) + "'.");
    }
    // The window is built from the profile, the object and the title (empty by default), then
    // handed to the overlay to show.
    Ref<Tracker> window = platform::create<Tracker>(profile, anyObject, windowTitle);
    overlay().addWindow(window);
    return window;
}

void DebuggerFrontEnd::addTrackerProfile(const Ref<TrackerProfile>& profile) {
    // A null profile is ignored without error.
    if (!profile) return;
    Tracker::addProfile(profile);
}

void DebuggerFrontEnd::removeButton(const Ref<KsSystemButton>& button, bool updateLayout) {
    overlay().removeButton(button, updateLayout);
}

// Setting the value it already holds raises no signal. For example, true then true dispatches
// once, on the first call only; the value is stored and returned either way.
bool DebuggerFrontEnd::set_drawDebug(bool value) {
    // Listeners read the previous value during the dispatch (the draw-debug button relies on it).
    if (value != drawDebug) drawDebugChanged->dispatch();
    drawDebug = value;
    return value;
}

bool DebuggerFrontEnd::set_visible(bool value) {
    // There is no change check here, so every call reaches the overlay, and the overlay is updated
    // before the field.
    overlay().set_visible(value);
    visible = value;
    return value;
}

void DebuggerFrontEnd::registerClass() {
    using D = DebuggerFrontEnd;
    platform::ClassInfo::define<D>("kestrel.system.frontEnds.DebuggerFrontEnd")
        .field("precision", &D::precision)
        .field("toggleKeys", &D::toggleKeys)
        .property("drawDebug", &D::get_drawDebug, &D::set_drawDebug, &D::drawDebug)
        .field("drawDebugChanged", &D::drawDebugChanged)
        .property("visible", &D::get_visible, &D::set_visible, &D::visible)
        .method("setLayout", &D::setLayout)
        .method("resetLayout", &D::resetLayout)
        .method("addButton", &D::addButton, {Dynamic(), Dynamic(), Dynamic(false), Dynamic(true)})
        .method("track", &D::track, {Dynamic("")})
        .method("addTrackerProfile", &D::addTrackerProfile)
        .method("removeButton", &D::removeButton, {Dynamic(true)})
        .method("set_drawDebug", &D::set_drawDebug)
        .method("set_visible", &D::set_visible);
}

}  // namespace kestrel
