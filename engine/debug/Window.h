#pragma once

#include <string>

#include "engine/debug/ui/KsSystemButton.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/text/TextField.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class Event;
}  // namespace platform

namespace kestrel {

// The base of the debugger's windows: a translucent panel with a title bar, an optional icon,
// resize handle and close button. The user drags it by its title bar and resizes it by the
// handle; it stays inside the bounds the overlay gives it. Whether a window that cannot be
// closed is shown is remembered across runs in the save slot's "windowSettings" list.
//
// Made with platform::create: the set-up step (visibility from the save slot, sizing, bounds,
// waiting for the stage) reaches the subclasses' overrides.
class Window : public platform::Sprite {
public:
    static constexpr int BG_COLOR = static_cast<int>(0xDD5F5F5Fu);
    static constexpr int HEADER_COLOR = static_cast<int>(0xBB000000u);
    static constexpr double HEADER_ALPHA = 0.8;
    static constexpr int HEADER_HEIGHT = 15;
    // Windows that cannot be closed made so far; the next one takes this as its `_id`.
    static int WINDOW_AMOUNT;
    // The largest size of a window without bounds.
    static constexpr double UNBOUNDED = 1.79e308;
    // How many entries a fresh "windowSettings" list holds.
    static constexpr int SAVED_WINDOWS = 10;

    explicit Window(const std::string& title = "",
                    const platform::Ref<platform::BitmapData>& icon = nullptr, double width = 0,
                    double height = 0, bool resizable = true,
                    const platform::Ref<platform::Rectangle>& bounds = nullptr,
                    bool closable = false);

    static void registerClass();

    platform::Ref<platform::Point> minSize;
    platform::Ref<platform::Point> maxSize;
    // The overlay's top-bar button that shows and hides this window.
    platform::Ref<KsSystemButton> toggleButton;
    int _width = 0;
    int _height = 0;
    platform::Ref<platform::Rectangle> _bounds;
    platform::Ref<platform::Bitmap> _background;
    platform::Ref<platform::Bitmap> _header;
    platform::Ref<platform::Bitmap> _shadow;
    platform::Ref<platform::TextField> _title;
    platform::Ref<platform::Bitmap> _handle;
    platform::Ref<KsSystemButton> _closeButton;
    bool _overHeader = false;
    bool _overHandle = false;
    // Dragging: the pointer's offset from the top-left corner at the press. Resizing: the
    // pointer's distance from the lower-right corner at the press.
    platform::Ref<platform::Point> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = false;
    // Index into the saved visibility list; only windows that cannot be closed have one.
    int _id = -1;

    void afterConstruct() override;

    virtual void destroy();
    virtual void resize(double width, double height);
    virtual void reposition(double x, double y);
    virtual void updateBounds(const platform::Ref<platform::Rectangle>& bounds);
    // Shows or hides the window and stores the choice at once.
    virtual void setVisible(bool value);
    virtual void toggleVisible();
    virtual void putOnTop();
    virtual void loadSaveData();
    virtual void initSaveData();
    // Called once per frame by the overlay.
    virtual void update();
    // Wires the pointer handlers once the window is on the stage.
    virtual void init(platform::Event* event);
    virtual void onMouseMove(platform::Event* event);
    virtual void onMouseDown(platform::Event* event);
    virtual void onMouseUp(platform::Event* event);
    // Keeps the window inside its bounds; where the window is larger, the right and bottom
    // edges win.
    virtual void bound();
    virtual void updateSize();
    virtual void close();

private:
    bool _closable = false;
};

}  // namespace kestrel
