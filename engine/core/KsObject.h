#pragma once

#include <optional>
#include <string>

#include "engine/core/KsBasic.h"
// Complete, so that callers may leave the camera arguments at their null defaults.
#include "engine/core/KsCamera.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Graphics;
}

namespace kestrel {

// The engine's physical object: an axis-aligned box in world units with position, size, angle
// and the motion that moves it every update, what collision needs (mass, elasticity,
// movability, the directions from which it may be hit and in which it touched something),
// overlap tests, its position on a camera's screen and a debug outline. Also home of the static
// collision resolver (separate, separateX, separateY).
//
// Set-up calls the virtual initVars, so make objects with platform::create<T>(...) (the
// constructor stores the fields; afterConstruct runs the setters and initVars).
class KsObject : public KsBasic {
public:
    // Direction flags, one nibble per direction.
    static constexpr int NONE = 0;
    static constexpr int LEFT = 0x0001;
    static constexpr int RIGHT = 0x0010;
    static constexpr int UP = 0x0100;
    static constexpr int DOWN = 0x1000;
    static constexpr int CEILING = UP;
    static constexpr int FLOOR = DOWN;
    static constexpr int WALL = LEFT | RIGHT;
    static constexpr int ANY = LEFT | RIGHT | UP | DOWN;

    // The slack added to the largest overlap that still counts as a collision.
    static inline double SEPARATE_BIAS = 4.0;
    // Scratch rectangles of the resolver (the swept boxes of the pair being separated).
    static platform::Ref<KsRect> _firstSeparateKsRect;
    static platform::Ref<KsRect> _secondSeparateKsRect;

    explicit KsObject(double X = 0, double Y = 0, double Width = 0, double Height = 0);
    void afterConstruct() override;
    ~KsObject() override;

    // Makes the class known by name ("kestrel.KsObject"); run once by the boot.
    static void registerClass();
    // Class initialisation: the resolver's scratch rectangles. Run once by the boot.
    static void initClass();

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Unset: follow the camera's setting.
    std::optional<bool> pixelPerfectRender;
    bool pixelPerfectPosition = true;
    double angle = 0;
    bool moves = true;
    bool immovable = false;
    platform::Ref<KsPoint> scrollFactor;
    platform::Ref<KsPoint> velocity;
    platform::Ref<KsPoint> acceleration;
    platform::Ref<KsPoint> drag;
    platform::Ref<KsPoint> maxVelocity;
    platform::Ref<KsPoint> last;
    double mass = 1.0;
    double elasticity = 0;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000.0;
    double health = 1.0;
    int touching = NONE;
    int wasTouching = NONE;
    int allowCollisions = ANY;
    bool collisonXDrag = true;
    // Unset: the outline colour follows the object's collision state.
    std::optional<int> debugBoundingBoxColor;
    bool ignoreDrawDebug = false;
    platform::Ref<KsPoint> _point;
    platform::Ref<KsRect> _rect;

    // The collision resolver: pushes two overlapping objects apart on x, then on y.
    static bool separate(const platform::Ref<KsObject>& object1,
                         const platform::Ref<KsObject>& object2);
    static bool separateX(const platform::Ref<KsObject>& object1,
                          const platform::Ref<KsObject>& object2);
    static bool separateY(const platform::Ref<KsObject>& object1,
                          const platform::Ref<KsObject>& object2);

    void destroy() override;
    // A destroyed object has released its parts: it stays out of existence, so no group walk
    // updates or draws it again.
    bool set_exists(bool value) override;
    void update(double elapsed) override;
    void draw() override;
    std::string toString() const override;

    virtual void initVars();
    virtual void initMotionVars();
    virtual void updateMotion(double elapsed);
    virtual bool overlaps(const platform::Ref<KsBasic>& objectOrGroup, bool inScreenSpace = false,
                          const platform::Ref<KsCamera>& camera = nullptr);
    virtual bool overlapsCallback(const platform::Ref<KsBasic>& objectOrGroup, double X, double Y,
                                  bool inScreenSpace, const platform::Ref<KsCamera>& camera);
    virtual bool overlapsAt(double X, double Y, const platform::Ref<KsBasic>& objectOrGroup,
                            bool inScreenSpace = false,
                            const platform::Ref<KsCamera>& camera = nullptr);
    virtual bool overlapsAtCallback(const platform::Ref<KsBasic>& objectOrGroup, double X, double Y,
                                    bool inScreenSpace, const platform::Ref<KsCamera>& camera);
    virtual bool overlapsPoint(const platform::Ref<KsPoint>& point, bool inScreenSpace = false,
                               const platform::Ref<KsCamera>& camera = nullptr);
    virtual bool inWorldBounds();
    virtual platform::Ref<KsPoint> getScreenPosition(
        platform::Ref<KsPoint> point = nullptr, const platform::Ref<KsCamera>& camera = nullptr);
    virtual platform::Ref<KsPoint> getMidpoint(platform::Ref<KsPoint> point = nullptr);
    virtual void reset(double X, double Y);
    virtual bool isOnScreen(const platform::Ref<KsCamera>& camera = nullptr);
    virtual bool isPixelPerfectRender(const platform::Ref<KsCamera>& camera = nullptr);
    virtual bool isTouching(int direction);
    virtual bool justTouched(int direction);
    virtual void hurt(double damage);
    virtual void setPosition(double X = 0, double Y = 0);
    virtual void setSize(double Width, double Height);
    virtual void drawDebug();
    virtual void drawDebugOnCamera(const platform::Ref<KsCamera>& camera);
    virtual platform::Graphics* beginDrawDebug(const platform::Ref<KsCamera>& camera);
    virtual void endDrawDebug(const platform::Ref<KsCamera>& camera);
    virtual platform::Ref<KsRect> getBoundingBox(const platform::Ref<KsCamera>& camera);
    virtual platform::Ref<KsPoint> toPoint();
    virtual platform::Ref<KsRect> toRect();
    double get_x() const noexcept { return x; }
    double get_y() const noexcept { return y; }
    double get_angle() const noexcept { return angle; }
    bool get_moves() const noexcept { return moves; }
    bool get_immovable() const noexcept { return immovable; }
    // The by-name form of pixelPerfectRender: null reads and writes as unset.
    platform::Dynamic get_pixelPerfectRender() const;
    void set_pixelPerfectRenderValue(const platform::Dynamic& value);
    // The by-name form of debugBoundingBoxColor: null reads and writes as unset.
    platform::Dynamic get_debugBoundingBoxColor() const;
    void set_debugBoundingBoxColorValue(const platform::Dynamic& value);
    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double set_width(double value);
    virtual double set_height(double value);
    virtual double get_width();
    virtual double get_height();
    virtual bool get_solid();
    virtual bool set_solid(bool value);
    virtual double set_angle(double value);
    virtual bool set_moves(bool value);
    virtual bool set_immovable(bool value);
    virtual std::optional<bool> set_pixelPerfectRender(std::optional<bool> value);

private:
    // The screen-space test shared by overlaps and overlapsAt.
    bool overlapsOnScreen(KsObject& other, const platform::Ref<KsCamera>& camera);
    static void warn(const std::string& text);
    // One axis of the resolver; the two axes differ only in which coordinates they read.
    struct Axis;
    static bool separateAxis(const Axis& axis, KsObject& object1, KsObject& object2);

    // The constructor's arguments, applied through the setters by afterConstruct.
    double _initialX, _initialY, _initialWidth, _initialHeight;
};

}  // namespace kestrel
