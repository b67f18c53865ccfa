/*
 * Draws three portrait frames of a uniformed figure, each 414 by 551, and sends them to the sink
 * side by side as one 1242 by 551 sheet. Each frame is painted by body, then head, then cap, and
 * each layer covers the one before it: the cap hides the top of the face and the moustache hides
 * the top of the mouth. Only head depends on the frame index. Frame 0 has a closed mouth, frame 1
 * is talking with slightly tilted brows, and frame 2 is screaming with wide eyes, V brows and
 * frown lines. inked gives shapes their dark outline.
 */
#include "tools/assetgen/CommanderArt.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

// Size of one frame; the sheet in make is three of these wide.
constexpr int kW = 414, kH = 551;
// Used only as the reference point for the skin shading in head.
constexpr float kHeadX = 236, kHeadY = 232;

const Rgba kLine = Rgba::hex(0x1A1512);
const Rgba kNavy = Rgba::hex(0x1E2A3D);
const Rgba kGold = Rgba::hex(0xE0B040);
const Rgba kSkin = Rgba::hex(0xE2A888);
const Rgba kSkinShade = Rgba::hex(0xB0745A);
const Rgba kGrey = Rgba::hex(0xC9C6C0);

// Fills a shape with a dark rim: the shape grown a little in the line colour, then the shape.
void inked(Canvas& c, const Contour& shape, const Paint& paint, float rim = 3.5f) {
    // Each vertex is pushed outward from the vertex mean by rim pixels. For example, a point 40 px
    // from the centre moves by d * 3.5 / 40, which is 3.5 px. A point at the centre stays put,
    // because len is clamped to 1.
    Contour grown;
    float cx = 0, cy = 0;
    for (const Vec& p : shape) cx += p.x, cy += p.y;
    // The mean of the vertices, not the area centroid, so densely sampled stretches pull it toward
    // themselves.
    cx /= shape.size(), cy /= shape.size();
    for (const Vec& p : shape) {
        const Vec d = p - Vec{cx, cy};
        const float len = std::max(d.length(), 1.0f);
        grown.push_back(p + d * (rim / len));
    }
    // The dark grown copy goes down first and the shape covers it, so only a ring of width rim
    // stays visible.
    c.fill(grown, kLine);
    c.fill(shape, paint);
}

// Drawn first, so the head and cap paint over the collar and shoulders.
void body(Canvas& c) {
    // Coat and shoulders. The picture is shown from x 50 on, so the left shoulder may run out
    // of the frame; the right one rounds off into the sleeve well inside the right edge.
    const Contour coat{{20, 551},  {34, 430},  {70, 372},  {170, 338}, {236, 350}, {302, 338},
                       {352, 350}, {380, 368}, {395, 396}, {400, 450}, {402, 551}};
    // The gradient runs over the coat's own vertical span, from y 340 to the bottom edge.
    inked(c, coat, Canvas::vertical(Rgba::hex(0x2C3C56), Rgba::hex(0x111926), 340, 551));
    // The seam between the right sleeve and the chest.
    c.stroke(Contour{{372, 398}, {377, 470}, {380, 551}}, 2.5f, Rgba::hex(0x0C121C), false);
    // Shirt, tie and lapels.
    c.fill(Contour{{196, 342}, {236, 350}, {276, 342}, {262, 430}, {236, 470}, {210, 430}},
           Rgba::hex(0xF0EEE8));
    // The tie sits on the shirt. The lapels drawn next cover the shirt's sides and meet at its
    // lower tip (236, 470).
    c.fill(Contour{{228, 362}, {244, 362}, {250, 440}, {236, 470}, {222, 440}},
           Rgba::hex(0x141414));
    // The left and right lapels mirror each other about x 236.
    c.fill(Contour{{170, 338}, {196, 342}, {236, 470}, {190, 430}}, Rgba::hex(0x263550));
    c.fill(Contour{{302, 338}, {276, 342}, {236, 470}, {282, 430}}, Rgba::hex(0x263550));
    // Only the lapels' inner edges get an outline.
    c.stroke(Contour{{170, 338}, {196, 342}, {236, 470}}, 2.5f, kLine, false);
    c.stroke(Contour{{302, 338}, {276, 342}, {236, 470}}, 2.5f, kLine, false);
    // Epaulettes with fringe.
    for (float x : {96.0f, 338.0f}) {
        // Each epaulette is 76 by 22 and centred on x. It is filled, then outlined with the same
        // rounded rectangle.
        c.fill(Shapes::roundRect(x - 38, 356, 76, 22, 10), kGold);
        c.stroke(Shapes::roundRect(x - 38, 356, 76, 22, 10), 2.5f, kLine);
        // Strands start at x - 34 and step by 7, so the last is at x + 29, giving 10 strands per
        // epaulette.
        for (float f = x - 34; f <= x + 34; f += 7)
            c.line({f, 378}, {f, 396}, 3, Rgba::hex(0xC8962E));
    }
    // Medal ribbons and buttons.
    const Rgba ribbons[] = {Rgba::hex(0xC8281E), Rgba::hex(0x2D5AA8), Rgba::hex(0xE0B040),
                            Rgba::hex(0x3C8A3C), Rgba::hex(0xF0F0F0), Rgba::hex(0xC8281E)};
    // Six ribbons in a 3 by 2 grid. For example, i = 4 gives column 1 and row 1, which puts it at
    // (320, 444).
    for (int i = 0; i < 6; ++i) {
        const float x = 296 + (i % 3) * 24, y = 430 + (i / 3) * 14;
        c.fillRect(x, y, 22, 11, ribbons[i]);
        // The centre stripe takes the colour two places further on, wrapping around: for i = 5 it
        // is ribbons[1].
        c.fillRect(x + 8, y, 6, 11, ribbons[(i + 2) % 6]);
        c.stroke(Shapes::rect(x, y, 22, 11), 1.5f, kLine);
    }
    // Two rows of buttons, one on each side of the chest at x 186 and 286.
    for (float y : {490.0f, 530.0f}) {
        c.fillEllipse(186, y, 7, 7, kGold);
        c.fillEllipse(286, y, 7, 7, kGold);
    }
}

void head(Canvas& c, int frame) {
    // A fixed seed, so the skin grain is identical in all three frames.
    const Noise skinNoise(31);
    const Paint skin = [&](float x, float y) {
        // The shade is 0 at (kHeadX - 20, kHeadY - 30), which is (216, 202), and reaches 1 on an
        // ellipse with radii 110 and 140. For example, at (326, 202) dx is 1, so the skin is mixed
        // 0.8 of the way to kSkinShade.
        const float dx = (x - kHeadX + 20) / 110, dy = (y - kHeadY + 30) / 140;
        const float shade = std::clamp(dx * dx + dy * dy, 0.0f, 1.0f);
        return kSkin.mix(kSkinShade, shade * 0.8f)
            .scaled(0.96f + skinNoise.fractal(x * 0.08f, y * 0.08f, 3) * 0.08f);
    };
    // Neck.
    inked(c, Contour{{196, 290}, {276, 290}, {280, 352}, {236, 362}, {192, 352}},
          Canvas::vertical(kSkinShade, kSkin, 290, 360));
    // Ears.
    inked(c, Shapes::ellipse(158, 236, 16, 28), skin);
    // The ears go down before the face, so the face covers their inner halves.
    inked(c, Shapes::ellipse(314, 236, 16, 28), skin);
    // Face: broad jaw.
    const Contour face = Shapes::smooth(Contour{{236, 128},
                                                {300, 150},
                                                {318, 220},
                                                {310, 290},
                                                {276, 332},
                                                {236, 342},
                                                {196, 332},
                                                {162, 290},
                                                {154, 220},
                                                {172, 150}},
                                        8);
    // This paints over the neck top and the ears. The cap drawn later covers the crown of the head
    // from y 128.
    inked(c, face, skin);
    // Grey sideburns.
    c.fill(Contour{{160, 170}, {176, 168}, {174, 240}, {162, 236}}, kGrey);
    // This mirrors the left sideburn about x 236.
    c.fill(Contour{{312, 170}, {296, 168}, {298, 240}, {310, 236}}, kGrey);

    const bool scream = frame == 2;
    // Eyes.
    const float eyeRy = scream ? 13 : 9;
    // Each eye is a dark ellipse 2 px larger, then the white, iris and pupil. In the calm frames
    // the iris is 6.5 wide and shifted 3 px left. When screaming it is centred and shrunk to 4.5.
    for (float ex : {206.0f, 268.0f}) {
        c.fillEllipse(ex, 222, 17, eyeRy + 2, kLine);
        c.fillEllipse(ex, 222, 15, eyeRy, Rgba::hex(0xF6F3EC));
        c.fillEllipse(ex + (scream ? 0 : -3), 223, scream ? 4.5f : 6.5f, scream ? 4.5f : 6.5f,
                      Rgba::hex(0x3A5A7A));
        c.fillEllipse(ex + (scream ? 0 : -3), 223, scream ? 2 : 3, scream ? 2 : 3, kLine);
        // The lids cover the top of the eye from y 214 to 219, so they are left off when the eyes
        // are wide.
        if (!scream)
            c.fill(Contour{{ex - 16, 214}, {ex + 16, 214}, {ex + 16, 218}, {ex - 16, 219}},
                   kSkinShade);  // heavy lids
    }
    // Eyebrows: level when calm, a hard V when screaming.
    const float tilt = scream ? 14 : (frame == 1 ? 4 : 0);
    // The inner end drops by tilt and the outer end rises by 0.3 * tilt. With the scream's tilt of
    // 14, the inner top is at 210 and the outer top at 191.8.
    c.fill(Contour{{182, 196 - tilt * 0.3f},
                   {226, 196 + tilt},
                   {228, 206 + tilt},
                   {182, 206 - tilt * 0.3f}},
           kGrey.scaled(0.8f));
    // This mirrors the left brow about x 237.
    c.fill(Contour{{292, 196 - tilt * 0.3f},
                   {248, 196 + tilt},
                   {246, 206 + tilt},
                   {292, 206 - tilt * 0.3f}},
           kGrey.scaled(0.8f));
    // These are the same two quads as the brow fills, outlined.
    c.stroke(Contour{{182, 196 - tilt * 0.3f},
                     {226, 196 + tilt},
                     {228, 206 + tilt},
                     {182, 206 - tilt * 0.3f}},
             1.5f, kLine);
    c.stroke(Contour{{292, 196 - tilt * 0.3f},
                     {248, 196 + tilt},
                     {246, 206 + tilt},
                     {292, 206 - tilt * 0.3f}},
             1.5f, kLine);
    // The frown lines run between the brows and are drawn only in the scream frame.
    if (scream) {
        c.line({228, 186}, {234, 204}, 2, kSkinShade);  // frown lines
        c.line({246, 186}, {240, 204}, 2, kSkinShade);
    }
    // Nose.
    c.fill(Contour{{236, 222}, {252, 262}, {244, 270}, {228, 270}, {222, 262}},
           kSkinShade.mix(kSkin, 0.4f));
    // The outline is drawn only along the nostril edge; the bridge is left soft.
    c.stroke(Contour{{252, 262}, {244, 270}, {228, 270}, {222, 262}}, 2, kLine, false);

    // Mouth: closed, talking, screaming.
    const float mouthY = 298;
    // Frame 0 gets a flat line; any other index opens the mouth.
    if (frame == 0) {
        c.line({214, mouthY}, {258, mouthY + 1}, 4, kLine);
    } else {
        // Frame 1 is open 12 and half-width 24. Every other non-zero frame is open 32 and
        // half-width 34.
        const float open = frame == 1 ? 12 : 32, wide = frame == 1 ? 24 : 34;
        // The centre drops by 0.3 * open, for example to 307.6 in frame 2. The dark ellipse 3 px
        // larger forms the lip rim.
        c.fillEllipse(236, mouthY + open * 0.3f, wide + 3, open + 3, kLine);
        c.fillEllipse(236, mouthY + open * 0.3f, wide, open, Rgba::hex(0x5A1414));
        // The teeth are a band at the top of the opening. In frame 1 it starts at y 289.6, is 4.2
        // high, and runs from x 216.8 over a width of 38.4.
        c.fillRect(236 - wide * 0.8f, mouthY + open * 0.3f - open, wide * 1.6f, open * 0.35f,
                   Rgba::hex(0xF6F3EC));  // teeth
        // The tongue sits 0.6 * open below the mouth centre.
        c.fillEllipse(236, mouthY + open * 0.3f + open * 0.6f, wide * 0.6f, open * 0.35f,
                      Rgba::hex(0xC0454A));  // tongue
    }
    // Big grey moustache over the mouth.
    const Contour moustache = Shapes::smooth(Contour{{236, 272},
                                                     {262, 270},
                                                     {290, 286},
                                                     {282, 294},
                                                     {258, 288},
                                                     {236, 292},
                                                     {214, 288},
                                                     {190, 294},
                                                     {182, 286},
                                                     {210, 270}},
                                             6);
    // Filled after the mouth, so it hides the upper lip and the top of the teeth.
    c.fill(moustache, kGrey);
    c.stroke(moustache, 2, kLine);
}

// Drawn last, so the band and visor overlap the face's top edge, which is at y 128.
void cap(Canvas& c) {
    // Crown, band, badge and visor of a peaked officer's cap.
    const Contour crown = Shapes::smooth(Contour{{236, 70},
                                                 {330, 82},
                                                 {352, 112},
                                                 {330, 150},
                                                 {236, 160},
                                                 {142, 150},
                                                 {120, 112},
                                                 {142, 82}},
                                         8);
    inked(c, crown, Canvas::vertical(Rgba::hex(0xF2F2F0), Rgba::hex(0xB9BDC2), 70, 160));
    // The band spans x 150 to 322 and y 128 to 160; the crown above shows through only above y
    // 128.
    inked(c, Contour{{150, 128}, {322, 128}, {322, 160}, {150, 160}}, Canvas::solid(kNavy));
    // A gold stripe across the middle of the band.
    c.fillRect(150, 140, 172, 5, kGold);
    // The star uses a thinner rim of 2.5 than the default 3.5.
    inked(c, Shapes::star(236, 126, 20, 9, 5, -1.5708f), Canvas::solid(kGold), 2.5f);
    // The visor starts at y 158, overlapping the band's bottom by 2 px, so no gap shows.
    inked(c, Contour{{150, 158}, {322, 158}, {312, 176}, {236, 184}, {160, 176}},
          Canvas::vertical(Rgba::hex(0x2A2A2A), Rgba::hex(0x050505), 158, 184));
    // The shine is translucent white laid over the visor.
    c.fill(Contour{{170, 162}, {260, 162}, {254, 166}, {176, 166}},
           Rgba::hex(0xFFFFFF, 0.25f));  // shine on the visor
}

// Each call builds a fresh canvas. The order of the three calls sets which layer covers which.
Canvas frame(int index) {
    Canvas c(kW, kH);
    body(c);
    head(c, index);
    cap(c);
    return c;
}

}  // namespace

void CommanderArt::make(AssetSink& sink) {
    // The sheet holds the three frames in a row.
    Canvas sheet(kW * 3, kH);
    // Frame i lands at x = i * 414, that is at 0, 414 and 828.
    for (int i = 0; i < 3; ++i) sheet.draw(frame(i), static_cast<float>(i * kW), 0);
    sink.image("assets/vardel.png", sheet);
}

}  // namespace assetgen
