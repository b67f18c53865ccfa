/*
 * Builds a clickable icon sprite and drives it from four mouse listeners. mouseDown arms the
 * button. mouseUp acts only when the button is armed and enabled: it flips `toggled`, then calls
 * the handler. Hover changes alpha relative to its current value. In toggle mode set_toggled also
 * sets alpha to 0.3 when latched and 1.0 when not. destroy removes the listeners and drops the
 * icon and the handler.
 */
#include "engine/debug/ui/KsSystemButton.h"

#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsSystemButton::KsSystemButton(const Ref<platform::BitmapData>& icon, Handler upHandler,
                               bool toggleMode) {
    // Without an icon the button has no bitmap child until changeIcon is called.
    if (icon) {
        _icon = platform::make<platform::Bitmap>(icon);
        addChild(_icon);
    }
    this->upHandler = std::move(upHandler);
    this->toggleMode = toggleMode;
    addEventListener("mouseUp",
                     platform::EventListener::bindWeak(this, &KsSystemButton::onMouseUp));
    addEventListener("mouseDown",
                     platform::EventListener::bindWeak(this, &KsSystemButton::onMouseDown));
    addEventListener("mouseOut",
                     platform::EventListener::bindWeak(this, &KsSystemButton::onMouseOut));
    addEventListener("mouseOver",
                     platform::EventListener::bindWeak(this, &KsSystemButton::onMouseOver));
}

void KsSystemButton::changeIcon(const Ref<platform::BitmapData>& icon) {
    // The old bitmap comes off before the new one is added, so only one icon is shown.
    if (_icon) removeChild(_icon);
    _icon = platform::make<platform::Bitmap>(icon);
    addChild(_icon);
}

void KsSystemButton::destroy() {
    // Each listener is removed with a fresh bindWeak of the same method used in the constructor.
    removeEventListener("mouseUp",
                        platform::EventListener::bindWeak(this, &KsSystemButton::onMouseUp));
    removeEventListener("mouseDown",
                        platform::EventListener::bindWeak(this, &KsSystemButton::onMouseDown));
    removeEventListener("mouseOut",
                        platform::EventListener::bindWeak(this, &KsSystemButton::onMouseOut));
    removeEventListener("mouseOver",
                        platform::EventListener::bindWeak(this, &KsSystemButton::onMouseOver));
    _icon = nullptr;
    upHandler = nullptr;
}

void KsSystemButton::onMouseUp(platform::Event*) {
    if (!enabled || !_mouseDown) return;
    // toggled flips on every accepted release, even outside toggle mode, where only the alpha is
    // left unchanged.
    set_toggled(!toggled);
    // Disarmed, so the next release needs a new press on the button.
    _mouseDown = false;
    // A copy runs: the handler may destroy this button (a window's close button), which
    // drops `upHandler` while it is running.
    Handler handler = upHandler;
    if (handler) handler();
}

void KsSystemButton::onMouseDown(platform::Event*) { _mouseDown = true; }

void KsSystemButton::onMouseOver(platform::Event*) { set_alpha(get_alpha() - 0.2); }

void KsSystemButton::onMouseOut(platform::Event*) { set_alpha(get_alpha() + 0.2); }

bool KsSystemButton::set_toggled(bool value) {
    // Returns the stored value, as the toggled property's setter.
    if (toggleMode) set_alpha(value ? 0.3 : 1.0);
    toggled = value;
    return value;
}

void KsSystemButton::registerClass() {
    using B = KsSystemButton;
    platform::ClassInfo::define<B>("kestrel.system.ui.KsSystemButton")
        .field("upHandler", &B::upHandler)
        .field("enabled", &B::enabled)
        .field("toggleMode", &B::toggleMode)
        .property("toggled", &B::get_toggled, &B::set_toggled, &B::toggled)
        .field("_mouseDown", &B::_mouseDown)
        .method("changeIcon", &B::changeIcon)
        .method("destroy", &B::destroy)
        .method("onMouseUp", &B::onMouseUp)
        .method("onMouseDown", &B::onMouseDown)
        .method("onMouseOver", &B::onMouseOver)
        .method("onMouseOut", &B::onMouseOut)
        .method("set_toggled", &B::set_toggled);
}

}  // namespace kestrel
