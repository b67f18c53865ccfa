/*
 * Holds the engine's version numbers and formats them as the engine name followed by the dotted
 * numbers, plus the build mark from the shared static sha when it has one.
 */
#include "engine/system/KsVersion.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

platform::Dynamic KsVersion::sha = platform::Dynamic("");

KsVersion::KsVersion(int major, int minor, int patch) : major(major), minor(minor), patch(patch) {}

std::string KsVersion::toString() const {
    std::string text = std::string(ENGINE_NAME) + " " + std::to_string(major) + "." +
                       std::to_string(minor) + "." + std::to_string(patch);
    std::string mark = sha.toString();
    // For example, 1.2.3 with mark "abc" gives "Kestrel 1.2.3@abc", while a null or empty mark
    // gives "Kestrel 1.2.3".
    if (!sha.isNull() && !mark.empty()) text += "@" + mark;
    return text;
}

void KsVersion::registerClass() {
    using V = KsVersion;
    platform::ClassInfo::define<V>("kestrel.system.KsVersion")
        .field("major", &V::major)
        .field("minor", &V::minor)
        .field("patch", &V::patch)
        .staticField("sha", &V::sha)
        .method("toString", &V::toString)
        .constructor<int, int, int>();
}

}  // namespace kestrel
