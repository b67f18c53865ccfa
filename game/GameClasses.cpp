/*
 * Runs the game's by-name registration at boot and, at shutdown, drops the static reference to the
 * current battle.
 */
#include "game/GameClasses.h"

#include "game/Embed.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/SceneClasses.h"
#include "game/WeaponClasses.h"

void registerGameClasses() {
    G::registerClass();
    Embed::registerClass();
    PlayState::registerClass();
    registerWeaponClasses();
    registerSceneClasses();
}

void releaseGameStatics() { PlayState::ref = nullptr; }
