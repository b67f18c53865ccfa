#pragma once

#include <optional>
#include <vector>

#include "engine/display/KsFlicker.h"
#include "engine/services/TweenOptions.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class Graphics;
class Sprite;
}  // namespace platform

namespace kestrel {

class DrawStyle;
class KsObject;
class KsPoint;
class KsSprite;
class LineStyle;

// Static helpers that work on sprites.
//
// Drawing: every shape is drawn on one shared off-screen vector surface (`flashGfx`), cleared
// before each shape, and the surface is rendered into the sprite's bitmap. The bitmap is the
// sprite's cached graphic, so every sprite sharing the graphic shows the drawing. A fill
// colour of exactly 0 draws no fill. Not re-entrant.
//
// Placement and effects: alpha masks, keeping sprites on the screen, laying objects out in a
// row, centring, and one-call flicker and fades.
class KsSpriteUtil : public platform::Object {
public:
    static constexpr int WHITE = static_cast<int>(0xFFFFFFFF);
    static constexpr int BLACK = static_cast<int>(0xFF000000);

    // Makes the class's statics and functions reachable by name ("kestrel.util.KsSpriteUtil").
    static void registerClass();
    // Creates the shared drawing surface.
    static void initClass();

    static platform::Ref<platform::Sprite> flashGfxSprite;
    static platform::Ref<platform::Graphics> flashGfx;

    // --- the drawing cycle
    static void beginDraw(int FillColor, const platform::Ref<LineStyle>& lineStyle = nullptr);
    static platform::Ref<KsSprite> endDraw(const platform::Ref<KsSprite>& sprite,
                                           const platform::Ref<DrawStyle>& drawStyle = nullptr);
    static platform::Ref<KsSprite> updateSpriteGraphic(
        const platform::Ref<KsSprite>& sprite, const platform::Ref<DrawStyle>& drawStyle = nullptr);
    static void setLineStyle(const platform::Ref<LineStyle>& lineStyle);
    static platform::Ref<LineStyle> getDefaultLineStyle(
        const platform::Ref<LineStyle>& lineStyle = nullptr);
    static platform::Ref<KsSprite> fill(const platform::Ref<KsSprite>& sprite, int FillColor);

    // --- shapes (coordinates in the sprite's bitmap)
    static platform::Ref<KsSprite> drawLine(const platform::Ref<KsSprite>& sprite, double StartX,
                                            double StartY, double EndX, double EndY,
                                            const platform::Ref<LineStyle>& lineStyle = nullptr,
                                            const platform::Ref<DrawStyle>& drawStyle = nullptr);
    static platform::Ref<KsSprite> drawCurve(const platform::Ref<KsSprite>& sprite, double StartX,
                                             double StartY, double ControlX, double ControlY,
                                             double AnchorX, double AnchorY, int FillColor = 0,
                                             const platform::Ref<LineStyle>& lineStyle = nullptr,
                                             const platform::Ref<DrawStyle>& drawStyle = nullptr);
    static platform::Ref<KsSprite> drawRect(const platform::Ref<KsSprite>& sprite, double X,
                                            double Y, double Width, double Height,
                                            int FillColor = WHITE,
                                            const platform::Ref<LineStyle>& lineStyle = nullptr,
                                            const platform::Ref<DrawStyle>& drawStyle = nullptr);
    static platform::Ref<KsSprite> drawRoundRect(
        const platform::Ref<KsSprite>& sprite, double X, double Y, double Width, double Height,
        double EllipseWidth, double EllipseHeight, int FillColor = WHITE,
        const platform::Ref<LineStyle>& lineStyle = nullptr,
        const platform::Ref<DrawStyle>& drawStyle = nullptr);
    // X or Y of -1 takes the frame's centre; a radius below 1, half the frame's smaller side.
    static platform::Ref<KsSprite> drawCircle(const platform::Ref<KsSprite>& sprite, double X = -1,
                                              double Y = -1, double Radius = -1,
                                              int FillColor = WHITE,
                                              const platform::Ref<LineStyle>& lineStyle = nullptr,
                                              const platform::Ref<DrawStyle>& drawStyle = nullptr);
    static platform::Ref<KsSprite> drawEllipse(const platform::Ref<KsSprite>& sprite, double X,
                                               double Y, double Width, double Height,
                                               int FillColor = WHITE,
                                               const platform::Ref<LineStyle>& lineStyle = nullptr,
                                               const platform::Ref<DrawStyle>& drawStyle = nullptr);
    // An upward triangle in the Height x Height square at (X, Y).
    static platform::Ref<KsSprite> drawTriangle(
        const platform::Ref<KsSprite>& sprite, double X, double Y, double Height,
        int FillColor = WHITE, const platform::Ref<LineStyle>& lineStyle = nullptr,
        const platform::Ref<DrawStyle>& drawStyle = nullptr);
    // The fill closes the shape; the outline stays open between the last and first vertex.
    // No vertices: nothing is drawn.
    static platform::Ref<KsSprite> drawPolygon(const platform::Ref<KsSprite>& sprite,
                                               const std::vector<platform::Ref<KsPoint>>& Vertices,
                                               int FillColor = WHITE,
                                               const platform::Ref<LineStyle>& lineStyle = nullptr,
                                               const platform::Ref<DrawStyle>& drawStyle = nullptr);

    // --- masks
    // Source and mask are each an asset id, a class or a BitmapData; the output takes the
    // source's pixels with the mask's alpha. Null (output untouched) for any other kind, or
    // when no bitmap can be found.
    static platform::Ref<KsSprite> alphaMask(const platform::Ref<KsSprite>& output,
                                             const platform::Dynamic& source,
                                             const platform::Dynamic& mask);
    static platform::Ref<KsSprite> alphaMaskKsSprite(const platform::Ref<KsSprite>& sprite,
                                                     const platform::Ref<KsSprite>& mask,
                                                     const platform::Ref<KsSprite>& output);

    // --- placement
    static platform::Ref<KsSprite> screenWrap(const platform::Ref<KsSprite>& sprite,
                                              bool Left = true, bool Right = true, bool Top = true,
                                              bool Bottom = true);
    // A maximum of 0 or less means the game's size.
    static platform::Ref<KsSprite> bound(const platform::Ref<KsSprite>& sprite, double MinX = 0,
                                         double MaxX = 0, double MinY = 0, double MaxY = 0);
    // Null entries are skipped (their index still counts).
    static void space(const std::vector<platform::Ref<KsObject>>& objects, int StartX, int StartY,
                      std::optional<int> HorizontalSpacing = std::nullopt,
                      std::optional<int> VerticalSpacing = std::nullopt,
                      std::optional<bool> SpaceFromBounds = std::nullopt);
    static platform::Ref<KsObject> screenCenter(const platform::Ref<KsObject>& object,
                                                bool xAxis = true, bool yAxis = true);

    // --- effects
    static platform::Ref<KsObject> flicker(const platform::Ref<KsObject>& object,
                                           double Duration = 1, double Interval = 0.04,
                                           bool EndVisibility = true, bool ForceRestart = true,
                                           KsFlicker::FlickerCallback CompletionCallback = nullptr,
                                           KsFlicker::FlickerCallback ProgressCallback = nullptr);
    static bool isFlickering(const platform::Ref<KsObject>& object);
    static platform::Ref<KsObject> stopFlickering(const platform::Ref<KsObject>& object);
    static platform::Ref<KsSprite> fadeIn(const platform::Ref<KsSprite>& sprite,
                                          double Duration = 1, bool ResetAlpha = false,
                                          TweenCallback OnComplete = nullptr);
    static platform::Ref<KsSprite> fadeOut(const platform::Ref<KsSprite>& sprite,
                                           double Duration = 1, TweenCallback OnComplete = nullptr);
    static void alphaTween(const platform::Ref<KsSprite>& sprite, double value);

private:
    static platform::Graphics& gfx();
    static platform::Ref<platform::BitmapData> bitmapFrom(const platform::Dynamic& source,
                                                          bool copy);
    static platform::Ref<KsSprite> fadeTo(const platform::Ref<KsSprite>& sprite, double target,
                                          double Duration, TweenCallback OnComplete);
};

}  // namespace kestrel
