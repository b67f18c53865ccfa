#include "game/WeaponClasses.h"

void registerWeaponClasses() {
}
