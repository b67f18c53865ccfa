#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Stage;
}

namespace kestrel {

class BaseScaleMode;
class BitmapFrontEnd;
class BitmapLogFrontEnd;
class CameraFrontEnd;
class ConsoleFrontEnd;
class DebuggerFrontEnd;
class InputFrontEnd;
class KsBasic;
class KsCamera;
class KsGame;
class KsGamepadManager;
class KsKeyboard;
class KsMouse;
class KsObject;
class KsRandom;
class KsRect;
class KsSave;
class KsSprite;
class KsState;
class KsSwipe;
class KsTouchManager;
class KsVersion;
class LogFrontEnd;
class PluginFrontEnd;
class PostProcess;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
class WatchFrontEnd;

// The engine's static hub: the game object, the game size, the timing of the current step,
// the world bounds used by collision, the default camera, the input managers, the save slot,
// the random generator and the front ends; state switching, resets, overlap and collision,
// full screen, the post-process chain and opening links. Never instantiated (it is an
// Object only so that the class registry can list its statics).
class KsG : public platform::Object {
public:
    using NotifyCallback =
        platform::Callback<void(platform::Ref<KsObject>, platform::Ref<KsObject>)>;
    using ProcessCallback =
        platform::Callback<bool(platform::Ref<KsObject>, platform::Ref<KsObject>)>;

    KsG() = delete;

    // Class initialisation: the defaults below, the front ends made at start, in their fixed
    // order. Run once by the boot, before any game object exists.
    static void initClass();
    // Registers KsG's statics for by-name access.
    static void registerClass();

    static inline bool autoPause = true;
    static inline bool fixedTimestep = true;
    static inline double timeScale = 1.0;
    static constexpr int DEFAULT_WORLD_DIVISIONS = 6;
    // A plain field, written by anything: the console's set and call report a value below 1
    // as it is written (keepUsableWorldSettings), and overlap reports one that other code
    // wrote, each putting back the divisions used before.
    static inline int worldDivisions = DEFAULT_WORLD_DIVISIONS;
    // The largest size, and the farthest position from 0, that usable world bounds have: far
    // beyond any game's world, while the quad tree's nodes still reach the size of its objects
    // (a side of 1e16 beside one of 532 divides the short side far below a pixel first) and
    // its edges keep well below a pixel of precision.
    static constexpr double MAX_WORLD_EXTENT = 1e9;
    static platform::Ref<KsCamera> camera;
    static platform::Ref<KsVersion> VERSION;
    static platform::Ref<KsGame> game;
    // Written through set_drawFramerate.
    static inline int drawFramerate = 0;
    static inline double elapsed = 0;
    static inline double maxElapsed = 0.1;
    static inline int width = 0;
    static inline int height = 0;
    // Written through set_scaleMode.
    static platform::Ref<BaseScaleMode> scaleMode;
    static platform::Ref<KsRect> worldBounds;
    static platform::Ref<KsSave> save;
    static platform::Ref<KsRandom> random;
    // Written through set_mouse.
    static platform::Ref<KsMouse> mouse;
    static platform::Ref<KsTouchManager> touches;
    static std::vector<platform::Ref<KsSwipe>> swipes;
    static platform::Ref<KsKeyboard> keys;
    static platform::Ref<KsGamepadManager> gamepads;
    static platform::Ref<InputFrontEnd> inputs;
    static platform::Ref<ConsoleFrontEnd> console;
    static platform::Ref<LogFrontEnd> log;
    static platform::Ref<BitmapLogFrontEnd> bitmapLog;
    static platform::Ref<WatchFrontEnd> watch;
    static platform::Ref<DebuggerFrontEnd> debugger;
    static platform::Ref<VCRFrontEnd> vcr;
    static platform::Ref<BitmapFrontEnd> bitmap;
    static platform::Ref<CameraFrontEnd> cameras;
    static platform::Ref<PluginFrontEnd> plugins;
    static platform::Ref<SoundFrontEnd> sound;
    static platform::Ref<SignalFrontEnd> signals;

    // One-time start-up, called by the game object's constructor.
    static void init(KsGame* game, int width, int height, double zoom);
    // Restores the per-game defaults; run by every game reset.
    static void reset();

    static void switchState(const platform::Ref<KsState>& nextState);
    static void resetState();
    static void resetGame();
    static void resizeGame(int width, int height);

    // Tests two objects or groups (null: the current state; the same one twice: against
    // itself) through a quad tree over worldBounds. Refuses a call made from inside a
    // callback of another overlap, which would corrupt the shared tree.
    static bool overlap(const platform::Ref<KsBasic>& objectOrGroup1 = nullptr,
                        const platform::Ref<KsBasic>& objectOrGroup2 = nullptr,
                        const NotifyCallback& notifyCallback = nullptr,
                        const ProcessCallback& processCallback = nullptr);
    // overlap() that separates each pair; only separated pairs are notified and counted.
    static bool collide(const platform::Ref<KsBasic>& objectOrGroup1 = nullptr,
                        const platform::Ref<KsBasic>& objectOrGroup2 = nullptr,
                        const NotifyCallback& notifyCallback = nullptr);
    static bool pixelPerfectOverlap(const platform::Ref<KsSprite>& sprite1,
                                    const platform::Ref<KsSprite>& sprite2,
                                    int alphaTolerance = 255,
                                    const platform::Ref<KsCamera>& camera = nullptr);

    static platform::Ref<PostProcess> addPostProcess(const platform::Ref<PostProcess>& postProcess);
    static void removePostProcess(const platform::Ref<PostProcess>& postProcess);
    static void chainPostProcesses();

    static void openURL(std::string url, const std::string& target = "_blank");

    // What collisions read of the world: the bounds of the quad tree and its divisions.
    struct WorldSettings {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        int divisions = DEFAULT_WORLD_DIVISIONS;
    };
    static WorldSettings get_worldSettings();
    // Both are plain fields that anything may write (a line typed in the console too): called
    // after such a write, this reports world bounds that it changed to have no size above 0 (or
    // a value beyond MAX_WORLD_EXTENT either way, or no number at all) and divisions that it
    // changed to below 1, each with a warning, and puts back what `previous` held (the bounds a
    // reset gives when those were no better).
    static void keepUsableWorldSettings(const WorldSettings& previous);

    static int get_updateFramerate();
    // Refuses a rate that would make the step 0 ms or divide by zero (logged, old value kept).
    static int set_updateFramerate(int framerate);
    static int set_drawFramerate(int framerate);
    // Reads of the properties that keep their value in a field.
    static int get_drawFramerate() { return drawFramerate; }
    static bool get_fullscreen();
    static bool set_fullscreen(bool value);
    static platform::Stage* get_stage();
    static platform::Ref<KsState> get_state();
    static platform::Ref<BaseScaleMode> get_scaleMode();
    static platform::Ref<BaseScaleMode> set_scaleMode(const platform::Ref<BaseScaleMode>& mode);
    static platform::Ref<KsMouse> get_mouse();
    static platform::Ref<KsMouse> set_mouse(const platform::Ref<KsMouse>& newMouse);

    // Drops the game and every object made by initClass and init, every Ref field left null:
    // the states, inputs, sound and plugins are destroyed first (their destroy still uses the
    // front ends), then the fields are cleared in the reverse order of init and initClass.
    static void release();
    // release(), then the defaults of initClass again (tests start afresh).
    static void shutdown();

private:
    static inline bool _overlapRunning = false;
    // A worldDivisions below 1 is reported and replaced by the divisions of the last quad tree
    // (the default before any), as the frame-rate setters keep their previous rate.
    static void keepUsableWorldDivisions();
    // The bounds a reset gives: the game's size with 10 pixels around it.
    static void setDefaultWorldBounds();
};

}  // namespace kestrel
