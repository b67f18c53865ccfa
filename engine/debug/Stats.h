#pragma once

#include <vector>

#include "engine/debug/Window.h"

namespace kestrel {

// The statistics window: per-frame samples of update and draw times, object counts and draw
// calls, paused while the window has lost the focus.
class Stats : public Window {
public:
    Stats();

    static void registerClass();

    bool _paused = false;
    std::vector<int> _updateTimes;
    std::vector<int> _drawTimes;
    std::vector<int> _activeObjects;
    std::vector<int> _visibleObjects;
    std::vector<int> _drawCalls;

    virtual void kestrelUpdate(int ms);
    virtual void kestrelDraw(int ms);
    virtual void activeObjects(int count);
    virtual void visibleObjects(int count);
    virtual void drawCalls(int count);
    virtual void onFocus();
    virtual void onFocusLost();

private:
    void sample(std::vector<int>& series, int value);
};

}  // namespace kestrel
