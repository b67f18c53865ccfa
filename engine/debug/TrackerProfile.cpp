#include "engine/debug/TrackerProfile.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

TrackerProfile::TrackerProfile(const platform::ClassInfo* objectClass,
                               std::vector<std::string> variables,
                               std::vector<const platform::ClassInfo*> extensions)
    : objectClass(objectClass), variables(std::move(variables)), extensions(std::move(extensions)) {}

void TrackerProfile::registerClass() {
    using T = TrackerProfile;
    platform::ClassInfo::define<T>("kestrel.system.debug.TrackerProfile")
        .field("objectClass", &T::objectClass)
        .field("variables", &T::variables)
        .field("extensions", &T::extensions)
        .constructor<const platform::ClassInfo*, std::vector<std::string>,
                     std::vector<const platform::ClassInfo*>>(
            {platform::Dynamic(), platform::Dynamic()});
}

}  // namespace kestrel
