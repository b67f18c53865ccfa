#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/list/Sprite.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Shape;
class TextField;
}  // namespace platform

namespace kestrel {

// A small line graph of the statistics window: the last 30 values, newest at the left, on a
// scale that only ever widens, with the minimum, current and maximum values on its left and
// the average (under an optional title) above the plot.
class StatsGraph : public platform::Sprite {
public:
    static constexpr int AXIS_COLOR = 0xFFFFFF;
    static constexpr double AXIS_ALPHA = 0.5;
    static constexpr int HISTORY_MAX = 30;

    StatsGraph(int x, int y, int width, int height, int graphColor, const std::string& unit,
               int labelWidth = 45, const std::string& label = std::string());

    static void registerClass();

    platform::Ref<platform::TextField> minLabel;
    platform::Ref<platform::TextField> curLabel;
    platform::Ref<platform::TextField> maxLabel;
    platform::Ref<platform::TextField> avgLabel;
    double minValue;
    double maxValue;
    int graphColor = 0;
    // Newest first.
    std::vector<double> history;
    platform::Ref<platform::Shape> _axis;
    int _width = 0;
    int _height = 0;
    std::string _unit;
    int _labelWidth = 0;
    std::string _label;

    virtual void drawAxis();
    virtual void drawGraph();
    // Adds a value and redraws; without an average the label shows the mean of the history.
    virtual void update(double value, std::optional<double> average = std::nullopt);
    virtual double average() const;
    virtual void destroy();

private:
    std::string withUnit(double value) const;
};

}  // namespace kestrel
