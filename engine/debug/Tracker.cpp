#include "engine/debug/Tracker.h"

#include <algorithm>

#include "engine/debug/TrackerProfile.h"
#include "engine/debug/WatchEntry.h"
#include "platform/display/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace kestrel {

using platform::ClassInfo;
using platform::Dynamic;
using platform::Ref;

std::unique_ptr<Tracker::ProfileList> Tracker::profiles;
std::vector<Dynamic> Tracker::objectsBeingTracked;

namespace {

struct BuiltInProfile {
    const char* className;
    std::vector<std::string> variables;
    std::vector<const char*> extensions;
};

// The profiles every tracker knows, by dotted class name; a class that is not registered in
// this program is left out.
const std::vector<BuiltInProfile>& builtInProfiles() {
    static const std::vector<BuiltInProfile> table = {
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
        {"kestrel.KsSprite",
         {"frameWidth", "frameHeight", "alpha", "origin", "offset", "scale"},
         {"kestrel.KsObject"}},
        {"kestrel.ui.KsTypedButton", {"status", "labelAlphas"}, {"kestrel.KsSprite"}},
        {"kestrel.ui.KsBar",
         {"min", "max", "range", "pct", "pxPerPercent", "value"},
         {"kestrel.KsSprite"}},
        {"kestrel.group.KsTypedGroup", {"length", "members.length", "maxSize"}, {"kestrel.KsBasic"}},
        {"kestrel.KsState",
         {"persistentUpdate", "persistentDraw", "destroySubStates", "bgColor"},
         {"kestrel.group.KsTypedGroup"}},
        {"kestrel.KsCamera",
         {"style", "followLerp", "followLead", "deadzone", "bounds", "zoom", "alpha", "angle"},
         {"kestrel.KsBasic", "kestrel.math.KsRect"}},
        {"kestrel.util.KsTimer",
         {"time", "loops", "active", "finished", "timeLeft", "elapsedTime", "loopsLeft",
          "elapsedLoops", "progress"},
         {}},
        {"kestrel.util.KsPath",
         {"speed", "angle", "autoCenter", "nodeIndex", "active", "finished"},
         {}},
        {"kestrel.input.mouse.KsMouse",
         {"screenX", "screenY", "wheel", "visible", "useSystemCursor", "pressed", "justPressed",
          "justReleased", "pressedMiddle", "justPressedMiddle", "justReleasedMiddle",
          "pressedRight", "justPressedRight", "justReleasedRight"},
         {"kestrel.math.KsPoint"}},
        {"kestrel.input.KsSwipe",
         {"ID", "startPosition", "endPosition", "distance", "angle", "duration"},
         {}},
    };
    return table;
}

bool sameTarget(const Dynamic& a, const Dynamic& b) {
    return a.isReference() ? a.object() == b.object() : a == b;
}

// The class of an object, or the class itself for a class value.
const ClassInfo* classOf(const Dynamic& object) {
    return object.isClass() ? object.classInfo() : ClassInfo::of(object);
}

}  // namespace

Tracker::ProfileList& Tracker::ensureProfiles() {
    if (profiles) return *profiles;
    profiles = std::make_unique<ProfileList>();
    for (const auto& builtIn : builtInProfiles()) {
        const ClassInfo* cls = ClassInfo::resolve(builtIn.className);
        if (!cls) continue;
        std::vector<const ClassInfo*> extensions;
        for (const char* name : builtIn.extensions) {
            if (const ClassInfo* extension = ClassInfo::resolve(name)) extensions.push_back(extension);
        }
        profiles->push_back(platform::make<TrackerProfile>(cls, builtIn.variables, extensions));
    }
    return *profiles;
}

Ref<TrackerProfile> Tracker::findProfile(const Dynamic& object) {
    const ClassInfo* cls = classOf(object);
    if (!cls) return nullptr;
    ProfileList& list = ensureProfiles();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const ClassInfo* profiled = (*it)->objectClass;
        if (profiled && (cls == profiled || cls->isSubclassOf(profiled))) return *it;
    }
    return nullptr;
}

void Tracker::addProfile(const Ref<TrackerProfile>& profile) { ensureProfiles().push_back(profile); }

void Tracker::onStateSwitch() { objectsBeingTracked.clear(); }

Tracker::Tracker(const Ref<TrackerProfile>& profile, const Dynamic& object,
                 const std::string& windowTitle)
    : Watch(true), _object(object), _profile(profile) {
    const ClassInfo* cls = classOf(object);
    _title->set_text(!windowTitle.empty() ? windowTitle : (cls ? cls->shortName() : std::string()));
    objectsBeingTracked.push_back(object);
    if (profile) addProfileFields(*profile);
}

void Tracker::addProfileFields(const TrackerProfile& profile) {
    for (const ClassInfo* extension : profile.extensions) {
        for (const auto& candidate : ensureProfiles()) {
            if (candidate->objectClass == extension) {
                addProfileFields(*candidate);
                break;
            }
        }
    }
    for (const std::string& variable : profile.variables) add(_object, variable);
}

void Tracker::destroy() {
    std::erase_if(objectsBeingTracked, [this](const Dynamic& each) { return sameTarget(each, _object); });
    _object = nullptr;
    Watch::destroy();
}

void Tracker::registerClass() {
    using T = Tracker;
    platform::ClassInfo::define<T>("kestrel.system.debug.Tracker")
        .parent<Watch>()
        .staticField("objectsBeingTracked", &T::objectsBeingTracked)
        .staticMethod("findProfile", &T::findProfile)
        .staticMethod("onStateSwitch", &T::onStateSwitch);
}

}  // namespace kestrel
