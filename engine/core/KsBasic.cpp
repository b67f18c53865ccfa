/*
 * Implements the base engine object's life-flag operations, camera lookup and name registration.
 * kill, revive and destroy change the flags only through the virtual setters, so a subclass
 * override sees every change. update and draw only bump the static counters shared by all objects.
 * An object with no camera list of its own falls back to the shared KsCamera::defaultCameras list.
 */
#include "engine/core/KsBasic.h"

#include "engine/core/KsCamera.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

void KsBasic::destroy() {
    // Marks the object as gone and drops its own camera list. Afterwards get_cameras returns the
    // default list.
    set_exists(false);
    _cameras = nullptr;
}

void KsBasic::kill() {
    set_alive(false);
    set_exists(false);
}

void KsBasic::revive() {
    set_alive(true);
    set_exists(true);
}

// Every object whose update reaches this base version adds one to the shared static counter. The
// parameter is unused.
void KsBasic::update(double) { ++activeCount; }

void KsBasic::draw() { ++visibleCount; }

bool KsBasic::set_visible(bool value) { return visible = value; }
bool KsBasic::set_active(bool value) { return active = value; }
bool KsBasic::set_exists(bool value) { return exists = value; }
bool KsBasic::set_alive(bool value) { return alive = value; }

Ref<KsCamera> KsBasic::get_camera() {
    // An empty own list falls through to the defaults here, while get_cameras returns that empty
    // list itself. When neither list has a camera, the result is null.
    if (_cameras && !_cameras->empty()) return _cameras->front();
    const KsCameraListRef& defaults = KsCamera::defaultCameras;
    return defaults && !defaults->empty() ? defaults->front() : nullptr;
}

Ref<KsCamera> KsBasic::set_camera(const Ref<KsCamera>& camera) {
    if (!_cameras) {
        // There are three cases. With no list, a new one-camera list is made. An empty list gains
        // the camera. Otherwise only the first camera is replaced in place. If set_cameras gave
        // this object a list shared with others, such as KsCamera::defaultCameras, every holder of
        // that list sees the change.
        _cameras = std::make_shared<KsCameraList>(KsCameraList{camera});
    } else if (_cameras->empty()) {
        _cameras->push_back(camera);
    } else {
        _cameras->front() = camera;
    }
    return camera;
}

KsCameraListRef KsBasic::get_cameras() { return _cameras ? _cameras : KsCamera::defaultCameras; }

// This stores the shared pointer, not a copy of the list. Later changes made through either holder
// reach both.
KsCameraListRef KsBasic::set_cameras(const KsCameraListRef& cameras) { return _cameras = cameras; }

std::string KsBasic::toString() const {
    return KsStringUtil::getDebugString(
        {LabelValuePair::weak("active", active), LabelValuePair::weak("visible", visible),
         LabelValuePair::weak("alive", alive), LabelValuePair::weak("exists", exists)});
}

void KsBasic::registerClass() {
    platform::ClassInfo::define<KsBasic>("kestrel.KsBasic")
        .field("ID", &KsBasic::ID)
        .property("active", &KsBasic::get_active, &KsBasic::set_active, &KsBasic::active)
        .property("visible", &KsBasic::get_visible, &KsBasic::set_visible, &KsBasic::visible)
        .property("alive", &KsBasic::get_alive, &KsBasic::set_alive, &KsBasic::alive)
        .property("exists", &KsBasic::get_exists, &KsBasic::set_exists, &KsBasic::exists)
        .field("kestrelType", &KsBasic::kestrelType)
        .property("camera", &KsBasic::get_camera, &KsBasic::set_camera)
        .method("destroy", &KsBasic::destroy)
        .method("kill", &KsBasic::kill)
        .method("revive", &KsBasic::revive)
        .method("update", &KsBasic::update)
        .method("draw", &KsBasic::draw)
        .method("set_visible", &KsBasic::set_visible)
        .method("set_active", &KsBasic::set_active)
        .method("set_exists", &KsBasic::set_exists)
        .method("set_alive", &KsBasic::set_alive)
        .method("get_camera", &KsBasic::get_camera)
        .method("set_camera", &KsBasic::set_camera)
        .method("toString", &KsBasic::toString)
        .staticField("activeCount", &KsBasic::activeCount)
        .staticField("visibleCount", &KsBasic::visibleCount);
}

}  // namespace kestrel
