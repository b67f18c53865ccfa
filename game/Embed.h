/*
 * Holds the game's image paths as string constants, one per picture. The sprites that load them
 * read these constants, for example the boat hull, the plane wreck and the explosion strip, and
 * Embed.cpp publishes them by name.
 */
#pragma once

#include <string>

#include "platform/runtime/Object.h"

// The identifiers of the game's images. Static only.
class Embed : public platform::Object {
public:
    // Deleted so no Embed object can be built; only the constants are used.
    Embed() = delete;

    // Makes the class and its constants known by name ("Embed"); run once by the boot.
    static void registerClass();

    // Each constant is an inline static, so every file that includes this header shares one
    // string; call sites wrap it in Dynamic to load the image.
    static inline const std::string TURRET = "assets/turret.png";
    static inline const std::string TURRET2 = "assets/turret2.png";
    static inline const std::string TURRET3 = "assets/turret3.png";
    static inline const std::string TURRETBOAT = "assets/turretboat.png";
    static inline const std::string BULLET = "assets/bullet.png";
    static inline const std::string BULLET2 = "assets/bullet2.png";
    static inline const std::string TORPEDO = "assets/torpedo.png";
    static inline const std::string SHIP = "assets/ship.png";
    // Boat loads this as a strip of 180 by 46 frames and animates frames 0 and 1.
    static inline const std::string BOAT = "assets/boat.png";
    static inline const std::string BOATDEBUG = "assets/boatDebug.png";
    // Also the picture of a plane's falling wreck.
    static inline const std::string PLANE = "assets/plane.png";
    static inline const std::string SUB = "assets/sub.png";
    // Boat's explosion loads this as 320 by 220 frames and plays nine of them.
    static inline const std::string XPLOSION = "assets/xplosion.png";
    static inline const std::string XPLOSHARD = "assets/exploshard.png";
    static inline const std::string CANNONTRAIL = "assets/cannonTrail.png";
    static inline const std::string FLOTTE = "assets/flotte.png";
    static inline const std::string WATERPART = "assets/waterpart.png";
    static inline const std::string VARDEL = "assets/vardel.png";
    static inline const std::string WAVE = "assets/wave.png";
    static inline const std::string BACK = "assets/back.png";
    static inline const std::string HALO = "assets/halo.png";
    static inline const std::string BACKMENU = "assets/backmenu.png";
    static inline const std::string BACKMENU2 = "assets/backmenu2.png";
    static inline const std::string TITLE = "assets/title.png";
    static inline const std::string CONTINUE = "assets/continue.png";
    static inline const std::string START = "assets/start.png";
    static inline const std::string TUTO = "assets/tuto.png";
    static inline const std::string BRIEFING = "assets/briefing.png";
    static inline const std::string CURSOR = "assets/cursor.png";
};
