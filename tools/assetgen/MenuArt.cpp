#include "tools/assetgen/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/FontFiles.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

namespace {

const Rgba kInk = Rgba::hex(0x131C1B);

// Text with a dark outline and a drop shadow, filled with `fill`, on a canvas just big enough.
Canvas outlinedText(const TextRenderer& font, const std::string& text, int size, float outlineWidth,
                    const Paint& fill, float spacing = 0) {
    const int margin = static_cast<int>(outlineWidth) + 6;
    const TextMask mask = font.render(text, size, margin, spacing);
    const TextMask outline = mask.grown(outlineWidth);
    const float r = std::ceil(outlineWidth);
    Canvas c(outline.width + 4, outline.height + 4);
    TextRenderer::paint(c, outline, 4, 4, Canvas::solid(Rgba::hex(0x000000, 0.45f)));  // shadow
    TextRenderer::paint(c, outline, 0, 0, Canvas::solid(kInk));
    TextRenderer::paint(c, mask, r, r, fill);
    return c;
}

Canvas title(const TextRenderer& font) {
    // Steel letters with a hot edge at the bottom, then a red bar under them.
    const Paint steel = [](float, float y) {
        const float t = std::clamp((y - 16) / 96.0f, 0.0f, 1.0f);
        if (t < 0.5f) return Rgba::hex(0xF4F7FA).mix(Rgba::hex(0x9AA8B5), t * 2);
        return Rgba::hex(0x6A7886).mix(Rgba::hex(0xE0A040), (t - 0.5f) * 2);
    };
    Canvas text = outlinedText(font, "VORNAK", 118, 5, steel, 3);
    Canvas c(text.width(), text.height() + 30);
    c.draw(text, 0, 0);
    const float w = static_cast<float>(c.width());
    c.fill(Contour{{30, text.height() - 14.0f},
                   {w - 30, text.height() - 14.0f},
                   {w - 50, text.height() + 6.0f},
                   {50, text.height() + 6.0f}},
           kInk);
    c.fill(Contour{{36, text.height() - 11.0f},
                   {w - 36, text.height() - 11.0f},
                   {w - 54, text.height() + 3.0f},
                   {54, text.height() + 3.0f}},
           Canvas::vertical(Rgba::hex(0xE8402E), Rgba::hex(0x8A1A12), text.height() - 11.0f,
                            text.height() + 3.0f));
    return c;
}

Canvas prompt(const TextRenderer& font, const std::string& text) {
    return outlinedText(font, text, 46, 3.5f,
                        Canvas::vertical(Rgba::hex(0xFFF3B0), Rgba::hex(0xF2A93B), 10, 55), 2);
}

// Briefing: an order sheet with a sea chart showing the ship and the attackers. It waits above
// the screen tilted by -20 degrees at y -400, turning about its centre; its lowest corner then
// sits at -400 + h/2 (1 + cos 20) + w/2 sin 20, which must stay above the screen's top edge, so
// a sheet 460 px wide may be at most 331 px tall.
Canvas briefing(const TextRenderer& font, const TextRenderer& body) {
    constexpr float w = 460, h = 330;
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    const Noise paper(17);
    const Contour sheet = Shapes::rect(6, 6, w - 12, h - 12);
    c.fill(Shapes::translated(sheet, 5, 6), Rgba::hex(0x000000, 0.35f));
    c.fill(sheet, [&](float x, float y) {
        return Rgba::hex(0xECE3C8).scaled(0.9f + paper.fractal(x * 0.05f, y * 0.05f, 4) * 0.18f);
    });
    c.stroke(Shapes::rect(16, 16, w - 32, h - 32), 2, Rgba::hex(0x6B5D45));
    TextRenderer::paint(c, font.render("BRIEFING", 34), 30, 20, Canvas::solid(Rgba::hex(0x2B2A26)));
    TextRenderer::paint(c, body.render("TOP SECRET - FLEET ORDER 7", 12), 256, 40,
                        Canvas::solid(Rgba::hex(0xA02418)));
    c.fillRect(30, 62, 400, 2, Rgba::hex(0x2B2A26));
    const char* lines[] = {
        "Enemy planes, gunboats and submarines", "are closing in on our battleship.",
        "Hold the line until the storm ends.", "Every kill counts: plane 1, boat 15, sub 25."};
    for (int i = 0; i < 4; ++i)
        TextRenderer::paint(c, body.render(lines[i], 16), 34, 68.0f + i * 21,
                            Canvas::solid(Rgba::hex(0x2B2A26)));
    // Sea chart; everything on it is placed from its centre.
    const float cx = 40, cy = 160, cw = 380, ch = 136;
    const Vec mid{cx + cw / 2, cy + ch / 2};
    const auto on = [&](float dx, float dy) { return Vec{mid.x + dx, mid.y + dy}; };
    c.fillRect(cx, cy, cw, ch,
               Canvas::vertical(Rgba::hex(0x9CC3CF), Rgba::hex(0x6F9FB0), cy, cy + ch));
    for (float x = cx; x < cx + cw; x += 38)
        c.line({x, cy}, {x, cy + ch}, 0.8f, Rgba::hex(0x4D7C8C, 0.6f));
    for (float y = cy; y < cy + ch; y += 34)
        c.line({cx, y}, {cx + cw, y}, 0.8f, Rgba::hex(0x4D7C8C, 0.6f));
    c.stroke(Shapes::rect(cx, cy, cw, ch), 2, Rgba::hex(0x2B2A26));
    // Our ship in the middle, arrows of the attackers from both sides.
    c.fill(Contour{on(-50, 2), on(30, 2), on(42, -6), on(26, 12), on(-44, 12)},
           Rgba::hex(0x2F3A46));
    c.fillRect(mid.x - 22, mid.y - 10, 24, 6, Rgba::hex(0x2F3A46));
    const Rgba red = Rgba::hex(0xB3261B);
    const auto arrow = [&](Vec a, Vec b) {
        c.line(a, b, 3, red);
        const Vec d = (b - a) * (1.0f / (b - a).length());
        const Vec n{-d.y, d.x};
        c.fill(Contour{b + d * 8, b + n * 6, b - n * 6}, red);
    };
    arrow(on(-170, -44), on(-70, -10));
    arrow(on(170, -44), on(60, -10));
    arrow(on(-160, 50), on(-60, 20));
    arrow(on(165, 50), on(50, 20));
    TextRenderer::paint(c, body.render("AIR", 14), cx + 20, cy + 6, Canvas::solid(red));
    TextRenderer::paint(c, body.render("SEA", 14), cx + cw - 40, cy + 6, Canvas::solid(red));
    TextRenderer::paint(c, body.render("BELOW", 14), cx + 22, cy + ch - 20, Canvas::solid(red));
    // A stamp.
    c.stroke(Shapes::ellipse(392, 112, 30, 30), 3, Rgba::hex(0xB3261B, 0.7f));
    TextRenderer::paint(c, body.render("URGENT", 12), 368, 105,
                        Canvas::solid(Rgba::hex(0xB3261B, 0.8f)));
    return c;
}

// Tutorial overlay: transparent where the briefing lands (centre), control cards at the sides.
Canvas tutorial(const TextRenderer& font, const TextRenderer& body) {
    Canvas c(680, 512);
    struct Card {
        float x, y;
        const char* title;
        const char* line1;
        const char* line2;
    };
    const Card cards[] = {{4, 60, "AIM", "AA guns fire", "on their own"},
                          {4, 250, "CLICK", "left button:", "cannons"},
                          {574, 60, "HOLD", "right button:", "torpedoes"},
                          {574, 250, "SCORE", "planes, boats", "and subs"}};
    for (const Card& card : cards) {
        c.fill(Shapes::roundRect(card.x, card.y, 102, 120, 10), Rgba::hex(0x0B1416, 0.82f));
        c.stroke(Shapes::roundRect(card.x, card.y, 102, 120, 10), 2, Rgba::hex(0xF2A93B));
        const TextMask heading = font.render(card.title, 22);
        TextRenderer::paint(c, heading, card.x + 51 - heading.width / 2.0f, card.y + 8,
                            Canvas::solid(Rgba::hex(0xFFF3B0)));
        TextRenderer::paint(c, body.render(card.line1, 13), card.x + 10, card.y + 78,
                            Canvas::solid(Rgba::hex(0xFFFFFF)));
        TextRenderer::paint(c, body.render(card.line2, 13), card.x + 10, card.y + 96,
                            Canvas::solid(Rgba::hex(0xFFFFFF)));
    }
    // Small mouse drawings on the CLICK and HOLD cards, the pressed button lit.
    const auto mouse = [&](float x, float y, bool left) {
        c.fill(Shapes::roundRect(x, y, 22, 30, 10), Rgba::hex(0xDDE3E8));
        c.fillRect(left ? x + 1 : x + 11, y + 1, 10, 11, Rgba::hex(0xE8402E));
        c.line({x + 11, y}, {x + 11, y + 12}, 1.2f, Rgba::hex(0x131C1B));
    };
    mouse(44, 292, true);
    mouse(614, 102, false);
    // A gun sight on the AIM card and a star on the SCORE card.
    c.stroke(Shapes::ellipse(55, 117, 11, 11, 32), 2, Rgba::hex(0xE8402E));
    c.line({55, 101}, {55, 133}, 1.5f, Rgba::hex(0xFFFFFF));
    c.line({39, 117}, {71, 117}, 1.5f, Rgba::hex(0xFFFFFF));
    c.fill(Shapes::star(625, 307, 13, 5.5f, 5, -1.5708f), Rgba::hex(0xF2A93B));
    return c;
}

// Arrow cursor with its tip on the top-left pixel.
Canvas cursor() {
    Canvas c(20, 28);
    const Contour arrow{{0, 0},         {0, 21},       {5, 16.5f}, {9, 25},
                        {12.5f, 23.5f}, {8.6f, 15.2f}, {15, 15}};
    c.fill(arrow, kInk);
    c.fill(Shapes::scaled(Contour{{1.6f, 3.6f},
                                  {1.6f, 17.5f},
                                  {5.4f, 14},
                                  {9.7f, 22.7f},
                                  {10.6f, 22.2f},
                                  {6.5f, 13.5f},
                                  {11.3f, 13.5f}},
                          1, 1),
           Rgba::hex(0xFFFFFF));
    c.at(0, 0) = kInk;
    return c;
}

}  // namespace

void MenuArt::make(AssetSink& sink) {
    const TextRenderer font(FontFiles::boldSans());
    const TextRenderer body(FontFiles::regularSans());
    sink.image("assets/title.png", title(font));
    sink.image("assets/start.png", prompt(font, "START"));
    sink.image("assets/continue.png", prompt(font, "CONTINUE"));
    sink.image("assets/briefing.png", briefing(font, body));
    sink.image("assets/tuto.png", tutorial(font, body));
    sink.image("assets/cursor.png", cursor());
}

}  // namespace assetgen
