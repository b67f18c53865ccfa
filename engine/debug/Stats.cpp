/*
 * Measures the running game. The loop pushes samples through kestrelUpdate, kestrelDraw and the
 * object and draw-call methods into reusable lists, and update, called once a frame, counts frames
 * on the game clock. Once 250 ms have gathered, update plots frame rate and memory, writes the
 * text columns, stores the period's sums and means, and rewinds the lists. Nothing is sampled or
 * counted while paused; start begins a run with its clocks reset, while stop and the focus
 * handlers only flip the pause flag. toggleSize switches between the narrow and the wide form.
 */
#include "engine/debug/Stats.h"

#include <algorithm>
#include <numeric>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/system/KsLinkedList.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/GraphicMaximizeButton.h"
#include "engine/debug/GraphicMinimizeButton.h"
#include "engine/debug/GraphicStats.h"
#include "engine/debug/StatsGraph.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "engine/math/KsMath.h"
#include "platform/backend/Memory.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::make;
using platform::Ref;

namespace {

// The window's layout, in pixels from its top-left corner (graph tops from below the title
// bar): two graphs in the left column (frame rate, memory), two more in the right column shown
// when the window is wide (update and draw times), the text columns under them, the width
// button in the top-right corner.
constexpr int MARGIN = 5;  // the left column's left edge; the first graph's gap to the bar
constexpr int LOWER_GRAPH_TOP = 60;
constexpr int LEFT_GRAPH_WIDTH = 140;
constexpr int RIGHT_COLUMN_LEFT = 170;
constexpr int RIGHT_GRAPH_WIDTH = 130;
constexpr int GRAPH_HEIGHT = 40;
constexpr int TIME_GRAPH_LABEL_WIDTH = 35;
constexpr double TEXT_TOP = 125;
constexpr double VALUE_COLUMN_LEFT = 75;
constexpr int VALUE_COLOR = static_cast<int>(0xFFFFFFFFu);
constexpr double BUTTON_ALPHA = 0.8;
constexpr double BUTTON_INSET = 3;  // from the window's top and right edges

// Reads 0 while no game exists, so spans measured then come out zero or below, which the rate
// reports as 0 fps.
int gameClock() { return KsG::game ? KsG::game->ticks : 0; }

// The sum of the first `count` samples.
int sumOf(const std::vector<int>& samples, int count) {
    // The count is clamped to the list's length, so the sum never reads past its end.
    const auto end = samples.begin() + std::min<std::ptrdiff_t>(count, std::ssize(samples));
    return std::accumulate(samples.begin(), end, 0);
}

// The integer part of the mean of the first `count` samples; a period without samples of a
// kind (no update step ran in it) shows 0 rather than dividing by zero.
int meanOf(const std::vector<int>& samples, int count) {
    // Integer division truncates: samples 3, 4 and 4 give 11 / 3 = 3.
    return count > 0 ? sumOf(samples, count) / count : 0;
}

// Frames per second over a span of the clock; a span of no time shows 0.
double rate(int frames, int spanMs) { return spanMs > 0 ? frames / (spanMs / 1000.0) : 0; }

std::string decimal(double value) { return platform::floatToString(value); }

// One text column at the shared text top, multiline so that each "\n" starts a new row.
Ref<platform::TextField> column(double x, int color) {
    Ref<platform::TextField> field =
        DebuggerUtil::createTextField(x, TEXT_TOP, color, Stats::TEXT_SIZE);
    field->set_multiline(true);
    field->set_wordWrap(true);
    return field;
}

}  // namespace

Stats::Stats() : Window("Stats", make<GraphicStats>(), 0, 0, false, nullptr, false) {
    minSize->y = MIN_HEIGHT;
    resize(INITIAL_WIDTH, MIN_HEIGHT);
    // The window is built paused, so this call starts the clocks from the game clock now.
    start();

    // The graphs sit below the title bar, so their tops are offset by the header's height.
    const int header = platform::toInt(_header->get_height());
    fpsGraph =
        make<StatsGraph>(MARGIN, header + MARGIN, LEFT_GRAPH_WIDTH, GRAPH_HEIGHT, FPS_COLOR, "fps");
    addChild(fpsGraph);
    // The frame-rate scale starts at 0 .. the draw frame rate.
    fpsGraph->maxValue = KsG::drawFramerate;
    fpsGraph->minValue = 0;
    memoryGraph = make<StatsGraph>(MARGIN, header + LOWER_GRAPH_TOP, LEFT_GRAPH_WIDTH, GRAPH_HEIGHT,
                                   MEMORY_COLOR, "MB");
    addChild(memoryGraph);
    updateTimeGraph =
        make<StatsGraph>(RIGHT_COLUMN_LEFT, header + MARGIN, RIGHT_GRAPH_WIDTH, GRAPH_HEIGHT,
                         UPDATE_TIME_COLOR, "ms", TIME_GRAPH_LABEL_WIDTH, "Update");
    // The time graphs belong to the wide form and stay hidden until toggleSize shows them.
    updateTimeGraph->set_visible(false);
    addChild(updateTimeGraph);
    drawTimeGraph =
        make<StatsGraph>(RIGHT_COLUMN_LEFT, header + LOWER_GRAPH_TOP, RIGHT_GRAPH_WIDTH,
                         GRAPH_HEIGHT, DRAW_TIME_COLOR, "ms", TIME_GRAPH_LABEL_WIDTH, "Draw");
    drawTimeGraph->set_visible(false);
    addChild(drawTimeGraph);

    _leftTextField = column(MARGIN, LABEL_COLOR);
    _rightTextField = column(VALUE_COLUMN_LEFT, VALUE_COLOR);
    addChild(_leftTextField);
    addChild(_rightTextField);
    // These label rows match the value rows updateTexts writes: active objects with update time,
    // visible objects with draw time, draw calls, cached quad trees, cached lists.
    _leftTextField->set_text("Update: \nDraw:\nDrawTiles:\nQuadTrees: \nLists:");

    // The button is the window's own part: it must not keep the window alive.
    _toggleSizeButton =
        make<KsSystemButton>(make<GraphicMaximizeButton>(),
                             platform::Callback<void()>::bindWeak(this, &Stats::toggleSize));
    _toggleSizeButton->set_alpha(BUTTON_ALPHA);
    addChild(_toggleSizeButton);
    // Now that the button exists, this places it in the top-right corner.
    updateSize();
}

void Stats::start() {
    // Only a paused window starts; calling start while running keeps the current run's clocks and
    // counts.
    if (!_paused) return;
    _paused = false;
    _itvTime = _initTime = gameClock();
    _frameCount = _totalCount = 0;
}

void Stats::stop() { _paused = true; }
void Stats::onFocusLost() { _paused = true; }
// Unlike start, regaining focus resets nothing, so the average rate also spans the time spent
// paused.
void Stats::onFocus() { _paused = false; }

void Stats::sample(std::vector<int>& samples, int& marker, int value) {
    if (_paused) return;
    // Slots from earlier periods are overwritten in place; the list grows only when this period
    // has more samples than any before it.
    if (marker < std::ssize(samples)) {
        samples[static_cast<std::size_t>(marker)] = value;
    } else {
        samples.push_back(value);
    }
    ++marker;
}

void Stats::kestrelUpdate(int time) { sample(_update, _updateMarker, time); }
void Stats::kestrelDraw(int time) { sample(_draw, _drawMarker, time); }
void Stats::activeObjects(int count) { sample(_activeObject, _activeObjectMarker, count); }
void Stats::visibleObjects(int count) { sample(_visibleObject, _visibleObjectMarker, count); }
void Stats::drawCalls(int count) { sample(_drawCalls, _drawCallsMarker, count); }

// currentFps spans the open period, averageFps the whole run since start; for example, 15 frames
// over 250 ms give 15 / 0.25 = 60 fps.
double Stats::currentFps() const { return rate(_frameCount, _currentTime - _itvTime); }
double Stats::averageFps() const { return rate(_totalCount, _currentTime - _initTime); }
double Stats::runningTime() const { return (_currentTime - _initTime) / 1000.0; }
double Stats::intervalTime() const { return (_currentTime - _itvTime) / 1000.0; }

// Bytes in use divided by 1024 and then by 1000.
double Stats::currentMem() const {
    return static_cast<double>(platform::Memory::inUse()) / 1024 / 1000;
}

void Stats::update() {
    if (_paused) return;
    const int time = gameClock();
    _currentTime = time;
    // A long stall counts as one period at most, so one frame refreshes once at most.
    const int elapsed = std::min(time - _lastTime, UPDATE_DELAY);
    _lastTime = time;
    _updateTimer += elapsed;
    ++_frameCount;
    ++_totalCount;
    // With 16 ms frames the timer reaches 256 on the 16th frame, which refreshes; every frame
    // before that returns here.
    if (_updateTimer <= UPDATE_DELAY) return;

    // Graphs and texts are drawn before the counters are reset, so currentFps still covers the
    // ending period: 16 frames over 256 ms give 62.5 fps.
    fpsGraph->update(currentFps(), averageFps());
    memoryGraph->update(currentMem());
    updateTexts();

    _itvTime = _currentTime;
    _frameCount = 0;
    // Update and draw times are summed over the period, while object and draw-call counts are
    // averaged per sample; the next refresh's updateTexts reads these.
    updateTime = sumOf(_update, _updateMarker);
    activeCount = meanOf(_activeObject, _activeObjectMarker);
    drawTime = sumOf(_draw, _drawMarker);
    visibleCount = meanOf(_visibleObject, _visibleObjectMarker);
    drawCallsCount = meanOf(_drawCalls, _drawCallsMarker);
    // Rewinding the markers starts the new period in the same lists.
    _updateMarker = _drawMarker = _visibleObjectMarker = _activeObjectMarker = _drawCallsMarker = 0;
    // Subtracting rather than zeroing carries the overshoot (6 ms in the example), so refreshes
    // stay about 250 ms apart on average.
    _updateTimer -= UPDATE_DELAY;
}

void Stats::updateTexts() {
    // The times summed at the previous refresh over this period's sample counts; no samples
    // show 0 ms.
    const double upd = KsMath::roundDecimal(
        _updateMarker > 0 ? static_cast<double>(updateTime) / _updateMarker : 0, DECIMALS);
    // Both means round to DECIMALS places: 48 ms over 15 samples shows 3.2 ms.
    const double drw = KsMath::roundDecimal(
        _drawMarker > 0 ? static_cast<double>(drawTime) / _drawMarker : 0, DECIMALS);
    drawTimeGraph->update(drw);
    updateTimeGraph->update(upd);
    _rightTextField->set_text(std::to_string(activeCount) + " (" + decimal(upd) + "ms)\n" +
                              std::to_string(visibleCount) + " (" + decimal(drw) + "ms)\n" +
                              std::to_string(drawCallsCount) + "\n" +
                              std::to_string(KsQuadTree::_NUM_CACHED_QUAD_TREES) + "\n" +
                              std::to_string(KsLinkedList::_NUM_CACHED_KS_LIST));
}

void Stats::toggleSize() {
    Ref<platform::BitmapData> icon;
    // Any width other than INITIAL_WIDTH counts as wide, so this branch widens and the other
    // narrows.
    if (_width == INITIAL_WIDTH) {
        // Wider to the left: the right edge stays put.
        resize(INITIAL_WIDTH * 2, _height);
        // For example, at x 500 the window becomes 320 wide at x 340, so its right edge stays at
        // 660.
        set_x(get_x() - INITIAL_WIDTH);
        drawTimeGraph->set_visible(true);
        updateTimeGraph->set_visible(true);
        icon = make<GraphicMinimizeButton>();
    } else {
        resize(INITIAL_WIDTH, _height);
        set_x(get_x() + INITIAL_WIDTH);
        drawTimeGraph->set_visible(false);
        updateTimeGraph->set_visible(false);
        icon = make<GraphicMaximizeButton>();
    }
    // The icon shows the size change the next click will make.
    _toggleSizeButton->changeIcon(icon);
    updateSize();
    // The button is placed against the new right edge before bound() is called.
    bound();
}

void Stats::updateSize() {
    Window::updateSize();
    // The constructor's resize runs this before the button exists, so only the window part is
    // sized then.
    if (!_toggleSizeButton) return;
    _toggleSizeButton->set_x(_width - _toggleSizeButton->get_width() - BUTTON_INSET);
    _toggleSizeButton->set_y(BUTTON_INSET);
}

void Stats::destroy() {
    if (fpsGraph) {
        fpsGraph->destroy();
        // Each part is removed only while it is still this window's child, so a part already
        // detached is left alone.
        if (fpsGraph->get_parent() == this) removeChild(fpsGraph);
    }
    for (Ref<platform::DisplayObject> part :
         {Ref<platform::DisplayObject>(memoryGraph), Ref<platform::DisplayObject>(_leftTextField),
          Ref<platform::DisplayObject>(_rightTextField)}) {
        if (part && part->get_parent() == this) removeChild(part);
    }
    fpsGraph = nullptr;
    memoryGraph = nullptr;
    _leftTextField = nullptr;
    _rightTextField = nullptr;
    for (auto* samples : {&_update, &_draw, &_visibleObject, &_activeObject, &_drawCalls}) {
        samples->clear();
    }
    Window::destroy();
}

void Stats::registerClass() {
    using S = Stats;
    // Registers Stats by name as a Window subclass, exposing each constant, each field and most
    // methods by name.
    platform::ClassInfo::define<S>("kestrel.system.debug.Stats")
        .parent<Window>()
        .staticField("UPDATE_DELAY", &S::UPDATE_DELAY)
        .staticField("INITIAL_WIDTH", &S::INITIAL_WIDTH)
        .staticField("MIN_HEIGHT", &S::MIN_HEIGHT)
        .staticField("FPS_COLOR", &S::FPS_COLOR)
        .staticField("MEMORY_COLOR", &S::MEMORY_COLOR)
        .staticField("DRAW_TIME_COLOR", &S::DRAW_TIME_COLOR)
        .staticField("UPDATE_TIME_COLOR", &S::UPDATE_TIME_COLOR)
        .staticField("LABEL_COLOR", &S::LABEL_COLOR)
        .staticField("TEXT_SIZE", &S::TEXT_SIZE)
        .staticField("DECIMALS", &S::DECIMALS)
        .field("_leftTextField", &S::_leftTextField)
        .field("_rightTextField", &S::_rightTextField)
        .field("_itvTime", &S::_itvTime)
        .field("_initTime", &S::_initTime)
        .field("_frameCount", &S::_frameCount)
        .field("_totalCount", &S::_totalCount)
        .field("_currentTime", &S::_currentTime)
        .field("fpsGraph", &S::fpsGraph)
        .field("memoryGraph", &S::memoryGraph)
        .field("drawTimeGraph", &S::drawTimeGraph)
        .field("updateTimeGraph", &S::updateTimeGraph)
        .field("flashPlayerFramerate", &S::flashPlayerFramerate)
        .field("visibleCount", &S::visibleCount)
        .field("activeCount", &S::activeCount)
        .field("updateTime", &S::updateTime)
        .field("drawTime", &S::drawTime)
        .field("_lastTime", &S::_lastTime)
        .field("_updateTimer", &S::_updateTimer)
        .field("_update", &S::_update)
        .field("_updateMarker", &S::_updateMarker)
        .field("_draw", &S::_draw)
        .field("_drawMarker", &S::_drawMarker)
        .field("_visibleObject", &S::_visibleObject)
        .field("_visibleObjectMarker", &S::_visibleObjectMarker)
        .field("_activeObject", &S::_activeObject)
        .field("_activeObjectMarker", &S::_activeObjectMarker)
        .field("_paused", &S::_paused)
        .field("_toggleSizeButton", &S::_toggleSizeButton)
        .field("drawCallsCount", &S::drawCallsCount)
        .field("_drawCalls", &S::_drawCalls)
        .field("_drawCallsMarker", &S::_drawCallsMarker)
        .method("start", &S::start)
        .method("stop", &S::stop)
        .method("updateTexts", &S::updateTexts)
        .method("currentFps", &S::currentFps)
        .method("averageFps", &S::averageFps)
        .method("runningTime", &S::runningTime)
        .method("intervalTime", &S::intervalTime)
        .method("currentMem", &S::currentMem)
        .method("kestrelUpdate", &S::kestrelUpdate)
        .method("kestrelDraw", &S::kestrelDraw)
        .method("activeObjects", &S::activeObjects)
        .method("visibleObjects", &S::visibleObjects)
        .method("drawCalls", &S::drawCalls)
        .method("onFocus", &S::onFocus)
        .method("onFocusLost", &S::onFocusLost)
        .method("toggleSize", &S::toggleSize);
}

}  // namespace kestrel
