#pragma once

#include <vector>

#include "engine/math/util/KsSignal0.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
}

namespace kestrel {

class KsSystemButton;
class Tracker;
class TrackerProfile;
enum class KsDebuggerLayout;
enum class KsButtonAlignment;

// KsG.debugger: the game's handle on the debugger overlay (KsG.game.debugger) with the few
// settings it owns itself: the debug-text precision, the toggle keys, draw-debug and
// visibility.
class DebuggerFrontEnd : public platform::Object {
public:
    using Handler = platform::Callback<void()>;

    DebuggerFrontEnd();

    static void registerClass();

    int precision = 3;
    std::vector<int> toggleKeys{192, 220};
    bool drawDebug = false;
    platform::Ref<KsSignal0> drawDebugChanged;
    bool visible = false;

    virtual void setLayout(KsDebuggerLayout layout);
    virtual void resetLayout();
    virtual platform::Ref<KsSystemButton> addButton(
        KsButtonAlignment alignment, const platform::Ref<platform::BitmapData>& icon = nullptr,
        const Handler& upHandler = nullptr, bool toggleMode = false, bool updateLayout = true);
    // Opens a tracker window on the object (or class); null when one is open already. Throws
    // when no tracker profile covers the object's class.
    virtual platform::Ref<Tracker> track(const platform::Dynamic& anyObject,
                                         const std::string& windowTitle = std::string());
    virtual void addTrackerProfile(const platform::Ref<TrackerProfile>& profile);
    virtual void removeButton(const platform::Ref<KsSystemButton>& button,
                              bool updateLayout = true);
    // Raises drawDebugChanged before storing a changed value.
    virtual bool set_drawDebug(bool value);
    virtual bool set_visible(bool value);

    bool get_drawDebug() const { return drawDebug; }
    bool get_visible() const { return visible; }
};

}  // namespace kestrel
