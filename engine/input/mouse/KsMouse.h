#pragma once

#include "engine/input/IKsInputManager.h"
#include "engine/input/KsPointer.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Bitmap;
class BitmapData;
class Event;
class Sprite;
class Stage;
}  // namespace platform

namespace kestrel {

class KsMouseButton;
class MouseRecord;

// The mouse (KsG.mouse): a pointer following the platform's mouse, three buttons, the wheel
// and the cursor (the engine's image or the system cursor).
class KsMouse : public KsPointer, public IKsInputManager {
public:
    explicit KsMouse(const platform::Ref<platform::Sprite>& cursorContainer);
    ~KsMouse() override;

    static void registerClass();

    int wheel = 0;
    platform::Ref<platform::Sprite> cursorContainer;
    bool visible = true;
    bool useSystemCursor = false;
    platform::Ref<KsMouseButton> _leftButton;
    platform::Ref<KsMouseButton> _middleButton;
    platform::Ref<KsMouseButton> _rightButton;
    platform::Ref<platform::Bitmap> _cursor;
    platform::Ref<platform::BitmapData> _cursorBitmapData;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    int _lastX = 0;
    int _lastY = 0;
    int _lastWheel = 0;
    // The left button's state at the last call of record, so that a release is recorded once.
    int _lastButton = 0;
    platform::Stage* _stage = nullptr;

    virtual void load(const platform::Dynamic& graphic = nullptr, double scale = 1, int xOffset = 0,
                      int yOffset = 0);
    virtual void unload();
    void destroy() override;
    void reset() override;
    void update() override;
    void onFocus() override;
    void onFocusLost() override;
    // After destroy: three released buttons, the stage listeners and the game-start listener
    // again, and the game's input container (where KsG.init puts the engine's mouse) for the
    // cursor, which shows the built-in image until a new one is loaded.
    void restore() override;
    virtual void onGameStart();
    virtual void onMouseWheel(platform::Event* event);
    virtual void onMouseLeave(platform::Event* event);
    virtual bool get_pressed() const;
    virtual bool get_justPressed() const;
    virtual bool get_justReleased() const;
    virtual bool get_pressedRight() const;
    virtual bool get_justPressedRight() const;
    virtual bool get_justReleasedRight() const;
    virtual bool get_pressedMiddle() const;
    virtual bool get_justPressedMiddle() const;
    virtual bool get_justReleasedMiddle() const;
    virtual void showSystemCursor();
    virtual void hideSystemCursor();
    virtual bool set_useSystemCursor(bool value);
    virtual bool set_visible(bool value);
    // The mouse as a replay record; null when nothing changed since the last record and the
    // left button is up. A release is recorded (once) even without movement: playback resets
    // the button to released before it applies a frame, so an unrecorded release would never
    // be seen as just released.
    virtual platform::Ref<MouseRecord> record();
    // Applies a replay record: the left button's state, the wheel and the position.
    virtual void playback(const platform::Ref<MouseRecord>& record);
    bool get_visible() const { return visible; }
    bool get_useSystemCursor() const { return useSystemCursor; }

private:
    void makeButtons();
    void takeContainer(const platform::Ref<platform::Sprite>& container);
    void listen(bool on);
    platform::Callback<void()> gameStartListener();
};

}  // namespace kestrel
