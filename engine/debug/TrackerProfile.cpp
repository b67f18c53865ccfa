/*
 * Holds one class's tracker profile: the class, the variable paths a Tracker shows for it, and the
 * classes whose profiles it adds. toString lists the variables and extensions for debugging.
 * registerClass exposes the fields and a constructor whose two list arguments default to empty.
 */
#include "engine/debug/TrackerProfile.h"

#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

TrackerProfile::TrackerProfile(const platform::ClassInfo* objectClass,
                               std::vector<std::string> variables,
                               std::vector<const platform::ClassInfo*> extensions)
    : objectClass(objectClass),
      variables(std::move(variables)),
      extensions(std::move(extensions)) {}

std::string TrackerProfile::toString() const {
    // Both lists are copied into Dynamic arrays so getDebugString can print them as labelled
    // values, "variables" before "extensions".
    std::vector<platform::Dynamic> names(variables.begin(), variables.end());
    std::vector<platform::Dynamic> classes(extensions.begin(), extensions.end());
    return KsStringUtil::getDebugString(
        {LabelValuePair::weak("variables", platform::Dynamic::array(std::move(names))),
         LabelValuePair::weak("extensions", platform::Dynamic::array(std::move(classes)))});
}

void TrackerProfile::registerClass() {
    using T = TrackerProfile;
    platform::ClassInfo::define<T>("kestrel.system.debug.TrackerProfile")
        .field("objectClass", &T::objectClass)
        .field("variables", &T::variables)
        .field("extensions", &T::extensions)
        .method("toString", &T::toString)
        .constructor<const platform::ClassInfo*, std::vector<std::string>,
                     std::vector<const platform::ClassInfo*>>(
            {platform::Dynamic(), platform::Dynamic()});
}

}  // namespace kestrel
