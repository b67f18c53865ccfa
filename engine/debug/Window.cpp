/*
 * Implements the base of the debugger windows. The panel is built from bitmaps of one or two
 * pixels that updateSize stretches to the window's integer size, clamped between minSize and
 * maxSize, while bound clamps the position into the overlay's rectangle. After construction, a
 * window that cannot be closed takes the next id and reads its visibility from the save slot's
 * list. An ENTER_FRAME listener then waits for the stage and wires the pointer handlers once. A
 * press on the header or the handle starts a drag or a resize, which stage-level move and release
 * events carry on. destroy undoes that wiring and drops the parts, and close also takes the window
 * off the overlay.
 */
#include "engine/debug/Window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/GraphicCloseButton.h"
#include "engine/debug/GraphicWindowHandle.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "engine/services/util/KsSave.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Event.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Dynamic;
using platform::EventListener;
using platform::make;
using platform::Ref;

// Starts at zero on each run, so an id depends only on the order in which windows are created
// within that run.
int Window::WINDOW_AMOUNT = 0;

namespace {

constexpr const char* SETTINGS_KEY = "windowSettings";

// Raises v to lo, then lowers the result to hi: where hi < lo, hi wins.
double clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// The integer part of a size.
int wholePixels(double v) { return platform::toInt(v); }

// The save slot's data while the slot is bound; null otherwise (nothing is then remembered).
Dynamic saveData() {
    // Unless the save exists and its data passes isAnon, every save read and write below is
    // skipped.
    if (!KsG::save || !KsG::save->data.isAnon()) return nullptr;
    return KsG::save->data;
}

void flushSave() {
    if (saveData().isAnon()) KsG::save->flush();
}

// Each panel part is a bitmap of a few pixels in an ARGB color, made with transparency on so the
// color's alpha byte counts. updateSize stretches it through its scale.
Ref<platform::Bitmap> filledBitmap(int width, int height, int color) {
    return make<platform::Bitmap>(make<platform::BitmapData>(width, height, true, color));
}

}  // namespace

Window::Window(const std::string& title, const Ref<platform::BitmapData>& icon, double width,
               double height, bool resizable, const Ref<platform::Rectangle>& bounds, bool closable)
    : _closable(closable) {
    minSize = make<platform::Point>(50, 30);
    // A negative size counts as its absolute value, and fractions are dropped: -120.7 becomes 120.
    _width = wholePixels(std::abs(width));
    _height = wholePixels(std::abs(height));
    // Sets maxSize before any sizing happens. The call is qualified, so it is not virtual and does
    // not reach a subclass override.
    Window::updateBounds(bounds);
    _drag = make<platform::Point>(0, 0);
    _resizable = resizable;

    // Two opaque black rows that updateSize places just below the panel.
    _shadow = filledBitmap(1, 2, static_cast<int>(0xFF000000u));
    _background = filledBitmap(1, 1, BG_COLOR);
    _header = filledBitmap(1, HEADER_HEIGHT, HEADER_COLOR);
    // The background starts under the header bar.
    _background->set_y(_header->get_height());

    _title = DebuggerUtil::createTextField(2, -1, static_cast<int>(0xFFFFFFFFu), 12);
    _title->set_alpha(HEADER_ALPHA);
    _title->set_height(20);
    _title->set_text(title);

    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon) {
        auto iconBitmap = make<platform::Bitmap>(icon);
        iconBitmap->set_x(5);
        iconBitmap->set_y(2);
        iconBitmap->set_alpha(HEADER_ALPHA);
        // With an icon, the title starts 2 pixels to its right: a 16-pixel icon at x 5 puts the
        // title at x 23.
        _title->set_x(iconBitmap->get_x() + iconBitmap->get_width() + 2);
        addChild(iconBitmap);
    }
    if (resizable) {
        // Only a resizable window gets the handle, and onMouseMove tests the handle's area only in
        // that case.
        _handle = make<platform::Bitmap>(make<GraphicWindowHandle>());
        addChild(_handle);
    }
    if (closable) {
        // The button is the window's own part: it must not keep the window alive.
        _closeButton = make<KsSystemButton>(
            make<GraphicCloseButton>(), platform::Callback<void()>::bindWeak(this, &Window::close));
        _closeButton->set_alpha(HEADER_ALPHA);
        addChild(_closeButton);
    }
}

void Window::afterConstruct() {
    // The base set-up runs first, then the window's own.
    platform::Sprite::afterConstruct();
    // Ids follow the order in which such windows are made, so each one finds its own entry
    // of the saved list again at the next start.
    if (!_closable) {
        _id = WINDOW_AMOUNT;
        loadSaveData();
        ++WINDOW_AMOUNT;
    }
    // A window made with zero width and height skips sizing, so its parts keep their pixel size
    // until the first resize.
    if (_width != 0 || _height != 0) updateSize();
    bound();
    // The stage may not exist yet, so init tries again every frame until it does.
    addEventListener(platform::Event::ENTER_FRAME, EventListener::bindWeak(this, &Window::init));
}

void Window::init(platform::Event*) {
    platform::Stage* stage = get_stage();
    // Not on the stage yet: the listener stays, and init runs again next frame.
    if (!stage) return;
    // Removed first so that the handlers are wired only once.
    removeEventListener(platform::Event::ENTER_FRAME, EventListener::bindWeak(this, &Window::init));
    // Moves and releases are followed on the stage, so a drag goes on outside the window.
    stage->addEventListener(platform::MouseEvent::MOUSE_MOVE,
                            EventListener::bind(this, &Window::onMouseMove));
    stage->addEventListener(platform::MouseEvent::MOUSE_UP,
                            EventListener::bind(this, &Window::onMouseUp));
    addEventListener(platform::MouseEvent::MOUSE_DOWN,
                     EventListener::bindWeak(this, &Window::onMouseDown));
}

void Window::resize(double width, double height) {
    // Uses the same rule as the constructor (absolute value, fractions dropped); updateSize then
    // clamps the result to minSize and maxSize.
    _width = wholePixels(std::abs(width));
    _height = wholePixels(std::abs(height));
    updateSize();
}

void Window::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    // A new position is always pulled back into the bounds.
    bound();
}

// Only sets the limits. Neither the size nor the position changes until updateSize or bound runs.
void Window::updateBounds(const Ref<platform::Rectangle>& bounds) {
    _bounds = bounds;
    if (bounds) {
        // The bounds' size caps the window's size; the bounds' position is not used here.
        maxSize = make<platform::Point>(bounds->width, bounds->height);
    } else {
        maxSize = make<platform::Point>(UNBOUNDED, UNBOUNDED);
    }
}

void Window::bound() {
    if (!_bounds) return;
    // With bounds from 0 to 800 and a width of 300, x 600 becomes 500. A 900-wide window gets
    // clamp(x, 0, -100), so x becomes -100.
    set_x(clamp(get_x(), _bounds->get_left(), _bounds->get_right() - _width));
    set_y(clamp(get_y(), _bounds->get_top(), _bounds->get_bottom() - _height));
}

void Window::updateSize() {
    // Clamps first, then truncates: with minSize 50 x 30, a request for 20 x 10 yields 50 x 30.
    _width = wholePixels(clamp(_width, minSize->x, maxSize->x));
    _height = wholePixels(clamp(_height, minSize->y, maxSize->y));
    _header->set_scaleX(_width);
    _background->set_scaleX(_width);
    // The background fills the height under the 15-pixel header, so a window 200 high gets a
    // background 185 high.
    _background->set_scaleY(_height - _header->get_height());
    _shadow->set_scaleX(_width);
    // The shadow's two rows sit just under the bottom edge.
    _shadow->set_y(_height);
    _title->set_width(_width - 4);
    if (_handle) {
        _handle->set_x(_width - _handle->get_width());
        _handle->set_y(_height - _handle->get_height());
    }
    if (_closeButton) {
        // The close button keeps 3 pixels from the top edge and from the right edge.
        _closeButton->set_x(_width - _closeButton->get_width() - 3);
        _closeButton->set_y(3);
    }
}

void Window::setVisible(bool value) {
    set_visible(value);
    Dynamic data = saveData();
    // Only windows with an id, which are the ones that cannot be closed, store their visibility,
    // and only while a save is bound.
    if (data.isAnon() && _id >= 0) {
        // A missing setting, or one that is not a list, is first replaced by a fresh list with
        // every entry shown.
        if (!data.field(SETTINGS_KEY).isArray()) initSaveData();
        // Writing past the end extends the list.
        data.field(SETTINGS_KEY).setAt(_id, get_visible());
        flushSave();
    }
    // The top-bar button shows its toggled state while the window is hidden.
    if (toggleButton) toggleButton->set_toggled(!get_visible());
    if (get_visible() && get_parent()) putOnTop();
}

void Window::toggleVisible() { setVisible(!get_visible()); }

void Window::putOnTop() {
    // Adds the window to its current parent again. A window without a parent is left alone.
    if (auto* parent = get_parent()) parent->addChild(Ref<platform::DisplayObject>(this));
}

void Window::loadSaveData() {
    Dynamic data = saveData();
    // Without a bound save, the visibility stays as it was constructed.
    if (!data.isAnon()) return;
    // A stored value that is not a list is no setting at all: the defaults take its place.
    if (!data.field(SETTINGS_KEY).isArray()) initSaveData();
    Dynamic entry = data.field(SETTINGS_KEY).at(_id);
    // Only a stored true shows the window, and any other stored value hides it. In a fresh list,
    // entries 0 to 9 are true.
    set_visible(entry.isBool() && entry.asBool());
}

void Window::initSaveData() {
    Dynamic data = saveData();
    if (!data.isAnon()) return;
    // A list of SAVED_WINDOWS entries, all shown. Whatever was stored under the key is replaced.
    std::vector<Dynamic> allShown(SAVED_WINDOWS, Dynamic(true));
    data.setField(SETTINGS_KEY, Dynamic::array(std::move(allShown)));
    flushSave();
}

// Does nothing here; subclasses such as Watch refresh their content by overriding it.
void Window::update() {}

void Window::close() {
    // Holds a reference for the rest of the call, because destroy and the removals below may drop
    // the others.
    Ref<Window> keep(this);
    destroy();
    KsDebugger* overlay = KsG::game ? KsG::game->debugger.get() : nullptr;
    if (!overlay) return;
    // Leaves the overlay's display only if the window is one of its children.
    if (overlay->contains(this)) overlay->removeChild(Ref<platform::DisplayObject>(this));
    auto& windows = overlay->_windows;
    // The list holds references, so the entry is found by comparing it with keep.
    auto found = std::find(windows.begin(), windows.end(), keep);
    if (found == windows.end()) return;
    // Swapped with the last one and dropped: the order of the others is not kept.
    std::iter_swap(found, windows.end() - 1);
    windows.pop_back();
}

// Reduces the window to a shell. Each part leaves the display list only while it is still a child,
// and every reference is cleared. With _drag null, the pointer handlers return at once if they are
// still called.
void Window::destroy() {
    minSize = nullptr;
    maxSize = nullptr;
    _bounds = nullptr;
    for (Ref<platform::Bitmap>* part : {&_shadow, &_background, &_header, &_handle}) {
        if (*part && (*part)->get_parent() == this) removeChild(*part);
        *part = nullptr;
    }
    if (_title && _title->get_parent() == this) removeChild(_title);
    _title = nullptr;
    _drag = nullptr;
    if (_closeButton) _closeButton->destroy();
    _closeButton = nullptr;
    // The stage handlers were added with bind, so they are removed with bind. hasEventListener
    // only tells whether the stage has any listener of that type.
    if (platform::Stage* stage = platform::Application::stage()) {
        if (stage->hasEventListener(platform::MouseEvent::MOUSE_MOVE))
            stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE,
                                       EventListener::bind(this, &Window::onMouseMove));
        if (stage->hasEventListener(platform::MouseEvent::MOUSE_UP))
            stage->removeEventListener(platform::MouseEvent::MOUSE_UP,
                                       EventListener::bind(this, &Window::onMouseUp));
    }
    if (hasEventListener(platform::MouseEvent::MOUSE_DOWN))
        removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                            EventListener::bindWeak(this, &Window::onMouseDown));
    // Also drops the frame listener of a window that never reached the stage.
    removeEventListener(platform::Event::ENTER_FRAME, EventListener::bindWeak(this, &Window::init));
}

void Window::onMouseDown(platform::Event*) {
    // Does nothing after destroy.
    if (!_drag) return;
    if (_overHeader) {
        putOnTop();
        _dragging = true;
        // A drag keeps the pointer's offset inside the window: a press 40 pixels from the left
        // edge keeps the window 40 pixels to the left of the pointer.
        _drag->x = get_mouseX();
        _drag->y = get_mouseY();
    } else if (_overHandle) {
        putOnTop();
        _resizing = true;
        // A resize keeps the distance to the lower-right corner: with a width of 300 and the
        // pointer at 290, the distance is 10.
        _drag->x = _width - get_mouseX();
        _drag->y = _height - get_mouseY();
    }
}

void Window::onMouseMove(platform::Event*) {
    if (!_drag) return;
    auto* parent = get_parent();
    // While the overlay is hidden or missing, the hover flags are cleared and nothing moves.
    if (!parent || !parent->get_visible()) {
        _overHeader = _overHandle = false;
        return;
    }
    // A pointer left of or above the window counts as on its edge.
    double mx = std::max(0.0, get_mouseX());
    double my = std::max(0.0, get_mouseY());
    if (_dragging) {
        _overHeader = true;
        // Uses the parent's pointer because the window itself is moving. reposition then keeps the
        // window in bounds.
        reposition(parent->get_mouseX() - _drag->x, parent->get_mouseY() - _drag->y);
    } else if (_resizing) {
        _overHandle = true;
        // The new width is the local pointer plus the stored distance: a pointer at 350 with a
        // distance of 10 asks for 360, which updateSize then clamps.
        resize(mx + _drag->x, my + _drag->y);
    } else if (mx <= _width && my <= _height) {
        // After updateSize the header spans the full width, so any point in its 15-pixel band
        // counts as over the header.
        _overHeader = mx <= _header->get_width() && my <= _header->get_height();
        // Only resizable windows have a handle, so only they test its area.
        if (_resizable) {
            _overHandle =
                mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
        }
    } else {
        _overHeader = _overHandle = false;
    }
}

void Window::onMouseUp(platform::Event*) {
    // Any release on the stage ends both modes, even a release outside the window.
    _dragging = false;
    _resizing = false;
}

// Registers the statics, fields, methods and constructor for reflection. The default arguments
// match the header's: an empty title, no icon, a size of 0 x 0, resizable, no bounds and not
// closable.
void Window::registerClass() {
    using W = Window;
    platform::ClassInfo::define<W>("kestrel.system.debug.Window")
        .staticField("BG_COLOR", &W::BG_COLOR)
        .staticField("HEADER_COLOR", &W::HEADER_COLOR)
        .staticField("HEADER_ALPHA", &W::HEADER_ALPHA)
        .staticField("HEADER_HEIGHT", &W::HEADER_HEIGHT)
        .staticField("WINDOW_AMOUNT", &W::WINDOW_AMOUNT)
        .field("minSize", &W::minSize)
        .field("maxSize", &W::maxSize)
        .field("toggleButton", &W::toggleButton)
        .field("_width", &W::_width)
        .field("_height", &W::_height)
        .field("_bounds", &W::_bounds)
        .field("_overHeader", &W::_overHeader)
        .field("_overHandle", &W::_overHandle)
        .field("_dragging", &W::_dragging)
        .field("_resizing", &W::_resizing)
        .field("_resizable", &W::_resizable)
        .field("_id", &W::_id)
        .method("destroy", &W::destroy)
        .method("resize", &W::resize)
        .method("init", &W::init)
        .method("onMouseMove", &W::onMouseMove)
        .method("onMouseDown", &W::onMouseDown)
        .method("onMouseUp", &W::onMouseUp)
        .method("reposition", &W::reposition)
        .method("updateBounds", &W::updateBounds)
        .method("setVisible", &W::setVisible)
        .method("toggleVisible", &W::toggleVisible)
        .method("putOnTop", &W::putOnTop)
        .method("loadSaveData", &W::loadSaveData)
        .method("initSaveData", &W::initSaveData)
        .method("update", &W::update)
        .method("bound", &W::bound)
        .method("updateSize", &W::updateSize)
        .method("close", &W::close)
        .constructor<std::string, Ref<platform::BitmapData>, double, double, bool,
                     Ref<platform::Rectangle>, bool>({Dynamic(""), Dynamic(), Dynamic(0.0),
                                                      Dynamic(0.0), Dynamic(true), Dynamic(),
                                                      Dynamic(false)});
}

}  // namespace kestrel
