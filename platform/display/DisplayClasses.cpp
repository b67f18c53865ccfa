#include "platform/display/DisplayClasses.h"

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
    OpenGLView::registerClass();
    Bitmap::registerClass();
    Stage::registerClass();
    TextFormat::registerClass();
    TextField::registerClass();
    Font::registerClass();
}

}  // namespace platform
