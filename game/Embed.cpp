/*
 * Publishes each image path constant to the runtime under its own name, so code that reaches
 * classes by name can read, for example, Embed.BOAT. The class gets no factory because it is never
 * instantiated.
 */
#include "game/Embed.h"

#include "platform/runtime/ClassBuilder.h"

void Embed::registerClass() {
    // Each name matches its C++ member; a constant left out here stays readable from C++ but
    // cannot be reached by name.
    platform::ClassInfo::define<Embed>("Embed")
        .staticField("TURRET", &Embed::TURRET)
        .staticField("TURRET2", &Embed::TURRET2)
        .staticField("TURRET3", &Embed::TURRET3)
        .staticField("TURRETBOAT", &Embed::TURRETBOAT)
        .staticField("BULLET", &Embed::BULLET)
        .staticField("BULLET2", &Embed::BULLET2)
        .staticField("TORPEDO", &Embed::TORPEDO)
        .staticField("SHIP", &Embed::SHIP)
        .staticField("BOAT", &Embed::BOAT)
        .staticField("BOATDEBUG", &Embed::BOATDEBUG)
        .staticField("PLANE", &Embed::PLANE)
        .staticField("SUB", &Embed::SUB)
        .staticField("XPLOSION", &Embed::XPLOSION)
        .staticField("XPLOSHARD", &Embed::XPLOSHARD)
        .staticField("CANNONTRAIL", &Embed::CANNONTRAIL)
        .staticField("FLOTTE", &Embed::FLOTTE)
        .staticField("WATERPART", &Embed::WATERPART)
        .staticField("VARDEL", &Embed::VARDEL)
        .staticField("WAVE", &Embed::WAVE)
        .staticField("BACK", &Embed::BACK)
        .staticField("HALO", &Embed::HALO)
        .staticField("BACKMENU", &Embed::BACKMENU)
        .staticField("BACKMENU2", &Embed::BACKMENU2)
        .staticField("TITLE", &Embed::TITLE)
        .staticField("CONTINUE", &Embed::CONTINUE)
        .staticField("START", &Embed::START)
        .staticField("TUTO", &Embed::TUTO)
        .staticField("BRIEFING", &Embed::BRIEFING)
        .staticField("CURSOR", &Embed::CURSOR)
        .noFactory();
}
