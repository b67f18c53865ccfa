#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/KsBasic.h"
#include "engine/core/KsCameraFollowStyle.h"
#include "engine/core/KsCameraShakeDirection.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Graphics;
class Point;
class Rectangle;
class Sprite;
}  // namespace platform

namespace kestrel {

class KsDrawStackItem;
class KsGraphic;
class KsObject;
class KsPoint;
class KsRect;

// A view of the game world: a screen rectangle with zoom, a scroll position with optional
// bounds, a follow target with dead zone, lead and lerp, the flash, fade and shake effects, and
// a draw stack that batches consecutive tile requests of equal graphic, colouring, blend and
// smoothing into one platform tile draw into its canvas.
//
// Display structure: flashSprite (placed at the view's centre) holds canvas and, above it,
// debugLayer, both shifted by minus _flashOffset so that their top-left is the view's corner.
class KsCamera : public KsBasic {
public:
    using Complete = platform::Callback<void()>;

    static inline double defaultZoom = 0;
    // The camera list of the front end (shared with KsBasic's default camera list).
    static KsCameraListRef defaultCameras;
    // Free draw-stack items shared by all cameras, linked through their `next`. Each keeps the
    // capacity of the largest batch it ever held; the list is emptied when the cameras are reset
    // (releaseDrawStackStorage), so what it keeps is sized by the current state's frames only.
    static platform::Ref<KsDrawStackItem> _storageHead;

    explicit KsCamera(int X = 0, int Y = 0, int Width = 0, int Height = 0, double Zoom = 0);

    // Makes the class and the two enumerations known by name; run once by the boot.
    static void registerClass();

    double x = 0;
    double y = 0;
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    std::optional<KsCameraFollowStyle> style;
    platform::Ref<KsObject> target;
    platform::Ref<KsPoint> targetOffset;
    double followLerp = 0;
    platform::Ref<KsRect> deadzone;
    std::optional<double> minScrollX;
    std::optional<double> maxScrollX;
    std::optional<double> minScrollY;
    std::optional<double> maxScrollY;
    platform::Ref<KsPoint> scroll;
    int bgColor = 0;
    bool useBgAlphaBlending = false;
    platform::Ref<platform::Sprite> flashSprite;
    bool pixelPerfectRender = true;
    int width = 0;
    int height = 0;
    double zoom = 0;
    double alpha = 1.0;
    double angle = 0;
    int color = -1;
    bool antialiasing = false;
    platform::Ref<KsPoint> followLead;
    platform::Ref<platform::Rectangle> _flashRect;
    platform::Ref<platform::Point> _flashPoint;
    platform::Ref<KsPoint> _flashOffset;
    int _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    Complete _fxFlashComplete;
    double _fxFlashAlpha = 0;
    int _fxFadeColor = 0;
    platform::Ref<KsPoint> _lastTargetPosition;
    platform::Ref<KsPoint> _scrollTarget;
    double _fxFadeDuration = 0;
    bool _fxFadeIn = false;
    Complete _fxFadeComplete;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    Complete _fxShakeComplete;
    platform::Ref<KsPoint> _fxShakeOffset;
    KsCameraShakeDirection _fxShakeDirection = KsCameraShakeDirection::BOTH_AXES;
    platform::Ref<KsPoint> _point;
    platform::Ref<platform::Sprite> canvas;
    platform::Ref<platform::Sprite> debugLayer;
    platform::Ref<KsDrawStackItem> _currentStackItem;
    platform::Ref<KsDrawStackItem> _headOfDrawStack;

    // Plain reads of the properties written through setters.
    double get_x() const { return x; }
    double get_y() const { return y; }
    int get_width() const { return width; }
    int get_height() const { return height; }
    double get_zoom() const { return zoom; }
    double get_alpha() const { return alpha; }
    double get_angle() const { return angle; }
    int get_color() const { return color; }
    bool get_antialiasing() const { return antialiasing; }
    double get_followLerp() const { return followLerp; }

    // --- overrides of KsBasic
    void destroy() override;
    void update(double elapsed) override;
    bool set_visible(bool value) override;

    // --- draw stack and rendering
    // The item to append tile records to: the last one when it draws the same graphic the same
    // way, else a new one, which keeps a reference to the graphic.
    virtual KsDrawStackItem& getDrawStackItem(KsGraphic* graphic, bool colored, int blending,
                                              bool antialiasing = false);
    virtual void clearDrawStack();
    virtual void render();
    // Frees every item of the shared free list, with the record storage each has grown.
    static void releaseDrawStackStorage();
    // The record values the free list keeps room for, over all its items.
    static std::size_t drawStackStorageCapacity();

    // --- scroll and follow
    virtual void updateScroll();
    virtual void updateFollow();
    virtual void updateFlash(double elapsed);
    virtual void updateFade(double elapsed);
    virtual void updateShake(double elapsed);
    virtual void updateFlashSpritePosition();
    virtual void follow(const platform::Ref<KsObject>& target,
                        std::optional<KsCameraFollowStyle> style = KsCameraFollowStyle::LOCKON,
                        const platform::Ref<KsPoint>& offset = nullptr, double lerp = 1.0);
    virtual void focusOn(const platform::Ref<KsPoint>& point);

    // --- effects
    virtual void flash(int color = -1, double duration = 1.0, const Complete& onComplete = nullptr,
                       bool force = false);
    virtual void fade(int color = static_cast<int>(0xFF000000), double duration = 1.0,
                      bool fadeIn = false, const Complete& onComplete = nullptr,
                      bool force = false);
    virtual void shake(
        double intensity = 0.05, double duration = 0.5, const Complete& onComplete = nullptr,
        bool force = true,
        std::optional<KsCameraShakeDirection> direction = KsCameraShakeDirection::BOTH_AXES);
    virtual void stopFX();
    virtual platform::Ref<KsCamera> copyFrom(const platform::Ref<KsCamera>& camera);
    virtual void fill(int color, bool blendAlpha = true, double fxAlpha = 1.0,
                      platform::Graphics* graphics = nullptr);
    virtual void drawFX();

    // --- size, position, bounds and scale
    virtual void setSize(int width, int height);
    virtual void setPosition(double X = 0, double Y = 0);
    virtual void setScrollBoundsRect(double X = 0, double Y = 0, double Width = 0,
                                     double Height = 0, bool UpdateWorld = false);
    virtual void setScrollBounds(std::optional<double> MinX, std::optional<double> MaxX,
                                 std::optional<double> MinY, std::optional<double> MaxY);
    virtual void setScale(double X, double Y);
    virtual double set_followLerp(double value);
    virtual int set_width(int value);
    virtual int set_height(int value);
    virtual double set_zoom(double value);
    virtual double set_alpha(double value);
    virtual double set_angle(double value);
    virtual int set_color(int value);
    virtual bool set_antialiasing(bool value);
    virtual double set_x(double value);
    virtual double set_y(double value);

private:
    // The update rate in steps per second, as the follow lerp measures it.
    static int updateRate();
};

}  // namespace kestrel
