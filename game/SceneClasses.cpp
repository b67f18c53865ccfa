/*
 * Registers by name the menu, the score screen, the submarine and the sea and wreck effect classes
 * in one call, in the order listed here.
 */
#include "game/SceneClasses.h"

#include "game/Debris.h"
#include "game/DebrisPlane.h"
#include "game/MenuState.h"
#include "game/ScoreState.h"
#include "game/Shard.h"
#include "game/Splash.h"
#include "game/Sub.h"
#include "game/Wave.h"

void registerSceneClasses() {
    MenuState::registerClass();
    ScoreState::registerClass();
    Sub::registerClass();
    Splash::registerClass();
    Wave::registerClass();
    Debris::registerClass();
    DebrisPlane::registerClass();
    Shard::registerClass();
}
