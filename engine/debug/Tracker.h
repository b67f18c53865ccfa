#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/debug/Watch.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

class TrackerProfile;

// A watch window bound to one object or class: one line for each variable its class profile
// names, the variables of the profiles it extends first. Closes itself on a state switch.
class Tracker : public Watch {
public:
    using ProfileList = std::vector<platform::Ref<TrackerProfile>>;

    static constexpr double WIDTH = 200;
    // Successive windows cascade by this much.
    static constexpr double CASCADE_X = 80;
    static constexpr double CASCADE_Y = 25;
    static constexpr double TOP = 20;

    Tracker(const platform::Ref<TrackerProfile>& profile, const platform::Dynamic& anyObject,
            const std::string& windowTitle = std::string());

    static void registerClass();

    // Null until first used; then the default profiles followed by the added ones.
    static std::unique_ptr<ProfileList> profiles;
    // The objects (or classes) that have an open tracker window.
    static std::vector<platform::Dynamic> objectsBeingTracked;
    // Windows opened since the last state switch; places the next one.
    static int _numTrackerWindows;

    // Makes sure the profiles exist (the defaults first), then appends the profile.
    static void addProfile(const platform::Ref<TrackerProfile>& profile);
    // The last profile whose class the object is an instance of (or is), or null.
    static platform::Ref<TrackerProfile> findProfile(const platform::Dynamic& anyObject);
    static void onStateSwitch();
    // Registers the default profiles once.
    static void initProfiles();

    platform::Dynamic _object;

    void destroy() override;
    // The first profile made for exactly this class, or null.
    virtual platform::Ref<TrackerProfile> findProfileByClass(
        const platform::ClassInfo* objectClass);
    virtual void initWatchEntries(const platform::Ref<TrackerProfile>& profile);
    // Each extension's own variables, then its extensions', depth first.
    virtual void addExtensions(const platform::Ref<TrackerProfile>& profile);
    virtual void addVariables(const std::vector<std::string>& variables);
};

}  // namespace kestrel
