/*
 * Implements the base display-object behaviour: placement kept both as separate parts (x, y,
 * scale, rotation) and as a local matrix, bounds and hit tests found by walking up the parents and
 * chaining their content-to-parent matrices, drawing through an optional scroll window, and
 * process-wide lists of objects that listen for broadcast events. The scale and rotation setters
 * rebuild the matrix from the stored parts, and setLocalMatrix splits a matrix back into parts. A
 * scroll rect shifts content by its negated x and y and shows only a window at the origin, so
 * matrices, bounds, hit tests and emission each apply that shift. The broadcast lists are kept in
 * step by listenersChanged and by the destructor.
 */
#include "platform/display/list/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/list/DisplayObjectContainer.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/Transform.h"
#include "platform/display/renderer/RenderState.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

namespace {

// Factor that turns degrees into radians.
constexpr double DEG = M_PI / 180.0;

// Display objects listening to a broadcast event, by type, in the order they began to.
std::vector<DisplayObject*>& broadcastListeners(const std::string& type) {
    // Any other type maps to one shared list that the code here never adds to.
    static std::vector<DisplayObject*> enterFrame, exitFrame, render, none;
    if (type == Event::ENTER_FRAME) return enterFrame;
    if (type == Event::EXIT_FRAME) return exitFrame;
    if (type == Event::RENDER) return render;
    return none;
}

bool isBroadcastType(const std::string& type) {
    return type == Event::ENTER_FRAME || type == Event::EXIT_FRAME || type == Event::RENDER;
}

// Erase-remove drops every copy of the pointer and does nothing when it is absent.
void forget(std::vector<DisplayObject*>& list, DisplayObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

// Axis-aligned box around the four transformed corners. For example, a 10 x 20 rect at the origin
// under a quarter turn (a=0, b=1, c=-1, d=0) maps to corners (0,0), (0,10), (-20,0) and (-20,10),
// giving the box x -20, y 0, w 20, h 10.
Rectangle transformedBox(const Rectangle& r, const Matrix& m) {
    const Point corners[4] = {m.transformPoint(Point(r.x, r.y)),
                              m.transformPoint(Point(r.x + r.width, r.y)),
                              m.transformPoint(Point(r.x, r.y + r.height)),
                              m.transformPoint(Point(r.x + r.width, r.y + r.height))};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}

// Numbers start at 1 and grow by one per constructed object, so the first default name is
// "instance1".
int nextInstanceNumber() {
    static int counter = 0;
    return ++counter;
}

}  // namespace

DisplayObject::DisplayObject() : _name("instance" + std::to_string(nextInstanceNumber())) {}

// Leaves all three broadcast lists, so a later broadcast never reaches a destroyed object.
DisplayObject::~DisplayObject() {
    for (const char* type : {Event::ENTER_FRAME, Event::EXIT_FRAME, Event::RENDER})
        forget(broadcastListeners(type), this);
}

// Position only sets the translation, so there is no need to rebuild scale and rotation.
void DisplayObject::set_x(double v) {
    _x = v;
    _matrix.tx = v;
}

void DisplayObject::set_y(double v) {
    _y = v;
    _matrix.ty = v;
}

void DisplayObject::set_scaleX(double v) {
    _scaleX = v;
    rebuildMatrix();
}

void DisplayObject::set_scaleY(double v) {
    _scaleY = v;
    rebuildMatrix();
}

void DisplayObject::set_rotation(double degrees) {
    // Brings the angle into -180..180. For example, 270 becomes -90 and -190 becomes 170, while
    // exactly 180 and -180 are kept as they are.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    _rotation = r;
    rebuildMatrix();
}

// Alpha is the colour transform's alpha multiplier and is not clamped.
void DisplayObject::set_alpha(double v) { _colorTransform.alphaMultiplier = v; }

void DisplayObject::rebuildMatrix() {
    const double cs = std::cos(_rotation * DEG), sn = std::sin(_rotation * DEG);
    // Quarter turns are exact, so unrotated and right-angled objects stay on whole pixels.
    const double c = std::abs(cs) < 1e-15 ? 0 : cs, s = std::abs(sn) < 1e-15 ? 0 : sn;
    // For example, rotation 90 with scaleX 2 and scaleY 1 gives a=0, b=2, c=-1, d=0.
    _matrix.setTo(c * _scaleX, s * _scaleX, -s * _scaleY, c * _scaleY, _x, _y);
}

void DisplayObject::setLocalMatrix(const Matrix& m) {
    _matrix.copyFrom(m);
    _x = m.tx, _y = m.ty;
    // Scales are the column lengths, and a mirror (negative determinant) goes onto scaleY. Any
    // skew is lost from the parts but stays in _matrix until a later setter calls rebuildMatrix.
    _scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    _scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    if (m.determinant() < 0) _scaleY = -_scaleY;
    _rotation = std::atan2(m.b, m.a) / DEG;
}

// Width in parent space: the content bounds taken through the object's own matrix.
double DisplayObject::get_width() const { return boundsThrough(_matrix).width; }

double DisplayObject::get_height() const { return boundsThrough(_matrix).height; }

void DisplayObject::set_width(double v) {
    // Scales by target over the untransformed width. For example, content 50 wide set to 100 gives
    // scaleX 2. A zero width is ignored, and rotation is not taken into account.
    const double own = boundsThrough(Matrix()).width;
    if (own != 0) set_scaleX(v / own);
}

void DisplayObject::set_height(double v) {
    const double own = boundsThrough(Matrix()).height;
    if (own != 0) set_scaleY(v / own);
}

Ref<Rectangle> DisplayObject::get_scrollRect() const {
    // Returns a fresh copy, so editing it leaves the window unchanged until it is set again.
    if (!_scrollRect) return nullptr;
    return make<Rectangle>(_scrollRect->x, _scrollRect->y, _scrollRect->width, _scrollRect->height);
}

void DisplayObject::set_scrollRect(const Ref<Rectangle>& rect) { set_scrollRect(rect.get()); }

void DisplayObject::set_scrollRect(const Rectangle* rect) {
    if (rect) _scrollRect.emplace(rect->x, rect->y, rect->width, rect->height);
    else _scrollRect.reset();
}

// A new Transform wrapper is made on each call.
Ref<Transform> DisplayObject::get_transform() { return make<Transform>(this); }

Matrix DisplayObject::contentToParent() const {
    // The content is moved by the negated scroll offset before placement. For example, with scroll
    // x 30, content x 30 lands at local x 0.
    if (!_scrollRect) return _matrix;
    Matrix m(1, 0, 0, 1, -_scrollRect->x, -_scrollRect->y);
    m.concat(_matrix);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = contentToParent();
    // Each ancestor's content-to-parent matrix is applied after the inner ones, up to and
    // including the root.
    for (const DisplayObject* up = _parent; up; up = up->_parent) m.concat(up->contentToParent());
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = _colorTransform;
    // Each outer transform wraps what has been built so far: the ancestor's transform is
    // concatenated with the inner one, then replaces it.
    for (const DisplayObject* up = _parent; up; up = up->_parent) {
        ColorTransform outer = up->_colorTransform;
        outer.concat(ct);
        ct = outer;
    }
    return ct;
}

// The topmost ancestor, which is the object itself when it has no parent.
DisplayObject* DisplayObject::get_root() const {
    const DisplayObject* top = this;
    while (top->_parent) top = top->_parent;
    return const_cast<DisplayObject*>(top);
}

Point DisplayObject::globalToLocal(const Point& stagePoint) const {
    Matrix inverse = concatenatedMatrix();
    inverse.invert();
    return inverse.transformPoint(stagePoint);
}

Point DisplayObject::localToGlobal(const Point& localPoint) const {
    return concatenatedMatrix().transformPoint(localPoint);
}

double DisplayObject::get_mouseX() const {
    return globalToLocal(Point(Stage::pointerX(), Stage::pointerY())).x;
}

double DisplayObject::get_mouseY() const {
    return globalToLocal(Point(Stage::pointerX(), Stage::pointerY())).y;
}

Rectangle DisplayObject::boundsThrough(const Matrix& toTarget) const {
    // Only the scroll window's size counts, placed at the origin.
    if (_scrollRect) {
        // Only the window is ever shown, whatever the content.
        return transformedBox(Rectangle(0, 0, _scrollRect->width, _scrollRect->height), toTarget);
    }
    const Rectangle own = contentBounds();
    // Empty content gives an empty rectangle at the origin rather than a transformed point.
    if (own.isEmpty()) return Rectangle();
    return transformedBox(own, toTarget);
}

Rectangle DisplayObject::getBounds(const DisplayObject* target) const {
    // Local (before the scroll shift) -> stage, then stage -> target.
    Matrix toTarget = _matrix;
    // A null target leaves the result in stage coordinates.
    for (const DisplayObject* up = _parent; up; up = up->_parent)
        toTarget.concat(up->contentToParent());
    if (target) {
        Matrix fromStage = target->concatenatedMatrix();
        fromStage.invert();
        toTarget.concat(fromStage);
    }
    return boundsThrough(toTarget);
}

bool DisplayObject::insideScrollRect(double localX, double localY) const {
    // The window covers 0 up to width and height in local space; the right and bottom edges are
    // outside it.
    return !_scrollRect || (localX >= 0 && localY >= 0 && localX < _scrollRect->width &&
                            localY < _scrollRect->height);
}

bool DisplayObject::hitTestShape(double localX, double localY) const {
    if (!insideScrollRect(localX, localY)) return false;
    // Adds the scroll offset back to turn a window point into a content point.
    const double cx = _scrollRect ? localX + _scrollRect->x : localX;
    const double cy = _scrollRect ? localY + _scrollRect->y : localY;
    return hitTestContent(cx, cy);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    // Without shapeFlag only the stage bounding box is tested, which for rotated objects covers
    // more than the shape.
    if (!shapeFlag) return getBounds(nullptr).contains(x, y);
    // The same chain as getBounds, inverted to map the stage point into local space.
    Matrix toLocal = _matrix;
    for (const DisplayObject* up = _parent; up; up = up->_parent)
        toLocal.concat(up->contentToParent());
    toLocal.invert();
    const Point p = toLocal.transformPoint(Point(x, y));
    return hitTestShape(p.x, p.y);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Compares the two stage-space bounding boxes only.
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

void DisplayObject::emitTo(RenderList& list, const RenderState& state) const {
    // Works on a copy, so the clip and shift reach only this object's content.
    RenderState inner = state;
    if (_scrollRect) {
        inner.clipToLocal(Rectangle(0, 0, _scrollRect->width, _scrollRect->height));
        Matrix shifted(1, 0, 0, 1, -_scrollRect->x, -_scrollRect->y);
        shifted.concat(inner.matrix);
        inner.matrix = shifted;
    }
    emitContent(list, inner);
}

void DisplayObject::emitPlaced(RenderList& list, const RenderState& parentState) const {
    if (!_visible) return;
    // Fully transparent objects leave no trace: skip their recording.
    if (_colorTransform.alphaMultiplier <= 0 && _colorTransform.alphaOffset <= 0) return;
    emitTo(list, parentState.child(_matrix, _colorTransform, _blendMode));
}

MouseHit DisplayObject::findMouseTarget(double stageX, double stageY, const Matrix& parentWorld) {
    if (!_visible) return {};
    // The local matrix followed by the parent's world matrix, inverted to take the stage point
    // into local space.
    Matrix toLocal = _matrix;
    toLocal.concat(parentWorld);
    toLocal.invert();
    const Point p = toLocal.transformPoint(Point(stageX, stageY));
    // Plain display objects (shapes, bitmaps) are hit but hand the event to their parent.
    return hitTestShape(p.x, p.y) ? MouseHit{true, nullptr} : MouseHit{};
}

// Events bubble to the display parent.
EventDispatcher* DisplayObject::eventParent() const { return _parent; }

void DisplayObject::listenersChanged(const std::string& type) {
    // Joins the list when the first listener of a type appears and leaves it when the last one
    // goes; the order of joining is the broadcast order.
    if (!isBroadcastType(type)) return;
    auto& list = broadcastListeners(type);
    const bool listed = std::find(list.begin(), list.end(), this) != list.end();
    if (hasEventListener(type) && !listed) list.push_back(this);
    if (!hasEventListener(type) && listed) forget(list, this);
}

void DisplayObject::broadcast(const std::string& type) {
    // Keep every receiver alive for the round: a listener may drop another object.
    std::vector<Ref<DisplayObject>> receivers(broadcastListeners(type).begin(),
                                              broadcastListeners(type).end());
    for (const auto& receiver : receivers) {
        if (!receiver->hasEventListener(type)) continue;  // removed during this round
        // Each receiver gets its own new event object.
        receiver->dispatchEvent(make<Event>(type));
    }
}

std::string DisplayObject::toString() const { return "[object DisplayObject]"; }

// Script properties go through the same setters, so the parts and the matrix stay in step.
void DisplayObject::registerClass() {
    using D = DisplayObject;
    ClassInfo::define<D>("platform.display.DisplayObject")
        .parent<EventDispatcher>()
        .property("x", &D::get_x, &D::set_x)
        .property("y", &D::get_y, &D::set_y)
        .property("scaleX", &D::get_scaleX, &D::set_scaleX)
        .property("scaleY", &D::get_scaleY, &D::set_scaleY)
        .property("rotation", &D::get_rotation, &D::set_rotation)
        .property("alpha", &D::get_alpha, &D::set_alpha)
        .property("visible", &D::get_visible, &D::set_visible)
        .property("width", &D::get_width, &D::set_width)
        .property("height", &D::get_height, &D::set_height)
        .property("name", &D::get_name, &D::set_name);
}

}  // namespace platform
