/*
 * Draws each deck gun and projectile as filled shapes on its own Canvas and hands the results to
 * AssetSink under fixed asset paths. Every builder paints back to front, so later fills cover
 * earlier ones. The guns and the torpedo call outline after their last fill, while the tracer and
 * shell skip it. The torpedo is a sheet of three 30-pixel frames.
 */
#include "tools/assetgen/TurretArt.h"

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

const Rgba kSteel = Rgba::hex(0xB9C2CB);
const Rgba kSteelDark = Rgba::hex(0x6E7884);
const Rgba kBarrel = Rgba::hex(0x59626D);
const Rgba kOutline = Rgba::hex(0x1E2329, 0.9f);

// The two y values are canvas coordinates and should match the shape's top and bottom, as the
// callers pass them, for example 1.5 and 16.5 for the cannon house.
Paint metal(float top, float bottom) { return Canvas::vertical(kSteel, kSteelDark, top, bottom); }

// Anti-aircraft gun, 14 x 8, pivot (5, 4): twin light barrels on a round mount.
Canvas antiAircraft() {
    Canvas c(14, 8);
    // Barrels go down first so that the mount ellipse, centred on the pivot (5, 4), covers their
    // inner ends.
    c.fillRect(5, 1.6f, 8.6f, 1.6f, kBarrel);
    c.fillRect(5, 4.8f, 8.6f, 1.6f, kBarrel);
    c.fillRect(12.2f, 1.3f, 1.6f, 2.2f, Rgba::hex(0x3A4048));
    c.fillRect(12.2f, 4.5f, 1.6f, 2.2f, Rgba::hex(0x3A4048));
    c.fillEllipse(5, 4, 3.6f, 3.6f, metal(0.5f, 7.5f));
    c.fillEllipse(4.4f, 3.4f, 1.4f, 1.2f, Rgba::hex(0xE4EAF0));
    c.outline(kOutline);
    return c;
}

// Main cannon, 34 x 18, pivot (10, 9): an armoured house with two long barrels.
Canvas cannon() {
    Canvas c(34, 18);
    for (float y : {5.0f, 10.6f}) {
        c.fillRect(17, y, 15.5f, 2.6f,
                   Canvas::vertical(Rgba::hex(0x8C96A1), Rgba::hex(0x4B535D), y, y + 2.6f));
        c.fillRect(30.2f, y - 0.5f, 2.6f, 3.6f, Rgba::hex(0x3C434B));
    }
    // The house is filled after the barrels so that it hides their bases between x = 17 and x =
    // 21.
    Contour house{{2, 4},   {6, 1.5f},   {16, 1.5f}, {21, 5},
                  {21, 13}, {16, 16.5f}, {6, 16.5f}, {2, 14}};
    c.fill(house, metal(1.5f, 16.5f));
    c.fill(Contour{{6, 3}, {15, 3}, {18, 5.5f}, {5, 5.5f}}, Rgba::hex(0xDDE3E9));
    c.fillEllipse(9, 9, 2.2f, 2.2f, Rgba::hex(0x7A838E));
    c.fillRect(3, 8.4f, 3, 1.2f, Rgba::hex(0x4B535D));
    c.outline(kOutline);
    return c;
}

// Torpedo launcher, 17 x 21, pivot (7, 10.5): three tubes on a turntable.
Canvas launcher() {
    Canvas c(17, 21);
    c.fillEllipse(7, 10.5f, 6.3f, 6.3f, Rgba::hex(0x59626D));
    // Three 4-pixel tubes starting at y = 3, 8.5 and 14 span 3 to 18, centred on the pivot's y of
    // 10.5. The turntable drawn before them lies beneath.
    for (float y : {3.0f, 8.5f, 14.0f}) {
        c.fillRect(2, y, 13.5f, 4,
                   Canvas::vertical(Rgba::hex(0xC8CFD6), Rgba::hex(0x6B7580), y, y + 4));
        c.fillRect(14.2f, y - 0.2f, 1.8f, 4.4f, Rgba::hex(0x343A41));
        c.fillRect(5, y + 0.6f, 1, 2.8f, Rgba::hex(0x59626D));
    }
    c.fillEllipse(7, 10.5f, 2, 2, Rgba::hex(0xE4EAF0));
    c.outline(kOutline);
    return c;
}

// Boat deck gun, 24 x 12, pivot (7, 6): a shielded single barrel, darker enemy colours.
Canvas boatGun() {
    Canvas c(24, 12);
    c.fillRect(8, 4.6f, 14.5f, 2.8f,
               Canvas::vertical(Rgba::hex(0x5E5A52), Rgba::hex(0x2E2C28), 4.6f, 7.4f));
    c.fillRect(20.8f, 4, 2.5f, 4, Rgba::hex(0x22201D));
    // The shield covers the barrel's base, which starts at x = 8.
    Contour shield{{2, 2}, {9, 1}, {13, 4}, {13, 8}, {9, 11}, {2, 10}};
    c.fill(shield, Canvas::vertical(Rgba::hex(0x8E8877), Rgba::hex(0x4C4840), 1, 11));
    c.fillEllipse(7, 6, 1.6f, 1.6f, Rgba::hex(0xB3AC98));
    c.outline(kOutline);
    return c;
}

// Anti-aircraft tracer, pointing right.
Canvas tracer() {
    Canvas c(12, 6);
    // The translucent glow is painted first so the core lies over it, and with no outline its edge
    // stays soft.
    c.fillEllipse(6, 3, 5.6f, 2.6f, Rgba::hex(0xFFD34A, 0.35f));
    c.fill(Contour{{1, 3}, {7, 1.6f}, {11, 3}, {7, 4.4f}},
           Canvas::vertical(Rgba::hex(0xFFF6C8), Rgba::hex(0xFFB020), 1.6f, 4.4f));
    c.fillEllipse(9, 3, 1.6f, 1.1f, Rgba::hex(0xFFFFFF));
    return c;
}

// Cannon shell with a hot glow, pointing right.
Canvas shell() {
    Canvas c(16, 8);
    c.fillEllipse(8, 4, 7.8f, 3.8f, Rgba::hex(0xFF7A1A, 0.3f));
    c.fill(Contour{{1, 4}, {4, 2.4f}, {11, 2.2f}, {15, 4}, {11, 5.8f}, {4, 5.6f}},
           Canvas::vertical(Rgba::hex(0xFFE7A8), Rgba::hex(0xD05A10), 2.2f, 5.8f));
    c.fillEllipse(12, 3.6f, 2, 1, Rgba::hex(0xFFFFFF, 0.9f));
    return c;
}

// Torpedo frame, pointing right: 0 flying over the deck, 1 and 2 running through the water.
Canvas torpedoFrame(int frame) {
    Canvas c(30, 20);
    const bool water = frame > 0;
    if (water) {
        // Bubble wake behind the propeller, shifting between the two frames.
        for (int i = 0; i < 5; ++i) {
            // Bubbles sit 3.2 px apart, and frame 2 shifts them half a step. The parity of i +
            // frame puts each bubble 2 px above or below y = 10: bubble 0 is at (2, 8) in frame 1
            // and at (3.6, 12) in frame 2. Alpha drops from 0.85 to 0.45.
            const float x = 2 + i * 3.2f + (frame == 2 ? 1.6f : 0),
                        y = 10 + ((i + frame) % 2 ? -2.0f : 2.0f);
            c.fillEllipse(x, y, 1.3f, 1.3f, Rgba::hex(0xE8F6FF, 0.85f - i * 0.1f));
        }
        c.fillEllipse(15, 10, 14, 5, Rgba::hex(0xBFE6F5, 0.25f));
    } else {
        c.fillRect(1, 9, 8, 2, Rgba::hex(0xFFFFFF, 0.4f));  // motion streak
    }
    c.fill(Contour{{6, 7}, {3, 5}, {6, 5}, {9, 8}}, Rgba::hex(0x3C434B));  // fins
    c.fill(Contour{{6, 13}, {3, 15}, {6, 15}, {9, 12}}, Rgba::hex(0x3C434B));
    c.fill(Contour{{7, 8}, {24, 7.6f}, {27, 8.6f}, {28.5f, 10}, {27, 11.4f}, {24, 12.4f}, {7, 12}},
           Canvas::vertical(Rgba::hex(0xD5DCE2), Rgba::hex(0x5E6873), 7.6f, 12.4f));
    c.fill(Contour{{24, 7.6f}, {27, 8.6f}, {28.5f, 10}, {27, 11.4f}, {24, 12.4f}},
           Rgba::hex(0xC8281E));                        // warhead
    c.fillRect(5.5f, 9, 1.5f, 2, Rgba::hex(0x2A2F35));  // propeller
    c.outline(kOutline);
    // The tint runs after the outline so it covers the outline too. Mixing toward a colour that
    // carries the pixel's own alpha, then restoring that alpha, leaves transparency unchanged.
    if (water)
        c.shade([](int, int, const Rgba& p) {
            return p.mix(Rgba::hex(0x4A8FB0, p.a), 0.2f).withAlpha(p.a);
        });
    return c;
}

Canvas torpedo() {
    Canvas sheet(90, 20);
    // Frame i starts at x = 30 i, so the three frames fill the 90-pixel sheet exactly.
    for (int i = 0; i < 3; ++i) sheet.draw(torpedoFrame(i), static_cast<float>(i * 30), 0);
    return sheet;
}

}  // namespace

void TurretArt::make(AssetSink& sink) {
    sink.image("assets/turret.png", antiAircraft());
    sink.image("assets/turret2.png", cannon());
    sink.image("assets/turret3.png", launcher());
    sink.image("assets/turretboat.png", boatGun());
    sink.image("assets/bullet.png", tracer());
    sink.image("assets/bullet2.png", shell());
    sink.image("assets/torpedo.png", torpedo());
}

}  // namespace assetgen
