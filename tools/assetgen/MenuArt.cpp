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
Canvas outlinedText(const TextRenderer& font, const std::string& text, int size, float outlineWidth, const Paint& fill,
                    float spacing = 0) {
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
    c.fill(Contour{{30, text.height() - 14.0f}, {w - 30, text.height() - 14.0f}, {w - 50, text.height() + 6.0f}, {50, text.height() + 6.0f}}, kInk);
    c.fill(Contour{{36, text.height() - 11.0f}, {w - 36, text.height() - 11.0f}, {w - 54, text.height() + 3.0f}, {54, text.height() + 3.0f}},
           Canvas::vertical(Rgba::hex(0xE8402E), Rgba::hex(0x8A1A12), text.height() - 11.0f, text.height() + 3.0f));
    return c;
}

Canvas prompt(const TextRenderer& font, const std::string& text) {
    return outlinedText(font, text, 46, 3.5f, Canvas::vertical(Rgba::hex(0xFFF3B0), Rgba::hex(0xF2A93B), 10, 55), 2);
}

// Briefing: an order sheet with a sea chart showing the ship and the attackers.
Canvas briefing(const TextRenderer& font, const TextRenderer& body) {
    Canvas c(460, 400);
    const Noise paper(17);
    const Contour sheet = Shapes::rect(6, 6, 448, 388);
    c.fill(Shapes::translated(sheet, 5, 6), Rgba::hex(0x000000, 0.35f));
    c.fill(sheet, [&](float x, float y) {
        return Rgba::hex(0xECE3C8).scaled(0.9f + paper.fractal(x * 0.05f, y * 0.05f, 4) * 0.18f);
    });
    c.stroke(Shapes::rect(16, 16, 428, 368), 2, Rgba::hex(0x6B5D45));
    TextRenderer::paint(c, font.render("BRIEFING", 40), 30, 22, Canvas::solid(Rgba::hex(0x2B2A26)));
    TextRenderer::paint(c, body.render("TOP SECRET - FLEET ORDER 7", 12), 256, 50, Canvas::solid(Rgba::hex(0xA02418)));
    c.fillRect(30, 72, 400, 2, Rgba::hex(0x2B2A26));
    const char* lines[] = {"Enemy planes, gunboats and submarines",
                           "are closing in on our battleship.",
                           "Hold the line until the storm ends.",
                           "Every kill counts: plane 1, boat 15, sub 25."};
    for (int i = 0; i < 4; ++i)
        TextRenderer::paint(c, body.render(lines[i], 17), 34, 84.0f + i * 24, Canvas::solid(Rgba::hex(0x2B2A26)));
    // Sea chart.
    const float cx = 40, cy = 190, cw = 380, ch = 176;
    c.fillRect(cx, cy, cw, ch, Canvas::vertical(Rgba::hex(0x9CC3CF), Rgba::hex(0x6F9FB0), cy, cy + ch));
    for (float x = cx; x < cx + cw; x += 38) c.line({x, cy}, {x, cy + ch}, 0.8f, Rgba::hex(0x4D7C8C, 0.6f));
    for (float y = cy; y < cy + ch; y += 35) c.line({cx, y}, {cx + cw, y}, 0.8f, Rgba::hex(0x4D7C8C, 0.6f));
    c.stroke(Shapes::rect(cx, cy, cw, ch), 2, Rgba::hex(0x2B2A26));
    // Our ship in the middle, arrows of the attackers from both sides.
    c.fill(Contour{{180, 282}, {260, 282}, {272, 274}, {256, 292}, {186, 292}}, Rgba::hex(0x2F3A46));
    c.fillRect(208, 270, 24, 6, Rgba::hex(0x2F3A46));
    const Rgba red = Rgba::hex(0xB3261B);
    const auto arrow = [&](Vec a, Vec b) {
        c.line(a, b, 3, red);
        const Vec d = (b - a) * (1.0f / (b - a).length());
        const Vec n{-d.y, d.x};
        c.fill(Contour{b + d * 8, b + n * 6, b - n * 6}, red);
    };
    arrow({60, 215}, {160, 262});
    arrow({400, 215}, {290, 262});
    arrow({70, 345}, {170, 300});
    arrow({395, 345}, {280, 302});
    TextRenderer::paint(c, body.render("AIR", 14), 60, 196, Canvas::solid(red));
    TextRenderer::paint(c, body.render("SEA", 14), 380, 196, Canvas::solid(red));
    TextRenderer::paint(c, body.render("BELOW", 14), 62, 348, Canvas::solid(red));
    // A stamp.
    c.stroke(Shapes::ellipse(388, 130, 34, 34), 3, Rgba::hex(0xB3261B, 0.7f));
    TextRenderer::paint(c, body.render("URGENT", 13), 362, 122, Canvas::solid(Rgba::hex(0xB3261B, 0.8f)));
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
        TextRenderer::paint(c, heading, card.x + 51 - heading.width / 2.0f, card.y + 8, Canvas::solid(Rgba::hex(0xFFF3B0)));
        TextRenderer::paint(c, body.render(card.line1, 13), card.x + 10, card.y + 78, Canvas::solid(Rgba::hex(0xFFFFFF)));
        TextRenderer::paint(c, body.render(card.line2, 13), card.x + 10, card.y + 96, Canvas::solid(Rgba::hex(0xFFFFFF)));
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
    const Contour arrow{{0, 0}, {0, 21}, {5, 16.5f}, {9, 25}, {12.5f, 23.5f}, {8.6f, 15.2f}, {15, 15}};
    c.fill(arrow, kInk);
    c.fill(Shapes::scaled(Contour{{1.6f, 3.6f}, {1.6f, 17.5f}, {5.4f, 14}, {9.7f, 22.7f}, {10.6f, 22.2f}, {6.5f, 13.5f}, {11.3f, 13.5f}}, 1, 1), Rgba::hex(0xFFFFFF));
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
