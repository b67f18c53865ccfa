#pragma once

#include "engine/math/util/IKsDestroyable.h"
#include "platform/display/list/Sprite.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Bitmap;
class BitmapData;
class Event;
}  // namespace platform

namespace kestrel {

// A small icon button of the engine's overlays: dims while hovered, calls its up-handler when
// a press that started on it ends on it, and in toggle mode shows its latched state by alpha.
class KsSystemButton : public platform::Sprite, public IKsDestroyable {
public:
    using Handler = platform::Callback<void()>;

    explicit KsSystemButton(const platform::Ref<platform::BitmapData>& icon = nullptr,
                            Handler upHandler = nullptr, bool toggleMode = false);

    static void registerClass();

    Handler upHandler;
    bool enabled = true;
    bool toggleMode = false;
    bool toggled = false;
    platform::Ref<platform::Bitmap> _icon;
    bool _mouseDown = false;

    virtual void changeIcon(const platform::Ref<platform::BitmapData>& icon);
    void destroy() override;
    virtual void onMouseUp(platform::Event* event);
    virtual void onMouseDown(platform::Event* event);
    virtual void onMouseOver(platform::Event* event);
    virtual void onMouseOut(platform::Event* event);
    virtual bool set_toggled(bool value);

    bool get_toggled() const { return toggled; }
};

}  // namespace kestrel
