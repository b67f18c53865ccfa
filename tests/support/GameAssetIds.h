/*
 * Gives tests one shared, read-only table from each asset identifier the game requests to the kind
 * the manifest must assign it: IMAGE, MUSIC, SOUND or FONT. Images, music and the font are paths
 * under assets/, while sounds are bare names.
 */
#pragma once

#include <map>
#include <string>

namespace testsupport {

// Every asset identifier the game asks for, with the kind the manifest must give it.
inline const std::map<std::string, std::string>& gameAssetIds() {
    // A function-local static is built once, on the first call, and lives until the program ends.
    // The map keeps its keys sorted, so iteration follows identifier order, not the order written
    // here. A repeated key would keep only its first kind.
    static const std::map<std::string, std::string> ids = {
        {"assets/turret.png", "IMAGE"},
        {"assets/turret2.png", "IMAGE"},
        {"assets/turret3.png", "IMAGE"},
        {"assets/turretboat.png", "IMAGE"},
        {"assets/bullet.png", "IMAGE"},
        {"assets/bullet2.png", "IMAGE"},
        {"assets/torpedo.png", "IMAGE"},
        {"assets/ship.png", "IMAGE"},
        {"assets/boat.png", "IMAGE"},
        {"assets/plane.png", "IMAGE"},
        {"assets/sub.png", "IMAGE"},
        {"assets/xplosion.png", "IMAGE"},
        {"assets/exploshard.png", "IMAGE"},
        {"assets/cannonTrail.png", "IMAGE"},
        {"assets/flotte.png", "IMAGE"},
        {"assets/waterpart.png", "IMAGE"},
        {"assets/vardel.png", "IMAGE"},
        {"assets/wave.png", "IMAGE"},
        {"assets/back.png", "IMAGE"},
        {"assets/halo.png", "IMAGE"},
        {"assets/backmenu.png", "IMAGE"},
        {"assets/backmenu2.png", "IMAGE"},
        {"assets/title.png", "IMAGE"},
        {"assets/continue.png", "IMAGE"},
        {"assets/start.png", "IMAGE"},
        {"assets/tuto.png", "IMAGE"},
        {"assets/briefing.png", "IMAGE"},
        {"assets/cursor.png", "IMAGE"},
        {"assets/intro.wav", "MUSIC"},
        {"assets/air.wav", "MUSIC"},
        {"introSpeech", "SOUND"},
        {"cannon3", "SOUND"},
        {"cannon4", "SOUND"},
        {"rocket", "SOUND"},
        {"damn", "SOUND"},
        {"exploplane1", "SOUND"},
        {"crash", "SOUND"},
        {"explosub", "SOUND"},
        {"exploboat1", "SOUND"},
        {"exploboat2", "SOUND"},
        {"assets/m23.ttf", "FONT"},
    };
    // Every call returns the same map by const reference, so callers cannot change it.
    return ids;
}

}  // namespace testsupport
