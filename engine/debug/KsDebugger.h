#pragma once

#include <vector>

#include "engine/debug/KsButtonAlignment.h"
#include "engine/debug/KsDebuggerLayout.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class Rectangle;
}  // namespace platform

namespace kestrel {

class BitmapLog;
class Console;
class KsSystemButton;
class Log;
class Stats;
class VCR;
class Watch;
class Window;

// The debugger overlay: its windows (log, watch, statistics, console, bitmap log), the VCR
// buttons and the button groups of its top bar. Built hidden by the game object.
class KsDebugger : public platform::Sprite {
public:
    KsDebugger(double width, double height);
    ~KsDebugger() override;

    static void registerClass();

    static constexpr int GUTTER = 2;
    static constexpr int TOP_HEIGHT = 20;

    platform::Ref<Stats> stats;
    platform::Ref<Log> log;
    platform::Ref<Watch> watch;
    platform::Ref<BitmapLog> bitmapLog;
    platform::Ref<VCR> vcr;
    platform::Ref<Console> console;
    // The pointer is over the overlay.
    bool hasMouse = false;
    KsDebuggerLayout _layout = KsDebuggerLayout::STANDARD;
    platform::Ref<platform::Rectangle> _screenBounds;
    std::vector<platform::Ref<Window>> _windows;
    std::vector<platform::Ref<KsSystemButton>> _middleButtons;
    std::vector<platform::Ref<KsSystemButton>> _leftButtons;
    std::vector<platform::Ref<KsSystemButton>> _rightButtons;
    double _screenWidth = 0;
    double _screenHeight = 0;

    // Updates every window once per frame.
    virtual void update();
    virtual void destroy();
    virtual void onResize(double width, double height);
    virtual void resetLayout();
    virtual platform::Ref<KsSystemButton> addButton(
        KsButtonAlignment alignment, const platform::Ref<platform::BitmapData>& icon = nullptr,
        const platform::Callback<void()>& upHandler = nullptr, bool toggleMode = false,
        bool updateLayout = true);
    virtual void removeButton(const platform::Ref<KsSystemButton>& button,
                              bool updateLayout = true);
    virtual void updateBounds();
    // Appends the window, shows it as a child and keeps it inside the measured screen.
    virtual platform::Ref<Window> addWindow(const platform::Ref<Window>& window);
    virtual void removeWindow(const platform::Ref<Window>& window);

private:
    std::vector<platform::Ref<KsSystemButton>>& buttonsOf(KsButtonAlignment alignment);
    void layoutButtons();
};

}  // namespace kestrel
