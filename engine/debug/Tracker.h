#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/debug/Watch.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class TrackerProfile;

// A watch window bound to one object through a tracker profile.
class Tracker : public Watch {
public:
    using ProfileList = std::vector<platform::Ref<TrackerProfile>>;

    Tracker(const platform::Ref<TrackerProfile>& profile, const platform::Dynamic& object,
            const std::string& windowTitle = std::string());

    static void registerClass();

    // Null until first used; then the built-in profiles followed by the added ones.
    static std::unique_ptr<ProfileList> profiles;
    static std::vector<platform::Dynamic> objectsBeingTracked;

    // Creates the profile list with the built-in profiles when it is missing.
    static ProfileList& ensureProfiles();
    // The last profile whose class the object is an instance of (or is), or null.
    static platform::Ref<TrackerProfile> findProfile(const platform::Dynamic& object);
    static void addProfile(const platform::Ref<TrackerProfile>& profile);
    static void onStateSwitch();

    platform::Dynamic _object;
    platform::Ref<TrackerProfile> _profile;

    void destroy() override;

private:
    void addProfileFields(const TrackerProfile& profile);
};

}  // namespace kestrel
