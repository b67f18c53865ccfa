#pragma once

#include <string>
#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsExtendedSprite;
class KsPoint;
class KsRect;

// The plugin that turns mouse presses into clicks, drags and throws of extended sprites.
// Register it with KsG.plugins. Sprites under the pointer at a left press put themselves on the
// click stack; in the next update the plugin picks one as the click target, starts a drag when
// the pointer moves, measures the pointer's speed for throws and releases the target when the
// button goes up or the pointer leaves the allowed zone. All state is static: one click or drag
// at a time in the whole program.
//
// The click stack never keeps a destroyed sprite (a sprite leaves it in its destroy) and is
// emptied at every state switch, so it cannot grow without bound when no plugin is registered.
class KsMouseControl : public KsBasic {
public:
    // Sort orders: rising key (the largest wins) and falling key (the smallest wins).
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    KsMouseControl() = default;

    // Makes the class known by name ("kestrel.addons.plugin.KsMouseControl"); run by the boot.
    static void registerClass();

    // The member (read by name) by which competing sprites are ranked.
    static std::string sortIndex;
    static int sortOrder;
    static bool isDragging;
    static platform::Ref<KsExtendedSprite> dragTarget;
    static platform::Ref<KsExtendedSprite> clickTarget;
    // The pointer's screen movement in pixels during the last update.
    static int speedX;
    static int speedY;
    // Presses outside are ignored and a held target is released; null: everywhere.
    static platform::Ref<KsRect> mouseZone;
    // Use the default camera's dead zone instead of mouseZone for the release test.
    static bool linkToDeadZone;
    static std::vector<platform::Ref<KsExtendedSprite>> _clickStack;
    // The click target's own scratch point (not a copy), compared with the pointer.
    static platform::Ref<KsPoint> _clickCoords;
    static bool _hasClickTarget;
    static int _oldX;
    static int _oldY;

    static void addToStack(const platform::Ref<KsExtendedSprite>& item);
    // Ends the click and the drag without a new press; the stack stays.
    static void clear();
    // Takes a sprite off the click stack (a destroyed sprite leaves it this way).
    static void removeFromStack(KsExtendedSprite* item);
    // Empties the click stack (run at every state switch).
    static void clearStack();

    void update(double elapsed) override;
    void destroy() override;

    virtual void releaseMouse();
    virtual void assignClickedSprite();
    virtual int sortHandler(const platform::Ref<KsExtendedSprite>& item1,
                            const platform::Ref<KsExtendedSprite>& item2);

private:
    // Subscribes clearStack to the state-switch signal (once per signal object).
    static void watchStateSwitches();
    // True when the pointer is inside the zone that keeps a target held.
    static bool pointerInZone();
};

}  // namespace kestrel
