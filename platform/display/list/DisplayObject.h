#pragma once

#include <optional>
#include <string>

#include "platform/display/list/BlendMode.h"
#include "platform/display/list/EventDispatcher.h"
#include "platform/display/list/IBitmapDrawable.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class DisplayObjectContainer;
class InteractiveObject;
class RenderState;
class Stage;
class Transform;

// The result of looking for the object under the pointer: whether something was hit, and
// which interactive object takes the event (null when the hit content cannot take it itself
// and the nearest interactive ancestor has to).
struct MouseHit {
    bool hit = false;
    InteractiveObject* target = nullptr;
};

// A node of the display list: a position, scale, rotation, colour and visibility relative
// to its parent, drawn on the stage each frame while it is on it.
//
// Subclasses say what they draw and where they can be hit through three hooks:
// contentBounds() (their own drawing's box in local coordinates), hitTestContent() (whether
// a local point is on their drawing) and emitContent() (recording the drawing). Children are
// handled by DisplayObjectContainer.
class DisplayObject : public EventDispatcher, public IBitmapDrawable {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    DisplayObject();
    ~DisplayObject() override;

    double get_x() const { return _x; }
    void set_x(double v);
    double get_y() const { return _y; }
    void set_y(double v);
    double get_scaleX() const { return _scaleX; }
    void set_scaleX(double v);
    double get_scaleY() const { return _scaleY; }
    void set_scaleY(double v);
    // Degrees, clockwise, kept within -180..180.
    double get_rotation() const { return _rotation; }
    void set_rotation(double degrees);
    // The colour transform's alpha multiplier, kept as given (1.5 reads back as 1.5); the
    // renderer treats it as any other multiplier.
    double get_alpha() const { return _colorTransform.alphaMultiplier; }
    void set_alpha(double v);
    bool get_visible() const { return _visible; }
    void set_visible(bool v) { _visible = v; }
    const std::string& get_name() const { return _name; }
    void set_name(const std::string& v) { _name = v; }
    BlendMode get_blendMode() const { return _blendMode; }
    void set_blendMode(BlendMode v) { _blendMode = v; }
    // Accepted and kept; drawing is always direct.
    bool cacheAsBitmap = false;

    // Size of the drawn content in the parent's coordinates; setting scales the object.
    double get_width() const;
    void set_width(double v);
    double get_height() const;
    void set_height(double v);

    // The visible window onto the content: the content is shifted by (-x, -y) and cut to
    // (0, 0, width, height) in local coordinates. Getting returns a copy, or null.
    Ref<Rectangle> get_scrollRect() const;
    void set_scrollRect(const Ref<Rectangle>& rect);
    void set_scrollRect(const Rectangle* rect);

    Ref<Transform> get_transform();
    // The local placement (scale, rotation, position) as a matrix, and setting it directly.
    const Matrix& localMatrix() const { return _matrix; }
    void setLocalMatrix(const Matrix& m);
    const ColorTransform& localColorTransform() const { return _colorTransform; }
    void setLocalColorTransform(const ColorTransform& ct) { _colorTransform = ct; }
    // Local coordinates (after the scroll window) to stage coordinates.
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;

    DisplayObjectContainer* get_parent() const { return _parent; }
    virtual Stage* get_stage() const { return _stage; }
    // The topmost container above this object (itself when it has no parent).
    DisplayObject* get_root() const;

    Point globalToLocal(const Point& stagePoint) const;
    Point localToGlobal(const Point& localPoint) const;
    // The pointer in this object's coordinates (also when it is outside the object).
    double get_mouseX() const;
    double get_mouseY() const;

    // The box around the content (and children) in `target`'s coordinates (stage when null).
    Rectangle getBounds(const DisplayObject* target) const;
    Rectangle getRect(const DisplayObject* target) const { return getBounds(target); }
    // Whether a stage point is on the object: on its box, or with shapeFlag on its drawing.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // Records the content and children placed by `state` (this object's own placement is
    // not applied: that is the caller's).
    void emitTo(RenderList& list, const RenderState& state) const override;
    // Records this object placed inside a parent drawn with `parentState`; nothing when
    // hidden.
    void emitPlaced(RenderList& list, const RenderState& parentState) const;

    // The interactive object under a stage point, given the parent's concatenated matrix.
    virtual MouseHit findMouseTarget(double stageX, double stageY, const Matrix& parentWorld);

    // Sends a broadcast event ("enterFrame", "exitFrame", "render") to every display object
    // that listens to it, on the stage or not, in the order they started listening.
    static void broadcast(const std::string& type);

    std::string toString() const override;

protected:
    // Own drawing, without children: its box, its hit test and its recording.
    virtual Rectangle contentBounds() const { return Rectangle(); }
    virtual bool hitTestContent(double localX, double localY) const {
        (void)localX, (void)localY;
        return false;
    }
    virtual void emitContent(RenderList& list, const RenderState& state) const {
        (void)list, (void)state;
    }
    // The box of content and children through `toTarget` (local -> target coordinates).
    virtual Rectangle boundsThrough(const Matrix& toTarget) const;
    // Content-level hit test in local coordinates (containers add their children).
    virtual bool hitTestShape(double localX, double localY) const;
    // The matrix from content coordinates to the parent's, with the scroll window.
    Matrix contentToParent() const;
    const std::optional<Rectangle>& scrollWindow() const { return _scrollRect; }
    // Whether a local point (before the scroll shift) lies in the scroll window.
    bool insideScrollRect(double localX, double localY) const;

    EventDispatcher* eventParent() const override;
    void listenersChanged(const std::string& type) override;

    // Called by the container that takes or releases this object.
    friend class DisplayObjectContainer;
    friend class Stage;
    virtual void setStage(Stage* stage) { _stage = stage; }

private:
    void rebuildMatrix();

    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0;
    Matrix _matrix;
    ColorTransform _colorTransform;
    BlendMode _blendMode = BlendMode::NORMAL;
    bool _visible = true;
    std::string _name;
    std::optional<Rectangle> _scrollRect;
    DisplayObjectContainer* _parent = nullptr;
    Stage* _stage = nullptr;
};

}  // namespace platform
