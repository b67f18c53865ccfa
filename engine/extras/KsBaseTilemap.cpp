/*
 * Gives tilemaps their kind and the group walk of the overlap tests. Both overlaps and overlapsAt
 * recurse through groups and end in overlapsWithCallback for each single object. Here that test
 * only throws, so a concrete tilemap must override it.
 */
#include "engine/extras/KsBaseTilemap.h"

#include "engine/core/KsTypedGroup.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"

namespace kestrel {

using platform::Ref;

KsBaseTilemap::KsBaseTilemap() = default;

// The kind is set after the base call, so TILEMAP is the value left in place.
void KsBaseTilemap::initVars() {
    KsObject::initVars();
    kestrelType = KsType::TILEMAP;
}

// Groups inside groups recurse, so every nested member is reached. Null members are skipped and an
// empty group gives false. inScreenSpace and camera pass down to members but never reach the tile
// test.
bool KsBaseTilemap::overlaps(const Ref<KsBasic>& objectOrGroup, bool inScreenSpace, const Ref<KsCamera>& camera) {
    if (KsGroup* group = KsGroup::resolveGroup(objectOrGroup.get())) {
        for (int i = 0; i < group->length; ++i) {
            Ref<KsBasic> member = group->members.get(i);
            if (member && overlaps(member, inScreenSpace, camera)) return true;
        }
        return false;
    }
    return overlapsWithCallback(objectOrGroup.cast<KsObject>());
}

bool KsBaseTilemap::overlapsAt(double X, double Y, const Ref<KsBasic>& objectOrGroup, bool inScreenSpace,
                               const Ref<KsCamera>& camera) {
    if (KsGroup* group = KsGroup::resolveGroup(objectOrGroup.get())) {
        for (int i = 0; i < group->length; ++i) {
            Ref<KsBasic> member = group->members.get(i);
            if (member && overlapsAt(X, Y, member, inScreenSpace, camera)) return true;
        }
        return false;
    }
    // The position point comes from the point pool and is handed back with put once the answer is
    // known.
    Ref<KsPoint> at = KsPoint::get(X, Y);
    // With no callback and no flipping, only the yes or no answer is wanted.
    bool result = overlapsWithCallback(objectOrGroup.cast<KsObject>(), nullptr, false, at);
    at->put();
    return result;
}

bool KsBaseTilemap::overlapsWithCallback(const Ref<KsObject>&, const OverlapCallback&, bool, const Ref<KsPoint>&) {
    // Reached whenever a tilemap class does not override the per-tile test.
    throw platform::Error("overlapsWithCallback must be implemented");
}

void KsBaseTilemap::registerClass() {
    platform::ClassInfo::define<KsBaseTilemap>("kestrel.tile.KsBaseTilemap").parent<KsObject>();
}

}  // namespace kestrel
