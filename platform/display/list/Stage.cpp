/*
 * Root of the display list: it owns the stage size, colour, frame bitmap and renderer, tells its
 * host about setting changes, and turns raw input into events. Pointer input shares one stored
 * pointer position, which handleMouseMove sets and which button, wheel and over/out handling
 * reuse. Every hit test goes through findMouseTarget, which falls back to the stage itself. The
 * over, pressed and focus targets are held as references across dispatch, while the stage is kept
 * as a flag rather than a reference to itself. renderFrame turns the list into commands and draws
 * them into _frame.
 */
#include "platform/display/list/Stage.h"

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/FocusEvent.h"
#include "platform/display/renderer/FrameCompositor.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/renderer/RenderState.h"
#include "platform/display/renderer/BandedRenderer.h"
#include "platform/display/list/StageDisplayState.h"
#include "platform/display/list/StageHost.h"
#include "platform/display/list/TextEvent.h"
#include "platform/display/list/TouchEvent.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

namespace {

// The last pointer position in stage coordinates, written only by handleMouseMove. It is
// file-level, so every Stage shares it.
double pointer[2] = {0, 0};

// These tables are indexed by button number 0, 1 or 2 (primary, middle, right), the range that
// handleMouseButton accepts.
const char* const BUTTON_DOWN[3] = {MouseEvent::MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_DOWN,
                                    MouseEvent::RIGHT_MOUSE_DOWN};
const char* const BUTTON_UP[3] = {MouseEvent::MOUSE_UP, MouseEvent::MIDDLE_MOUSE_UP,
                                  MouseEvent::RIGHT_MOUSE_UP};
const char* const BUTTON_CLICK[3] = {MouseEvent::CLICK, MouseEvent::MIDDLE_CLICK,
                                     MouseEvent::RIGHT_CLICK};

}  // namespace

// Negative sizes clamp to 0, and the colour keeps only its low 24 bits, so 0x12FF8800 becomes
// 0xFF8800.
Stage::Stage(int width, int height, int color)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _color(color & 0xFFFFFF),
      _renderer(std::make_unique<BandedRenderer>()) {
    setStage(this);
}

Stage::~Stage() {
    // Children outlive the stage only if someone still holds them: they are off-stage then.
    setStage(nullptr);
}

double Stage::pointerX() { return pointer[0]; }
double Stage::pointerY() { return pointer[1]; }

void Stage::resize(int width, int height) {
    width = std::max(0, width), height = std::max(0, height);
    // An unchanged size sends no event. Otherwise the new size is stored before RESIZE goes out,
    // so listeners read the new values.
    if (width == _width && height == _height) return;
    _width = width, _height = height;
    dispatchEvent(make<Event>(Event::RESIZE));
}

void Stage::set_frameRate(double fps) {
    // Zero, negative values and NaN all fail this test (NaN > 0 is false), so the previous rate is
    // kept and the host is not told.
    if (!(fps > 0)) return;
    _frameRate = fps;
    if (_host) _host->frameRateChanged(fps);
}

// The value is not checked, and the host is told on every set, even when the value is unchanged.
void Stage::set_align(const std::string& align) {
    _align = align;
    if (_host) _host->layoutChanged();
}

void Stage::set_scaleMode(const std::string& mode) {
    _scaleMode = mode;
    if (_host) _host->layoutChanged();
}

void Stage::set_displayState(const std::string& state) {
    // Only the three known states are accepted, and a repeat of the current state is ignored, so
    // the host hears only real changes.
    if (state != StageDisplayState::NORMAL && state != StageDisplayState::FULL_SCREEN &&
        state != StageDisplayState::FULL_SCREEN_INTERACTIVE)
        return;
    if (state == _displayState) return;
    _displayState = state;
    if (_host) _host->displayStateChanged(state);
}

void Stage::set_focus(InteractiveObject* object) {
    // An object that is not on this stage cannot take focus, so passing one clears the focus
    // instead.
    if (object && object->get_stage() != this) object = nullptr;
    if (object == _focus.get()) return;
    // _focus changes before either event is sent. If a FOCUS_OUT handler moves focus elsewhere,
    // the _focus == next check stops FOCUS_IN reaching the object that was passed over.
    Ref<InteractiveObject> previous = _focus;
    Ref<InteractiveObject> next(object);
    _focus = next;
    if (previous)
        previous->dispatchEvent(make<FocusEvent>(FocusEvent::FOCUS_OUT, true, false, next));
    if (next && _focus == next)
        next->dispatchEvent(make<FocusEvent>(FocusEvent::FOCUS_IN, true, false, previous));
}

void Stage::forgetFocusWithin(DisplayObject* subtree) {
    // Walks up the parent chain from the focused object and clears focus, with no events, when
    // subtree is that object or one of its ancestors.
    for (DisplayObject* up = _focus.get(); up; up = up->get_parent())
        if (up == subtree) {
            _focus = nullptr;
            return;
        }
}

void Stage::quit() {
    _quitRequested = true;
    if (_host) _host->quitRequested();
}

void Stage::enterFrame() { broadcast(Event::ENTER_FRAME); }

const Ref<BitmapData>& Stage::renderFrame() {
    // The flag is cleared before RENDER is broadcast, so a handler that invalidates again gets
    // RENDER on the next frame rather than being lost.
    if (_invalidated) {
        _invalidated = false;
        broadcast(Event::RENDER);
    }
    // The frame bitmap is reused while its size matches the stage. A stage 0 pixels wide or high
    // still gets a bitmap of at least 1 x 1.
    if (!_frame || _frame->get_width() != _width || _frame->get_height() != _height)
        _frame = make<BitmapData>(std::max(1, _width), std::max(1, _height), false, 0);
    _renderList.clear();
    // The plan: the display list walked into commands, each drawing's recording finished on
    // this thread (RenderList::addGraphics), so that the renderer's threads only read.
    emitTo(_renderList, RenderState());
    // The frame is cleared band by band, where no opaque command covers the band anyway.
    const std::uint32_t background = 0xFF000000u | static_cast<std::uint32_t>(_color);
    // With any GL view in the list, the compositor handles the frame; otherwise the whole list,
    // commands 0 to size(), goes straight to the banded renderer.
    if (_renderList.hasViews())
        FrameCompositor::render(_renderList, *_renderer, *_frame, background);
    else _renderer->render(_renderList, 0, _renderList.size(), *_frame, background);
    _renderList.clear();  // drop the references the list held to bitmaps and drawings
    return _frame;
}

MouseHit Stage::findMouseTarget(double stageX, double stageY, const Matrix& parentWorld) {
    const MouseHit hit = DisplayObjectContainer::findMouseTarget(stageX, stageY, parentWorld);
    // When no child is hit, the stage itself is the target, so pointer handlers always get a
    // non-null target.
    return hit.target ? hit : MouseHit{true, this};
}

InteractiveObject* Stage::objectUnderPointer() {
    return findMouseTarget(pointer[0], pointer[1], Matrix()).target;
}

void Stage::dispatchMouse(InteractiveObject* target, const char* type, int delta) {
    // buttonDown reports only the primary button, _buttons[0], even for middle and right button
    // events.
    const Point local = target->globalToLocal(Point(pointer[0], pointer[1]));
    target->dispatchEvent(make<MouseEvent>(type, true, false, local.x, local.y, pointer[0],
                                           pointer[1], delta, _buttons[0]));
}

// The stage is stored as a null reference plus a separate flag, so the stage never holds a counted
// reference to itself.
Ref<InteractiveObject> Stage::holdTarget(InteractiveObject* target) {
    return target == this ? nullptr : Ref<InteractiveObject>(target);
}

InteractiveObject* Stage::heldTarget(const Ref<InteractiveObject>& held, bool isStage) {
    return isStage ? this : held.get();
}

void Stage::updateOver(InteractiveObject* target) {
    // No events are sent while the pointer stays over the same object, whether that is the stage
    // or a child.
    if (target == heldTarget(_over, _overStage)) return;
    // previous and next are held as references for the whole method, so handlers that remove
    // either object from the list cannot free it mid-dispatch.
    Ref<InteractiveObject> previous(heldTarget(_over, _overStage));
    Ref<InteractiveObject> next(target);
    _over = holdTarget(target);
    _overStage = target == this;
    // MOUSE_OUT goes only to a previous object that is still on this stage; one removed after it
    // was entered gets none.
    if (previous && previous->get_stage() == this) {
        auto out = make<MouseEvent>(MouseEvent::MOUSE_OUT, true, false, 0, 0, pointer[0],
                                    pointer[1], 0, _buttons[0]);
        const Point local = previous->globalToLocal(Point(pointer[0], pointer[1]));
        out->localX = local.x, out->localY = local.y, out->relatedObject = next;
        previous->dispatchEvent(out);
    }
    // MOUSE_OVER follows MOUSE_OUT, and each event names the other object as relatedObject. A null
    // target, as from handleMouseLeave, sends only the out.
    if (next) {
        const Point local = next->globalToLocal(Point(pointer[0], pointer[1]));
        auto over = make<MouseEvent>(MouseEvent::MOUSE_OVER, true, false, local.x, local.y,
                                     pointer[0], pointer[1], 0, _buttons[0]);
        over->relatedObject = previous;
        next->dispatchEvent(over);
    }
}

void Stage::handleMouseMove(double x, double y) {
    // The position is stored first, so the hit test and the local coordinates use the new point.
    // MOUSE_MOVE reaches the target before over/out is updated.
    pointer[0] = x, pointer[1] = y;
    Ref<InteractiveObject> target(objectUnderPointer());
    dispatchMouse(target.get(), MouseEvent::MOUSE_MOVE);
    updateOver(target.get());
}

void Stage::handleMouseButton(int button, bool down) {
    // Button numbers outside 0 to 2 are ignored, and the button state is left unchanged.
    if (button < 0 || button > 2) return;
    _buttons[button] = down;
    Ref<InteractiveObject> target(objectUnderPointer());
    if (down) {
        // Focus moves before MOUSE_DOWN is sent, so the down handler already sees the new focus.
        if (target->takesFocusOnClick()) set_focus(target);
        _pressed[button] = holdTarget(target.get());
        _pressedStage[button] = target.get() == this;
        dispatchMouse(target.get(), BUTTON_DOWN[button]);
        return;
    }
    dispatchMouse(target.get(), BUTTON_UP[button]);
    // A click needs the press and the release on the same object.
    if (heldTarget(_pressed[button], _pressedStage[button]) == target.get())
        dispatchMouse(target.get(), BUTTON_CLICK[button]);
    // The press record is cleared on every release, whether or not a click was sent.
    _pressed[button] = nullptr;
    _pressedStage[button] = false;
}

void Stage::handleMouseWheel(int delta) {
    // The wheel uses the last stored pointer position, with no new move.
    Ref<InteractiveObject> target(objectUnderPointer());
    dispatchMouse(target.get(), MouseEvent::MOUSE_WHEEL, delta);
}

void Stage::handleMouseLeave() {
    // Sends MOUSE_OUT to the last object under the pointer and clears _over, then dispatches
    // MOUSE_LEAVE on the stage.
    updateOver(nullptr);
    dispatchEvent(make<Event>(Event::MOUSE_LEAVE));
}

void Stage::handleKey(bool down, int keyCode, int charCode, int keyLocation, bool ctrl, bool alt,
                      bool shift) {
    // Keys go to the focused object, or to the stage when nothing has focus, and these events are
    // cancelable.
    Ref<InteractiveObject> target = _focus ? _focus : Ref<InteractiveObject>(this);
    target->dispatchEvent(
        make<KeyboardEvent>(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, true,
                            charCode, keyCode, keyLocation, ctrl, alt, shift));
}

void Stage::handleTextInput(const std::string& text) {
    Ref<InteractiveObject> target = _focus ? _focus : Ref<InteractiveObject>(this);
    target->dispatchEvent(make<TextEvent>(TextEvent::TEXT_INPUT, true, true, text));
}

void Stage::handleTouch(const std::string& type, int touchPointID, double x, double y,
                        bool primary) {
    // Touches hit-test at their own point and leave the shared pointer and the over state
    // untouched. findMouseTarget never returns null here.
    Ref<InteractiveObject> target(findMouseTarget(x, y, Matrix()).target);
    const Point local = target->globalToLocal(Point(x, y));
    target->dispatchEvent(
        make<TouchEvent>(type, true, false, touchPointID, primary, local.x, local.y, x, y));
}

// Joystick events are dispatched on the stage itself as given, with no hit test.
void Stage::handleJoystick(const Ref<JoystickEvent>& event) { dispatchEvent(event); }

void Stage::handleWindowFocus(bool focused) {
    // This tracks window focus only: _focus is untouched, and the FocusEvent goes to the stage
    // with no related object.
    _windowFocus = focused;
    dispatchEvent(make<FocusEvent>(focused ? FocusEvent::FOCUS_IN : FocusEvent::FOCUS_OUT));
}

void Stage::registerClass() {
    ClassInfo::define<Stage>("platform.display.Stage").parent<DisplayObjectContainer>();
}

}  // namespace platform
