/*
 * Runs a three-state button sprite. Each update tests every listed mouse button and every touch
 * against each camera, and updateStatus turns a hit into a press, a highlight or no change. Touch
 * releases are caught in updateButton, while mouse releases arrive through the stage's "mouseUp"
 * listener added in afterConstruct. Every status change goes through set_status, which refades the
 * label, and the position setters move the label with the button. Event callbacks may destroy the
 * button, so the update paths hold a self reference and check _destroyed after each step that can
 * fire one.
 */
#include "engine/extras/ui/KsTypedButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/extras/ui/GraphicButton.h"
#include "engine/extras/ui/KsButtonEvent.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/input/KsInput.h"
#include "engine/input/KsPointer.h"
#include "engine/input/StageListener.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/input/mouse/KsMouseButtonID.h"
#include "engine/input/touch/KsTouch.h"
#include "engine/input/touch/KsTouchManager.h"
#include "engine/math/KsPoint.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace kestrel {

using platform::Ref;

namespace {

// The frame size used to slice the default button graphic.
constexpr int FRAME_WIDTH = 80;
constexpr int FRAME_HEIGHT = 20;

// Gives null for null or non-IKsInput objects, so such a currentInput counts as no input.
IKsInput* inputState(const Ref<platform::Object>& object) {
    return dynamic_cast<IKsInput*>(object.get());
}

}  // namespace

// The per-status tables are in NORMAL, HIGHLIGHT, PRESSED order: the pressed label sits one pixel
// lower at half alpha. An infinite maxInputMovement turns the movement test off.
KsTypedButton::KsTypedButton(double X, double Y, Function OnClick)
    : KsSprite(X, Y),
      labelOffsets{KsPoint::get(0, 0), KsPoint::get(0, 0), KsPoint::get(0, 1)},
      labelAlphas{0.8, 1.0, 0.5},
      statusAnimations{"normal", "highlight", "pressed"},
      mouseButtons{KsMouseButtonID::LEFT},
      maxInputMovement(std::numeric_limits<double>::infinity()),
      _onClick(std::move(OnClick)),
      _pointerPosition(KsPoint::get(0, 0)) {}

KsTypedButton::~KsTypedButton() = default;

void KsTypedButton::afterConstruct() {
    KsSprite::afterConstruct();
    loadGraphic(platform::Dynamic(KsGraphic::fromClass(platform::ClassInfo::of<GraphicButton>())),
                true, FRAME_WIDTH, FRAME_HEIGHT);
    // onUp takes the click callback, which is then cleared so that only the event holds it.
    onUp = platform::make<KsButtonEvent>(_onClick);
    _onClick = nullptr;
    onDown = platform::make<KsButtonEvent>();
    onOver = platform::make<KsButtonEvent>();
    onOut = platform::make<KsButtonEvent>();
    // No label exists yet, so this only records NORMAL; the animation follows on the first update.
    set_status(NORMAL);
    // The zero scroll factor keeps the button fixed on screen, and a label set later shares this
    // same point.
    scrollFactor->set(0, 0);
    listenToStage(true);
    input = platform::make<KsInput>(0);
}

void KsTypedButton::listenToStage(bool on) {
    // The stage holds the button while it listens; destroy lets go of it.
    setStageListener(platform::Application::stage(), "mouseUp",
                     platform::EventListener::bind(this, &KsTypedButton::onUpEventListener), on);
}

// ---------------------------------------------------------------- looks

void KsTypedButton::graphicLoaded() {
    KsSprite::graphicLoaded();
    setupAnimation("normal", NORMAL);
    setupAnimation("highlight", HIGHLIGHT);
    setupAnimation("pressed", PRESSED);
}

// Example: on a two-frame sheet, "pressed" (index 2) gets frame 1.
void KsTypedButton::setupAnimation(const std::string& animationName, int frameIndex) {
    // A sheet with fewer frames shows its last frame for the missing looks.
    animation->add(animationName, {std::min(frameIndex, numFrames - 1)});
}

void KsTypedButton::updateStatusAnimation() {
    // An out-of-range status plays nothing and leaves the last animation showing.
    if (status < 0 || status >= static_cast<int>(statusAnimations.size())) return;
    animation->play(statusAnimations[static_cast<std::size_t>(status)]);
}

// ---------------------------------------------------------------- update and input

void KsTypedButton::update(double elapsed) {
    // Holds the button so that a callback destroying it during updateButton cannot free it before
    // update returns.
    const Ref<KsTypedButton> keepAlive(this);
    KsSprite::update(elapsed);
    input->update();
    if (!visible) return;
    updateButton();
    // Stops here because destroy has cleared the tables the animation step would read.
    if (_destroyed) return;
    updateStatusAnimation();
}

void KsTypedButton::updateButton() {
    const Ref<KsTypedButton> keepAlive(this);
    bool overlap = false;
    const KsCameraListRef cameras = get_cameras();
    // overlap ends true if any camera sees any pointer on the button.
    for (std::size_t c = 0; cameras && c < cameras->size(); ++c) {
        const Ref<KsCamera> camera = (*cameras)[c];
        for (std::size_t b = 0; b < mouseButtons.size(); ++b) {
            // Ids with no mouse button object are skipped.
            const Ref<KsMouseButton> button = KsMouseButton::getFromID(mouseButtons[b]);
            if (!button) continue;
            // A hit does not end the loop: every listed mouse button is still tested, and each one
            // may update the status.
            if (checkInput(KsG::mouse, button, button->justPressedPosition, camera)) overlap = true;
            if (_destroyed) return;
        }
        if (!KsG::touches) continue;
        for (std::size_t t = 0; t < KsG::touches->list.size(); ++t) {
            const Ref<KsTouch> touch = KsG::touches->list[t];
            const bool onButton = checkInput(touch, touch, touch->justPressedPosition, camera);
            if (_destroyed) return;
            if (onButton) {
                overlap = true;
                // The first touch found on the button ends the touch loop for this camera.
                break;
            }
        }
    }

    // Mouse releases come through the stage's "mouseUp" instead.
    const Ref<KsTouch> touch = currentInput.as<KsTouch>();
    if (touch && touch->get_justReleased()) {
        onUpHandler();
        if (_destroyed) return;
    }
    const IKsInput* current = inputState(currentInput);
    // A button that is not NORMAL goes back to it when no pointer is on it through any camera, or
    // when the input that pressed it was just released. For example, a highlighted button the
    // pointer leaves fires onOut on the next update.
    if (status != NORMAL && (!overlap || (current && current->get_justReleased()))) {
        onOutHandler();
    }
}

bool KsTypedButton::checkInput(const Ref<KsPointer>& pointer,
                               const Ref<platform::Object>& pointerInput,
                               const Ref<KsPoint>& justPressedPosition,
                               const Ref<KsCamera>& camera) {
    if (!pointer) return false;
    // The movement test applies only when a limit is set and the pointer is the one that pressed
    // the button. With a limit of 10 and a press at (0,0), a pointer at (6,8) (distance 10) still
    // counts, but one at (6,9) (about 10.8) does not.
    if (maxInputMovement != std::numeric_limits<double>::infinity() && justPressedPosition &&
        pointerInput == currentInput) {
        const Ref<KsPoint> screen = pointer->getScreenPosition();
        const double distance =
            std::hypot(screen->x - justPressedPosition->x, screen->y - justPressedPosition->y);
        // Returns the pooled screen point before the early exit can skip it.
        screen->put();
        if (distance > maxInputMovement) return false;
    }
    // Writes into the reused point rather than creating a new one for each test.
    pointer->getWorldPosition(camera, _pointerPosition);
    if (!overlapsPoint(_pointerPosition, true, camera)) return false;
    updateStatus(pointerInput);
    return true;
}

void KsTypedButton::updateStatus(const Ref<platform::Object>& pointerInput) {
    const IKsInput* state = inputState(pointerInput);
    if (!state) return;
    if (state->get_justPressed()) {
        // Every camera (and every listed mouse button) tests the pointers in one update: the
        // press that has already pressed the button is not pressing it a second time.
        if (status == PRESSED && pointerInput == currentInput) return;
        // Records the pressing input; the movement test and the release checks compare against it.
        currentInput = pointerInput;
        onDownHandler();
    } else if (status == NORMAL) {
        // A highlighted or pressed button keeps its status while the pointer stays on it.
        if (allowSwiping && state->get_pressed()) {
            // A pointer already down that moves onto a NORMAL button presses it without a fresh
            // press, and currentInput stays unchanged.
            onDownHandler();
        } else {
            onOverHandler();
        }
    }
}

void KsTypedButton::onUpEventListener(platform::Event*) {
    // Only a pressed button reacts. One the pointer has left is already back at NORMAL through
    // onOutHandler.
    if (visible && exists && active && status == PRESSED) onUpHandler();
}

// Each handler sets the status first (which fades the label), then the button's own input,
// then fires its event: callback, then sound.

void KsTypedButton::onUpHandler() {
    // Status and input are reset before the event fires, so the callback sees a released NORMAL
    // button.
    set_status(NORMAL);
    input->release_();
    currentInput = nullptr;
    onUp->fire();
}

void KsTypedButton::onDownHandler() {
    set_status(PRESSED);
    input->press();
    onDown->fire();
}

void KsTypedButton::onOverHandler() {
    set_status(HIGHLIGHT);
    onOver->fire();
}

// Unlike onUpHandler, this leaves currentInput set.
void KsTypedButton::onOutHandler() {
    set_status(NORMAL);
    input->release_();
    onOut->fire();
}

// With a null input, as after destroy, every state reads false.
bool KsTypedButton::get_justReleased() const { return input && input->get_justReleased(); }
bool KsTypedButton::get_released() const { return input && input->get_released(); }
bool KsTypedButton::get_pressed() const { return input && input->get_pressed(); }
bool KsTypedButton::get_justPressed() const { return input && input->get_justPressed(); }

// ---------------------------------------------------------------- label

Ref<KsSprite> KsTypedButton::set_label(const Ref<KsSprite>& value) {
    // The label's own scroll-factor point goes back to the pool before it is replaced; a label
    // that already shares the point is left alone.
    if (value && value->scrollFactor != scrollFactor) {
        // The label scrolls as the button does: it shares the button's scroll factor.
        if (value->scrollFactor) value->scrollFactor->put();
        value->scrollFactor = scrollFactor;
    }
    // The previous label is only dropped here, not destroyed.
    label = value;
    updateLabelPosition();
    return value;
}

// Refades the label at once; the animation changes on the next update.
int KsTypedButton::set_status(int value) {
    status = value;
    updateLabelAlpha();
    return status;
}

void KsTypedButton::updateLabelPosition() {
    if (!label || status < 0 || status >= static_cast<int>(labelOffsets.size())) return;
    const KsPoint& offsetForStatus = *labelOffsets[static_cast<std::size_t>(status)];
    // With pixelPerfectPosition the button's position is floored before the offset is added. For
    // example, x 10.7 with KsButton's normal offset of -1 gives 9.
    label->set_x((pixelPerfectPosition ? std::floor(x) : x) + offsetForStatus.x);
    label->set_y((pixelPerfectPosition ? std::floor(y) : y) + offsetForStatus.y);
}

void KsTypedButton::updateLabelAlpha() {
    if (!label || status < 0 || status >= static_cast<int>(labelAlphas.size())) return;
    // The label's alpha is the button's alpha times the status factor: a pressed button at alpha
    // 0.5 gives 0.25.
    label->set_alpha(alpha * labelAlphas[static_cast<std::size_t>(status)]);
}

double KsTypedButton::set_alpha(double value) {
    KsSprite::set_alpha(value);
    updateLabelAlpha();
    // Returns the alpha KsSprite stored rather than the argument.
    return alpha;
}

double KsTypedButton::set_x(double value) {
    KsSprite::set_x(value);
    updateLabelPosition();
    return value;
}

double KsTypedButton::set_y(double value) {
    KsSprite::set_y(value);
    updateLabelPosition();
    return value;
}

// ---------------------------------------------------------------- draw and destroy

void KsTypedButton::draw() {
    KsSprite::draw();
    // The label takes the button's cameras on every draw, so it appears wherever the button does,
    // drawn over it; a hidden label is skipped.
    if (label && label->visible) {
        label->set_cameras(get_cameras());
        label->draw();
    }
}

void KsTypedButton::drawDebug() {
    KsSprite::drawDebug();
    if (label) label->drawDebug();
}

void KsTypedButton::destroy() {
    // A second call returns at once.
    if (_destroyed) return;
    _destroyed = true;
    if (label) label->destroy();
    // The label is destroyed first; set_label(null) then only clears the reference.
    set_label(nullptr);
    for (Ref<KsButtonEvent>* event : {&onUp, &onDown, &onOver, &onOut}) {
        if (*event) (*event)->destroy();
        *event = nullptr;
    }
    // The offsets are pooled points and go back to the pool. The emptied tables turn the
    // status-indexed label updates into no-ops.
    for (const Ref<KsPoint>& point : labelOffsets) point->put();
    labelOffsets.clear();
    labelAlphas.clear();
    currentInput = nullptr;
    input = nullptr;
    if (_pointerPosition) _pointerPosition->put();
    _pointerPosition = nullptr;
    // Removes the stage listener, letting go of the stage's hold on the button before the base
    // destroy runs.
    listenToStage(false);
    KsSprite::destroy();
}

// ---------------------------------------------------------------- by name

void KsTypedButton::registerClass() {
    using B = KsTypedButton;
    using platform::Dynamic;
    // Exposes the fields, the label and status properties with their setters, the state getters
    // and the handlers by name; the constructor defaults to (0, 0) with no callback.
    platform::ClassInfo::define<B>("kestrel.ui.KsTypedButton")
        .parent<KsSprite>()
        .property("label", &B::get_label, &B::set_label, &B::label)
        .field("labelOffsets", &B::labelOffsets)
        .field("labelAlphas", &B::labelAlphas)
        .field("statusAnimations", &B::statusAnimations)
        .field("allowSwiping", &B::allowSwiping)
        .field("mouseButtons", &B::mouseButtons)
        .field("maxInputMovement", &B::maxInputMovement)
        .property("status", &B::get_status, &B::set_status, &B::status)
        .field("onUp", &B::onUp)
        .field("onDown", &B::onDown)
        .field("onOver", &B::onOver)
        .field("onOut", &B::onOut)
        .field("input", &B::input)
        .field("currentInput", &B::currentInput)
        .property("justReleased", &B::get_justReleased)
        .property("released", &B::get_released)
        .property("pressed", &B::get_pressed)
        .property("justPressed", &B::get_justPressed)
        .method("setupAnimation", &B::setupAnimation)
        .method("updateStatusAnimation", &B::updateStatusAnimation)
        .method("updateButton", &B::updateButton)
        .method("checkInput", &B::checkInput)
        .method("updateStatus", &B::updateStatus)
        .method("updateLabelPosition", &B::updateLabelPosition)
        .method("updateLabelAlpha", &B::updateLabelAlpha)
        .method("onUpEventListener", &B::onUpEventListener)
        .method("onUpHandler", &B::onUpHandler)
        .method("onDownHandler", &B::onDownHandler)
        .method("onOverHandler", &B::onOverHandler)
        .method("onOutHandler", &B::onOutHandler)
        .method("graphicLoaded", &B::graphicLoaded)
        .method("destroy", &B::destroy)
        .method("update", &B::update)
        .method("draw", &B::draw)
        .method("drawDebug", &B::drawDebug)
        .method("set_label", &B::set_label)
        .method("set_status", &B::set_status)
        .method("get_justReleased", &B::get_justReleased)
        .method("get_released", &B::get_released)
        .method("get_pressed", &B::get_pressed)
        .method("get_justPressed", &B::get_justPressed)
        .method("set_alpha", &B::set_alpha)
        .constructor<double, double, Function>({Dynamic(0.0), Dynamic(0.0), Dynamic()});
}

}  // namespace kestrel
