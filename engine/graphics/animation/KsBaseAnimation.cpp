/*
 * Holds the base animation's shared behaviour. The constructor stores the controller and the name.
 * Registration exposes the fields, the curIndex property and three methods to the runtime.
 * set_curIndex passes the frame number on to the controller only while this animation is the
 * controller's current one. update and clone do nothing here, and subclasses give them meaning.
 */
#include "engine/graphics/animation/KsBaseAnimation.h"

#include "engine/graphics/animation/KsAnimation.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsBaseAnimation::KsBaseAnimation(KsAnimationController* Parent, std::optional<std::string> Name)
    : parent(Parent), name(std::move(Name)) {}

void KsBaseAnimation::registerClass() {
    platform::ClassInfo::define<KsBaseAnimation>("kestrel.animation.KsBaseAnimation")
        .field("parent", &KsBaseAnimation::parent)
        .field("name", &KsBaseAnimation::name)
        .property("curIndex", &KsBaseAnimation::get_curIndex, &KsBaseAnimation::set_curIndex,
                  &KsBaseAnimation::curIndex)
        .method("destroy", &KsBaseAnimation::destroy)
        .method("update", &KsBaseAnimation::update)
        .method("clone", &KsBaseAnimation::clone)
        .noFactory();
}

int KsBaseAnimation::set_curIndex(int Value) {
    curIndex = Value;
    // Comparing with _curAnim stops an animation that is not playing from changing the shown
    // frame. With no parent, the number is only stored.
    if (parent != nullptr && parent->_curAnim.get() == this) parent->set_frameIndex(Value);
    return Value;
}

void KsBaseAnimation::destroy() {
    // Clearing the back reference means a later set_curIndex cannot reach the controller.
    parent = nullptr;
    name.reset();
}

void KsBaseAnimation::update(double) {}

platform::Ref<KsBaseAnimation> KsBaseAnimation::clone(KsAnimationController*) { return nullptr; }

}  // namespace kestrel
