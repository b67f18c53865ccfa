/*
 * Describes display and geometry classes to ClassInfo by name: each define call gives the class's
 * qualified name, its parent and the members that by-name readers may get or set. EventDispatcher,
 * DisplayObject and InteractiveObject are defined in that order, so each parent link names a class
 * already defined above it; the text classes register through their own registerClass.
 */
#include "platform/display/DisplayRegistration.h"

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Font.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/OpenGLView.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

namespace {

void registerDisplayObject() {
    using D = DisplayObject;
    // Each property is a getter/setter pair, so a by-name write, such as a tween setting "alpha",
    // runs set_alpha rather than touching a field.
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

// The geometry values, readable by name (the debugger's tracker shows them).
void registerGeometry() {
    // Plain values: fields point straight at members, with no parent and no setters.
    ClassInfo::define<Point>("platform.geom.Point").field("x", &Point::x).field("y", &Point::y);
    ClassInfo::define<Rectangle>("platform.geom.Rectangle")
        .field("x", &Rectangle::x)
        .field("y", &Rectangle::y)
        .field("width", &Rectangle::width)
        .field("height", &Rectangle::height);
    ClassInfo::define<Matrix>("platform.geom.Matrix")
        .field("a", &Matrix::a)
        .field("b", &Matrix::b)
        .field("c", &Matrix::c)
        .field("d", &Matrix::d)
        .field("tx", &Matrix::tx)
        .field("ty", &Matrix::ty);
}

void registerInteractiveObject() {
    using I = InteractiveObject;
    // The one property defined at this level.
    ClassInfo::define<I>("platform.display.InteractiveObject")
        .parent<DisplayObject>()
        .property("mouseEnabled", &I::get_mouseEnabled, &I::set_mouseEnabled);
}

}  // namespace

void DisplayRegistration::registerClasses() {
    ClassInfo::define<EventDispatcher>("platform.events.EventDispatcher");
    registerGeometry();
    registerDisplayObject();
    registerInteractiveObject();
    // Containers, sprites, shapes and the stage add no members of their own here, only a parent.
    ClassInfo::define<DisplayObjectContainer>("platform.display.DisplayObjectContainer")
        .parent<InteractiveObject>();
    ClassInfo::define<Sprite>("platform.display.Sprite").parent<DisplayObjectContainer>();
    ClassInfo::define<Shape>("platform.display.Shape").parent<DisplayObject>();
    // A static property given only a getter, reporting GLContext::isAvailable() for the class
    // rather than for an instance.
    ClassInfo::define<OpenGLView>("platform.display.OpenGLView")
        .parent<DisplayObject>()
        .staticProperty("isSupported", &OpenGLView::get_isSupported);
    // The picture is reachable by name, read and replaced through the accessors.
    ClassInfo::define<Bitmap>("platform.display.Bitmap")
        .parent<DisplayObject>()
        .property("bitmapData", &Bitmap::get_bitmapData, &Bitmap::set_bitmapData);
    ClassInfo::define<Stage>("platform.display.Stage").parent<DisplayObjectContainer>();
    // The text classes define their own entries.
    TextFormat::registerClass();
    TextField::registerClass();
    Font::registerClass();
}

}  // namespace platform
