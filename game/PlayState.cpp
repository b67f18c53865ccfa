/*
 * Runs one battle. create builds the layers in drawing order, the ship with its turrets, and the
 * boat and sub spawn rows, then starts the recurring spawners for planes, boats, subs and waves
 * and the fixed TIMELINE. The timeline raises the pace in period, and ends with the closing
 * bursts, a fade to dark and a switch to ScoreState by name. Every delayed step goes through
 * later(), which keeps the state alive and skips the step once it is destroyed. The static ref
 * makes the battle reachable; current() gives null when there is none or it is destroyed, and
 * Plane checks this before using it. update drives the closing bursts, the turret positions, the
 * camera shake and the halo; destroy stops the battle's tweens, returns its pooled points and
 * drops its references.
 */
#include "game/PlayState.h"

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsSubState.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/system/KsSound.h"
#include "game/Boat.h"
#include "game/BulletManager.h"
#include "game/Debris.h"
#include "game/Embed.h"
#include "game/FullscreenKey.h"
#include "game/G.h"
#include "game/Plane.h"
#include "game/Shard.h"
#include "game/Sub.h"
#include "game/Turret.h"
#include "game/Wave.h"
#include "platform/backend/Application.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/runtime/ToInt.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenService.h"

using kestrel::KsG;
using kestrel::KsPoint;
using kestrel::KsSprite;
using platform::Ref;
using platform::TweenService;

namespace {

// Index into zGroups of the layer that holds the ship and the turrets. With G::height 512 and a
// 50-pixel hitbox there are 8 rows per side, so this is the layer of the last upper boat row.
constexpr int LAYER_OF_SHIP = 7;
// findFreeRow gives up after this many random picks.
constexpr int BOAT_ROW_TRIES = 25;
// Seconds after which a spawner lets go of its half of a row's reservation.
constexpr double ROW_RELEASE_SECONDS = 3;
constexpr double ROW_SPACING = 32;
// The ship's sheet frame (381×81) and a smaller hitbox (340×50), drawn with the frame shifted 45
// and 32 pixels from it.
constexpr double SHIP_FRAME_WIDTH = 381;
constexpr double SHIP_FRAME_HEIGHT = 81;
constexpr double SHIP_HITBOX_WIDTH = 340;
constexpr double SHIP_HITBOX_HEIGHT = 50;
constexpr double SHIP_OFFSET_X = 45;
constexpr double SHIP_OFFSET_Y = 32;

double playRandomFloat() { return KsG::random->float_(); }

PlayState::GroupRef newGroup() { return platform::create<PlayState::Group>(); }

// The battle's timeline: seconds from creation and the step called then.
struct TimelineStep {
    double seconds;
    void (PlayState::*step)();
};
constexpr TimelineStep TIMELINE[] = {
    {13.75, &PlayState::setStart}, {14, &PlayState::setShake},     {57, &PlayState::setLentSub},
    {65, &PlayState::setLent},     {90, &PlayState::setTalk},      {101, &PlayState::setDamn},
    {103.5, &PlayState::setMass1}, {104, &PlayState::setMass2},    {135, &PlayState::setEnd},
    {142, &PlayState::setBlack},   {144.5, &PlayState::stopMusic},
};

}  // namespace

Ref<PlayState> PlayState::ref;

PlayState::PlayState(int maxSize) : KsState(maxSize) {}

PlayState::~PlayState() = default;

// Null when no battle was made or the last one is destroyed; Plane uses this to skip its battle
// work.
PlayState* PlayState::current() {
    if (!ref || ref->_destroyed) return nullptr;
    return ref.get();
}

// --- creation

void PlayState::create() {
    KsState::create();
    // ref is set at once, because the objects built below look the battle up through current().
    ref = Ref<PlayState>(this);
    _destroyed = false;
    // The weapon table is rebuilt before the turrets are made, further down.
    G::init();

    spriteCursor = platform::create<KsSprite>();
    spriteCursor->loadGraphic(Embed::CURSOR);
    if (KsG::mouse) KsG::mouse->load(spriteCursor->get_pixels());

    // Made here but added to the state only at the end, so bullets are drawn over the ship layers
    // and under the splashes, effects, planes and halo.
    bulletManager = platform::create<BulletManager>();

    // The menu's music, faded out, is replaced by the battle's track.
    if (KsG::sound && KsG::sound->music) KsG::sound->music->set_volume(1.0);
    playMusic();

    KsG::cameras->set_bgColor(static_cast<int>(0xFFFF83FFu));
    // Made now, because the halo is put in it, but added to the state last, so the halo and the
    // shards are drawn over everything else.
    haloGroup = newGroup();

    auto background = platform::create<KsSprite>(0, 0, platform::Dynamic(Embed::BACK));
    // Centred on the view, whatever the picture's size.
    background->set_x(G::width * 0.5 - background->get_width() * 0.5);
    background->set_y(G::height * 0.5 - background->get_height() * 0.5);
    // The sea reaches past the view by exactly the strongest shake; snapped to whole screen
    // pixels at a zoom that is not a whole number, it would fall a pixel short of the view's
    // right or bottom edge at the shake's full reach and let the background fill show there.
    background->set_pixelPerfectRender(false);
    add(background);

    // The light overlay covers the view exactly and follows the shaking scroll. Rounding its
    // position to whole pixels (the world position before the fractional scroll is taken off,
    // the screen position at a zoom that is not a whole number) would leave the view's last
    // columns and rows unlit, brighter than their neighbours.
    halo = platform::create<KsSprite>(0, 0, platform::Dynamic(Embed::HALO));
    halo->pixelPerfectPosition = false;
    halo->set_pixelPerfectRender(false);
    haloGroup->add(halo);

    // Subs and waves are added before the row layers, so they are drawn under every boat and the
    // ship.
    zGroups.clear();
    subGroup = newGroup();
    add(subGroup);
    waveGroup = newGroup();
    add(waveGroup);

    // The ship comes first: rowsPerSide reads its hitbox height, and the ship can join its layer
    // only once the layers exist.
    buildShip();
    // A pooled point; replaceShakeStrength and destroy hand it back with put.
    strShake = KsPoint::get(0, 0);
    buildBoatRows();
    zGroups[LAYER_OF_SHIP]->add(ship);
    // The turrets are placed relative to the ship's final position.
    buildTurrets();
    tweenShip1();

    // The first plane comes after 0.1 s, the first sub after 12 s and the first boat after 13 s;
    // setStart then adds one-off spawns at 13.75 s.
    TweenService::timer(0.1)->onComplete(later([](PlayState& s) { s.goPlane(); }));
    TweenService::timer(13)->onComplete(later([](PlayState& s) { s.goBoat(); }));
    TweenService::timer(12)->onComplete(later([](PlayState& s) { s.goSub(); }));
    goWave();
    addStageListeners();

    buildSubRows();
    startTimeline();

    add(bulletManager);
    splashGroup = newGroup();
    add(splashGroup);
    fxGroup = newGroup();
    add(fxGroup);
    // Pace 0 until setShake sets 1 at 14 s, setLent 2 at 65 s and setMass2 3 at 104 s.
    period = 0;
    planeGroup = newGroup();
    add(planeGroup);
    add(haloGroup);

    // Added last, so the opening flash covers everything while it fades.
    startFlash();
}

void PlayState::buildShip() {
    ship = platform::create<KsSprite>(0, 0);
    ship->loadGraphic(Embed::SHIP, true, static_cast<int>(SHIP_FRAME_WIDTH),
                      static_cast<int>(SHIP_FRAME_HEIGHT));
    ship->animation->add("stand", {0, 1}, 6, true);
    ship->animation->play("stand");
    // shipWidth keeps the frame width (381) for placeTurrets before the width is shrunk to the
    // hitbox.
    shipWidth = ship->get_width();
    ship->set_width(SHIP_HITBOX_WIDTH);
    ship->set_height(SHIP_HITBOX_HEIGHT);
    ship->offset->set(SHIP_OFFSET_X, SHIP_OFFSET_Y);
    // With the view at 680×512: x = 340 - 170 - 4 = 166 and y = 256 - 25 = 231.
    ship->set_x(G::width * 0.5 - SHIP_HITBOX_WIDTH * 0.5 - 4);
    ship->set_y(G::height * 0.5 - SHIP_HITBOX_HEIGHT * 0.5);

    // Idle drift: 8 px down and 16 px right and back, endlessly.
    TweenService::tween(ship, 1.5, {{"y", ship->y + 8}}, false)
        ->repeat(-1)
        ->ease(platform::Sine::easeInOut)
        ->reflect();
    TweenService::tween(ship, 2.0, {{"x", ship->x + 16}}, false)
        ->repeat(-1)
        ->ease(platform::Sine::easeInOut)
        ->reflect();
}

// Rows per side of the ship: (256 - (50 - 50) / 2) / 32 = 8 with a 512-pixel view and a 50-pixel
// hitbox; a taller hitbox leaves fewer rows.
int PlayState::rowsPerSide() const {
    double shipHeightNow = ship ? ship->get_height() : SHIP_HITBOX_HEIGHT;
    return platform::toInt((G::height / 2.0 - (shipHeightNow - 50) / 2.0) / ROW_SPACING);
}

// First lower row: 256 with the default view and hitbox, right at the ship's middle band.
double PlayState::lowerRowsTop() const {
    double shipHeightNow = ship ? ship->get_height() : SHIP_HITBOX_HEIGHT;
    return G::height / 2.0 + (shipHeightNow - 50) / 2.0;
}

void PlayState::buildBoatRows() {
    int rows = rowsPerSide();
    rowBoat.clear();
    // A drawing layer follows each row, with one more in the middle, so a boat of a lower row
    // is drawn over the boats of the rows above it.
    for (int i = 0; i < rows; ++i) {
        // Upper rows at y = -15, 17, … up to 209 for eight rows.
        rowBoat.push_back(SpawnRow{static_cast<double>(i * 32 - 15)});
        addLayer();
    }
    addLayer();
    for (int j = 0; j < rows; ++j) {
        rowBoat.push_back(SpawnRow{lowerRowsTop() + j * ROW_SPACING});
        addLayer();
    }
}

void PlayState::buildSubRows() {
    int rows = rowsPerSide();
    rowSub.clear();
    for (int i = 0; i < rows; ++i) {
        // A random offset for each row, drawn once per battle; sub rows place subs only and get no
        // layer of their own.
        int jitter = platform::RuntimeRandom::randomInt(8);
        rowSub.push_back(SpawnRow{static_cast<double>(i * 32 - jitter - 8)});
    }
    for (int j = 0; j < rows; ++j) {
        int jitter = platform::RuntimeRandom::randomInt(10) - 5;
        rowSub.push_back(SpawnRow{lowerRowsTop() + j * ROW_SPACING + jitter});
    }
}

void PlayState::addLayer() {
    auto layer = newGroup();
    zGroups.push_back(layer);
    add(layer);
}

// Three anti-aircraft turrets (type 0), two cannons (type 1) and a torpedo tube (type 2), matching
// the rows of G::BULLETS. These first places are only a start: placeTurrets moves them every
// update.
void PlayState::buildTurrets() {
    const auto& layer = zGroups[LAYER_OF_SHIP];
    auto placed = [&](int type, double dx, double dy) {
        auto t = platform::create<Turret>(type);
        t->set_x(ship->x + dx);
        t->set_y(ship->y + dy);
        return t;
    };
    // Here w is the hitbox width (340), since buildShip has already shrunk it.
    double w = ship->get_width();
    turret = placed(0, 35, 50);
    turret2 = placed(0, w - 45, 50);
    turret3 = placed(0, 142, 70);
    cannon = placed(1, w - 80, 55);
    cannon2 = placed(1, w - 148, 45);
    cannon2->ID = 2;
    torpille = placed(2, 72, 52);
    for (const auto& t : {turret, turret2, turret3, cannon, cannon2, torpille}) layer->add(t);
}

void PlayState::startTimeline() {
    for (const auto& step : TIMELINE) schedule(step.seconds, step.step);
}

void PlayState::schedule(double seconds, void (PlayState::*step)()) {
    // A no-value tween of the state itself acts as a timer; its target is the state, so destroy's
    // stop of the state cancels it.
    TweenService::tween(Ref<PlayState>(this), seconds, {}, false)
        ->onComplete(later([step](PlayState& s) { (s.*step)(); }));
}

void PlayState::startFlash() {
    if (KsG::sound) KsG::sound->play(platform::Dynamic(std::string("cannon4")), 1.0);
    _flash = platform::create<KsSprite>();
    // 50 pixels larger than the view, set 25 pixels beyond each edge.
    _flash->makeGraphic(G::width + 50, G::height + 50, static_cast<int>(0xFFFFFFFFu));
    _flash->set_x(-25);
    _flash->set_y(-25);
    add(_flash);
    TweenService::tween(_flash, 0.5, {{"alpha", 0}}, false)
        ->ease(platform::Sine::easeOut)
        ->delay(0.1);
}

platform::Callback<void()> PlayState::later(std::function<void(PlayState&)> action) {
    // The closure holds a strong reference, so the state outlives any pending timer. A step that
    // fires after destroy finds _destroyed set and does nothing.
    Ref<PlayState> self(this);
    return [self, action = std::move(action)]() {
        if (!self->_destroyed) action(*self);
    };
}

// --- stage listeners

void PlayState::addStageListeners() {
    platform::Stage* stage = platform::Application::stage();
    // Without a stage no listener is added, and removeStageListeners then has nothing to do.
    if (!stage) return;
    // Remembered so removal goes to the stage that got the listeners.
    _listenedStage = stage;
    stage->addEventListener(platform::MouseEvent::RIGHT_MOUSE_DOWN,
                            platform::EventListener::bind(this, &PlayState::rightClick));
    stage->addEventListener(platform::MouseEvent::RIGHT_MOUSE_UP,
                            platform::EventListener::bind(this, &PlayState::rightClickUp));
}

void PlayState::removeStageListeners() {
    if (!_listenedStage) return;
    // Only while the same stage is still the application's: a replaced stage is gone.
    if (platform::Application::stage() == _listenedStage) {
        _listenedStage->removeEventListener(
            platform::MouseEvent::RIGHT_MOUSE_DOWN,
            platform::EventListener::bind(this, &PlayState::rightClick));
        _listenedStage->removeEventListener(
            platform::MouseEvent::RIGHT_MOUSE_UP,
            platform::EventListener::bind(this, &PlayState::rightClickUp));
    }
    // Cleared in every case, so a second call does nothing.
    _listenedStage = nullptr;
}

void PlayState::rightClick(platform::Event*) { rightMouse = true; }

void PlayState::rightClickUp(platform::Event*) { rightMouse = false; }

// --- destruction

void PlayState::destroy() {
    // Once only: a second destroy would return strShake to the pool again.
    if (_destroyed) return;
    _destroyed = true;
    removeStageListeners();
    // The tweens of the battle's own objects would otherwise keep writing into them (the
    // ship's scale and the shake strength are pooled points, reused once given back).
    for (const Ref<platform::Object>& target : tweenedParts()) {
        // The parts may be null (no flash fade yet, no cover yet); those are skipped.
        if (target) TweenService::stop(target, nullptr, false, false);
    }
    // A state switch, whichever way it was asked for, resets every tween before it destroys the
    // battle: then there is nothing to stop, and no need to walk the battle's thousands of
    // members looking for it. This is for a battle destroyed some other way.
    if (TweenService::runningCount() > 0) stopTweensOfMembers(*this);
    // This stops the timeline steps and setEnd's tween of nextExploEnd, all of which target the
    // state.
    TweenService::stop(Ref<platform::Object>(this), nullptr, false, false);
    // Returned to the pool and dropped, so no tween or step can write into a reused point.
    if (strShake) strShake->put();
    strShake = nullptr;
    KsState::destroy();
    // The base destroy runs first, while the members are still referenced; after it the battle's
    // own references are dropped.
    turret = turret2 = turret3 = cannon = cannon2 = torpille = nullptr;
    bulletManager = nullptr;
    ship = ship2 = halo = spriteCursor = _flash = _black = nullptr;
    subGroup = fxGroup = splashGroup = waveGroup = haloGroup = planeGroup = nullptr;
    // The idle emitters are emptied with the battle they were kept for.
    idleSmoke.clear();
    idleSpray.clear();
    zGroups.clear();
    rowBoat.clear();
    rowSub.clear();
}

// Recursive: each member's tweens stop, and its scale's too if it is a sprite; the walk goes down
// into every group that has members.
void PlayState::stopTweensOfMembers(const Group& group) {
    for (int i = 0; i < group.members.length(); ++i) {
        Ref<kestrel::KsBasic> member = group.members.get(i);
        if (!member) continue;
        TweenService::stop(member, nullptr, false, false);
        if (auto sprite = member.as<KsSprite>(); sprite && sprite->scale) {
            TweenService::stop(sprite->scale, nullptr, false, false);
        }
        if (auto inner = member.as<Group>(); inner && inner->hasMembers())
            stopTweensOfMembers(*inner);
    }
}

std::vector<Ref<platform::Object>> PlayState::tweenedParts() const {
    std::vector<Ref<platform::Object>> parts{ship, strShake, _flash, _black};
    // The ship's scale carries the breathing tweens of tweenShip1 and tweenShip2.
    if (ship) parts.push_back(ship->scale);
    return parts;
}

// --- update

void PlayState::update(double elapsed) {
    KsState::update(elapsed);
    // The base update can end the battle (a state switch); then nothing below may run.
    if (_destroyed) return;

    // Counts updates. In the closing phase a burst comes on the first update past nextExploEnd:
    // with 80, one in every 81 updates; as setEnd's tween brings it down to 2, one in every 3.
    timerEnd += 1;
    if (end && timerEnd > nextExploEnd) {
        timerEnd = 0;
        closingBurst();
    }
    FullscreenKey::update();
    placeTurrets();
    shakeStep();
    // The overlay follows the shaking scroll, so it stays fixed on the view.
    if (halo && cameraScroll()) {
        halo->set_x(cameraScroll()->x);
        halo->set_y(cameraScroll()->y);
    }
}

void PlayState::placeTurrets() {
    if (!ship) return;
    // The top-left of the drawn frame, not of the hitbox, and shipWidth is the frame width:
    // turret2 sits at frame x + 381 - 29 = frame x + 352.
    const double x = ship->x - SHIP_OFFSET_X;
    const double y = ship->y - SHIP_OFFSET_Y;
    auto place = [](const Ref<Turret>& t, double tx, double ty) {
        if (!t) return;
        t->set_x(tx);
        t->set_y(ty);
    };
    place(turret, x + 85, y + 50);
    place(turret2, x + shipWidth - 29, y + 50);
    place(turret3, x + 196, y + 68);
    place(cannon, x + shipWidth - 93, y + 53);
    place(cannon2, x + shipWidth - 121, y + 49);
    place(torpille, x + 120, y + 52);
}

KsPoint* PlayState::cameraScroll() {
    // None when the camera was destroyed from the console: the shake and the halo then wait
    // for the next state's camera.
    return KsG::camera ? KsG::camera->scroll.get() : nullptr;
}

// Runs only with a camera and a strength point. Without a shake, the scroll snaps back to 0 on
// every update.
void PlayState::shakeStep() {
    if (!cameraScroll() || !strShake) return;
    auto& scroll = *cameraScroll();
    if (!onShake) {
        scroll.set(0, 0);
        return;
    }
    // A random walk: each update adds up to ±strength, clamped to ±strength. With strength 12, a
    // scroll of 10 and a step of +5, the result is 15, clamped to 12. As the strength tweens down,
    // the walk narrows.
    auto jitter = [](double value, double strength) {
        value += (2 * playRandomFloat() - 1) * strength;
        if (value < -strength) value = -strength;
        if (value > strength) value = strength;
        return value;
    };
    double x = jitter(scroll.x, strShake->x);
    double y = jitter(scroll.y, strShake->y);
    scroll.set(x, y);
}

// --- the screen shake

void PlayState::shake(double duration, double strengthX, double strengthY) {
    if (_destroyed) return;
    // A weaker shake never cuts a stronger one short, judged on x only: a running 6 gives way to a
    // new 12, but a new 4 is ignored.
    if (strShake && strShake->x > strengthX) return;
    onShake = true;
    replaceShakeStrength(strengthX, strengthY);
    // A fresh point at full strength fades to a tenth over the duration, then endShake runs.
    TweenService::tween(strShake, duration, {{"x", strengthX / 10}, {"y", strengthY / 10}}, false)
        ->ease(platform::Cubic::easeOut)
        ->onComplete(later([](PlayState& s) { s.endShake(); }));
}

void PlayState::endShake() {
    if (_destroyed) return;
    onShake = false;
    // A zero-strength point stays in place, because shakeStep does nothing without one.
    replaceShakeStrength(0, 0);
}

void PlayState::replaceShakeStrength(double x, double y) {
    if (strShake) {
        // The old point's tween is stopped before the point goes back to the pool, because the
        // pool hands it out again.
        TweenService::stop(strShake, nullptr, false, false);
        strShake->put();
    }
    strShake = KsPoint::get(x, y);
}

// --- timeline steps

void PlayState::playMusic() {
    if (KsG::sound)
        KsG::sound->playMusic(platform::Dynamic(std::string("assets/air.wav")), 1.0, false);
}

void PlayState::setStart() {
    // One-off spawns with again false; they add to the spawners already running and schedule
    // nothing.
    goPlane(false);
    goPlane(false);
    goBoat(false);
    goSub(false);
}

void PlayState::setShake() {
    period = 1;
    goPlane(false);
    goPlane(false);
}

void PlayState::setLentSub() {}

void PlayState::setLent() { period = 2; }

void PlayState::setTalk() {}

void PlayState::setDamn() {
    if (KsG::sound) KsG::sound->play(platform::Dynamic(std::string("damn")));
}

void PlayState::setMass1() { setStart(); }

void PlayState::setMass2() {
    period = 3;
    goPlane(false);
    goPlane(false);
}

void PlayState::setEnd() {
    // end turns on the closing bursts in update. nextExploEnd then falls linearly from 80 to 2
    // over 6.1 s, so the bursts come faster and faster.
    end = true;
    nextExploEnd = 80;
    TweenService::tween(Ref<PlayState>(this), 6.1, {{"nextExploEnd", 2}}, false)
        ->ease(platform::Linear::easeNone);
}

void PlayState::setBlack() {
    _black = platform::create<KsSprite>();
    // 75 pixels past every edge of the view; it fades in over 0.8 s, 2.5 s before stopMusic.
    _black->makeGraphic(G::width + 150, G::height + 150, static_cast<int>(0xFF2A1A30u));
    _black->set_x(-75);
    _black->set_y(-75);
    _black->set_alpha(0);
    add(_black);
    TweenService::tween(_black, 0.8, {{"alpha", 1}}, false)->ease(platform::Sine::easeOut);
}

void PlayState::stopMusic() {
    if (KsG::sound && KsG::sound->music) KsG::sound->music->stop();
    // Every tween is dropped before the switch, so destroy has none left to look for.
    TweenService::reset();
    const platform::ClassInfo* scoreState = platform::ClassInfo::resolve("ScoreState");
    // When no ScoreState class is registered, the battle stays on screen.
    if (!scoreState) return;
    KsG::switchState(scoreState->createInstance().as<kestrel::KsState>());
}

void PlayState::closingBurst() {
    for (int i = 0; i < 3; ++i) {
        // Three wrecks in the middle third of the width, between half and two thirds of the
        // height.
        double x = KsG::random->float_(G::width / 3.0, 2.0 * G::width / 3.0);
        double y = KsG::random->float_(G::height / 2.0, 2.0 * G::height / 3.0);
        platform::create<Debris>(x, y, true);
    }
    if (KsG::sound) KsG::sound->play(platform::Dynamic(std::string("exploplane1")), 0.6);
    for (int i = 0; i < 3; ++i) {
        double cx = KsG::random->float_(G::width / 4.0, 3.0 * G::width / 4.0);
        double cy = KsG::random->float_(2.0 * G::height / 5.0, 3.0 * G::height / 5.0);
        auto shard = platform::create<Shard>();
        // The same size rule as a plane's shards: 0.75 - 0.03i - 0.32r, so from 0.75 down to 0.37.
        // They scatter over 40, 50 and 60 pixels and start 0.06, 0.12 and 0.18 s late.
        double s = 0.75 - 0.03 * i - 0.32 * playRandomFloat();
        shard->scale->set(s, s);
        double size = 10.0 * i + 40;
        shard->set_x(cx + playRandomFloat() * size - size / 2);
        shard->set_y(cy + playRandomFloat() * size - size / 2);
        haloGroup->add(shard);
        shard->start(0.06 * (i + 1));
    }
}

// --- spawners

double PlayState::planeDelay(int pace, double random) {
    // Seconds to the next plane by pace, with random in [0, 1): with 0.5, pace 0 waits 2.5 s and
    // pace 1 waits 0.5 s. goPlane checks the range first, so the -1 is never used.
    switch (pace) {
        case 0: return random * 3 + 1;
        case 1: return random;
        case 2: return random * 2 + 0.5;
        case 3: return random * 0.7;
        default: return -1;
    }
}

double PlayState::boatDelay(int pace, double random) {
    switch (pace) {
        case 1: return random * 2.8 + 1.2;
        // Pace 2 is the slowest for boats: 6 to 9 s between them.
        case 2: return random * 3 + 6;
        case 3: return random * 2.6 + 0.7;
        default: return random * 2.8 + 1;
    }
}

double PlayState::subDelay(int pace, double random) {
    switch (pace) {
        case 1: return random * 5 + 2;
        // Pace 2 is also the slowest for subs: 3 to 10 s.
        case 2: return random * 7 + 3;
        case 3: return random * 4 + 1.5;
        default: return random * 7 + 1;
    }
}

PlayState::FormationOdds PlayState::formationOdds(int pace) {
    // Percent thresholds for the wing planes. With {5, 25}, a draw under 5 brings both wings, a
    // draw from 5 to 25 only the upper wing, and a higher draw none. Paces 1 and 3 use {20, 55}.
    switch (pace) {
        case 0: return {5, 25};
        case 2: return {10, 30};
        default: return {20, 55};
    }
}

void PlayState::goPlane(bool again) {
    if (_destroyed) return;
    auto leader = platform::create<Plane>();
    // Leader height from -100 up to just below the view height minus 50; the leader enters 70
    // pixels past the right edge.
    double leaderY = playRandomFloat() * (G::height + 50) - 100;
    leader->set_y(leaderY);
    leader->set_x(G::width + 70);
    planeGroup->add(leader);
    leader->go();

    double draw = playRandomFloat() * 100;
    FormationOdds odds = formationOdds(period);
    // Wing planes fly behind the leader and are drawn above every layer.
    auto wing = [&](double dy, double x) {
        auto plane = platform::create<Plane>();
        plane->set_y(leaderY + dy);
        plane->set_x(x);
        add(plane);
        plane->go();
    };
    // The wings start 40 and 20 pixels behind the leader, 20 pixels below and above it.
    if (draw < odds.second) wing(20, G::width + 110);
    if (draw < odds.third) wing(-20, G::width + 90);

    if (!again) return;
    if (period < 0 || period > 3) return;
    // Only paces 0 to 3 reschedule; any other pace ends the plane spawner.
    double delay = planeDelay(period, playRandomFloat());
    TweenService::timer(delay)->onComplete(later([](PlayState& s) { s.goPlane(); }));
}

int PlayState::findFreeRow(std::vector<SpawnRow>& rows, bool skipShipRows) {
    const int count = static_cast<int>(rows.size());
    for (int attempt = 0; attempt < BOAT_ROW_TRIES && count > 0; ++attempt) {
        // Picks may repeat. With more than 9 rows, rows 7 and 8 (y 209 and 256 at the default
        // size, next to the ship) are drawn again. -1 after 25 busy picks or when there are no
        // rows.
        int row = platform::toInt(playRandomFloat() * count);
        while (skipShipRows && count > 9 && (row == 7 || row == 8))
            row = platform::toInt(playRandomFloat() * count);
        if (!rows[row].busy()) return row;
    }
    return -1;
}

void PlayState::goBoat(bool again) {
    if (_destroyed) return;
    // One enemy in three, on average, enters from the left.
    bool inverted = platform::toInt(playRandomFloat() * 3) == 0;
    auto boat = platform::create<Boat>(inverted);
    int row = findFreeRow(rowBoat, true);
    // Without a free row the boat is neither added nor started, but the next spawn is still
    // scheduled.
    if (row >= 0) {
        reserveRow(rowBoat, row, inverted, &PlayState::resetRowBoat);
        boat->set_y(rowBoat[row].y);
        boat->row = row;
    }
    boat->set_x(inverted ? -140 : G::width + 70);
    if (row >= 0) {
        zGroups[row]->add(boat);
        boat->go();
    }
    if (again) {
        double delay = boatDelay(period, playRandomFloat());
        TweenService::timer(delay)->onComplete(later([](PlayState& s) { s.goBoat(); }));
    }
}

void PlayState::goSub(bool again) {
    if (_destroyed) return;
    bool inverted = platform::toInt(playRandomFloat() * 3) == 0;
    auto sub = platform::create<Sub>(inverted);
    int row = findFreeRow(rowSub, false);
    if (row >= 0) {
        reserveRow(rowSub, row, inverted, &PlayState::resetRowSub);
        sub->set_y(rowSub[row].y);
        sub->row = row;
    }
    sub->set_x(inverted ? -70 : G::width + 70);
    if (row >= 0) {
        subGroup->add(sub);
        sub->go();
    }
    if (again) {
        double delay = subDelay(period, playRandomFloat());
        TweenService::timer(delay)->onComplete(later([](PlayState& s) { s.goSub(); }));
    }
}

void PlayState::reserveRow(std::vector<SpawnRow>& rows, int row, bool inverted,
                           void (PlayState::*release)(int, int)) {
    // Both flags are set on reserving. After 3 s the release clears flag 2 for an enemy entering
    // from the left and flag 1 otherwise, through later, so only while the battle lives.
    rows[row].flag1 = true;
    rows[row].flag2 = true;
    // The spawner frees one flag after a while; the enemy frees the other when it ends.
    int flag = inverted ? 2 : 1;
    TweenService::timer(ROW_RELEASE_SECONDS)->onComplete(later([release, row, flag](PlayState& s) {
        (s.*release)(row, flag);
    }));
}

void PlayState::resetRowBoat(int row, int flag) {
    // A row out of range is ignored, since a call by name can pass any number.
    if (row >= 0 && row < static_cast<int>(rowBoat.size())) rowBoat[row].clearFlag(flag);
}

void PlayState::resetRowSub(int row, int flag) {
    if (row >= 0 && row < static_cast<int>(rowSub.size())) rowSub[row].clearFlag(flag);
}

void PlayState::goWave() {
    if (_destroyed) return;
    // One wave now, the next within 0.8 s, as long as the battle lives.
    platform::create<Wave>();
    TweenService::timer(playRandomFloat() * 0.8)->onComplete(later([](PlayState& s) {
        s.goWave();
    }));
}

void PlayState::getSpawn() {}

// --- the ship's breathing

void PlayState::tweenShip1() {
    if (_destroyed || !ship) return;
    // The breathing loop: the ship grows to 1.01 over 3.5 s, snaps back in 0.35 s, and starts
    // again. It stops once the battle is destroyed or the ship is gone.
    TweenService::tween(ship->scale, 3.5, {{"x", 1.01}, {"y", 1.01}}, false)
        ->ease(platform::Linear::easeNone)
        ->onComplete(later([](PlayState& s) { s.tweenShip2(); }));
}

void PlayState::tweenShip2() {
    if (_destroyed || !ship) return;
    TweenService::tween(ship->scale, 0.35, {{"x", 1}, {"y", 1}}, false)
        ->ease(platform::Linear::easeNone)
        ->onComplete(later([](PlayState& s) { s.tweenShip1(); }));
}

// --- by name

void PlayState::registerClass() {
    using S = PlayState;
    // goSub, goBoat and goPlane are registered with a default of true, so a call by name also
    // schedules the next spawn.
    platform::ClassInfo::define<PlayState>("PlayState")
        .parent<kestrel::KsState>()
        .staticField("ref", &S::ref)
        .field("turret", &S::turret)
        .field("turret2", &S::turret2)
        .field("turret3", &S::turret3)
        .field("cannon", &S::cannon)
        .field("cannon2", &S::cannon2)
        .field("torpille", &S::torpille)
        .field("bulletManager", &S::bulletManager)
        .field("ship", &S::ship)
        .field("ship2", &S::ship2)
        .field("halo", &S::halo)
        .field("rightMouse", &S::rightMouse)
        .field("timerptshake", &S::timerptshake)
        .field("ptshake", &S::ptshake)
        .field("goShake", &S::goShake)
        .field("goFlood", &S::goFlood)
        .field("goMass", &S::goMass)
        .field("goLight", &S::goLight)
        .field("goStart", &S::goStart)
        .field("subGroup", &S::subGroup)
        .field("fxGroup", &S::fxGroup)
        .field("splashGroup", &S::splashGroup)
        .field("waveGroup", &S::waveGroup)
        .field("haloGroup", &S::haloGroup)
        .field("onShake", &S::onShake)
        .field("strShake", &S::strShake)
        .field("period", &S::period)
        .field("lentSub", &S::lentSub)
        .field("end", &S::end)
        .field("timer", &S::timer)
        .field("timerEnd", &S::timerEnd)
        .field("nextExploEnd", &S::nextExploEnd)
        .field("shipWidth", &S::shipWidth)
        .field("shipHeight", &S::shipHeight)
        .field("spriteCursor", &S::spriteCursor)
        .field("planeGroup", &S::planeGroup)
        .method("setBlack", &S::setBlack)
        .method("goWave", &S::goWave)
        .method("playMusic", &S::playMusic)
        .method("setShake", &S::setShake)
        .method("setStart", &S::setStart)
        .method("setLentSub", &S::setLentSub)
        .method("setLent", &S::setLent)
        .method("setDamn", &S::setDamn)
        .method("setTalk", &S::setTalk)
        .method("setMass1", &S::setMass1)
        .method("setMass2", &S::setMass2)
        .method("setEnd", &S::setEnd)
        .method("stopMusic", &S::stopMusic)
        .method("rightClick", &S::rightClick)
        .method("rightClickUp", &S::rightClickUp)
        .method("goSub", &S::goSub, {platform::Dynamic(true)})
        .method("goBoat", &S::goBoat, {platform::Dynamic(true)})
        .method("resetRowBoat", &S::resetRowBoat)
        .method("resetRowSub", &S::resetRowSub)
        .method("goPlane", &S::goPlane, {platform::Dynamic(true)})
        .method("tweenShip1", &S::tweenShip1)
        .method("tweenShip2", &S::tweenShip2)
        .method("shake", &S::shake)
        .method("endShake", &S::endShake)
        .method("getSpawn", &S::getSpawn)
        .constructor<int>({platform::Dynamic(0)});
}
