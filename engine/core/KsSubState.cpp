/*
 * Turns a state into an overlay on another state: the constructor builds a cover sprite and
 * colours it, draw paints that cover before the members, and close hands the closing to the
 * parent. destroy runs the state's teardown first and only then drops the callback, parent and
 * cover.
 */
#include "engine/core/KsSubState.h"

#include "engine/core/system/KsBGSprite.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsSubState::KsSubState(int bgColor) : KsState(0) {
    closeCallback = nullptr;
    _bgSprite = platform::create<KsBGSprite>();
    // Not virtual here: the sub-state's own setter is the one meant.
    KsSubState::set_bgColor(bgColor);
}

void KsSubState::draw() {
    // The cover lies in front of the parent and behind the sub-state's own members.
    if (_bgSprite) _bgSprite->draw();
    KsState::draw();
}

void KsSubState::destroy() {
    KsState::destroy();
    closeCallback = nullptr;
    _parentState = nullptr;
    _bgSprite = nullptr;
}

int KsSubState::get_bgColor() { return _bgColor; }

int KsSubState::set_bgColor(int value) {
    if (_bgSprite) {
        // Only pixel (0, 0) of the cover's bitmap is set; a cover without pixels keeps just
        // `_bgColor`, which is what the getter returns.
        if (Ref<platform::BitmapData> pixels = _bgSprite->get_pixels()) {
            pixels->setPixel32(0, 0, value);
        }
    }
    _bgColor = value;
    return value;
}

void KsSubState::close() {
    // A sub-state that has no parent, or is no longer its parent's open one, does nothing here.
    if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

void KsSubState::registerClass() {
    using S = KsSubState;
    platform::ClassInfo::define<S>("kestrel.KsSubState")
        .parent<KsState>()
        .field("closeCallback", &S::closeCallback)
        .field("_bgSprite", &S::_bgSprite)
        .field("_parentState", &S::_parentState)
        .field("_created", &S::_created)
        .property("bgColor", &S::get_bgColor, &S::set_bgColor, &S::_bgColor)
        .method("close", &S::close)
        .constructor<int>({platform::Dynamic(0)});
}

}  // namespace kestrel
