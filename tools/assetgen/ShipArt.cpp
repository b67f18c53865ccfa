/*
 * Paints the battleship sprite sheet: two kFrameW by kFrameH frames side by side in one image,
 * saved as assets/ship.png. frame() paints back to front, so smoke and foam come first and are
 * partly covered by the superstructure and hull, followed by gun mounts and the flag. deckY is the
 * one sheer curve shared by the hull outline, deck strip, portholes, plate seams and railing,
 * which keeps them aligned. The frame index (0 or 1) shifts only the smoke, foam and flag, so the
 * hull and guns stay identical between frames.
 */
#include "tools/assetgen/ShipArt.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

// Each frame is this size; the sheet is twice as wide.
constexpr int kFrameW = 381, kFrameH = 81;

// Deck height at x: the sheer rises toward the bow.
float deckY(float x) {
    // t runs from 0 at the stern to 1 at x = 381, so the deck falls from y 48 to y 39 (smaller y
    // is higher). The cubic keeps it nearly flat aft: at x = 190 it is about 46.9, at x = 340
    // about 41.6.
    const float t = x / kFrameW;
    return 48.0f - 9.0f * t * t * t;
}

void hull(Canvas& c) {
    // Walks once around the hull: along the deck to the raised bow tip at (379, 35), down the
    // stem, flat along the keel at y = 76, and up the stern.
    Contour outline{{12, 48},          {30, deckY(30)}, {120, deckY(120)}, {250, deckY(250)},
                    {340, deckY(340)}, {379, 35},       {372, 52},         {360, 68},
                    {346, 76},         {60, 76},        {30, 72},          {15, 62}};
    const Noise noise(7);
    c.fill(outline, [&](float x, float y) {
        // Noise is sampled with x stretched less than y (0.15 against 0.6), so the grain is
        // elongated horizontally. It is scaled by 0.08 and used as the brightness factor 1 -
        // grain.
        const float grain = noise.fractal(x * 0.15f, y * 0.6f, 3) * 0.08f;
        Rgba base =
            Rgba::hex(0x97A1AB).mix(Rgba::hex(0x4A525C), std::clamp((y - 40) / 34.0f, 0.0f, 1.0f));
        // Below y = 67 the red shading uses (y - 67)/10, which is unclamped; at the keel (y = 76)
        // it reaches 0.9.
        if (y > 67)
            base =
                Rgba::hex(0x9A3326).mix(Rgba::hex(0x5C1D16), (y - 67) / 10);  // below the waterline
        return base.scaled(1.0f - grain);
    });
    // Boot-top stripe at the waterline and the deck edge.
    c.fill(Contour{{22, 66}, {364, 66}, {362, 68}, {24, 68}}, Rgba::hex(0x24292F));
    Contour deck;
    for (float x = 14; x <= 377; x += 6) deck.push_back({x, deckY(x) - 0.5f});
    for (float x = 377; x >= 14; x -= 6) deck.push_back({x, deckY(x) + 2.5f});
    c.fill(deck, Rgba::hex(0xC9C3B4));
    // Portholes and hull plates.
    for (float x = 40; x < 350; x += 11)
        c.fillEllipse(x, deckY(x) + 10, 1.1f, 1.1f, Rgba::hex(0x20252B));
    // Plate seams every 40 px run from 4 below the deck down to y = 64, stopping just above the
    // boot-top stripe at 66.
    for (float x = 60; x < 360; x += 40)
        c.line({x, deckY(x) + 4}, {x, 64}, 0.7f, Rgba::hex(0x3A4149, 0.5f));
    // Deck railing.
    for (float x = 18; x < 374; x += 3)
        c.fillRect(x, deckY(x) - 3, 0.6f, 3, Rgba::hex(0x59626D, 0.8f));
    Contour rail;
    // The rail line sits at deckY - 3.2, just over the tops of the 3-pixel stanchions drawn at
    // deckY - 3.
    for (float x = 18; x <= 374; x += 8) rail.push_back({x, deckY(x) - 3.2f});
    c.stroke(rail, 0.7f, Rgba::hex(0x59626D, 0.9f), false);
    // Anchor at the bow.
    c.fillEllipse(362, 47, 2.2f, 2.2f, Rgba::hex(0x2A2F35));
}

void superstructure(Canvas& c) {
    // One gradient spans y 10 to 47 and is shared by the stacked deckhouse levels, so their
    // shading lines up across levels.
    const Paint grey = Canvas::vertical(Rgba::hex(0xB7C0C9), Rgba::hex(0x6B7480), 10, 47);
    c.fill(Contour{{132, 47}, {134, 32}, {238, 32}, {244, 45}}, grey);  // deckhouse
    c.fill(Contour{{150, 32}, {152, 22}, {222, 22}, {226, 32}}, grey);  // second level
    c.fill(Contour{{198, 22}, {200, 11}, {228, 11}, {232, 22}}, Rgba::hex(0xA5AFB9));  // bridge
    c.fillRect(199, 9, 30, 2.4f, Rgba::hex(0x59626D));
    for (float x = 203; x < 228; x += 5)
        c.fillRect(x, 14, 3, 3, Rgba::hex(0x1C242C));  // bridge windows
    for (float x = 140; x < 234; x += 8)
        c.fillRect(x, 37, 4, 3, Rgba::hex(0x2A323A));  // deckhouse windows
    for (float x = 158; x < 218; x += 9) c.fillRect(x, 25, 4, 2.5f, Rgba::hex(0x2A323A));
    // Funnel, raked back, with a black cap.
    const Contour funnel{{165, 22}, {170, 4}, {188, 4}, {190, 22}};
    c.fill(funnel, Canvas::vertical(Rgba::hex(0x9EA8B2), Rgba::hex(0x59626D), 4, 22));
    // The cap (y 3 to 8) and the band (y 10.5 to 13) are filled over the funnel, so they must come
    // after it.
    c.fill(Contour{{169, 8}, {170, 3}, {188, 3}, {188.5f, 8}}, Rgba::hex(0x1B1F24));
    c.fill(Contour{{167.5f, 13}, {168.2f, 10.5f}, {189, 10.5f}, {189.3f, 13}}, Rgba::hex(0xB8322A));
    // Mast with a yard and radar.
    c.line({240, 22}, {240, 0.5f}, 1.6f, Rgba::hex(0x3F464F));
    c.line({232, 5}, {248, 5}, 1.2f, Rgba::hex(0x3F464F));
    c.fillRect(236, 0, 8, 2, Rgba::hex(0x59626D));
    c.line({120, 44}, {120, 24}, 1.0f, Rgba::hex(0x3F464F));  // aft mast
    // Aft deckhouse with its own funnel, and a breakwater ahead of the front guns.
    c.fill(Contour{{96, 47}, {98, 38}, {126, 38}, {128, 47}}, grey);
    for (float x = 101; x < 124; x += 7) c.fillRect(x, 41, 3, 2.5f, Rgba::hex(0x2A323A));
    c.fill(Contour{{104, 38}, {106, 29}, {116, 29}, {117, 38}},
           Canvas::vertical(Rgba::hex(0x9EA8B2), Rgba::hex(0x59626D), 29, 38));
    c.fillRect(105.6f, 28.5f, 10.6f, 2.5f, Rgba::hex(0x1B1F24));
    c.fill(Contour{{318, 45}, {326, 40}, {332, 44.5f}}, Rgba::hex(0x8A949E));
    // Lifeboats.
    c.fillEllipse(142, 30, 7, 2, Rgba::hex(0xE7E2D6));
    c.fillEllipse(232, 30, 6, 2, Rgba::hex(0xE7E2D6));
}

// Round mounts under the turrets, in picture coordinates of the six pivots.
void gunMounts(Canvas& c) {
    // Mounts are ellipses squashed to 0.55 height so the round bases read as seen from the side.
    // The dark one is 1 px larger and drawn 0.5 lower as a rim; radius 9 gives a dark 10 x 5.95
    // under a light 9 x 4.95.
    const Vec mounts[] = {{85, 50}, {352, 50}, {196, 68}, {288, 53}, {260, 49}, {120, 52}};
    const float radius[] = {5, 5, 4, 9, 9, 7};
    for (int i = 0; i < 6; ++i) {
        c.fillEllipse(mounts[i].x, mounts[i].y + 1.5f, radius[i] + 1, radius[i] * 0.55f + 1,
                      Rgba::hex(0x2E343B));
        c.fillEllipse(mounts[i].x, mounts[i].y + 1, radius[i], radius[i] * 0.55f,
                      Rgba::hex(0x818B96));
    }
}

void smokeAndFoam(Canvas& c, int frame) {
    // Funnel smoke drifting aft (left); the two frames shift the puffs.
    const float shift = frame * 5.0f;
    for (int i = 0; i < 4; ++i) {
        // Each puff sits 12 px further aft and slightly lower; frame 1 moves them all 5 px left.
        // Radius grows from 2.6 to 5, but height is capped at 3.8, and alpha fades from 0.6 to
        // 0.24.
        const float x = 168 - i * 12 - shift, y = 4.0f + i * 0.6f;
        const float r = 2.6f + i * 0.8f;
        c.fillEllipse(x, y, r * 1.5f, std::min(r, 3.8f), Rgba::hex(0x4A4F55, 0.6f - i * 0.12f));
    }
    // Bow wave and wake at the waterline.
    const Rgba foam = Rgba::hex(0xF2F8FF, 0.85f);
    for (int i = 0; i < 6; ++i) {
        // Bow-wave ellipses run from x 300 to 360 and widen from 8 to 15.5; odd ones sit 1 px
        // higher. Frame 1 moves them 4 px forward.
        const float x = 300 + i * 12 + (frame ? 4 : 0), w = 8 + i * 1.5f;
        c.fillEllipse(x, 76.5f - (i % 2), w, 2.2f, foam.withAlpha(0.45f + 0.08f * i));
    }
    // The bow splash moves 2 px aft in frame 1, while the stern wake below moves 5 px per frame.
    c.fillEllipse(371 - frame * 2, 72, 7, 5, foam);
    for (int i = 0; i < 6; ++i)
        c.fillEllipse(20 + i * 10 + frame * 5, 76.5f, 6, 1.8f, foam.withAlpha(0.5f));
}

// Draw order matters: each later call paints over the earlier ones.
Canvas frame(int index) {
    Canvas c(kFrameW, kFrameH);
    smokeAndFoam(c, index);
    superstructure(c);
    hull(c);
    gunMounts(c);
    // Flag at the stern, waving between frames.
    c.line({20, 47}, {20, 32}, 1.0f, Rgba::hex(0x2A2F35));
    // Only the middle points of the flag move, by plus or minus 1.5 px, so the fly ripples between
    // the two frames.
    const float wave = index ? 1.5f : -1.5f;
    c.fill(Contour{{20, 32}, {30, 33 + wave}, {38, 32}, {38, 39}, {30, 40 + wave}, {20, 39}},
           Rgba::hex(0x2D5AA8));
    // The white stripe follows the same wave offset, so it stays inside the flag.
    c.fill(
        Contour{{20, 35}, {30, 36 + wave}, {38, 35}, {38, 36.5f}, {30, 37.5f + wave}, {20, 36.5f}},
        Rgba::hex(0xF0F0F0));
    return c;
}

}  // namespace

void ShipArt::make(AssetSink& sink) {
    Canvas sheet(kFrameW * 2, kFrameH);
    // Frame i is placed at x = i * kFrameW.
    for (int i = 0; i < 2; ++i) sheet.draw(frame(i), static_cast<float>(i * kFrameW), 0);
    sink.image("assets/ship.png", sheet);
}

}  // namespace assetgen
