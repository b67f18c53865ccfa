#include "game/SceneClasses.h"

void registerSceneClasses() {
}
