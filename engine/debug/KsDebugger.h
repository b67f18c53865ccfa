#pragma once

#include <string>
#include <vector>

#include "engine/debug/KsButtonAlignment.h"
#include "engine/debug/KsDebuggerLayout.h"
#include "platform/display/list/Sprite.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class ClassInfo;
class Event;
class Point;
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

// The debugger overlay, built hidden by the game object above the game's display: a top bar
// with three groups of buttons (home page and source links on the left, the VCR in the
// middle, the window toggles and the debug-drawing toggle on the right) and the windows (log,
// bitmap log, watch, console, statistics, later trackers), arranged by one of six layouts for
// the stage size. While the pointer is over it the game's mouse ignores clicks.
class KsDebugger : public platform::Sprite {
public:
    KsDebugger(double width, double height);
    ~KsDebugger() override;

    static void registerClass();

    static constexpr int GUTTER = 2;
    static constexpr int TOP_HEIGHT = 20;
    // Where the two left buttons lead: the engine's home page and its source repository (a
    // commit hash of the build is appended to the latter as "/commit/<hash>").
    static std::string HOMEPAGE_URL;
    static std::string SOURCE_URL;

    platform::Ref<Stats> stats;
    platform::Ref<Log> log;
    platform::Ref<Watch> watch;
    platform::Ref<BitmapLog> bitmapLog;
    platform::Ref<VCR> vcr;
    platform::Ref<Console> console;
    // The pointer is over the overlay.
    bool hasMouse = false;
    KsDebuggerLayout _layout = KsDebuggerLayout::STANDARD;
    // The stage size the layouts work with (x: width, y: height).
    platform::Ref<platform::Point> _screen;
    // The area the windows stay in.
    platform::Ref<platform::Rectangle> _screenBounds;
    std::vector<platform::Ref<KsSystemButton>> _middleButtons;
    std::vector<platform::Ref<KsSystemButton>> _leftButtons;
    std::vector<platform::Ref<KsSystemButton>> _rightButtons;
    platform::Ref<platform::Sprite> _topBar;
    std::vector<platform::Ref<Window>> _windows;

    virtual void destroy();
    // Updates every window once per frame.
    virtual void update();
    virtual void setLayout(KsDebuggerLayout layout);
    // Sizes and places the five windows by the current layout.
    virtual void resetLayout();
    virtual void onResize(double width, double height);
    virtual void updateBounds();
    // Places the buttons side by side from `leftOffset` (when `set`); returns their total
    // width with the spacing after each one.
    virtual double hAlignButtons(const std::vector<platform::Ref<KsSystemButton>>& buttons,
                                 double spacing = 0, bool set = true, double leftOffset = 0);
    virtual void resetButtonLayout();
    virtual platform::Ref<KsSystemButton> addButton(
        KsButtonAlignment position, const platform::Ref<platform::BitmapData>& icon = nullptr,
        const platform::Callback<void()>& upHandler = nullptr, bool toggleMode = false,
        bool updateLayout = false);
    virtual void removeButton(const platform::Ref<KsSystemButton>& button,
                              bool updateLayout = true);
    // A right-group toggle that shows and hides the window, with a new icon of the class
    // (none when the class is not registered).
    virtual void addWindowToggleButton(const platform::Ref<Window>& window,
                                       const platform::ClassInfo* iconClass);
    // Appends the window, shows it as a child and keeps it inside the screen bounds.
    virtual platform::Ref<Window> addWindow(const platform::Ref<Window>& window);
    virtual void removeWindow(const platform::Ref<Window>& window);
    virtual void onMouseOver(platform::Event* event);
    virtual void onMouseOut(platform::Event* event);
    virtual void removeButtonFromArray(std::vector<platform::Ref<KsSystemButton>>& buttons,
                                       const platform::Ref<KsSystemButton>& button);
    virtual void toggleDrawDebug();
    virtual void openHomepage();
    virtual void openGitHub();

private:
    std::vector<platform::Ref<KsSystemButton>>& buttonsOf(KsButtonAlignment alignment);
    void onDrawDebugChanged();
    void listenToDrawDebug(bool on);

    platform::Ref<KsSystemButton> _drawDebugButton;
};

}  // namespace kestrel
