#include "tools/assetgen/SeaArt.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/FontFiles.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

namespace {

// Sea seen from above at an angle: deep colour with stretched wave ripples and glints. Larger
// than the screen, so the battle's shake never uncovers its edges.
Canvas battleSea() {
    Canvas c(780, 612);
    const Noise big(1), ripple(2), glint(3);
    c.shade([&](int x, int y, const Rgba&) {
        const float fy = static_cast<float>(y) / 612;
        Rgba base = Rgba::hex(0x2F7E93).mix(Rgba::hex(0x123E55), fy);
        const float swell = big.fractal(x * 0.006f, y * 0.02f, 3);
        const float waves = ripple.fractal(x * 0.03f, y * 0.11f, 4);
        base = base.scaled(0.8f + swell * 0.35f);
        const float crest = std::clamp((waves - 0.58f) * 5.0f, 0.0f, 1.0f);
        base = base.mix(Rgba::hex(0x8FD0DE), crest * 0.45f);
        const float sparkle = glint.value(x * 0.25f, y * 0.6f);
        if (sparkle > 0.93f && waves > 0.5f)
            base = base.mix(Rgba::hex(0xFFFFFF), (sparkle - 0.93f) * 9);
        return base.withAlpha(1);
    });
    return c;
}

// Light overlay above everything: a soft dark vignette at the edges and faint slanted rays of
// light from the top; clear in the middle.
Canvas lightOverlay() {
    Canvas c(680, 512);
    const Noise rays(4);
    c.shade([&](int x, int y, const Rgba&) {
        const float dx = (x + 0.5f - 340) / 340, dy = (y + 0.5f - 256) / 256;
        const float dark = std::clamp((dx * dx + dy * dy - 0.45f) * 0.6f, 0.0f, 0.5f);
        const float beam = rays.value((x + y * 0.45f) * 0.02f, 0.5f);
        const float light = std::clamp((beam - 0.45f) * 0.35f, 0.0f, 0.12f) *
                            std::clamp(1 - y / 300.0f, 0.0f, 1.0f);
        const float alpha = dark + light;
        if (alpha <= 0) return Rgba{};
        return Rgba::hex(0x04121C).mix(Rgba::hex(0xFFF4D6), light / alpha).withAlpha(alpha);
    });
    return c;
}

// Score screen: a night sea under a dark sky, opaque, with a gun sight framing the score. The
// game draws the number left-aligned from x 350 at y 250 in 72 px digits (ink from about
// x 354, y 262 down to y 322, 39 px per digit); the sight's rings and brackets leave that box
// clear, and a painted "SCORE" sits above its left edge.
Canvas scoreBackground() {
    Canvas c(680, 512);
    const Noise n(11);
    c.shade([&](int x, int y, const Rgba&) {
        const float horizon = 300;
        if (y < horizon) {
            Rgba sky = Rgba::hex(0x0C1A22).mix(Rgba::hex(0x2B4651), y / horizon);
            sky = sky.scaled(0.9f + n.fractal(x * 0.01f, y * 0.03f, 3) * 0.25f);
            return sky.withAlpha(1);
        }
        const float d = (y - horizon) / (512 - horizon);
        Rgba sea = Rgba::hex(0x1C3A44).mix(Rgba::hex(0x08161C), d);
        sea = sea.scaled(0.85f + n.fractal(x * 0.03f, y * 0.15f, 3) * 0.3f);
        return sea.withAlpha(1);
    });
    const Rgba radar = Rgba::hex(0x7FD9B8);
    // Centred between a three- and a four-digit score.
    const Vec centre{430, 292};
    for (float r : {100.0f, 140.0f, 180.0f})
        c.stroke(Shapes::ellipse(centre.x, centre.y, r, r, 128), 1.2f,
                 radar.withAlpha(r == 100 ? 0.35f : 0.2f));
    // Cross hairs from the inner ring outward, and ticks around it.
    const Rgba hairColour = radar.withAlpha(0.25f);
    c.line({centre.x - 210, centre.y}, {centre.x - 100, centre.y}, 1, hairColour);
    c.line({centre.x + 100, centre.y}, {680, centre.y}, 1, hairColour);
    c.line({centre.x, centre.y - 210}, {centre.x, centre.y - 100}, 1, hairColour);
    c.line({centre.x, centre.y + 100}, {centre.x, 512}, 1, hairColour);
    for (int i = 0; i < 24; ++i) {
        const float a = i * 6.2832f / 24, len = i % 6 == 0 ? 12.0f : 6.0f;
        const Vec u{std::cos(a), std::sin(a)};
        c.line(centre + u * 100, centre + u * (100 - len), 1.2f, radar.withAlpha(0.35f));
    }
    // Corner brackets around the number's box.
    const float left = 340, top = 250, right = 530, bottom = 334, arm = 16;
    for (const auto& [x, y, dx, dy] : {std::tuple{left, top, 1.0f, 1.0f},
                                       {right, top, -1.0f, 1.0f},
                                       {left, bottom, 1.0f, -1.0f},
                                       {right, bottom, -1.0f, -1.0f}})
        c.stroke(Contour{{x + dx * arm, y}, {x, y}, {x, y + dy * arm}}, 2, radar.withAlpha(0.55f),
                 false);
    const TextRenderer font(FontFiles::boldSans());
    TextRenderer::paint(c, font.render("SCORE", 26, 0, 3), 352, 214,
                        Canvas::solid(radar.withAlpha(0.9f)));
    return c;
}

// Menu: a stormy sea at dusk, dark enough for white text; matches the camera colour 0x131C1B.
Canvas menuBackground() {
    Canvas c(680, 512);
    const Noise clouds(12), sea(13);
    c.shade([&](int x, int y, const Rgba&) {
        const float horizon = 330;
        if (y < horizon) {
            const float cl = clouds.fractal(x * 0.006f, y * 0.018f, 5);
            Rgba sky = Rgba::hex(0x131C1B).mix(
                Rgba::hex(0x3D4A48),
                std::clamp(y / horizon * 0.8f + (cl - 0.5f) * 0.9f, 0.0f, 1.0f));
            const float glow = std::exp(-std::pow((y - horizon) / 60.0f, 2.0f)) * 0.5f;
            return sky.mix(Rgba::hex(0xB0683A), glow).withAlpha(1);
        }
        const float d = (y - horizon) / (512 - horizon);
        const float w = sea.fractal(x * 0.02f, y * 0.12f, 4);
        Rgba water = Rgba::hex(0x263331).mix(Rgba::hex(0x0C1212), d).scaled(0.75f + w * 0.5f);
        const float glint =
            std::exp(-std::pow((x - 340) / 110.0f, 2.0f)) * std::clamp(1 - d * 1.5f, 0.0f, 1.0f);
        return water.mix(Rgba::hex(0xC98B5A), glint * std::clamp((w - 0.5f) * 3, 0.0f, 1.0f))
            .withAlpha(1);
    });
    // A distant battleship silhouette on the horizon.
    c.fill(Contour{{70, 330},
                   {78, 322},
                   {130, 322},
                   {134, 314},
                   {150, 314},
                   {152, 306},
                   {158, 306},
                   {160, 314},
                   {176, 314},
                   {180, 322},
                   {220, 322},
                   {214, 330}},
           Rgba::hex(0x101615));
    return c;
}

}  // namespace

void SeaArt::make(AssetSink& sink) {
    sink.image("assets/back.png", battleSea());
    sink.image("assets/halo.png", lightOverlay());
    sink.image("assets/backmenu.png", scoreBackground());
    sink.image("assets/backmenu2.png", menuBackground());
}

}  // namespace assetgen
