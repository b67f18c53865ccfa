#include "game/GameClasses.h"

#include "game/G.h"
#include "game/MenuState.h"

void registerGameClasses() {
    G::registerClass();
    MenuState::registerClass();
}
