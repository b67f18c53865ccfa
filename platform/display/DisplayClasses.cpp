/*
 * Runs the registerClass of each display, geometry and text class, one after another in the order
 * listed: EventDispatcher first, then Point, Rectangle and Matrix, the display objects from
 * DisplayObject to Stage, and the text classes last.
 */
#include "platform/display/DisplayClasses.h"

#include "platform/display/list/Bitmap.h"
#include "platform/display/list/DisplayObject.h"
#include "platform/display/list/DisplayObjectContainer.h"
#include "platform/display/list/EventDispatcher.h"
#include "platform/display/list/InteractiveObject.h"
#include "platform/display/list/OpenGLView.h"
#include "platform/display/list/Shape.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {

void registerDisplayClasses() {
    EventDispatcher::registerClass();
    // The geometry values, readable by name (the debugger's tracker shows them).
    Point::registerClass();
    Rectangle::registerClass();
    Matrix::registerClass();
    DisplayObject::registerClass();
    InteractiveObject::registerClass();
    DisplayObjectContainer::registerClass();
    Sprite::registerClass();
    Shape::registerClass();
    // OpenGLView registers whether or not GL is available.
    OpenGLView::registerClass();
    Bitmap::registerClass();
    Stage::registerClass();
    TextFormat::registerClass();
    TextField::registerClass();
    Font::registerClass();
}

}  // namespace platform
