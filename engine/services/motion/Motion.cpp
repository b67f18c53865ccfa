/*
 * Binds an object to a tween that moves it. setObject saves the object's immovable flag and sets
 * it, each update places the object at (x, y) after the tween advances, and onEnd restores the
 * saved flag; destroy drops the object without restoring it.
 */
#include "engine/services/motion/Motion.h"

#include "engine/core/KsObject.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

Motion::Motion(std::optional<TweenOptions> options) : KsTween(std::move(options)) {}

void Motion::destroy() {
    KsTween::destroy();
    // The object's immovable flag stays as the motion left it.
    _object = nullptr;
}

void Motion::update(double elapsed) {
    KsTween::update(elapsed);
    postUpdate();
}

void Motion::onEnd() {
    if (_object) _object->set_immovable(_wasObjectImmovable);
    KsTween::onEnd();
}

Ref<Motion> Motion::setObject(const Ref<KsObject>& object) {
    _object = object;
    // A null object clears the binding and leaves the saved flag as it was.
    if (object) {
        _wasObjectImmovable = object->immovable;
        object->set_immovable(true);
    }
    return Ref<Motion>(this);
}

void Motion::postUpdate() {
    // Without a bound object the motion only keeps its own x and y.
    if (_object) _object->setPosition(x, y);
}

void Motion::registerClass() {
    using T = Motion;
    platform::ClassInfo::define<T>("kestrel.tweens.motion.Motion")
        .parent<KsTween>()
        .field("x", &T::x)
        .field("y", &T::y)
        .field("_object", &T::_object)
        .field("_wasObjectImmovable", &T::_wasObjectImmovable)
        .method("setObject", &T::setObject)
        .method("postUpdate", &T::postUpdate)
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
