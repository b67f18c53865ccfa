/*
 * Draws the engine's built-in pictures in code and hands each to an AssetSink as an embedded PNG,
 * together with the virtual pad's frame list as text. Small helpers in the anonymous namespace
 * build or draw into a Canvas, and make calls them one after another to write every file. The pad
 * picture and the frame text both read kPadFrames, so the rectangles drawn and the rectangles
 * listed are the same.
 */
#include "tools/assetgen/BuiltinArt.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/FontFiles.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

namespace {

const Rgba kWhite = Rgba::hex(0xFFFFFF);
const Rgba kDark = Rgba::hex(0x131C1B);

struct PadFrame {
    const char* name;
    int x, y, w, h;
};

// Rectangles of the virtual pad sheet, read by virtualPad to draw each frame and by
// virtualPadFrames to list it; they fit the 399 x 183 canvas exactly (266 + 132 = 398, 138 + 45 =
// 183), and changing any name or number changes the text length checked in make.
constexpr PadFrame kPadFrames[] = {
    {"base", 266, 46, 84, 84}, {"thumb", 266, 131, 52, 52}, {"a", 0, 0, 132, 45},
    {"b", 0, 46, 132, 45},     {"c", 0, 92, 132, 45},       {"down", 0, 138, 132, 45},
    {"left", 133, 0, 132, 45}, {"right", 133, 46, 132, 45}, {"up", 133, 92, 132, 45},
    {"x", 266, 0, 132, 45},    {"y", 133, 138, 132, 45},
};

// Draws five polygons laid out in a 100 x 100 space; points are scaled first and then shifted, so
// dx and dy are in canvas pixels. At scale 0.12 the mark is 12 pixels wide, which with an offset
// of 2 sits centred in a 16-pixel sprite.
void logoShapes(Canvas& c, float scale, float dx = 0, float dy = 0) {
    struct Piece {
        std::uint32_t colour;
        std::vector<Vec> points;
    };
    const Piece pieces[] = {
        {0x00B922,
         {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}}},
        {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}}},
        {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}}},
        {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}}},
        {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}}},
    };
    for (const Piece& p : pieces)
        c.fill(Shapes::translated(Shapes::scaled(p.points, scale, scale), dx, dy),
               Rgba::hex(p.colour));
}

Canvas logo() {
    Canvas c(100, 100);
    logoShapes(c, 1);
    return c;
}

// Default sprite picture: a small framed kestrel mark.
Canvas defaultSprite() {
    Canvas c(16, 16);
    c.fill(Shapes::roundRect(0, 0, 16, 16, 3), Rgba::hex(0x3A4A5A));
    logoShapes(c, 0.12f, 2, 2);
    // A width-1 stroke centred half a pixel in covers each border pixel fully instead of splitting
    // it over two pixels.
    c.stroke(Shapes::roundRect(0.5f, 0.5f, 15, 15, 3), 1, kWhite);
    return c;
}

Canvas systemCursor() {
    Canvas c(24, 32);
    const Contour arrow{{0, 0}, {0, 25}, {6, 19.5f}, {10.5f, 30}, {15, 28}, {10.5f, 18}, {18, 18}};
    c.fill(arrow, kDark);
    // The inner shape is filled after the dark arrow, so it covers it; its vertical gradient runs
    // from y 4 to y 26.
    c.fill(Contour{{2, 4.5f},
                   {2, 20.5f},
                   {6.4f, 16.6f},
                   {11.4f, 27.4f},
                   {12.6f, 26.9f},
                   {7.8f, 16.3f},
                   {13.5f, 16.3f}},
           Canvas::vertical(kWhite, Rgba::hex(0xB4BFCB), 4, 26));
    // The tip pixel is only partly covered by the anti-aliased fill, so it is set outright to the
    // dark colour.
    c.at(0, 0) = kDark;
    return c;
}

// Virtual pad: a labelled key in each button frame, a ring for the stick's base and a knob.
Canvas virtualPad(const TextRenderer& font) {
    Canvas c(399, 183);
    for (const PadFrame& f : kPadFrames) {
        const std::string name = f.name;
        const float x = static_cast<float>(f.x), y = static_cast<float>(f.y),
                    w = static_cast<float>(f.w), h = static_cast<float>(f.h);
        // The stick base is a translucent disc with a ring inset one pixel further than the disc.
        if (name == "base") {
            c.fillEllipse(x + w / 2, y + h / 2, w / 2 - 1, h / 2 - 1, Rgba::hex(0x000000, 0.35f));
            c.stroke(Shapes::ellipse(x + w / 2, y + h / 2, w / 2 - 2, h / 2 - 2, 64), 3,
                     Rgba::hex(0xFFFFFF, 0.8f));
            continue;
        }
        if (name == "thumb") {
            // The knob's radial gradient is centred 6 pixels up and left of the knob centre and
            // spreads over its radius.
            c.fillEllipse(x + w / 2, y + h / 2, w / 2 - 1, h / 2 - 1,
                          Canvas::radial(Rgba::hex(0xE8EEF2), Rgba::hex(0x8894A0), x + w / 2 - 6,
                                         y + h / 2 - 6, w / 2));
            continue;
        }
        // Every other frame is a key: a translucent rounded body with a rim, then either an arrow
        // or a letter.
        c.fill(Shapes::roundRect(x + 1, y + 1, w - 2, h - 2, 10), Rgba::hex(0x000000, 0.4f));
        c.stroke(Shapes::roundRect(x + 2, y + 2, w - 4, h - 4, 9), 2.5f,
                 Rgba::hex(0xFFFFFF, 0.85f));
        const float cx = x + w / 2, cy = y + h / 2;
        // The triangle points along +x before being rotated about the frame centre by the given
        // angle; angle 0 is used for "right".
        const auto triangle = [&](float angle) {
            c.fill(Shapes::rotated(Contour{{cx + 12, cy}, {cx - 8, cy - 12}, {cx - 8, cy + 12}},
                                   angle, cx, cy),
                   kWhite);
        };
        if (name == "up") triangle(-90);
        else if (name == "down") triangle(90);
        else if (name == "left") triangle(180);
        else if (name == "right") triangle(0);
        else {
            std::string label = name;
            // Upper-cases by shifting from 'a' to 'A', which holds for the one-letter lowercase
            // names that reach this branch, giving A, B, C, X and Y.
            label[0] = static_cast<char>(label[0] - 'a' + 'A');
            const TextMask mask = font.render(label, 30);
            // The text mask is centred on the key by subtracting half its width and height.
            TextRenderer::paint(c, mask, cx - mask.width / 2.0f, cy - mask.height / 2.0f,
                                Canvas::solid(kWhite));
        }
    }
    return c;
}

// Auto-tile sheet: tile k has an edge on every side whose neighbour bit (up 1, right 2, down 4,
// left 8) is clear. The alternative sheet marks the inner corners of the tiles 1, 2, 4 and 8.
Canvas autoTiles(bool alternative) {
    // Sixteen 8 x 8 tiles side by side, one per neighbour mask 0..15.
    Canvas c(128, 8);
    for (int k = 0; k < 16; ++k) {
        const int ox = k * 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // For example k = 5 (up and down neighbours) has edges only on columns 0 and 7,
                // and k = 15 has none.
                const bool edge = (!(k & 1) && y == 0) || (!(k & 2) && x == 7) ||
                                  (!(k & 4) && y == 7) || (!(k & 8) && x == 0);
                // The edge colour overrides the ground pattern, which changes shade on every pixel
                // whose x + y is a multiple of 4.
                Rgba colour = ((x + y) % 4 == 0) ? Rgba::hex(0x6E5A44) : Rgba::hex(0x7D684F);
                if (edge) colour = Rgba::hex(0x3E7A36);
                c.at(ox + x, y) = colour;
            }
        if (alternative && (k == 1 || k == 2 || k == 4 || k == 8)) {
            // Marks the open diagonal these frames stand for.
            const int cx = (k == 2 || k == 4) ? 7 : 0, cy = (k == 4 || k == 8) ? 7 : 0;
            c.at(ox + cx, cy) = Rgba::hex(0x3E7A36);
            c.at(ox + (cx ? 6 : 1), cy) = Rgba::hex(0x3E7A36);
            c.at(ox + cx, cy ? 6 : 1) = Rgba::hex(0x3E7A36);
        }
    }
    return c;
}

// Button sheet: normal, highlighted and pressed frames of 80 x 20.
Canvas buttonSheet() {
    // Three 80 x 20 frames stacked vertically; frame f starts at row f * 20.
    Canvas c(80, 60);
    const std::uint32_t faces[] = {0xC0C0C0, 0xD3D3D3, 0xA1A1A1};
    for (int f = 0; f < 3; ++f) {
        const int oy = f * 20;
        const bool pressed = f == 2;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool corner = (x == 0 || x == 79) && (y == 0 || y == 19);
                // The four outermost corner pixels stay untouched, which rounds the black border.
                if (corner) continue;
                Rgba colour = Rgba::hex(faces[f]);
                // The order of tests matters: the black outer ring wins, then row and column 1,
                // then column 78 and row 18, so pixels such as (78, 1) take the row-1 colour; the
                // pressed frame uses a different colour pair on those two inner lines.
                if (x == 0 || y == 0 || x == 79 || y == 19) colour = Rgba::hex(0x000000);
                else if (x == 1 || y == 1)
                    colour = pressed ? Rgba::hex(0x6E6E6E) : Rgba::hex(0xFFFFFF);
                else if (x == 78 || y == 18)
                    colour = pressed ? Rgba::hex(0xD0D0D0) : Rgba::hex(0x808080);
                c.at(x, oy + y) = colour;
            }
    }
    return c;
}

// Debugger icons: white symbols on transparent ground.
using Draw = void (*)(Canvas&);

// Runs a drawing function on a fresh w x h canvas; the captureless lambdas in make convert to this
// function pointer.
Canvas icon(int w, int h, Draw draw) {
    Canvas c(w, h);
    draw(c);
    return c;
}

// Clips to the canvas, so shapes may run past the edge without checks.
void px(Canvas& c, int x, int y) {
    if (c.contains(x, y)) c.at(x, y) = kWhite;
}

// Corners are inclusive: rectOutline(c, 0, 0, 10, 10) frames a whole 11 x 11 icon.
void rectOutline(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x) px(c, x, y0), px(c, x, y1);
    for (int y = y0; y <= y1; ++y) px(c, x0, y), px(c, x1, y);
}

void solidRect(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) px(c, x, y);
}

void arrowRight(Canvas& c) {
    // Column x spans rows x to 10 - x, so the triangle narrows from 11 rows at canvas column 3 to
    // a single pixel at column 8.
    for (int x = 0; x < 6; ++x)
        for (int y = 5 - (5 - x); y <= 5 + (5 - x); ++y) px(c, x + 3, y);
}

void arrowLeft(Canvas& c) {
    // The same columns drawn from column 7 leftwards, so the point ends at column 2.
    for (int x = 0; x < 6; ++x)
        for (int y = 5 - (5 - x); y <= 5 + (5 - x); ++y) px(c, 7 - x, y);
}

}  // namespace

// Each line reads like "base = 266 46 84 84" followed by a newline, in table order.
std::string BuiltinArt::virtualPadFrames() {
    std::string text;
    for (const PadFrame& f : kPadFrames)
        text += std::string(f.name) + " = " + std::to_string(f.x) + " " + std::to_string(f.y) +
                " " + std::to_string(f.w) + " " + std::to_string(f.h) + "\n";
    return text;
}

void BuiltinArt::make(AssetSink& sink) {
    // One font is loaded and shared by the pad labels.
    const TextRenderer font(FontFiles::boldSans());
    sink.embeddedImage("bitmap_kestrel__KsSprite_GraphicDefault.png", defaultSprite());
    sink.embeddedImage("bitmap_kestrel_input_mouse__KsMouse_GraphicCursor.png", systemCursor());
    sink.embeddedImage("bitmap_kestrel_system_GraphicLogo.png", logo());
    sink.embeddedImage("bitmap_kestrel_system_GraphicVirtualInput.png", virtualPad(font));
    const std::string frames = virtualPadFrames();
    // The text must be 206 bytes; any edit to kPadFrames that changes its length makes make throw
    // before the data file is written.
    if (frames.size() != 206)
        throw std::runtime_error("virtual pad frame list has the wrong length");
    sink.embedded("file_kestrel_system_VirtualInputData.txt",
                  std::vector<std::uint8_t>(frames.begin(), frames.end()));
    sink.embeddedImage("bitmap_kestrel_tile_GraphicAuto.png", autoTiles(false));
    sink.embeddedImage("bitmap_kestrel_tile_GraphicAutoAlt.png", autoTiles(true));
    sink.embeddedImage("bitmap_kestrel_ui_GraphicButton.png", buttonSheet());

    // Names starting with an underscore are appended to this prefix as is, giving a double
    // underscore in those file names.
    const std::string debug = "bitmap_kestrel_system_debug_";
    sink.embeddedImage(debug + "_KsDebugger_GraphicDrawDebug.png", icon(11, 11, [](Canvas& c) {
                           rectOutline(c, 0, 0, 10, 10);
                           for (int i = 2; i <= 8; ++i) px(c, i, i);
                       }));
    sink.embeddedImage(debug + "_KsDebugger_GraphicKestrel.png",
                       icon(12, 12, [](Canvas& c) { logoShapes(c, 0.12f); }));
    sink.embeddedImage(debug + "GraphicArrowLeft.png", icon(11, 11, arrowLeft));
    sink.embeddedImage(debug + "GraphicArrowRight.png", icon(11, 11, arrowRight));
    sink.embeddedImage(debug + "GraphicBitmapLog.png", icon(11, 11, [](Canvas& c) {
                           rectOutline(c, 0, 1, 10, 9);
                           // A rising run of four pixels, a falling run of four and the extra
                           // pixel (8, 3) draw a zigzag inside the frame.
                           for (int i = 0; i < 4; ++i) px(c, 2 + i, 7 - i), px(c, 5 + i, 4 + i);
                           px(c, 8, 3);
                       }));
    sink.embeddedImage(debug + "GraphicConsole.png", icon(11, 11, [](Canvas& c) {
                           rectOutline(c, 0, 0, 10, 10);
                           px(c, 2, 3), px(c, 3, 4), px(c, 4, 5), px(c, 3, 6), px(c, 2, 7);
                           solidRect(c, 5, 8, 8, 8);
                       }));
    sink.embeddedImage(debug + "GraphicLog.png", icon(11, 11, [](Canvas& c) {
                           // Rows 1, 3, 5, 7 and 9; rows 1, 5 and 9 run to column 10, while rows 3
                           // and 7 stop at column 7.
                           for (int y = 1; y <= 9; y += 2)
                               solidRect(c, 0, y, y % 4 == 1 ? 10 : 7, y);
                       }));
    sink.embeddedImage(debug + "GraphicStats.png", icon(11, 11, [](Canvas& c) {
                           solidRect(c, 0, 10, 10, 10);
                           // A baseline on row 10 and three bars rising to rows 6, 2 and 4.
                           solidRect(c, 1, 6, 2, 9), solidRect(c, 4, 2, 5, 9),
                               solidRect(c, 7, 4, 8, 9);
                       }));
    sink.embeddedImage(debug + "GraphicWatch.png", icon(11, 11, [](Canvas& c) {
                           c.stroke(Shapes::ellipse(5.5f, 5.5f, 4.5f, 3, 24), 1, kWhite);
                           c.fillEllipse(5.5f, 5.5f, 1.6f, 1.6f, kWhite);
                       }));
    sink.embeddedImage(debug + "_Stats_GraphicMaximizeButton.png", icon(10, 10, [](Canvas& c) {
                           rectOutline(c, 0, 0, 9, 9);
                           solidRect(c, 0, 1, 9, 1);
                       }));
    sink.embeddedImage(debug + "_Stats_GraphicMinimizeButton.png",
                       icon(10, 10, [](Canvas& c) { solidRect(c, 1, 7, 8, 8); }));
    sink.embeddedImage(debug + "_VCR_GraphicOpen.png", icon(11, 11, [](Canvas& c) {
                           rectOutline(c, 0, 3, 10, 9);
                           solidRect(c, 0, 2, 4, 2);
                       }));
    sink.embeddedImage(debug + "_VCR_GraphicPause.png", icon(11, 11, [](Canvas& c) {
                           solidRect(c, 2, 1, 3, 9), solidRect(c, 7, 1, 8, 9);
                       }));
    sink.embeddedImage(debug + "_VCR_GraphicRecordOff.png", icon(11, 11, [](Canvas& c) {
                           c.stroke(Shapes::ellipse(5.5f, 5.5f, 4.2f, 4.2f, 24), 1.2f, kWhite);
                       }));
    sink.embeddedImage(debug + "_VCR_GraphicRecordOn.png", icon(11, 11, [](Canvas& c) {
                           c.fillEllipse(5.5f, 5.5f, 4.8f, 4.8f, Rgba::hex(0xE8302A));
                       }));
    sink.embeddedImage(debug + "_VCR_GraphicRestart.png", icon(11, 11, [](Canvas& c) {
                           solidRect(c, 1, 1, 2, 9);
                           // Column 4 + x covers rows 5 - x to 5 + x, clamped to rows 1..9, so the
                           // triangle points left towards the bar.
                           for (int x = 0; x < 6; ++x)
                               for (int y = 5 - x; y <= 5 + x && y <= 9; ++y)
                                   px(c, 4 + x, y < 1 ? 1 : y);
                       }));
    sink.embeddedImage(debug + "_VCR_GraphicStep.png", icon(11, 11, [](Canvas& c) {
                           // Columns 1..5 narrow from rows 1..9 down to row 5, a right-pointing
                           // triangle before the bar at columns 7 and 8.
                           for (int x = 0; x < 5; ++x)
                               for (int y = 1 + x; y <= 9 - x; ++y) px(c, 1 + x, y);
                           solidRect(c, 7, 1, 8, 9);
                       }));
    sink.embeddedImage(debug + "_VCR_GraphicStop.png",
                       icon(11, 11, [](Canvas& c) { solidRect(c, 2, 2, 8, 8); }));
    sink.embeddedImage(debug + "_Window_GraphicCloseButton.png", icon(8, 8, [](Canvas& c) {
                           // Both diagonals of the 8 x 8 square, forming an X.
                           for (int i = 0; i < 8; ++i) px(c, i, i), px(c, 7 - i, i);
                       }));
    sink.embeddedImage(debug + "_Window_GraphicWindowHandle.png", icon(10, 10, [](Canvas& c) {
                           // Three diagonals of 4, 7 and 10 pixels towards the bottom-right
                           // corner; d = 3 sets (6,9), (7,8), (8,7) and (9,6).
                           for (int d = 3; d <= 9; d += 3)
                               for (int i = 0; i <= d; ++i) px(c, 9 - d + i, 9 - i);
                       }));
}

}  // namespace assetgen
