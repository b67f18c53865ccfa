#pragma once

#include <memory>
#include <string>

#include "platform/display/list/DisplayObjectContainer.h"
#include "platform/display/renderer/RenderList.h"

namespace platform {

class BitmapData;
class JoystickEvent;
class BandedRenderer;
class StageHost;

// The root of the display list, the size of the window's drawing area.
//
// The backend feeds it the window's input (pointer, keys, text, touches, joysticks, focus)
// through the handle* methods, which turn them into events on the right objects, raises
// "enterFrame" once per frame with enterFrame(), and asks for the picture with
// renderFrame(). The stage's settings that concern the window (display state, frame rate,
// scale mode) are passed on to the host.
class Stage : public DisplayObjectContainer {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    Stage(int width, int height, int color = 0xFFFFFF);
    ~Stage() override;

    void setHost(StageHost* host) { _host = host; }

    int get_stageWidth() const { return _width; }
    int get_stageHeight() const { return _height; }
    // Changes the stage size and raises "resize" when it really changed.
    void resize(int width, int height);

    double get_frameRate() const { return _frameRate; }
    void set_frameRate(double fps);
    const std::string& get_align() const { return _align; }
    void set_align(const std::string& align);
    const std::string& get_scaleMode() const { return _scaleMode; }
    void set_scaleMode(const std::string& mode);
    const std::string& get_displayState() const { return _displayState; }
    // NORMAL, FULL_SCREEN or FULL_SCREEN_INTERACTIVE; any other text is ignored.
    void set_displayState(const std::string& state);
    // The opaque background colour, 0xRRGGBB.
    int get_color() const { return _color; }
    void set_color(int rgb) { _color = rgb & 0xFFFFFF; }
    int get_opaqueBackground() const { return _color; }
    void set_opaqueBackground(int rgb) { set_color(rgb); }
    std::string quality = "high";

    // The object that receives keyboard events (null: the stage itself). Moving the focus
    // raises "focusOut" on the old object and then "focusIn" on the new one.
    InteractiveObject* get_focus() const { return _focus.get(); }
    void set_focus(InteractiveObject* object);
    void set_focus(const Ref<InteractiveObject>& object) { set_focus(object.get()); }
    // Drops the focus, without events, when it lies within a subtree leaving the stage.
    void forgetFocusWithin(DisplayObject* subtree);

    // Asks for a "render" event before the next frame is drawn.
    void invalidate() { _invalidated = true; }
    // Asks the host to close the window and end the program.
    void quit();
    bool quitWasRequested() const { return _quitRequested; }

    Stage* get_stage() const override { return const_cast<Stage*>(this); }

    // --- driven by the backend ---
    void enterFrame();
    // Draws the display list into the frame buffer (stage size, cleared to the colour).
    const Ref<BitmapData>& renderFrame();
    const Ref<BitmapData>& frame() const { return _frame; }

    void handleMouseMove(double x, double y);
    // button: 0 left, 1 middle, 2 right.
    void handleMouseButton(int button, bool down);
    void handleMouseWheel(int delta);
    void handleMouseLeave();
    void handleKey(bool down, int keyCode, int charCode, int keyLocation = 0, bool ctrl = false,
                   bool alt = false, bool shift = false);
    void handleTextInput(const std::string& text);
    // type: TouchEvent::TOUCH_BEGIN / TOUCH_MOVE / TOUCH_END.
    void handleTouch(const std::string& type, int touchPointID, double x, double y, bool primary);
    void handleJoystick(const Ref<JoystickEvent>& event);
    void handleWindowFocus(bool focused);
    bool hasWindowFocus() const { return _windowFocus; }

    // The last pointer position on the stage (shared by every display object's mouseX/Y).
    static double pointerX();
    static double pointerY();

    std::string toString() const override { return "[object Stage]"; }

    MouseHit findMouseTarget(double stageX, double stageY, const Matrix& parentWorld) override;

private:
    InteractiveObject* objectUnderPointer();
    void dispatchMouse(InteractiveObject* target, const char* type, int delta = 0);
    void updateOver(InteractiveObject* target);
    // The stage never holds a counted reference to itself: it stands for itself as null.
    Ref<InteractiveObject> holdTarget(InteractiveObject* target);
    InteractiveObject* heldTarget(const Ref<InteractiveObject>& held, bool isStage);

    int _width, _height;
    int _color;
    double _frameRate = 60;
    std::string _align = "";
    std::string _scaleMode = "showAll";
    std::string _displayState = "normal";
    StageHost* _host = nullptr;
    Ref<InteractiveObject> _focus;
    Ref<InteractiveObject> _over;
    bool _overStage = false;
    Ref<InteractiveObject> _pressed[3];
    bool _pressedStage[3] = {false, false, false};
    bool _buttons[3] = {false, false, false};
    bool _invalidated = false;
    bool _quitRequested = false;
    bool _windowFocus = false;
    Ref<BitmapData> _frame;
    RenderList _renderList;
    std::unique_ptr<BandedRenderer> _renderer;
};

}  // namespace platform
