#include "engine/debug/Window.h"

#include <algorithm>

#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

Window::Window(std::string title, double width, double height)
    : title(std::move(title)), _width(width), _height(height) {}

void Window::update() {}

void Window::destroy() {
    if (auto* parent = get_parent()) parent->removeChild(platform::Ref<platform::DisplayObject>(this));
}

void Window::resize(double width, double height) {
    _width = std::max(width, 0.0);
    _height = std::max(height, 0.0);
    updateSize();
}

void Window::updateSize() {}

void Window::bound(const platform::Rectangle* bounds) {
    if (!bounds) return;
    double maxX = bounds->x + bounds->width - _width;
    double maxY = bounds->y + bounds->height - _height;
    reposition(std::max(bounds->x, std::min(get_x(), maxX)),
               std::max(bounds->y, std::min(get_y(), maxY)));
}

void Window::reposition(double x, double y) {
    set_x(x);
    set_y(y);
}

void Window::registerClass() {
    using W = Window;
    platform::ClassInfo::define<W>("kestrel.system.debug.Window")
        .field("title", &W::title)
        .field("_width", &W::_width)
        .field("_height", &W::_height)
        .method("update", &W::update)
        .method("destroy", &W::destroy)
        .method("resize", &W::resize)
        .method("updateSize", &W::updateSize)
        .method("reposition", &W::reposition);
}

}  // namespace kestrel
