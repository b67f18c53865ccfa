/*
 * Draws a rolling line graph of one statistic, with an axis Shape and four text labels as
 * children. The constructor places the children and draws the axis once. Each update() pushes a
 * value onto the front of the history, widens the min/max bounds, rewrites the labels and redraws
 * the whole line. destroy() detaches the children and empties the history but leaves the bounds
 * unchanged.
 */
#include "engine/debug/StatsGraph.h"

#include <algorithm>
#include <numeric>

#include "engine/debug/DebuggerUtil.h"
#include "engine/math/KsMath.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Shape.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"
#include "platform/display/text/TextFormatAlign.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Dynamic.h"

namespace kestrel {

using platform::Ref;
using platform::TextField;

namespace {

// Used by the max, min and average labels; the current-value label takes the graph's colour
// instead.
constexpr int LABEL_COLOR = static_cast<int>(0xAAFFFFFFu);
constexpr int TEXT_SIZE = 11;

// The text colour of a label in the graph's colour; the colour's own alpha byte would turn the
// label translucent, so the label is made opaque.
int opaque(int color) { return color | static_cast<int>(0xFF000000u); }

}  // namespace

// The bounds start from KsMath's float extremes and only update() widens them, so the scale keeps
// every past peak.
StatsGraph::StatsGraph(int x, int y, int width, int height, int graphColor, const std::string& unit,
                       int labelWidth, const std::string& label)
    : minValue(KsMath::MAX_VALUE_FLOAT), maxValue(KsMath::MIN_VALUE_FLOAT) {
    set_x(x);
    set_y(y);
    // The plot gets the width left after the label column: a width of 200 with labelWidth 45
    // leaves 155.
    _width = width - labelWidth;
    _height = height;
    this->graphColor = graphColor;
    _unit = unit;
    _labelWidth = labelWidth;
    _label = label;

    _axis = platform::make<platform::Shape>();
    _axis->set_x(_labelWidth + 10);

    // Puts the current label about half way down: a height of 50 places it at 19.5.
    const double middle = _height * 0.5 - 5.5;
    maxLabel = DebuggerUtil::createTextField(0, 0, LABEL_COLOR, TEXT_SIZE);
    curLabel = DebuggerUtil::createTextField(0, middle, opaque(graphColor), TEXT_SIZE);
    minLabel = DebuggerUtil::createTextField(0, _height - TEXT_SIZE, LABEL_COLOR, TEXT_SIZE);
    // Starts 10 right of the axis and spans the plot's width, so centring puts the text over the
    // middle of the plot.
    avgLabel = DebuggerUtil::createTextField(_labelWidth + 20, middle - 10, LABEL_COLOR, TEXT_SIZE);
    avgLabel->set_width(_width);
    Ref<platform::TextFormat> centred = avgLabel->get_defaultTextFormat();
    centred->align = platform::TextFormatAlign::CENTER;
    avgLabel->set_defaultTextFormat(centred);
    avgLabel->set_alpha(0.5);

    addChild(_axis);
    addChild(maxLabel);
    addChild(curLabel);
    addChild(minLabel);
    addChild(avgLabel);
    // Because this is called from the constructor, StatsGraph's own drawAxis() runs here even in a
    // subclass that overrides it.
    drawAxis();
}

std::string StatsGraph::withUnit(double value) const {
    return platform::floatToString(KsMath::roundDecimal(value, 1)) + " " + _unit;
}

void StatsGraph::drawAxis() {
    auto& gfx = *_axis->get_graphics();
    gfx.clear();
    gfx.beginFill(0);
    gfx.lineStyle(1, AXIS_COLOR, AXIS_ALPHA);
    gfx.moveTo(0, 0);
    gfx.lineTo(0, _height);
    gfx.moveTo(0, _height);
    gfx.lineTo(_width, _height);
    gfx.endFill();
}

void StatsGraph::drawGraph() {
    auto& gfx = *get_graphics();
    gfx.clear();
    // Only the colour's RGB bits are used, and the line is drawn fully opaque.
    gfx.lineStyle(1, graphColor & 0xFFFFFF, 1.0);
    gfx.moveTo(_axis->get_x(), _axis->get_y());
    const double range = maxValue - minValue;
    for (std::size_t i = 0; i < history.size(); ++i) {
        // While every value so far is the same the scale has no height: the line lies on the
        // bottom axis instead of dividing by zero.
        const double share = range > 0 ? (history[i] - minValue) / range : 0;
        // Index 0, the newest value, lies on the axis. Each step is _width / 29, so 30 values span
        // the plot; for a width of 155 that is about 5.34 px per step. The y axis is flipped:
        // maxValue maps to 0 and minValue to _height.
        gfx.lineTo(_axis->get_x() + static_cast<double>(i) * (_width / (HISTORY_MAX - 1.0)),
                   _height - share * _height);
    }
}

void StatsGraph::update(double value, std::optional<double> average) {
    // Newest first; once the history passes 30 entries, the oldest one at the back is dropped.
    history.insert(history.begin(), value);
    if (history.size() > static_cast<std::size_t>(HISTORY_MAX)) history.pop_back();

    maxValue = std::max(maxValue, value);
    minValue = std::min(minValue, value);

    minLabel->set_text(withUnit(minValue));
    curLabel->set_text(withUnit(value));
    maxLabel->set_text(withUnit(maxValue));

    // A supplied average wins, even 0; otherwise the label shows the mean of the values held.
    const double avg = average ? *average : this->average();
    avgLabel->set_text(_label + "\nAvg: " + withUnit(avg));

    drawGraph();
}

double StatsGraph::average() const {
    // An empty history gives 0 instead of dividing by zero.
    if (history.empty()) return 0;
    return std::accumulate(history.begin(), history.end(), 0.0) /
           static_cast<double>(history.size());
}

void StatsGraph::destroy() {
    // Each label is detached only while it is still a child of this graph; then its reference is
    // cleared.
    for (Ref<TextField>* label : {&minLabel, &curLabel, &maxLabel, &avgLabel}) {
        if (*label && (*label)->get_parent() == this) removeChild(*label);
        *label = nullptr;
    }
    if (_axis && _axis->get_parent() == this) removeChild(_axis);
    _axis = nullptr;
    history.clear();
}

void StatsGraph::registerClass() {
    using G = StatsGraph;
    // Registered defaults: labelWidth 45 and an empty label for the constructor, and an empty
    // average for update().
    platform::ClassInfo::define<G>("kestrel.system.debug.StatsGraph")
        .staticField("AXIS_COLOR", &G::AXIS_COLOR)
        .staticField("AXIS_ALPHA", &G::AXIS_ALPHA)
        .staticField("HISTORY_MAX", &G::HISTORY_MAX)
        .field("minLabel", &G::minLabel)
        .field("curLabel", &G::curLabel)
        .field("maxLabel", &G::maxLabel)
        .field("avgLabel", &G::avgLabel)
        .field("minValue", &G::minValue)
        .field("maxValue", &G::maxValue)
        .field("graphColor", &G::graphColor)
        .field("history", &G::history)
        .field("_width", &G::_width)
        .field("_height", &G::_height)
        .field("_unit", &G::_unit)
        .field("_labelWidth", &G::_labelWidth)
        .field("_label", &G::_label)
        .method("drawAxis", &G::drawAxis)
        .method("drawGraph", &G::drawGraph)
        .method("update", &G::update, {platform::Dynamic()})
        .method("average", &G::average)
        .method("destroy", &G::destroy)
        .constructor<int, int, int, int, int, std::string, int, std::string>(
            {platform::Dynamic(45), platform::Dynamic("")});
}

}  // namespace kestrel
