#include "engine/input/KsPointer.h"

#include "engine/core/KsBasic.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsType.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/group/KsTypedSpriteGroup.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;

namespace {

// The camera a position is read through: the given one, else the default one; none when that
// one has been destroyed (its scroll is gone with it, a line typed in the console can do that
// to KsG.camera in the middle of a state).
KsCamera* viewOf(const Ref<KsCamera>& camera) {
    KsCamera* used = camera ? camera.get() : KsG::camera.get();
    return used && used->scroll ? used : nullptr;
}

}  // namespace

// Without a camera to read through, the pointer is read as on an unmoved, unzoomed view: its
// screen and world positions are its global position, and it still follows the device.
Ref<KsPoint> KsPointer::getScreenPosition(const Ref<KsCamera>& camera, const Ref<KsPoint>& point) {
    KsCamera* used = viewOf(camera);
    Ref<KsPoint> result = point ? point : KsPoint::get(0, 0);
    if (!used) {
        result->set(_globalScreenX, _globalScreenY);
        return result;
    }
    result->set_x((_globalScreenX - used->x) / used->zoom);
    result->set_y((_globalScreenY - used->y) / used->zoom);
    return result;
}

Ref<KsPoint> KsPointer::getWorldPosition(const Ref<KsCamera>& camera, const Ref<KsPoint>& point) {
    KsCamera* used = viewOf(camera);
    Ref<KsPoint> result = point ? point : KsPoint::get(0, 0);
    if (!used) {
        result->set(_globalScreenX, _globalScreenY);
        return result;
    }
    Ref<KsPoint> screen = getScreenPosition(Ref<KsCamera>(used));
    result->set_x(used->scroll->x + screen->x);
    result->set_y(used->scroll->y + screen->y);
    screen->put();
    return result;
}

Ref<KsPoint> KsPointer::toPoint() { return KsPoint::get(x, y); }

bool KsPointer::overlaps(const Ref<KsBasic>& target, const Ref<KsCamera>& camera) {
    if (!target) return false;
    Ref<KsGroup> group;
    if (target->kestrelType == KsType::GROUP) {
        group = target.as<KsGroup>();
    } else if (target->kestrelType == KsType::SPRITEGROUP) {
        if (auto spriteGroup = target.as<KsSpriteGroup>()) group = spriteGroup->group;
    }
    if (group) {
        bool result = false;
        // Every existing member is tested; the walk does not stop at the first hit.
        group->forEachExists([&](const KsGroup::Member& member) {
            if (overlaps(member, camera)) result = true;
        });
        return result;
    }
    Ref<KsObject> object = platform::Dynamic(target).cast<KsObject>();
    Ref<KsPoint> point = KsPoint::get(x, y);
    bool result = object->overlapsPoint(point, true, camera);
    point->put();
    return result;
}

void KsPointer::setGlobalScreenPositionUnsafe(int newX, int newY) {
    _globalScreenX = newX;
    _globalScreenY = newY;
}

void KsPointer::updatePositions() {
    Ref<KsPoint> screen = getScreenPosition();
    screenX = platform::toInt(screen->x);
    screenY = platform::toInt(screen->y);
    screen->put();
    Ref<KsPoint> world = getWorldPosition();
    x = platform::toInt(world->x);
    y = platform::toInt(world->y);
    world->put();
}

std::string KsPointer::toString() const {
    return KsStringUtil::getDebugString(
        {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

void KsPointer::registerClass() {
    using P = KsPointer;
    platform::ClassInfo::define<P>("kestrel.input.KsPointer")
        .field("x", &P::x)
        .field("y", &P::y)
        .field("screenX", &P::screenX)
        .field("screenY", &P::screenY)
        .field("_globalScreenX", &P::_globalScreenX)
        .field("_globalScreenY", &P::_globalScreenY)
        .method("getWorldPosition", &P::getWorldPosition,
                {platform::Dynamic(), platform::Dynamic()})
        .method("getScreenPosition", &P::getScreenPosition,
                {platform::Dynamic(), platform::Dynamic()})
        .method("toPoint", &P::toPoint)
        .method("overlaps", &P::overlaps, {platform::Dynamic()})
        .method("setGlobalScreenPositionUnsafe", &P::setGlobalScreenPositionUnsafe)
        .method("updatePositions", &P::updatePositions);
}

}  // namespace kestrel
