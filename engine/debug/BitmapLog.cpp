/*
 * Runs the bitmap log window. add() stores a clone of each bitmap in _entries, and refreshCanvas()
 * draws the entry at _curIndex onto a canvas sized to the space between header and footer.
 * refreshTexts() then fills the size, counter and footer lines, and resizeTexts() lays them out.
 * Zoom and pan offset are shared by every entry and reset on each step through the list. The
 * wheel, the middle-button drag (polled in update()) and the arrow and counter buttons all end in
 * refreshCanvas(). resize() replaces the canvas, disposing the old one, and clear() runs on every
 * state switch through the hub's signal.
 */
#include "engine/debug/BitmapLog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/GraphicArrowLeft.h"
#include "engine/debug/GraphicArrowRight.h"
#include "engine/debug/GraphicBitmapLog.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "engine/graphics/util/KsSpriteUtil.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsStringUtil.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/LineScaleMode.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/text/TextField.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::EventListener;
using platform::make;
using platform::MouseEvent;
using platform::Ref;

namespace {

// The window's layout, in pixels: the header's buttons (previous, counter, next) sit in a
// strip right-aligned in the header, the size of the picture in the header's middle when the
// window is wide enough, the name and byte size in the footer.
constexpr double MIN_WIDTH = 165;
constexpr double MIN_HEIGHT = 31;
constexpr double BUTTONS_Y = 2;
constexpr double BUTTONS_OVERHANG = 43;  // how far the strip reaches past its own width
constexpr double COUNTER_Y = -3;
constexpr double COUNTER_CENTRE = 33;  // the counter's middle, from the strip's left edge
constexpr double NEXT_BUTTON_X = 60;
constexpr double DIMENSIONS_MIN_WIDTH = 200;  // narrower windows hide the picture's size
// The literal does not fit an int, so it is spelled unsigned and converted.
constexpr int FOOTER_COLOR = static_cast<int>(0xBB000000u);
constexpr double FOOTER_ALPHA = 0.8;
// Used both to create canvases and to wipe them before each redraw.
constexpr int TRANSPARENT = 0;
// The box around the picture, one screen pixel wide at any zoom.
constexpr int BOX_COLOR = 0xFF0000;
constexpr double BOX_ALPHA = 0.75;
constexpr double ZOOM_STEP = 0.25;  // of the zoom, per wheel notch

// A transparent canvas of whole pixels; none for a size of 0 or less.
Ref<platform::BitmapData> newCanvas(double width, double height) {
    const int w = platform::toInt(width);
    const int h = platform::toInt(height);
    // A null canvas is allowed: refreshCanvas, clear and destroy each test for it, and resize()
    // only redraws once one exists.
    if (w <= 0 || h <= 0) return nullptr;
    return make<platform::BitmapData>(w, h, true, TRANSPARENT);
}

}  // namespace

// Points and matrix are made before any redraw can need them. The canvas child is added before the
// header and footer UI, so those are drawn over it.
BitmapLog::BitmapLog() : Window("BitmapLog", make<GraphicBitmapLog>(), 0, 0, true, nullptr, false) {
    _matrix = make<platform::Matrix>();
    _curMouseOffset = KsPoint::get(0, 0);
    _lastMousePos = KsPoint::get(0, 0);
    _point = KsPoint::get(0, 0);
    minSize->setTo(MIN_WIDTH, MIN_HEIGHT);

    // Sized from the window's current size minus the header. When that leaves no room, the bitmap
    // starts without data until resize() makes a canvas.
    _canvasBitmap = make<platform::Bitmap>(newCanvas(get_width(), get_height() - HEADER_HEIGHT));
    _canvasBitmap->set_x(0);
    _canvasBitmap->set_y(HEADER_HEIGHT);
    addChild(_canvasBitmap);

    createHeaderUI();
    createFooterUI();

    // Wheel and middle-button handlers are bound weakly, so the display list does not keep the
    // window alive through them.
    addEventListener(MouseEvent::MOUSE_WHEEL,
                     EventListener::bindWeak(this, &BitmapLog::onMouseWheel));
    addEventListener(MouseEvent::MIDDLE_MOUSE_DOWN,
                     EventListener::bindWeak(this, &BitmapLog::onMiddleDown));
    addEventListener(MouseEvent::MIDDLE_MOUSE_UP,
                     EventListener::bindWeak(this, &BitmapLog::onMiddleUp));
    listenToStateSwitches(true);

    // The handle stays above the canvas; the window casts no shadow.
    if (_handle) addChild(_handle);
    if (_shadow && _shadow->get_parent() == this) removeChild(_shadow);
}

void BitmapLog::afterConstruct() {
    Window::afterConstruct();
    // Hidden until something is logged, whatever the saved settings say.
    setVisible(false);
}

void BitmapLog::listenToStateSwitches(bool on) {
    if (!KsG::signals || !KsG::signals->stateSwitched) return;
    // Held strongly: the signal belongs to the hub's front end, which never holds the window
    // otherwise, and destroy() takes the listener off again.
    auto listener = platform::Callback<void()>::bind(this, &BitmapLog::clear);
    if (on) {
        KsG::signals->stateSwitched->add(listener);
    } else {
        KsG::signals->stateSwitched->remove(listener);
    }
}

void BitmapLog::createHeaderUI() {
    _ui = make<platform::Sprite>();
    _ui->set_y(BUTTONS_Y);
    // Previous and next may step past either end of the list; refreshCanvas wraps the index.
    _buttonLeft = make<KsSystemButton>(
        make<GraphicArrowLeft>(), platform::Callback<void()>::bindWeak(this, &BitmapLog::previous));
    _dimensionsText = DebuggerUtil::createTextField();
    _counterText = DebuggerUtil::createTextField(0, COUNTER_Y);
    _counterText->set_text("0/0");
    // The counter is itself a button with no graphic: clicking it resets zoom and pan and redraws
    // the same entry.
    _buttonText = make<KsSystemButton>(nullptr, platform::Callback<void()>([this] {
                                           resetSettings();
                                           refreshCanvas();
                                       }));
    _buttonText->addChild(_counterText);
    _buttonRight = make<KsSystemButton>(
        make<GraphicArrowRight>(), platform::Callback<void()>::bindWeak(this, &BitmapLog::next));
    _buttonRight->set_x(NEXT_BUTTON_X);
    _ui->addChild(_buttonLeft);
    _ui->addChild(_buttonText);
    _ui->addChild(_buttonRight);
    addChild(_ui);
    addChild(_dimensionsText);
}

void BitmapLog::createFooterUI() {
    // The footer is a strip one pixel wide and HEADER_HEIGHT tall. resize() stretches only its
    // width, so its height stays equal to the header's, and the canvas size and updateSize()
    // subtract it as such.
    _footer =
        make<platform::Bitmap>(make<platform::BitmapData>(1, HEADER_HEIGHT, true, FOOTER_COLOR));
    _footer->set_alpha(FOOTER_ALPHA);
    addChild(_footer);
    _footerText = DebuggerUtil::createTextField();
    addChild(_footerText);
}

void BitmapLog::resize(double width, double height) {
    Window::resize(width, height);
    // The old canvas is disposed before its replacement is made. Only the bitmap's data is
    // swapped, so the bitmap keeps its place among the children.
    if (Ref<platform::BitmapData> old = get__canvas()) old->dispose();
    _canvasBitmap->set_bitmapData(newCanvas(
        _width - _canvasBitmap->get_x(), _height - _canvasBitmap->get_y() - _footer->get_height()));
    // Redrawn only when a canvas was made, and at the current index so the shown entry stays the
    // same.
    if (get__canvas()) refreshCanvas(_curIndex);

    // The button strip is right-aligned in the header and then pushed BUTTONS_OVERHANG further
    // right: a header 300 wide and a strip 80 wide give 300 - 80 + 43 = 263.
    _ui->set_x(_header->get_width() - _ui->get_width() + BUTTONS_OVERHANG);
    _footer->set_width(_width);
    _footer->set_y(_height - _footer->get_height());
    resizeTexts();
}

void BitmapLog::updateSize() {
    Window::updateSize();
    // The body stops above the footer.
    _background->set_scaleY(_height - 2 * _header->get_height());
}

void BitmapLog::resizeTexts() {
    // Centred in the header: a header 300 wide and a text 60 wide put it at 150 - 30 = 120.
    _dimensionsText->set_x(_header->get_width() / 2 - _dimensionsText->get_textWidth() / 2);
    _dimensionsText->set_visible(_width > DIMENSIONS_MIN_WIDTH);
    _footerText->set_y(_height - _footer->get_height());
    // Centred but never left of 0: a window 100 wide with a text 140 wide gives 50 - 70 = -20,
    // clamped to 0.
    _footerText->set_x(std::max(0.0, _width / 2.0 - _footerText->get_textWidth() / 2));
    _footerText->set_width(_footer->get_width());
    // Keeps the counter's middle at COUNTER_CENTRE from the strip's left whatever its length: a
    // text 30 wide puts the button at 33 - 15 = 18.
    _buttonText->set_x(COUNTER_CENTRE - _counterText->get_textWidth() / 2);
}

// Both steps forget zoom and pan first, so every entry opens unzoomed and centred.
void BitmapLog::next() {
    resetSettings();
    refreshCanvas(_curIndex + 1);
}

void BitmapLog::previous() {
    resetSettings();
    refreshCanvas(_curIndex - 1);
}

// Zoom back to 1 and pan offset to zero; the caller redraws.
void BitmapLog::resetSettings() {
    set_zoom(1);
    setPanOffset(0, 0);
}

void BitmapLog::setPanOffset(double x, double y) { _curMouseOffset->set(x, y); }

// The bitmap is cloned, so later changes to the caller's bitmap do not show here. The new entry
// goes at the end while the shown index stays, so the redraw shows the entry at _curIndex (the new
// one only when the list was empty).
bool BitmapLog::add(const Ref<platform::BitmapData>& bitmap, const std::string& name) {
    if (!bitmap) return false;
    setVisible(true);
    _entries.push_back({bitmap->clone(), name});
    return refreshCanvas();
}

void BitmapLog::clearAt(int index) {
    // -1 chooses the last entry; any other negative index, or one at or past the end, returns with
    // nothing changed.
    if (index == -1) index = static_cast<int>(_entries.size()) - 1;
    if (index < 0 || index >= static_cast<int>(_entries.size())) return;
    const auto at = static_cast<std::size_t>(index);
    // The stored clone belongs to the log, so it is disposed along with its entry.
    if (_entries[at].bitmap) _entries[at].bitmap->dispose();
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
    const int last = static_cast<int>(_entries.size()) - 1;
    // The shown index falls back to the new last entry when it pointed past it. Removing the only
    // entry leaves -1, which refreshCanvas resets to 0 because the list is then empty.
    if (_curIndex > last) _curIndex = last;
    refreshCanvas(_curIndex);
}

// Disposes every stored clone, empties the list, wipes the canvas and resets the three texts. Each
// part is tested for null before use.
void BitmapLog::clear() {
    for (auto& entry : _entries) {
        if (entry.bitmap) entry.bitmap->dispose();
    }
    _entries = {};
    if (Ref<platform::BitmapData> canvas = get__canvas()) {
        canvas->fillRect(canvas->get_rect(), TRANSPARENT);
    }
    if (_dimensionsText) _dimensionsText->set_text("");
    if (_footerText) _footerText->set_text("");
    if (_counterText) _counterText->set_text("0/0");
}

// With an empty list, only the index is reset to 0 and false is returned; canvas and texts are
// left as they are.
bool BitmapLog::refreshCanvas(std::optional<int> index) {
    if (_entries.empty()) {
        _curIndex = 0;
        return false;
    }
    int at = index.value_or(_curIndex);
    Ref<platform::BitmapData> canvas = get__canvas();
    // The canvas is wiped before anything is drawn, so a zoom of 0 leaves it blank.
    if (canvas) canvas->fillRect(canvas->get_rect(), TRANSPARENT);

    // Wrapping: -1 (previous from the first) becomes the last index, and the size (next from the
    // last) becomes 0. With 3 entries, 3 becomes 0 and -1 becomes 2.
    if (at < 0) at = static_cast<int>(_entries.size()) - 1;
    if (at >= static_cast<int>(_entries.size())) at = 0;
    _curIndex = at;

    const platform::BitmapData& bitmap = *get__curBitmap();
    if (canvas && zoom > 0) {
        // Centres the scaled bitmap: a 400 x 300 canvas and a 100 x 50 bitmap at zoom 2 give (200
        // - 100, 150 - 50) = (100, 100), which the pan offset then moves.
        _point->set(canvas->get_width() / 2.0 - bitmap.get_width() * zoom / 2,
                    canvas->get_height() / 2.0 - bitmap.get_height() * zoom / 2);
        _point->addPoint(_curMouseOffset);
        // Scale first and translate second, so the translation is in canvas pixels and is not
        // multiplied by the zoom.
        _matrix->identity();
        _matrix->scale(zoom, zoom);
        _matrix->translate(_point->x, _point->y);
        const platform::Rectangle clip = canvas->get_rect();
        canvas->draw(bitmap, _matrix.get(), nullptr, platform::BlendMode::NORMAL, &clip, false);
        // The box is drawn into the shared sprite and then onto the canvas with the same matrix,
        // so it lines up with the bitmap.
        drawBoundingBox(bitmap);
        canvas->draw(*KsSpriteUtil::flashGfxSprite, _matrix.get(), nullptr,
                     platform::BlendMode::NORMAL, &clip, false);
    }
    refreshTexts();
    return true;
}

void BitmapLog::drawBoundingBox(const platform::BitmapData& bitmap) {
    // The shared graphics are created on first use.
    if (!KsSpriteUtil::flashGfx) KsSpriteUtil::initClass();
    // Called with a positive zoom only: a zoom of 0 draws nothing at all.
    const double pixel = 1 / zoom;
    platform::Graphics& gfx = *KsSpriteUtil::flashGfx;
    gfx.clear();
    gfx.lineStyle(1, BOX_COLOR, BOX_ALPHA, false, platform::LineScaleMode::NONE);
    // The rectangle starts one screen pixel (1 / zoom bitmap pixels) up and left of the bitmap. At
    // zoom 4 that is -0.25, which the matrix turns into -1 on the canvas.
    gfx.drawRect(-pixel, -pixel, bitmap.get_width() + pixel, bitmap.get_height() + pixel);
}

// Fills the three texts from the shown entry and lays them out again, since their widths change
// with the text. Without an entry holding a bitmap, nothing changes.
void BitmapLog::refreshTexts() {
    const Entry* entry = get__curEntry();
    if (!entry || !entry->bitmap) return;
    const platform::BitmapData& bitmap = *entry->bitmap;
    _dimensionsText->set_text(std::to_string(bitmap.get_width()) + "x" +
                              std::to_string(bitmap.get_height()));
    // Shown one-based: index 0 of 3 reads 1/3.
    _counterText->set_text(std::to_string(_curIndex + 1) + "/" + std::to_string(_entries.size()));
    std::string footer;
    if (!entry->name.empty()) footer = "\"" + entry->name + "\" | ";
    // Estimated at four bytes per pixel: a 100 x 50 bitmap counts as 20000 bytes before
    // formatting.
    footer += KsStringUtil::formatBytes(static_cast<double>(bitmap.get_width()) *
                                        bitmap.get_height() * 4);
    _footerText->set_text(footer);
    resizeTexts();
}

void BitmapLog::onMouseWheel(platform::Event* event) {
    auto* wheel = dynamic_cast<MouseEvent*>(event);
    const double sign = wheel && wheel->delta < 0 ? -1 : 1;
    set_zoom(zoom + sign * ZOOM_STEP * zoom);
    refreshCanvas();
}

// Remembers where the drag starts; update() then pans by the moves measured from here.
void BitmapLog::onMiddleDown(platform::Event*) {
    _middleMouseDown = true;
    _lastMousePos->set(get_mouseX(), get_mouseY());
}

void BitmapLog::onMiddleUp(platform::Event*) { _middleMouseDown = false; }

// Polled every frame while the middle button is down. A move from (10, 10) to (15, 12) adds (5, 2)
// to the offset. The position is stored after the redraw, so the next frame measures only its own
// move.
void BitmapLog::update() {
    if (!_middleMouseDown) return;
    const double x = get_mouseX();
    const double y = get_mouseY();
    setPanOffset(_curMouseOffset->x + x - _lastMousePos->x,
                 _curMouseOffset->y + y - _lastMousePos->y);
    refreshCanvas();
    _lastMousePos->set(x, y);
}

double BitmapLog::set_zoom(double value) {
    zoom = value < 0 ? 0 : std::min(value, MAX_ZOOM);
    return zoom;
}

Ref<platform::BitmapData> BitmapLog::get__canvas() const {
    return _canvasBitmap ? _canvasBitmap->get_bitmapData() : nullptr;
}

// Null for any index outside the list, including the -1 that clearAt can leave.
const BitmapLog::Entry* BitmapLog::get__curEntry() const {
    if (_curIndex < 0 || _curIndex >= static_cast<int>(_entries.size())) return nullptr;
    return &_entries[static_cast<std::size_t>(_curIndex)];
}

Ref<platform::BitmapData> BitmapLog::get__curBitmap() const {
    const Entry* entry = get__curEntry();
    return entry ? entry->bitmap : nullptr;
}

// Disposes every clone through clear() and then the canvas itself. It also takes off the listeners
// added in the constructor and the state-switch listener.
void BitmapLog::destroy() {
    Window::destroy();
    clear();
    if (_canvasBitmap) {
        if (_canvasBitmap->get_parent() == this) removeChild(_canvasBitmap);
        if (Ref<platform::BitmapData> canvas = get__canvas()) canvas->dispose();
        _canvasBitmap = nullptr;
    }
    _entries.clear();
    // The handlers are bound again in the same weak form as in the constructor in order to remove
    // them.
    removeEventListener(MouseEvent::MOUSE_WHEEL,
                        EventListener::bindWeak(this, &BitmapLog::onMouseWheel));
    removeEventListener(MouseEvent::MIDDLE_MOUSE_DOWN,
                        EventListener::bindWeak(this, &BitmapLog::onMiddleDown));
    removeEventListener(MouseEvent::MIDDLE_MOUSE_UP,
                        EventListener::bindWeak(this, &BitmapLog::onMiddleUp));
    listenToStateSwitches(false);
}

namespace {

// The shown entry as a record with the fields "bitmap" and "name", or null without entries.
platform::Dynamic entryRecord(const BitmapLog& log) {
    const BitmapLog::Entry* entry = log.get__curEntry();
    if (!entry) return {};
    return platform::Dynamic::anon(
        {{"bitmap", platform::Dynamic(entry->bitmap)}, {"name", platform::Dynamic(entry->name)}});
}

}  // namespace

// Publishes fields and methods under the class name. The defaults given to add, clearAt and
// refreshCanvas match the header's: an empty name, the last entry and the shown entry.
void BitmapLog::registerClass() {
    using B = BitmapLog;
    platform::ClassInfo::define<B>("kestrel.system.debug.BitmapLog")
        .parent<Window>()
        .property("zoom", &B::get_zoom, &B::set_zoom, &B::zoom)
        .property("_canvas", &B::get__canvas)
        .property("_curBitmap", &B::get__curBitmap)
        .field("_canvasBitmap", &B::_canvasBitmap)
        .field("_curIndex", &B::_curIndex)
        .field("_point", &B::_point)
        .field("_lastMousePos", &B::_lastMousePos)
        .field("_curMouseOffset", &B::_curMouseOffset)
        .field("_buttonLeft", &B::_buttonLeft)
        .field("_buttonText", &B::_buttonText)
        .field("_buttonRight", &B::_buttonRight)
        .field("_counterText", &B::_counterText)
        .field("_dimensionsText", &B::_dimensionsText)
        .field("_ui", &B::_ui)
        .field("_middleMouseDown", &B::_middleMouseDown)
        .field("_footer", &B::_footer)
        .field("_footerText", &B::_footerText)
        .method("createHeaderUI", &B::createHeaderUI)
        .method("createFooterUI", &B::createFooterUI)
        .method("resizeTexts", &B::resizeTexts)
        .method("next", &B::next)
        .method("previous", &B::previous)
        .method("resetSettings", &B::resetSettings)
        .method("add", &B::add, {platform::Dynamic("")})
        .method("clearAt", &B::clearAt, {platform::Dynamic(-1)})
        .method("clear", &B::clear)
        .method("refreshCanvas", &B::refreshCanvas, {platform::Dynamic()})
        .method("refreshTexts", &B::refreshTexts)
        .method("drawBoundingBox",
                [](B& log, const std::vector<platform::Dynamic>& args) {
                    // Without a bitmap there is no box to draw.
                    auto bitmap = args.empty() ? nullptr : args[0].as<platform::BitmapData>();
                    if (bitmap) log.drawBoundingBox(*bitmap);
                    return platform::Dynamic();
                })
        .method("onMouseWheel", &B::onMouseWheel)
        .method("onMiddleDown", &B::onMiddleDown)
        .method("onMiddleUp", &B::onMiddleUp)
        .method("set_zoom", &B::set_zoom)
        .method("get__canvas", &B::get__canvas)
        .method("get__curEntry",
                [](B& log, const std::vector<platform::Dynamic>&) { return entryRecord(log); })
        .method("get__curBitmap", &B::get__curBitmap);
}

}  // namespace kestrel
