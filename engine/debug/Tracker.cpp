/*
 * Opens watch windows on an object or a class, filled from class profiles. The profile list is
 * built lazily from a fixed table whose class names are resolved through ClassInfo, and callers
 * may append more. findProfile picks the last profile the object's class matches, so derived
 * classes and added profiles override earlier ones. A Tracker records its object in a shared list
 * and adds one watch line per profiled variable, extensions first. It cascades its position from a
 * count of windows opened since the last state switch and closes itself when the state switches.
 * destroy() undoes the listener, count and registration before the Watch teardown.
 */
#include "engine/debug/Tracker.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/WatchEntry.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace kestrel {

using platform::ClassInfo;
using platform::Dynamic;
using platform::Ref;

std::unique_ptr<Tracker::ProfileList> Tracker::profiles;
std::vector<Dynamic> Tracker::objectsBeingTracked;
int Tracker::_numTrackerWindows = 0;

namespace {

// One table row: a class name, the variable paths shown for it, and the class names of profiles
// whose variables are added as well.
struct DefaultProfile {
    const char* className;
    std::vector<std::string> variables;
    std::vector<const char*> extensions;
};

// The default profiles. Base classes come before the classes derived from them, so the most
// specific profile is the last one that matches an object.
const std::vector<DefaultProfile>& defaultProfiles() {
    // Function-local static, so the table is built on the first call only.
    static const std::vector<DefaultProfile> table = {
        {"kestrel.KsG",
         {"width", "height", "worldBounds.x", "worldBounds.y", "worldBounds.width",
          "worldBounds.height", "worldDivisions", "updateFramerate", "drawFramerate", "elapsed",
          "maxElapsed", "autoPause", "fixedTimestep", "timeScale"},
         {}},
        {"kestrel.math.KsPoint", {"x", "y"}, {}},
        {"kestrel.math.KsRect", {"width", "height"}, {"kestrel.math.KsPoint"}},
        {"kestrel.KsBasic", {"active", "visible", "alive", "exists"}, {}},
        {"kestrel.KsObject",
         {"velocity", "acceleration", "drag", "angle", "immovable"},
         {"kestrel.math.KsRect", "kestrel.KsBasic"}},
        {"kestrel.tile.KsTilemap",
         {"auto", "widthInTiles", "heightInTiles", "totalTiles", "scaleX", "scaleY"},
         {"kestrel.KsObject"}},
        {"kestrel.KsSprite",
         {"frameWidth", "frameHeight", "alpha", "origin", "offset", "scale"},
         {"kestrel.KsObject"}},
        {"kestrel.ui.KsTypedButton", {"status", "labelAlphas"}, {"kestrel.KsSprite"}},
        {"kestrel.ui.KsBar",
         {"min", "max", "range", "pct", "pxPerPercent", "value"},
         {"kestrel.KsSprite"}},
        {"kestrel.text.KsText",
         {"text", "size", "font", "embedded", "bold", "italic", "wordWrap", "borderSize",
          "borderStyle"},
         {"kestrel.KsSprite"}},
        {"kestrel.group.KsTypedGroup",
         {"length", "members.length", "maxSize"},
         {"kestrel.KsBasic"}},
        {"kestrel.group.KsTypedSpriteGroup",
         {},
         {"kestrel.KsSprite", "kestrel.group.KsTypedGroup"}},
        {"kestrel.KsState",
         {"persistentUpdate", "persistentDraw", "destroySubStates", "bgColor"},
         {"kestrel.group.KsTypedGroup"}},
        {"kestrel.KsCamera",
         {"style", "followLerp", "followLead", "deadzone", "bounds", "zoom", "alpha", "angle"},
         {"kestrel.KsBasic", "kestrel.math.KsRect"}},
        {"kestrel.tweens.KsTween",
         {"active", "duration", "type", "percent", "finished", "scale", "backward", "executions",
          "startDelay", "loopDelay"},
         {}},
        {"kestrel.util.KsPath",
         {"speed", "angle", "autoCenter", "nodeIndex", "active", "finished"},
         {}},
        {"kestrel.util.KsTimer",
         {"time", "loops", "active", "finished", "timeLeft", "elapsedTime", "loopsLeft",
          "elapsedLoops", "progress"},
         {}},
        {"kestrel.animation.KsAnimationController",
         {"frameIndex", "frameName", "name", "paused", "finished", "frames"},
         {}},
        {"kestrel.effects.particles.KsTypedEmitter",
         {"emitting", "frequency", "bounce"},
         {"kestrel.group.KsTypedGroup", "kestrel.math.KsRect"}},
        {"kestrel.input.mouse.KsMouse",
         {"screenX", "screenY", "wheel", "visible", "useSystemCursor", "pressed", "justPressed",
          "justReleased", "pressedMiddle", "justPressedMiddle", "justReleasedMiddle",
          "pressedRight", "justPressedRight", "justReleasedRight"},
         {"kestrel.math.KsPoint"}},
        {"kestrel.input.touch.KsTouch",
         {"screenX", "screenY", "touchPointID", "pressed", "justPressed", "justReleased",
          "isActive"},
         {"kestrel.math.KsPoint"}},
        {"kestrel.input.gamepad.KsGamepad",
         {"id", "deadZone", "hat", "ball", "dpadUp", "dpadDown", "dpadLeft", "dpadRight"},
         {}},
        {"kestrel.input.KsSwipe",
         {"ID", "startPosition", "endPosition", "distance", "angle", "duration"},
         {}},
        {"platform.display.DisplayObject",
         {"z", "scaleX", "scaleY", "mouseX", "mouseY", "rotationX", "rotationY", "visible"},
         {"kestrel.math.KsRect"}},
        {"platform.geom.Point", {}, {"kestrel.math.KsPoint"}},
        {"platform.geom.Rectangle", {}, {"kestrel.math.KsRect"}},
        {"platform.geom.Matrix", {"a", "b", "c", "d", "tx", "ty"}, {}},
    };
    return table;
}

// The class of an object, or the class itself for a class value.
const ClassInfo* classOf(const Dynamic& anyObject) {
    // A Dynamic holding a class yields that class, so tracking a class uses the profile an
    // instance would get; null means no profile.
    return anyObject.isClass() ? anyObject.classInfo() : ClassInfo::of(anyObject);
}

bool sameTarget(const Dynamic& a, const Dynamic& b) {
    // References match by object identity, anything else by value.
    return a.isReference() ? a.object() == b.object() : a == b;
}

}  // namespace

void Tracker::initProfiles() {
    // Runs once: later calls find the list and return, so the defaults are never appended a second
    // time after added profiles.
    if (profiles) return;
    profiles = std::make_unique<ProfileList>();
    // A class that this program does not hold gives a profile that matches nothing.
    for (const auto& entry : defaultProfiles()) {
        std::vector<const ClassInfo*> extensions;
        // Unresolved names stay in the list as null entries; addExtensions() skips them.
        for (const char* name : entry.extensions) extensions.push_back(ClassInfo::resolve(name));
        profiles->push_back(platform::make<TrackerProfile>(ClassInfo::resolve(entry.className),
                                                           entry.variables, extensions));
    }
}

void Tracker::addProfile(const Ref<TrackerProfile>& profile) {
    initProfiles();
    // A null profile is ignored. Because it is appended after the defaults, it wins over them in
    // findProfile for the same class.
    if (profile) profiles->push_back(profile);
}

Ref<TrackerProfile> Tracker::findProfile(const Dynamic& anyObject) {
    initProfiles();
    const ClassInfo* cls = classOf(anyObject);
    if (!cls) return nullptr;
    Ref<TrackerProfile> match;
    for (const auto& profile : *profiles) {
        const ClassInfo* profiled = profile ? profile->objectClass : nullptr;
        // Every profile is checked and the last match is kept. With the table ordered base first,
        // an object matching both kestrel.KsBasic and kestrel.KsSprite gets the KsSprite profile.
        if (profiled && (cls == profiled || cls->isSubclassOf(profiled))) match = profile;
    }
    return match;
}

// Resets the cascade so the next window opens in the first slot again.
void Tracker::onStateSwitch() { _numTrackerWindows = 0; }

namespace {

platform::Callback<void()> closeOnSwitch(Tracker* tracker) {
    // The handler closes the tracker as a Window; destroy() passes a callback built the same way
    // to the signal's remove().
    return platform::Callback<void()>::bind(static_cast<Window*>(tracker), &Window::close);
}

}  // namespace

Tracker::Tracker(const Ref<TrackerProfile>& profile, const Dynamic& anyObject,
                 const std::string& windowTitle)
    : Watch(true) {
    initProfiles();
    // Set before the entries are built, since addVariables() reads _object for every line.
    _object = anyObject;
    objectsBeingTracked.push_back(anyObject);
    initWatchEntries(profile);

    // An empty title falls back to the object's short class name.
    _title->set_text(!windowTitle.empty() ? windowTitle : ConsoleUtil::shortClassName(anyObject));
    set_visible(true);
    // The height is the last line's y plus 30; with no lines the window is 30 tall.
    const double lastLineY = _watching.empty() ? 0 : _watching.back()->nameDisplay->get_y();
    resize(WIDTH, lastLineY + 30);
    // Window n since the last state switch opens at (80n, 25n + 20): the third one, n = 2, at
    // (160, 70).
    reposition(CASCADE_X * _numTrackerWindows, CASCADE_Y * _numTrackerWindows + TOP);
    ++_numTrackerWindows;
    if (KsG::signals) KsG::signals->stateSwitched->add(closeOnSwitch(this));
}

Ref<TrackerProfile> Tracker::findProfileByClass(const ClassInfo* objectClass) {
    initProfiles();
    for (const auto& profile : *profiles) {
        // Matches the exact class only and returns the first hit, so here a default profile wins
        // over one added later for the same class, unlike in findProfile.
        if (profile && profile->objectClass == objectClass) return profile;
    }
    return nullptr;
}

void Tracker::initWatchEntries(const Ref<TrackerProfile>& profile) {
    // A null profile leaves the window without lines.
    if (!profile) return;
    // Extensions go first, so inherited fields are listed above the class's own.
    addExtensions(profile);
    addVariables(profile->variables);
}

void Tracker::addExtensions(const Ref<TrackerProfile>& profile) {
    for (const ClassInfo* extension : profile->extensions) {
        if (!extension) continue;
        Ref<TrackerProfile> extensionProfile = findProfileByClass(extension);
        if (!extensionProfile) continue;
        addVariables(extensionProfile->variables);
        // Depth first: for kestrel.KsSprite this adds KsObject's fields, then KsRect's, then
        // KsPoint's x and y, then KsBasic's, before KsSprite's own. A class reached twice, as
        // KsBasic is from kestrel.group.KsTypedSpriteGroup, is visited twice, and Watch::add drops
        // the repeated lines.
        addExtensions(extensionProfile);
    }
}

void Tracker::addVariables(const std::vector<std::string>& variables) {
    // Each path doubles as its display name; dotted paths such as "worldBounds.x" are resolved by
    // Watch::add.
    for (const std::string& path : variables) add(_object, path, Dynamic(path));
}

void Tracker::destroy() {
    if (KsG::signals) KsG::signals->stateSwitched->remove(closeOnSwitch(this));
    // A state switch resets the count before the open windows close: it stays at 0.
    if (_numTrackerWindows > 0) --_numTrackerWindows;
    // Drops every matching entry, including one that another open window on the same target added.
    std::erase_if(objectsBeingTracked,
                  [this](const Dynamic& each) { return sameTarget(each, _object); });
    // Cleared before Watch::destroy() tears down the lines.
    _object = nullptr;
    Watch::destroy();
}

void Tracker::registerClass() {
    using T = Tracker;
    platform::ClassInfo::define<T>("kestrel.system.debug.Tracker")
        .parent<Watch>()
        .staticField("objectsBeingTracked", &T::objectsBeingTracked)
        .staticField("_numTrackerWindows", &T::_numTrackerWindows)
        .staticMethod("addProfile", &T::addProfile)
        .staticMethod("findProfile", &T::findProfile)
        .staticMethod("onStateSwitch", &T::onStateSwitch)
        .staticMethod("initProfiles", &T::initProfiles)
        .field("_object", &T::_object)
        .method("findProfileByClass", &T::findProfileByClass)
        .method("initWatchEntries", &T::initWatchEntries)
        .method("addExtensions", &T::addExtensions)
        .method("addVariables", &T::addVariables)
        .noFactory();
}

}  // namespace kestrel
