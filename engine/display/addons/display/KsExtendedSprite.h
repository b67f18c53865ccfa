#pragma once

#include "engine/core/KsSprite.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsMouseSpring;
class KsPoint;
class KsRect;

// A sprite with behaviours switched on one by one: gravity with wall and floor friction, mouse
// clicks, dragging (with a drag lock, bounds and grid snapping), throwing, and a spring that
// pulls it toward the pointer. Clicks, drags, throws and the spring need the KsMouseControl
// plugin registered with KsG.plugins; gravity needs nothing.
//
// Make with platform::create<KsExtendedSprite>(...) (the sprite set-up runs in afterConstruct).
class KsExtendedSprite : public KsSprite {
public:
    using MouseCallback =
        platform::Callback<void(const platform::Ref<KsExtendedSprite>&, int, int)>;

    explicit KsExtendedSprite(double X = 0, double Y = 0,
                              platform::Dynamic SimpleGraphic = nullptr);

    // Makes the class known by name ("kestrel.addons.display.KsExtendedSprite"); run by the boot.
    static void registerClass();

    // An ordering key for users; nothing here reads it.
    int priorityID = 0;
    // The mouse went down on this sprite and has not been released.
    bool isPressed = false;
    bool clickable = false;
    bool throwable = false;
    // What a drag keeps the sprite inside (either or both).
    platform::Ref<KsRect> boundsRect;
    platform::Ref<KsSprite> boundsSprite;
    bool hasGravity = false;
    int gravityX = 0;
    int gravityY = 0;
    // Drag applied while resting on a floor or ceiling (x) or against a wall (y).
    double frictionX = 0;
    double frictionY = 0;
    // Velocity below which a fresh contact stops the sprite.
    double toleranceX = 0;
    double toleranceY = 0;
    bool isDragged = false;
    bool draggable = false;
    // The spring acts only while the sprite is pressed.
    bool springOnPressed = true;
    // The point the spring pulls, relative to x, y.
    int springOffsetX = 0;
    int springOffsetY = 0;
    MouseCallback mousePressedCallback;
    MouseCallback mouseReleasedCallback;
    platform::Ref<KsMouseSpring> mouseSpring;
    // Held for users and cleared by disableMouseDrag; never called here.
    MouseCallback mouseStartDragCallback;
    MouseCallback mouseStopDragCallback;
    bool hasMouseSpring = false;
    bool _snapOnDrag = false;
    bool _snapOnRelease = false;
    int _snapX = 0;
    int _snapY = 0;
    bool _clickOnRelease = false;
    bool _clickPixelPerfect = false;
    int _clickPixelPerfectAlpha = 0;
    int _clickCounter = 0;
    int _throwXFactor = 0;
    int _throwYFactor = 0;
    bool _dragPixelPerfect = false;
    int _dragPixelPerfectAlpha = 0;
    int _dragOffsetX = 0;
    int _dragOffsetY = 0;
    // The drag holds the sprite by the middle of its frame.
    bool _dragFromPoint = false;
    bool _allowHorizontalDrag = true;
    bool _allowVerticalDrag = true;

    void update(double elapsed) override;
    // Also takes the sprite off the mouse-control plugin's click stack, so the stack never
    // holds a destroyed sprite.
    void destroy() override;

    virtual void enableMouseClicks(bool OnRelease, bool PixelPerfect = false,
                                   int AlphaThreshold = 255);
    virtual void disableMouseClicks();
    virtual void enableMouseDrag(bool LockCenter = false, bool PixelPerfect = false,
                                 int AlphaThreshold = 255,
                                 const platform::Ref<KsRect>& BoundsRect = nullptr,
                                 const platform::Ref<KsSprite>& BoundsSprite = nullptr);
    virtual void disableMouseDrag();
    virtual void enableMouseThrow(int FactorX, int FactorY);
    virtual void disableMouseThrow();
    // Snap sizes must be positive.
    virtual void enableMouseSnap(int SnapX, int SnapY, bool OnDrag = true, bool OnRelease = false);
    virtual void disableMouseSnap();
    virtual platform::Ref<KsMouseSpring> enableMouseSpring(bool OnPressed = true,
                                                           bool RetainVelocity = false,
                                                           double Tension = 0.1,
                                                           double Friction = 0.95,
                                                           double Gravity = 0);
    virtual void disableMouseSpring();
    virtual void setDragLock(bool AllowHorizontal = true, bool AllowVertical = true);
    virtual void updateGravity();
    virtual void updateDrag();
    virtual void checkForClick();
    virtual void mousePressedHandler();
    virtual void mouseReleasedHandler();
    virtual void startDrag();
    virtual void checkBoundsRect();
    virtual void checkBoundsSprite();
    virtual void stopDrag();
    virtual void setGravity(int GravityX, int GravityY, double FrictionX = 500,
                            double FrictionY = 500, double ToleranceX = 10, double ToleranceY = 10);
    virtual void flipGravity();
    virtual int get_clicks();
    virtual int set_clicks(int value);
    virtual int get_springX();
    virtual int get_springY();
    virtual platform::Ref<KsPoint> get_point();
    virtual platform::Ref<KsPoint> set_point(const platform::Ref<KsPoint>& value);
    virtual bool get_mouseOver();
    virtual int get_mouseX();
    virtual int get_mouseY();
    virtual platform::Ref<KsRect> get_rect();

private:
    // Throws the plugin-missing failure for `operation` unless KsMouseControl is registered.
    static void requirePlugin(const char* operation);
    // The pointer's position at this sprite's scroll factor, before flooring.
    double pointerX() const;
    double pointerY() const;
    void snapToGrid();
    platform::Ref<KsExtendedSprite> self();
};

}  // namespace kestrel
