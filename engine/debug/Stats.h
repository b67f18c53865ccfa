#pragma once

#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Ref.h"

namespace platform {
class TextField;
}

namespace kestrel {

class KsSystemButton;
class StatsGraph;

// The statistics window. The game loop feeds it every frame (update and draw durations, the
// active objects of each step, the visible objects and draw calls of each frame); it keeps
// these samples for a refresh period of 250 ms and, at the end of each period, graphs the
// frame rate and the memory in use and shows the period's averages. Its wide form adds graphs
// of the update and draw times.
class Stats : public Window {
public:
    static constexpr int UPDATE_DELAY = 250;
    static constexpr int INITIAL_WIDTH = 160;
    static constexpr int MIN_HEIGHT = 195;
    static constexpr int FPS_COLOR = static_cast<int>(0xFF96FF00u);
    static constexpr int MEMORY_COLOR = static_cast<int>(0xFF009CFFu);
    static constexpr int DRAW_TIME_COLOR = static_cast<int>(0xFFB70000u);
    static constexpr int UPDATE_TIME_COLOR = static_cast<int>(0xFFDCD400u);
    static constexpr int LABEL_COLOR = static_cast<int>(0xAAFFFFFFu);
    static constexpr int TEXT_SIZE = 11;
    static constexpr int DECIMALS = 1;

    Stats();

    static void registerClass();

    platform::Ref<platform::TextField> _leftTextField;
    platform::Ref<platform::TextField> _rightTextField;
    // Game clock (ms) at the start of the current refresh period, at start(), at the latest
    // update.
    int _itvTime = 0;
    int _initTime = 0;
    int _frameCount = 0;
    int _totalCount = 0;
    int _currentTime = 0;
    platform::Ref<StatsGraph> fpsGraph;
    platform::Ref<StatsGraph> memoryGraph;
    platform::Ref<StatsGraph> drawTimeGraph;
    platform::Ref<StatsGraph> updateTimeGraph;
    double flashPlayerFramerate = 0;
    // Results of the last finished period: mean objects per frame or step, summed times.
    int visibleCount = 0;
    int activeCount = 0;
    int updateTime = 0;
    int drawTime = 0;
    int _lastTime = 0;
    int _updateTimer = 0;
    // Samples of the current period: each list is written from index 0 again after every
    // refresh (its marker counts the period's samples; the list itself is not shrunk).
    std::vector<int> _update;
    int _updateMarker = 0;
    std::vector<int> _draw;
    int _drawMarker = 0;
    std::vector<int> _visibleObject;
    int _visibleObjectMarker = 0;
    std::vector<int> _activeObject;
    int _activeObjectMarker = 0;
    bool _paused = true;
    platform::Ref<KsSystemButton> _toggleSizeButton;
    int drawCallsCount = 0;
    std::vector<int> _drawCalls;
    int _drawCallsMarker = 0;

    void destroy() override;
    void update() override;
    void updateSize() override;
    virtual void start();
    virtual void stop();
    virtual void updateTexts();
    virtual double currentFps() const;
    virtual double averageFps() const;
    virtual double runningTime() const;
    virtual double intervalTime() const;
    virtual double currentMem() const;
    virtual void kestrelUpdate(int time);
    virtual void kestrelDraw(int time);
    virtual void activeObjects(int count);
    virtual void visibleObjects(int count);
    virtual void drawCalls(int count);
    virtual void onFocus();
    virtual void onFocusLost();
    virtual void toggleSize();

private:
    void sample(std::vector<int>& samples, int& marker, int value);
};

}  // namespace kestrel
