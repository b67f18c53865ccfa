#pragma once

#include <string>
#include <vector>

#include "engine/core/KsSprite.h"
#include "engine/input/IKsInput.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
}

namespace kestrel {

class KsButtonEvent;
class KsInput;
class KsPointer;

// A clickable sprite with three looks (normal, highlighted, pressed) driven by the mouse
// buttons and touches on every camera it is drawn on, and an optional label sprite that moves,
// fades and draws with it. Four events (up, down, over, out) each carry an optional callback
// and sound; `onUp` is the click. The button stays in place on the screen (scroll factor 0).
//
// The label is any sprite; the button only uses its position, alpha, visibility, cameras and
// scroll factor, and draws it after itself.
//
// Make it with platform::create<KsTypedButton>(x, y, onClick): the set-up (graphic, events,
// the stage's "mouseUp" listener) runs in afterConstruct.
class KsTypedButton : public KsSprite, public IKsInput {
public:
    using Function = platform::Callback<void()>;

    // Statuses; they index labelOffsets, labelAlphas and statusAnimations.
    static constexpr int NORMAL = 0;
    static constexpr int HIGHLIGHT = 1;
    static constexpr int PRESSED = 2;

    explicit KsTypedButton(double X = 0, double Y = 0, Function OnClick = nullptr);
    ~KsTypedButton() override;
    void afterConstruct() override;

    static void registerClass();

    platform::Ref<KsSprite> label;
    // The label's offset from the button per status (pooled points; empty after destroy).
    std::vector<platform::Ref<KsPoint>> labelOffsets;
    // The label's alpha factor per status.
    std::vector<double> labelAlphas;
    // The animation shown per status.
    std::vector<std::string> statusAnimations;
    // A pointer already held down when it moves onto the button presses it.
    bool allowSwiping = true;
    // The mouse buttons (KsMouseButtonID) that work the button; other ids are ignored.
    std::vector<int> mouseButtons;
    // How far (screen pixels) a pointer may move from where it was pressed and still count as
    // on the button.
    double maxInputMovement;
    int status = NORMAL;
    platform::Ref<KsButtonEvent> onUp;
    platform::Ref<KsButtonEvent> onDown;
    platform::Ref<KsButtonEvent> onOver;
    platform::Ref<KsButtonEvent> onOut;
    // The button's own pressed / released state.
    platform::Ref<KsInput> input;
    // The mouse button or touch that pressed the button (an IKsInput), or null.
    platform::Ref<platform::Object> currentInput;

    // --- overrides
    void graphicLoaded() override;
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    void drawDebug() override;
    double set_alpha(double value) override;
    double set_x(double value) override;
    double set_y(double value) override;

    // --- the button's own operations
    virtual void setupAnimation(const std::string& animationName, int frameIndex);
    virtual void updateStatusAnimation();
    // Tests every listed mouse button and every touch on every camera, then lets go of a
    // button no pointer is on.
    virtual void updateButton();
    // Whether the pointer is on the button as seen through the camera; updates the status
    // when it is.
    virtual bool checkInput(const platform::Ref<KsPointer>& pointer,
                            const platform::Ref<platform::Object>& pointerInput,
                            const platform::Ref<KsPoint>& justPressedPosition,
                            const platform::Ref<KsCamera>& camera);
    virtual void updateStatus(const platform::Ref<platform::Object>& pointerInput);
    virtual void updateLabelPosition();
    virtual void updateLabelAlpha();
    // The stage's "mouseUp" (the primary button, released anywhere).
    virtual void onUpEventListener(platform::Event* event);
    virtual void onUpHandler();
    virtual void onDownHandler();
    virtual void onOverHandler();
    virtual void onOutHandler();
    virtual platform::Ref<KsSprite> set_label(const platform::Ref<KsSprite>& value);
    virtual int set_status(int value);
    bool get_justReleased() const override;
    bool get_released() const override;
    bool get_pressed() const override;
    bool get_justPressed() const override;

    platform::Ref<KsSprite> get_label() const { return label; }
    int get_status() const { return status; }

protected:
    // True once destroy has run: handlers whose callbacks destroyed the button stop there.
    bool isDestroyed() const { return _destroyed; }

private:
    void listenToStage(bool on);

    Function _onClick;
    // Where the pointer is in the world, as seen through the camera being tested.
    platform::Ref<KsPoint> _pointerPosition;
    bool _destroyed = false;
};

}  // namespace kestrel
