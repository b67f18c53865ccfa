#pragma once

#include <functional>
#include <vector>

#include "engine/core/KsState.h"
#include "game/IdleEmitters.h"
#include "game/SpawnRow.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
class Stage;
}  // namespace platform
namespace kestrel {
class KsPoint;
class KsSprite;
}  // namespace kestrel

class BulletManager;
class Turret;

// The one scripted battle: the ship with its six turrets, the enemy spawners, the drawing layers
// the game's objects add themselves to, the screen shake and the timeline that ends the battle at
// 144.5 s with the switch to the score screen.
//
// The game's objects reach the running battle through PlayState::ref. A destroyed battle stays
// readable (its fields are cleared) but is no longer "current": objects and delayed calls that
// outlive it check current() and do nothing.
class PlayState : public kestrel::KsState {
public:
    using Group = kestrel::KsTypedGroup<kestrel::KsBasic>;
    using GroupRef = platform::Ref<Group>;

    explicit PlayState(int maxSize = 0);
    ~PlayState() override;

    // Makes the class, its fields and methods known by name ("PlayState"); run once by the boot.
    static void registerClass();

    // The last battle created (kept until releaseGameStatics empties it at exit).
    static platform::Ref<PlayState> ref;
    // The battle that is running: ref while it has not been destroyed, else null.
    static PlayState* current();

    platform::Ref<Turret> turret;
    platform::Ref<Turret> turret2;
    platform::Ref<Turret> turret3;
    platform::Ref<Turret> cannon;
    platform::Ref<Turret> cannon2;
    platform::Ref<Turret> torpille;
    platform::Ref<BulletManager> bulletManager;
    platform::Ref<kestrel::KsSprite> ship;
    platform::Ref<kestrel::KsSprite> ship2;
    platform::Ref<kestrel::KsSprite> halo;
    // True while the right mouse button is held (the torpedo launcher reads it).
    bool rightMouse = false;
    int timerptshake = 0;
    platform::Dynamic ptshake;
    // Boat and submarine lanes, 16 each: 8 above the ship and 8 below it.
    std::vector<SpawnRow> rowBoat;
    std::vector<SpawnRow> rowSub;
    std::vector<int> decalY;
    bool goShake = false;
    bool goFlood = false;
    bool goMass = false;
    bool goLight = false;
    bool goStart = false;
    GroupRef subGroup;
    // One drawing layer per boat row plus the middle one (17); the ship is in layer 7.
    std::vector<GroupRef> zGroups;
    GroupRef fxGroup;
    // Ended wreck smoke and splash spray emitters, kept for the next wrecks and splashes:
    // enough for the busiest stretches, few enough that the battle's end frees little more.
    IdleEmitters idleSmoke{16};
    IdleEmitters idleSpray{8};
    GroupRef splashGroup;
    GroupRef waveGroup;
    GroupRef haloGroup;
    bool onShake = false;
    // Current shake strength in pixels (a pooled point, replaced at every shake).
    platform::Ref<kestrel::KsPoint> strShake;
    // Pace of the spawners, 0 to 3.
    int period = 0;
    bool lentSub = false;
    // The closing explosions run.
    bool end = false;
    int timer = 0;
    // Updates since creation (reset at every closing burst).
    int timerEnd = 0;
    // Updates between closing bursts (tweened down from 80 to 2).
    int nextExploEnd = 0;
    // The ship's frame width; the turrets' places are measured from it.
    double shipWidth = 381;
    double shipHeight = 0;
    platform::Ref<kestrel::KsSprite> spriteCursor;
    GroupRef planeGroup;

    void create() override;
    void update(double elapsed) override;
    // Also removes the stage listeners, so a destroyed battle is never called from the stage.
    void destroy() override;

    // Timeline steps (seconds from creation in brackets).
    void setBlack();  // 142: fade to dark
    void goWave();
    void playMusic();
    void setShake();    // 14
    void setStart();    // 13.75
    void setLentSub();  // 57
    void setLent();     // 65
    void setDamn();     // 101
    void setTalk();     // 90
    void setMass1();    // 103.5
    void setMass2();    // 104
    void setEnd();      // 135: closing explosions
    void stopMusic();   // 144.5: to the score screen
    void rightClick(platform::Event* event);
    void rightClickUp(platform::Event* event);
    // Spawners: with `again` each schedules its own next call.
    void goSub(bool again = true);
    void goBoat(bool again = true);
    void resetRowBoat(int row, int flag);
    void resetRowSub(int row, int flag);
    void goPlane(bool again = true);
    void tweenShip1();
    void tweenShip2();
    // Requests a screen shake; a weaker one (in x) than the running one is ignored.
    void shake(double duration, double strengthX, double strengthY);
    void endShake();
    void getSpawn();

    // The spawners' delays (seconds; negative: no further call) by pace and the random number.
    static double planeDelay(int period, double random);
    static double boatDelay(int period, double random);
    static double subDelay(int period, double random);
    // A formation gets a second plane when its draw (0..100) is below `second`, a third below
    // `third`.
    struct FormationOdds {
        double second;
        double third;
    };
    static FormationOdds formationOdds(int period);

private:
    void buildShip();
    void buildBoatRows();
    void buildSubRows();
    void addLayer();
    int rowsPerSide() const;
    double lowerRowsTop() const;
    void buildTurrets();
    void startTimeline();
    void startFlash();
    void placeTurrets();
    // The default camera's scroll, which the shake moves and the halo follows.
    static kestrel::KsPoint* cameraScroll();
    void shakeStep();
    void replaceShakeStrength(double x, double y);
    void closingBurst();
    // A free row of `rows` in at most 25 draws (never 7 or 8 with skipShipRows), else -1.
    static int findFreeRow(std::vector<SpawnRow>& rows, bool skipShipRows);
    void reserveRow(std::vector<SpawnRow>& rows, int row, bool inverted,
                    void (PlayState::*release)(int, int));
    void schedule(double seconds, void (PlayState::*step)());
    // A delayed call into this battle that does nothing once the battle is destroyed.
    platform::Callback<void()> later(std::function<void(PlayState&)> action);
    std::vector<platform::Ref<platform::Object>> tweenedParts() const;
    // Ends the tweens of every object in the group and its inner groups (and of sprites'
    // scales): they would otherwise write into objects that are being destroyed.
    static void stopTweensOfMembers(const Group& group);
    void addStageListeners();
    void removeStageListeners();

    bool _destroyed = false;
    platform::Stage* _listenedStage = nullptr;
    // The white start flash and the closing dark cover.
    platform::Ref<kestrel::KsSprite> _flash;
    platform::Ref<kestrel::KsSprite> _black;
};
