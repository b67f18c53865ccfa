#include "tools/assetgen/VesselArt.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

const Rgba kOutline = Rgba::hex(0x15181C, 0.9f);

// Gunboat, bow on the left, deck gun mount at (53, 28).
Canvas boatFrame(int frame) {
    Canvas c(180, 46);
    const Paint hullPaint = [](float, float y) {
        if (y > 36)
            return Rgba::hex(0x6B2A20).mix(Rgba::hex(0x3E1812),
                                           std::clamp((y - 36) / 6, 0.0f, 1.0f));
        return Rgba::hex(0x6E6A5C).mix(Rgba::hex(0x3B3932), std::clamp((y - 28) / 9, 0.0f, 1.0f));
    };
    // Bow wave and wake (the two frames move the foam).
    const Rgba foam = Rgba::hex(0xF2F8FF);
    c.fillEllipse(10 + frame * 2, 39, 9, 4, foam.withAlpha(0.8f));
    for (int i = 0; i < 5; ++i)
        c.fillEllipse(150 + i * 7 + frame * 4, 41 + (i % 2), 7, 2,
                      foam.withAlpha(0.6f - i * 0.08f));
    // Superstructure: cabin, bridge, mast, funnel.
    const Paint cabin = Canvas::vertical(Rgba::hex(0x9D978A), Rgba::hex(0x5C584D), 8, 30);
    c.fill(Contour{{78, 30}, {82, 17}, {140, 17}, {146, 30}}, cabin);
    c.fill(Contour{{86, 17}, {90, 8}, {116, 8}, {118, 17}}, cabin);
    for (float x = 92; x < 114; x += 6) c.fillRect(x, 10.5f, 4, 3, Rgba::hex(0x1B2026));
    for (float x = 88; x < 140; x += 9) c.fillRect(x, 21, 4, 3, Rgba::hex(0x1B2026));
    c.fill(Contour{{122, 17}, {125, 5}, {135, 5}, {136, 17}},
           Canvas::vertical(Rgba::hex(0x4A463E), Rgba::hex(0x2A2823), 5, 17));
    c.fillRect(124.6f, 5, 10.8f, 2.5f, Rgba::hex(0xB03A2E));
    c.line({104, 8}, {104, 0.5f}, 1.2f, Rgba::hex(0x2A2823));
    c.line({98, 3}, {110, 3}, 1.0f, Rgba::hex(0x2A2823));
    // Hull: low, sharp bow on the left, square stern on the right.
    Contour hull{{1, 24}, {30, 28}, {175, 28}, {177, 38}, {168, 42}, {30, 42}, {12, 36}};
    c.fill(hull, hullPaint);
    c.fill(Contour{{1, 24}, {30, 28}, {175, 28}, {175, 30}, {30, 30}, {4, 26}},
           Rgba::hex(0xB5AE9C));
    for (float x = 36; x < 170; x += 12) c.fillEllipse(x, 33, 1, 1, Rgba::hex(0x1B2026));
    c.fill(Contour{{14, 36.5f}, {172, 36.5f}, {172, 38}, {16, 38}}, Rgba::hex(0x1F2125));
    // Deck gun mount toward the bow.
    c.fillEllipse(53, 28.5f, 6, 2.5f, Rgba::hex(0x3B3932));
    // Enemy flag at the stern, waving between frames.
    c.line({168, 28}, {168, 12}, 1.0f, Rgba::hex(0x2A2823));
    const float w = frame ? 1.2f : -1.2f;
    c.fill(Contour{{168, 12}, {174, 13 + w}, {179, 12}, {179, 18}, {174, 19 + w}, {168, 18}},
           Rgba::hex(0xC8281E));
    c.outline(kOutline);
    return c;
}

// Fighter plane seen from the side, nose to the left: fuselage, canopy, a wing seen slightly
// from below, tail, a spinning propeller and a red roundel.
Canvas plane() {
    Canvas c(34, 16);
    const Paint body = Canvas::vertical(Rgba::hex(0xA4AC82), Rgba::hex(0x4E5638), 3, 12);
    c.fill(Contour{{25, 7}, {30, 1}, {33.5f, 1}, {32.5f, 8}}, body);  // tail fin
    c.fill(
        Shapes::smooth(
            Contour{{3, 7.5f}, {8, 4.5f}, {20, 5}, {32, 6.5f}, {32, 8.5f}, {18, 10.5f}, {6, 10.5f}},
            5),
        body);
    c.fill(Contour{{8, 9}, {19, 8.5f}, {16, 15}, {10, 15}},
           Canvas::vertical(Rgba::hex(0x6A7350), Rgba::hex(0x30361F), 8.5f, 15));  // wing
    c.fillEllipse(14, 4.8f, 4.5f, 2.4f, Rgba::hex(0xBFE4F2));                      // canopy
    c.fillEllipse(12.8f, 4.2f, 1.8f, 0.9f, Rgba::hex(0xFFFFFF, 0.9f));
    c.fillEllipse(13, 12, 2.2f, 2.2f, Rgba::hex(0xFFFFFF));  // roundel on the wing
    c.fillEllipse(13, 12, 1.4f, 1.4f, Rgba::hex(0xC8281E));
    c.fillRect(3.5f, 6, 2, 3.5f, Rgba::hex(0x30343A));             // engine cowling
    c.fillRect(1.2f, 2.5f, 1.3f, 11, Rgba::hex(0xD7DDE2, 0.75f));  // propeller disc
    c.fillEllipse(2.4f, 7.8f, 1.5f, 1.5f, Rgba::hex(0xC8281E));
    c.fill(Contour{{26, 8}, {33, 8}, {33, 9.6f}, {27, 10}}, Rgba::hex(0x3E4530));  // tail plane
    c.outline(kOutline);
    return c;
}

// Submarine just under the surface, bow to the left.
Canvas subFrame(int frame) {
    Canvas c(101, 25);
    const Paint body = Canvas::vertical(Rgba::hex(0x56646E), Rgba::hex(0x1E262C), 8, 22);
    c.fill(Contour{{40, 12}, {44, 4}, {60, 4}, {64, 12}}, body);  // conning tower
    c.line({52, 3.5f}, {52, 1.5f}, 1.2f, Rgba::hex(0x1E262C));    // periscope
    c.line({52.5f, 1.6f}, {49, 1.6f}, 1.2f, Rgba::hex(0x1E262C));
    c.fill(Shapes::smooth(Contour{{2, 15},
                                  {10, 10.5f},
                                  {50, 10},
                                  {88, 11.5f},
                                  {96, 15},
                                  {88, 19},
                                  {50, 21},
                                  {10, 20}},
                          6),
           body);
    c.fill(Contour{{90, 9}, {97, 7}, {97, 23}, {90, 21}}, Rgba::hex(0x2A343B));  // rudder
    c.fillRect(12, 13, 70, 1, Rgba::hex(0x8495A0, 0.5f));
    for (float x = 18; x < 80; x += 10) c.fillEllipse(x, 16.5f, 0.9f, 0.9f, Rgba::hex(0x10161A));
    c.outline(Rgba::hex(0x0C1013, 0.8f));
    // Propeller wash (frames alternate) and a thin veil of water over the hull.
    for (int i = 0; i < 3; ++i)
        c.fillEllipse(98.5f - (i + frame) % 2, 12 + i * 3 + frame, 1.4f, 1.4f,
                      Rgba::hex(0xE6F4FF, 0.7f));
    c.shade([](int, int y, const Rgba& p) {
        Rgba tinted = p.mix(Rgba::hex(0x2F6E7E, p.a), 0.25f + y * 0.01f);
        tinted.a = p.a;
        return tinted;
    });
    return c;
}

template <typename Make>
Canvas strip(int frames, int width, int height, Make make) {
    Canvas sheet(width * frames, height);
    for (int i = 0; i < frames; ++i) sheet.draw(make(i), static_cast<float>(i * width), 0);
    return sheet;
}

}  // namespace

void VesselArt::make(AssetSink& sink) {
    const Canvas boats = strip(2, 180, 46, boatFrame);
    sink.image("assets/boat.png", boats);
    // Debug picture of the boat: its first frame with the frame's bounds drawn in.
    Canvas debug = boats.crop(0, 0, 180, 46);
    debug.stroke(Shapes::rect(0.5f, 0.5f, 179, 45), 1, Rgba::hex(0xFF00FF));
    sink.image("assets/boatDebug.png", debug);
    sink.image("assets/plane.png", plane());
    sink.image("assets/sub.png", strip(2, 101, 25, subFrame));
}

}  // namespace assetgen
