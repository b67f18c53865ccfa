/*
 * Runs the debugger overlay: a translucent top bar whose buttons fall into left, middle and right
 * groups, and five windows (log, bitmap log, watch, console, stats) placed by the chosen layout.
 * The constructor builds the windows, then the buttons, then calls onResize. onResize stores the
 * screen size in _screen, recomputes _screenBounds for every window, lines up the button groups
 * and places the windows. Until that first onResize, _screen is zero-sized and _screenBounds is
 * null, so addWindow skips bounding. The draw-debug button mirrors the hub's drawDebug flag
 * through a signal listener that destroy takes off again.
 */
#include "engine/debug/KsDebugger.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/debug/BitmapLog.h"
#include "engine/debug/Console.h"
#include "engine/debug/GraphicBitmapLog.h"
#include "engine/debug/GraphicConsole.h"
#include "engine/debug/GraphicDrawDebug.h"
#include "engine/debug/GraphicKestrel.h"
#include "engine/debug/GraphicLog.h"
#include "engine/debug/GraphicStats.h"
#include "engine/debug/Log.h"
#include "engine/debug/Stats.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/VCR.h"
#include "engine/debug/Watch.h"
#include "engine/debug/Window.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsArrayUtil.h"
#include "engine/math/util/KsDestroyUtil.h"
#include "engine/system/KsAssets.h"
#include "engine/system/KsVersion.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFieldAutoSize.h"
#include "platform/display/text/TextFormat.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace kestrel {

using platform::EventListener;
using platform::make;
using platform::MouseEvent;
using platform::Ref;

// Reserved example addresses until the studio publishes the engine's pages; set them at start
// (or by name) to the real ones.
std::string KsDebugger::HOMEPAGE_URL = "https://kestrel.brisel.example/";
// openGitHub appends "/commit/" and the build's sha to this when a sha is known, so a trailing
// slash here would give a doubled slash.
std::string KsDebugger::SOURCE_URL = "https://source.brisel.example/brisel/kestrel";

namespace {

// The overlay's layout, in pixels (the top bar's height and the gutter around the windows are
// KsDebugger::TOP_HEIGHT and GUTTER).
constexpr double TOP_BAR_ALPHA = 170.0 / 255;
constexpr double BUTTON_SPACING = 10;  // between buttons, and before the first left one
// The version text on the second left button: its box, raised to the bar's middle.
constexpr double VERSION_HEIGHT = 20;
constexpr double VERSION_Y = -9;
constexpr int VERSION_FONT_SIZE = 12;
constexpr int VERSION_COLOR = 0xFFFFFF;
// The windows' places (see resetLayout): W and H are the screen's size.
constexpr double WINDOW_GAP = 2;       // between windows that touch, and the console's left edge
constexpr double ABOVE_CONSOLE = 3;    // between the console and the windows standing on it
constexpr double CONSOLE_SPARE = 4;    // the console spans W less this
constexpr double HALVES_SPARE = 6;     // two half-width windows share W less this
constexpr double CONSOLE_HEIGHT = 35;  // its minimum; the console keeps it in every layout
constexpr double MICRO_HEIGHT = 68;    // the small windows of the micro layout
constexpr double MICRO_CONSOLE_SPARE = 8;  // the micro console spans W / 2 less this
constexpr double BIG_BITMAP_LOG_TOP = 3;
constexpr double BIG_BITMAP_LOG_SPARE = 70;  // left below the big bitmap log, above the log
constexpr double SIDE_COLUMN_SPARE = 5;      // with a title bar, left off a side column's height

// Builds the label that sits on the second left button; autoSize LEFT keeps its left edge fixed
// and fits its width to the text.
Ref<platform::TextField> versionText() {
    auto text = make<platform::TextField>();
    text->set_height(VERSION_HEIGHT);
    text->set_selectable(false);
    text->set_y(VERSION_Y);
    text->set_multiline(false);
    text->set_embedFonts(true);
    text->set_defaultTextFormat(
        platform::TextFormat(KsAssets::FONT_DEBUGGER, VERSION_FONT_SIZE, VERSION_COLOR));
    text->set_autoSize(platform::TextFieldAutoSize::LEFT);
    // Shows the full version text when KsG::VERSION is set, otherwise only the engine's name.
    text->set_text(KsG::VERSION ? KsG::VERSION->toString() : std::string(KsVersion::ENGINE_NAME));
    return text;
}

// Looked up by name rather than ClassInfo::of; addWindowToggleButton accepts a null result and
// then gives the button no icon.
const platform::ClassInfo* watchIconClass() {
    return platform::ClassInfo::resolve("kestrel.system.debug.GraphicWatch");
}

}  // namespace

// Starts hidden, with the STANDARD layout and a zero-sized screen until onResize below fills it
// in.
KsDebugger::KsDebugger(double width, double height) {
    hasMouse = false;
    set_visible(false);
    _layout = KsDebuggerLayout::STANDARD;
    _screen = make<platform::Point>(0, 0);

    _topBar = make<platform::Sprite>();
    platform::Graphics& bar = *_topBar->get_graphics();
    // TOP_BAR_ALPHA is 170/255, about 0.67 opacity; the bar is drawn at the given width, and
    // onResize stretches it later.
    bar.beginFill(0x000000, TOP_BAR_ALPHA);
    bar.drawRect(0, 0, width, TOP_HEIGHT);
    bar.endFill();
    addChild(_topBar);

    Ref<platform::TextField> version = versionText();

    // The order of making fixes the windows' places in the saved visibility list.
    log = platform::create<Log>();
    addWindow(log);
    bitmapLog = platform::create<BitmapLog>();
    addWindow(bitmapLog);
    watch = platform::create<Watch>(false);
    addWindow(watch);
    console = platform::create<Console>();
    addWindow(console);
    stats = platform::create<Stats>();
    addWindow(stats);

    // Made after the five windows, and handed this overlay.
    vcr = make<VCR>(this);

    // The first left button opens HOMEPAGE_URL.
    addButton(KsButtonAlignment::LEFT, make<GraphicKestrel>(),
              platform::Callback<void()>::bindWeak(this, &KsDebugger::openHomepage));
    // The second left button has no icon; the version label added as its child is what it shows,
    // and clicking it opens the source address.
    addButton(KsButtonAlignment::LEFT, nullptr,
              platform::Callback<void()>::bindWeak(this, &KsDebugger::openGitHub))
        ->addChild(version);

    // All five toggles join the RIGHT group in this order, so hAlignButtons lays them out left to
    // right as bitmap log, log, watch, console, stats, with the draw-debug button after them at
    // the far right.
    addWindowToggleButton(bitmapLog, platform::ClassInfo::of<GraphicBitmapLog>());
    addWindowToggleButton(log, platform::ClassInfo::of<GraphicLog>());
    addWindowToggleButton(watch, watchIconClass());
    addWindowToggleButton(console, platform::ClassInfo::of<GraphicConsole>());
    addWindowToggleButton(stats, platform::ClassInfo::of<GraphicStats>());

    _drawDebugButton =
        addButton(KsButtonAlignment::RIGHT, make<GraphicDrawDebug>(),
                  platform::Callback<void()>::bindWeak(this, &KsDebugger::toggleDrawDebug), true);
    // Dimmed exactly while debug drawing is off.
    _drawDebugButton->set_toggled(!(KsG::debugger && KsG::debugger->drawDebug));
    // destroy calls this again with false to take the listener off.
    listenToDrawDebug(true);

    // Must follow the windows and buttons: it is the first call that gives _screen a size, builds
    // _screenBounds and places everything.
    onResize(width, height);

    // While the pointer is over the overlay, the system cursor is shown (see onMouseOver and
    // onMouseOut).
    addEventListener(MouseEvent::MOUSE_OVER,
                     EventListener::bindWeak(this, &KsDebugger::onMouseOver));
    addEventListener(MouseEvent::MOUSE_OUT, EventListener::bindWeak(this, &KsDebugger::onMouseOut));

    // Tracker windows are counted per state.
    if (KsG::signals && KsG::signals->stateSwitched) {
        // Static handler, so it is not tied to this overlay's lifetime.
        KsG::signals->stateSwitched->add(&Tracker::onStateSwitch);
    }
}

KsDebugger::~KsDebugger() = default;

// Does nothing when there is no hub or no drawDebugChanged signal, so an overlay built before the
// hub never listens to it.
void KsDebugger::listenToDrawDebug(bool on) {
    if (!KsG::debugger || !KsG::debugger->drawDebugChanged) return;
    // Held strongly: the signal belongs to the hub's front end, which never holds the overlay
    // otherwise, and destroy() takes the listener off again.
    auto listener = platform::Callback<void()>::bind(this, &KsDebugger::onDrawDebugChanged);
    if (on) {
        KsG::debugger->drawDebugChanged->add(listener);
    } else {
        KsG::debugger->drawDebugChanged->remove(listener);
    }
}

// Example: drawDebug is true and is being turned off, so the button is set toggled (dimmed),
// matching the new off state.
void KsDebugger::onDrawDebugChanged() {
    // The front end signals before it stores the new value: this reads the old one.
    if (_drawDebugButton && KsG::debugger) _drawDebugButton->set_toggled(KsG::debugger->drawDebug);
}

// Every window in _windows gets update, in the order it was added, including windows added later
// through addWindow.
void KsDebugger::update() {
    for (std::size_t i = 0; i < _windows.size(); ++i) _windows[i]->update();
}

void KsDebugger::setLayout(KsDebuggerLayout layout) {
    _layout = layout;
    resetLayout();
}

// Returns early until _screen and all five windows exist. Example for STANDARD at W = 800, H =
// 600: halfWidth is (800 - 6) / 2 = 397 and rows is 150. The console is 796 x 35 at the bottom;
// the log's target y is 600 - 150 - 35 - 3 = 412; the bitmap log then sits at 412 - 2 - 150 = 260.
// These are values before any clamping to the bounds.
void KsDebugger::resetLayout() {
    if (!_screen || !log || !bitmapLog || !watch || !console || !stats) return;
    const double W = _screen->x;
    const double H = _screen->y;
    // Every resize clamps the size between the window's minimum and the bounds; every
    // reposition keeps the window inside the bounds, so W and H mean "against that edge".
    const double halfWidth = (W - HALVES_SPARE) / 2;
    const double title = Window::HEADER_HEIGHT;
    switch (_layout) {
        case KsDebuggerLayout::STANDARD:
        case KsDebuggerLayout::BIG: {
            // BIG gives the log and watch half the screen height; STANDARD gives them a quarter.
            const double rows = _layout == KsDebuggerLayout::BIG ? H / 2 : H / 4;
            console->resize(W - CONSOLE_SPARE, CONSOLE_HEIGHT);
            console->reposition(WINDOW_GAP, H);
            log->resize(halfWidth, rows);
            // Placed from the console's height after resize, so a console clamped to its minimum
            // still pushes the log up by its real height.
            log->reposition(0, H - log->_height - console->_height - ABOVE_CONSOLE);
            watch->resize(halfWidth, rows);
            watch->reposition(W, H - watch->_height - console->_height - ABOVE_CONSOLE);
            stats->reposition(W, 0);
            if (_layout == KsDebuggerLayout::BIG) {
                // At H = 600 this is 600 - 4 - 300 - 70 = 226 pixels high, near the top.
                bitmapLog->resize(halfWidth, H - CONSOLE_SPARE - H / 2 - BIG_BITMAP_LOG_SPARE);
                bitmapLog->reposition(0, BIG_BITMAP_LOG_TOP);
            } else {
                bitmapLog->resize(halfWidth, H / 4);
                // Reads the log's y after its reposition, so any clamping of the log carries over
                // to the bitmap log above it.
                bitmapLog->reposition(0, log->get_y() - WINDOW_GAP - bitmapLog->_height);
            }
            break;
        }
        // Example at W = 800, H = 600: the log and watch are 200 x 68 in the bottom corners, and
        // the console is 392 wide, starting 2 pixels right of the log. The bitmap log stands at
        // 600 - 136 - 4 = 460, above the log.
        case KsDebuggerLayout::MICRO:
            log->resize(W / 4, MICRO_HEIGHT);
            log->reposition(0, H);
            console->resize(W / 2 - MICRO_CONSOLE_SPARE, CONSOLE_HEIGHT);
            console->reposition(log->get_x() + log->_width + WINDOW_GAP, H);
            watch->resize(W / 4, MICRO_HEIGHT);
            watch->reposition(W, H);
            stats->reposition(W, 0);
            bitmapLog->resize(W / 4, MICRO_HEIGHT);
            bitmapLog->reposition(0, H - 2 * MICRO_HEIGHT - CONSOLE_SPARE);
            break;
        // The console runs along the top; the log and watch hang one gap and one title bar below
        // it, and the stats window moves to the bottom-right corner.
        case KsDebuggerLayout::TOP:
            console->resize(W - CONSOLE_SPARE, CONSOLE_HEIGHT);
            console->reposition(0, 0);
            log->resize(halfWidth, H / 4);
            log->reposition(0, console->_height + WINDOW_GAP + title);
            watch->resize(halfWidth, H / 4);
            watch->reposition(W, console->_height + WINDOW_GAP + title);
            stats->reposition(W, H);
            bitmapLog->resize(halfWidth, H / 4);
            // One window height (H / 4) plus extra gaps below the log's row puts the bitmap log
            // under the log.
            bitmapLog->reposition(0,
                                  console->_height + 2 * WINDOW_GAP + title + H / 4 + WINDOW_GAP);
            break;
        case KsDebuggerLayout::LEFT:
        case KsDebuggerLayout::RIGHT: {
            const bool left = _layout == KsDebuggerLayout::LEFT;
            const double third = W / 3;
            console->resize(W - CONSOLE_SPARE, CONSOLE_HEIGHT);
            console->reposition(WINDOW_GAP, H);
            // Sized so the log (column - 2), one gap and the watch (column) together fill H -
            // title - 5 - console height, the space above the console.
            const double column = (H - title - SIDE_COLUMN_SPARE) / 2 - console->_height / 2.0;
            log->resize(third, column - WINDOW_GAP);
            log->reposition(left ? 0 : W, 0);
            watch->resize(third, column);
            watch->reposition(left ? 0 : W, log->get_y() + log->_height + WINDOW_GAP);
            stats->reposition(left ? W : 0, 0);
            bitmapLog->resize(third, column - WINDOW_GAP);
            // Beside the column, not touching it. For W = 900, LEFT puts it at x = 304, right of
            // the 300-wide column. RIGHT puts it at 900 - 4 - 600 = 296, so it ends at 596, just
            // short of the column that begins at 600.
            bitmapLog->reposition(left ? third + 2 * WINDOW_GAP : W - 2 * WINDOW_GAP - 2 * third,
                                  0);
            break;
        }
    }
}

// The order matters: _screen first, because updateBounds, resetButtonLayout and resetLayout all
// read it; and the bounds come before resetLayout so the windows clamp to the new edges.
void KsDebugger::onResize(double width, double height) {
    _screen->setTo(width, height);
    updateBounds();
    _topBar->set_width(width);
    resetButtonLayout();
    resetLayout();
    // Any scale set on the overlay is undone, so it is drawn one pixel per unit.
    set_scaleX(1);
    set_scaleY(1);
    // The game may be shifted inside the window; the overlay keeps to the stage's corner.
    const bool offset = KsG::scaleMode && KsG::scaleMode->offset;
    set_x(offset ? -KsG::scaleMode->offset->x : 0);
    set_y(offset ? -KsG::scaleMode->offset->y : 0);
}

// _screenBounds is rebuilt and handed to every window, so each window clamps against the same
// rectangle.
void KsDebugger::updateBounds() {
    // The windows stay one pixel below the top bar and a gutter away from the other edges.
    _screenBounds = make<platform::Rectangle>(GUTTER, TOP_HEIGHT + 1, _screen->x - GUTTER * 2,
                                              _screen->y - GUTTER * 2 - TOP_HEIGHT);
    for (const auto& window : _windows) window->updateBounds(_screenBounds);
}

// Returns the sum of width plus spacing over all buttons, trailing spacing included; with set
// false it only measures. Example: two 11-wide buttons with spacing 10 give 42.
double KsDebugger::hAlignButtons(const std::vector<Ref<KsSystemButton>>& buttons, double spacing,
                                 bool set, double leftOffset) {
    double total = 0;
    double next = leftOffset;
    const std::size_t count = buttons.size();
    for (std::size_t i = 0; i < count; ++i) {
        KsSystemButton& button = *buttons[i];
        total += button.get_width() + spacing;
        if (set) button.set_x(next);
        next = button.get_x() + button.get_width() + spacing;
    }
    return total;
}

// The left group starts 10 pixels in. The middle and right groups are measured first, then placed.
// With the 42 from the example above, the right group starts at W - 42, so its last button ends 10
// pixels from the edge; the middle group's trailing spacing shifts it 5 pixels left of true
// centre.
void KsDebugger::resetButtonLayout() {
    const double stageWidth = _screen->x;
    hAlignButtons(_leftButtons, BUTTON_SPACING, true, BUTTON_SPACING);
    const double middle = hAlignButtons(_middleButtons, BUTTON_SPACING, false);
    hAlignButtons(_middleButtons, BUTTON_SPACING, true, stageWidth / 2 - middle / 2);
    const double right = hAlignButtons(_rightButtons, BUTTON_SPACING, false);
    hAlignButtons(_rightButtons, BUTTON_SPACING, true, stageWidth - right);
}

// MIDDLE and any other value map to the middle group.
std::vector<Ref<KsSystemButton>>& KsDebugger::buttonsOf(KsButtonAlignment alignment) {
    switch (alignment) {
        case KsButtonAlignment::LEFT: return _leftButtons;
        case KsButtonAlignment::RIGHT: return _rightButtons;
        case KsButtonAlignment::MIDDLE: break;
    }
    return _middleButtons;
}

// Vertical centring uses the button's height at creation. With updateLayout false, the new button
// keeps its current x until the next resetButtonLayout.
Ref<KsSystemButton> KsDebugger::addButton(KsButtonAlignment position,
                                          const Ref<platform::BitmapData>& icon,
                                          const platform::Callback<void()>& upHandler,
                                          bool toggleMode, bool updateLayout) {
    auto button = make<KsSystemButton>(icon, upHandler, toggleMode);
    buttonsOf(position).push_back(button);
    // Centred in the bar.
    button->set_y(TOP_HEIGHT / 2.0 - button->get_height() / 2);
    addChild(button);
    if (updateLayout) resetButtonLayout();
    return button;
}

// Null is ignored. The button is destroyed and then taken out of all three groups, so the caller
// need not know which group it joined.
void KsDebugger::removeButton(const Ref<KsSystemButton>& button, bool updateLayout) {
    if (!button) return;
    if (contains(button)) removeChild(button);
    button->destroy();
    removeButtonFromArray(_leftButtons, button);
    removeButtonFromArray(_middleButtons, button);
    removeButtonFromArray(_rightButtons, button);
    if (updateLayout) resetButtonLayout();
}

// Only the first matching entry is removed.
void KsDebugger::removeButtonFromArray(std::vector<Ref<KsSystemButton>>& buttons,
                                       const Ref<KsSystemButton>& button) {
    auto found = std::find(buttons.begin(), buttons.end(), button);
    if (found != buttons.end()) buttons.erase(found);
}

// If the class is missing or cannot be created, the button is made without an icon. The two zeros
// fill the width and height that the icon classes' registered constructors take. The button joins
// the RIGHT group in toggle mode and relayouts at once; it is also stored on the window as its
// toggleButton.
void KsDebugger::addWindowToggleButton(const Ref<Window>& window,
                                       const platform::ClassInfo* iconClass) {
    Ref<platform::BitmapData> icon;
    if (iconClass && iconClass->canCreate()) {
        icon = iconClass->createInstance({platform::Dynamic(0), platform::Dynamic(0)})
                   .as<platform::BitmapData>();
    }
    Ref<KsSystemButton> button = addButton(
        KsButtonAlignment::RIGHT, icon,
        platform::Callback<void()>::bindWeak(window.get(), &Window::toggleVisible), true, true);
    window->toggleButton = button;
    // A toggled (dimmed) button means the window is hidden.
    button->set_toggled(!window->get_visible());
}

// Before the first onResize, _screenBounds is null and the window stays unbounded; after it, the
// bounds are recomputed for all windows and the new one is clamped into them. Returns the window
// passed in.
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
    // The window is taken off the display list even when it is not in _windows; it is not
    // destroyed.
    if (window && contains(window)) removeChild(window);
    auto found = std::find(_windows.begin(), _windows.end(), window);
    if (found == _windows.end()) return;
    // Swapped with the last one and dropped: the order of the others is not kept.
    std::iter_swap(found, _windows.end() - 1);
    _windows.pop_back();
}

// hasMouse records whether the pointer is over the overlay.
void KsDebugger::onMouseOver(platform::Event*) {
    hasMouse = true;
    if (KsG::mouse) KsG::mouse->set_useSystemCursor(true);
}

void KsDebugger::onMouseOut(platform::Event*) {
    hasMouse = false;
    // While the game is paused the system cursor stays.
    if (KsG::mouse && !(KsG::vcr && KsG::vcr->paused)) KsG::mouse->set_useSystemCursor(false);
}

// set_drawDebug fires drawDebugChanged, and onDrawDebugChanged then updates the button's dimming.
void KsDebugger::toggleDrawDebug() {
    if (KsG::debugger) KsG::debugger->set_drawDebug(!KsG::debugger->drawDebug);
}

void KsDebugger::openHomepage() { KsG::openURL(HOMEPAGE_URL, "_blank"); }

// With a null or empty sha, it opens the plain SOURCE_URL.
void KsDebugger::openGitHub() {
    std::string url = SOURCE_URL;
    const std::string sha = KsVersion::sha.isNull() ? std::string() : KsVersion::sha.toString();
    if (!sha.empty()) url += "/commit/" + sha;
    KsG::openURL(url, "_blank");
}

// Buttons go first, then the draw-debug listener, the top bar and the five windows.
// onDrawDebugChanged checks for a null button, so a signal fired in between is harmless.
void KsDebugger::destroy() {
    _screen = nullptr;
    for (auto* group : {&_leftButtons, &_middleButtons, &_rightButtons}) {
        // Each button is destroyed, then the group is emptied so no destroyed button stays listed.
        KsDestroyUtil::destroyArray(*group);
        group->clear();
    }
    _drawDebugButton = nullptr;
    listenToDrawDebug(false);
    if (_topBar && contains(_topBar)) removeChild(_topBar);
    _topBar = nullptr;
    // Each of the five windows once, when it is still there.
    auto drop = [this](auto& window) {
        if (!window) return;
        if (contains(window)) removeChild(window);
        window->destroy();
        window = nullptr;
    };
    drop(log);
    drop(watch);
    drop(bitmapLog);
    drop(stats);
    drop(console);
    _windows.clear();
    removeEventListener(MouseEvent::MOUSE_OVER,
                        EventListener::bindWeak(this, &KsDebugger::onMouseOver));
    removeEventListener(MouseEvent::MOUSE_OUT,
                        EventListener::bindWeak(this, &KsDebugger::onMouseOut));
}

// Exposes these fields and methods to the runtime by name; the default lists fill trailing
// arguments that script callers leave out.
void KsDebugger::registerClass() {
    using D = KsDebugger;
    platform::ClassInfo::define<D>("kestrel.system.debug.KsDebugger")
        .staticField("GUTTER", &D::GUTTER)
        .staticField("TOP_HEIGHT", &D::TOP_HEIGHT)
        .staticField("HOMEPAGE_URL", &D::HOMEPAGE_URL)
        .staticField("SOURCE_URL", &D::SOURCE_URL)
        .field("stats", &D::stats)
        .field("log", &D::log)
        .field("watch", &D::watch)
        .field("bitmapLog", &D::bitmapLog)
        .field("vcr", &D::vcr)
        .field("console", &D::console)
        .field("hasMouse", &D::hasMouse)
        .field("_layout", &D::_layout)
        .field("_screen", &D::_screen)
        .field("_screenBounds", &D::_screenBounds)
        .field("_middleButtons", &D::_middleButtons)
        .field("_leftButtons", &D::_leftButtons)
        .field("_rightButtons", &D::_rightButtons)
        .field("_topBar", &D::_topBar)
        .field("_windows", &D::_windows)
        .method("destroy", &D::destroy)
        .method("update", &D::update)
        .method("setLayout", &D::setLayout)
        .method("resetLayout", &D::resetLayout)
        .method("onResize", &D::onResize)
        .method("updateBounds", &D::updateBounds)
        .method("hAlignButtons", &D::hAlignButtons,
                {platform::Dynamic(0.0), platform::Dynamic(true), platform::Dynamic(0.0)})
        .method("resetButtonLayout", &D::resetButtonLayout)
        .method("addButton", &D::addButton,
                {platform::Dynamic(), platform::Dynamic(), platform::Dynamic(false),
                 platform::Dynamic(false)})
        .method("removeButton", &D::removeButton, {platform::Dynamic(true)})
        .method("addWindowToggleButton", &D::addWindowToggleButton)
        .method("addWindow", &D::addWindow)
        .method("removeWindow", &D::removeWindow)
        .method("onMouseOver", &D::onMouseOver)
        .method("onMouseOut", &D::onMouseOut)
        .method("removeButtonFromArray",
                [](D& overlay, const std::vector<platform::Dynamic>& args) {
                    // The list is changed in place, as the caller's own list would be.
                    const platform::Dynamic list = args.empty() ? platform::Dynamic() : args[0];
                    // Edits a converted copy of the script list, then writes the result back into
                    // that same list.
                    auto buttons = platform::Convert<std::vector<Ref<KsSystemButton>>>::from(list);
                    overlay.removeButtonFromArray(
                        buttons, args.size() > 1 ? args[1].as<KsSystemButton>() : nullptr);
                    KsArrayUtil::replaceElements(list, buttons);
                    return platform::Dynamic();
                })
        .method("toggleDrawDebug", &D::toggleDrawDebug)
        .method("openHomepage", &D::openHomepage)
        .method("openGitHub", &D::openGitHub);
}

}  // namespace kestrel
