#include "engine/debug/KsDebugger.h"

#include <algorithm>

#include "engine/debug/BitmapLog.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsSystemButton.h"
#include "engine/debug/Log.h"
#include "engine/debug/Stats.h"
#include "engine/debug/VCR.h"
#include "engine/debug/Watch.h"
#include "engine/debug/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsDebugger::KsDebugger(double width, double height) {
    set_visible(false);
    // The order of making fixes the windows' places in the saved visibility list.
    log = platform::create<Log>();
    addWindow(log);
    bitmapLog = platform::create<BitmapLog>();
    addWindow(bitmapLog);
    watch = platform::create<Watch>();
    addWindow(watch);
    console = platform::create<Console>();
    addWindow(console);
    stats = platform::create<Stats>();
    addWindow(stats);
    // The bitmap log shows only once something is logged into it.
    bitmapLog->set_visible(false);
    vcr = platform::make<VCR>(this);
    onResize(width, height);
}

KsDebugger::~KsDebugger() = default;

void KsDebugger::update() {
    for (const auto& window : _windows) window->update();
}

void KsDebugger::destroy() {
    for (const auto& window : std::vector<Ref<Window>>(_windows)) {
        if (contains(window)) removeChild(window);
        window->destroy();
    }
    _windows.clear();
    for (auto* group : {&_leftButtons, &_middleButtons, &_rightButtons}) {
        for (const auto& button : *group) {
            removeChild(button);
            button->destroy();
        }
        group->clear();
    }
    log = nullptr;
    watch = nullptr;
    bitmapLog = nullptr;
    stats = nullptr;
    console = nullptr;
    vcr = nullptr;
}

void KsDebugger::onResize(double width, double height) {
    _screenWidth = width;
    _screenHeight = height;
    updateBounds();
    layoutButtons();
    resetLayout();
}

void KsDebugger::resetLayout() {
    if (!_screenBounds) return;
    const platform::Rectangle& area = *_screenBounds;
    double half = std::max(0.0, (area.width - GUTTER) / 2);
    double lower = std::max(0.0, area.height / 4);
    // Standard arrangement: log and watch side by side at the bottom, statistics at the top
    // right, console across the bottom edge, the bitmap log at the top left.
    log->resize(half, lower);
    log->reposition(area.x, area.y + area.height - 2 * lower - GUTTER);
    watch->resize(half, lower);
    watch->reposition(area.x + half + GUTTER, area.y + area.height - 2 * lower - GUTTER);
    console->resize(area.width, lower);
    console->reposition(area.x, area.y + area.height - lower);
    stats->resize(std::min(220.0, area.width), std::min(140.0, area.height));
    stats->reposition(area.x + area.width - stats->_width, area.y);
    bitmapLog->resize(std::min(200.0, area.width), std::min(180.0, area.height));
    bitmapLog->reposition(area.x, area.y);
    for (const auto& window : _windows) window->bound();
}

Ref<KsSystemButton> KsDebugger::addButton(KsButtonAlignment alignment,
                                          const Ref<platform::BitmapData>& icon,
                                          const platform::Callback<void()>& upHandler,
                                          bool toggleMode, bool updateLayout) {
    auto button = platform::make<KsSystemButton>(icon, upHandler, toggleMode);
    buttonsOf(alignment).push_back(button);
    addChild(button);
    if (updateLayout) layoutButtons();
    return button;
}

void KsDebugger::removeButton(const Ref<KsSystemButton>& button, bool updateLayout) {
    for (auto* group : {&_leftButtons, &_middleButtons, &_rightButtons}) {
        std::erase(*group, button);
    }
    if (button && button->get_parent() == this) removeChild(button);
    if (button) button->destroy();
    if (updateLayout) layoutButtons();
}

void KsDebugger::updateBounds() {
    // The windows stay one pixel below the top bar and a gutter away from the other edges.
    _screenBounds = platform::make<platform::Rectangle>(GUTTER, TOP_HEIGHT + 1,
                                                        _screenWidth - GUTTER * 2,
                                                        _screenHeight - GUTTER * 2 - TOP_HEIGHT);
    for (const auto& window : _windows) window->updateBounds(_screenBounds);
}

Ref<Window> KsDebugger::addWindow(const Ref<Window>& window) {
    _windows.push_back(window);
    addChild(window);
    if (_screenBounds) {
        updateBounds();
        window->bound();
    }
    return window;
}

void KsDebugger::removeWindow(const Ref<Window>& window) {
    std::erase(_windows, window);
    if (window && window->get_parent() == this) removeChild(window);
}

std::vector<Ref<KsSystemButton>>& KsDebugger::buttonsOf(KsButtonAlignment alignment) {
    switch (alignment) {
        case KsButtonAlignment::LEFT: return _leftButtons;
        case KsButtonAlignment::RIGHT: return _rightButtons;
        case KsButtonAlignment::MIDDLE: break;
    }
    return _middleButtons;
}

void KsDebugger::layoutButtons() {
    constexpr double SPACING = 15;
    double left = GUTTER;
    for (const auto& button : _leftButtons) {
        button->set_x(left);
        button->set_y(GUTTER);
        left += SPACING;
    }
    double right = _screenWidth - GUTTER - SPACING;
    for (const auto& button : _rightButtons) {
        button->set_x(right);
        button->set_y(GUTTER);
        right -= SPACING;
    }
    double middle = (_screenWidth - SPACING * static_cast<double>(_middleButtons.size())) / 2;
    for (const auto& button : _middleButtons) {
        button->set_x(middle);
        button->set_y(GUTTER);
        middle += SPACING;
    }
}

void KsDebugger::registerClass() {
    using D = KsDebugger;
    platform::ClassInfo::define<D>("kestrel.system.debug.KsDebugger")
        .field("stats", &D::stats)
        .field("log", &D::log)
        .field("watch", &D::watch)
        .field("bitmapLog", &D::bitmapLog)
        .field("vcr", &D::vcr)
        .field("console", &D::console)
        .field("hasMouse", &D::hasMouse)
        .field("_layout", &D::_layout)
        .field("_screenBounds", &D::_screenBounds)
        .field("_windows", &D::_windows)
        .method("update", &D::update)
        .method("onResize", &D::onResize)
        .method("resetLayout", &D::resetLayout)
        .method("updateBounds", &D::updateBounds)
        .method("removeButton", &D::removeButton, {platform::Dynamic(true)});
}

}  // namespace kestrel
