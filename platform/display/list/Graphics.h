#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/display/list/CapsStyle.h"
#include "platform/display/list/GradientType.h"
#include "platform/display/list/GraphicsCommand.h"
#include "platform/display/list/InterpolationMethod.h"
#include "platform/display/list/JointStyle.h"
#include "platform/display/list/LineScaleMode.h"
#include "platform/display/list/SpreadMethod.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {

class BitmapData;
class Tilesheet;

// Vector drawing of a Shape or Sprite. Calls are recorded as commands (fills, outlines, tile
// batches) in local coordinates; a renderer rasterises them with anti-aliasing when the owner
// is drawn. A fill covers the path drawn between beginFill and endFill (open paths are closed);
// outlines follow the current line style. A call given a NaN or infinite coordinate or size
// (or making one, as a curve through such a control point does) records nothing.
class Graphics : public Object {
public:
    Graphics() = default;

    void clear();

    // Colours are 0xRRGGBB; alpha 0..1.
    void beginFill(int color = 0, double alpha = 1);
    void beginGradientFill(GradientType type, const std::vector<int>& colors,
                           const std::vector<double>& alphas, const std::vector<int>& ratios,
                           const Matrix* matrix = nullptr, SpreadMethod spread = SpreadMethod::PAD,
                           InterpolationMethod interpolation = InterpolationMethod::RGB,
                           double focalPointRatio = 0);
    void beginBitmapFill(const Ref<BitmapData>& bitmap, const Matrix* matrix = nullptr,
                         bool repeat = true, bool smooth = false);
    void endFill();

    // A NaN thickness (the default) turns lines off. Absent styles mean round caps and joints.
    void lineStyle(double thickness = NAN, int color = 0, double alpha = 1,
                   bool pixelHinting = false, std::optional<LineScaleMode> scaleMode = {},
                   std::optional<CapsStyle> caps = {}, std::optional<JointStyle> joints = {},
                   double miterLimit = 3);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // A quadratic curve through the control point to the anchor.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN means the same as ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    // Records a tile batch; see Tilesheet::drawTiles for the layout of `data`.
    void drawTiles(const Ref<Tilesheet>& sheet, const double* data, std::size_t length,
                   bool smooth = false, int flags = 0, int count = -1);

    // The recorded commands, with any fill or outline still open included (finished first, so
    // this reader writes: for the drawing's own thread only).
    const std::vector<GraphicsCommand>& commands() const;
    // Turns the fill and the outlines still open into commands. A frame's plan does it for
    // every drawing it holds (RenderList::addGraphics), on the planning thread, so that the
    // threads that then draw the frame only read.
    void finishRecording() { flush(); }
    bool isRecordingFinished() const;
    // The commands as finished by finishRecording, read without writing anything: what the
    // renderers' threads read. Drawing more after the plan was made is a bug (checked).
    const std::vector<GraphicsCommand>& recorded() const;
    bool empty() const;
    // The local box around everything recorded (lines and tiles included); empty when nothing.
    Rectangle getBounds() const;
    // Whether a local point lies in a fill, on a line or in a tile.
    bool hitTestLocal(double x, double y) const;

private:
    void startFill(FillStyle fill);
    // Ends the open outline contours into a pending stroke command.
    void finishStrokeContours() const;
    // Emits the open fill and then the pending strokes, so that lines lie over their fill.
    void flush() const;
    void addPoint(double x, double y);
    void addClosedShape(const std::vector<PathPoint>& points);

    // Recording is finished lazily when the commands are read, hence the mutable state.
    mutable std::vector<GraphicsCommand> _commands;
    std::optional<FillStyle> _fill;
    mutable std::vector<Contour> _fillContours;
    std::optional<StrokeStyle> _stroke;
    mutable std::vector<Contour> _strokeContours;
    mutable std::vector<GraphicsCommand> _pendingStrokes;
    static constexpr std::size_t MAX_SPARE_TILE_BATCHES = 256;
    std::vector<std::vector<TileInstance>> _spareTiles;
    PathPoint _pen{0, 0};
    mutable bool _penMoved = true;
};

}  // namespace platform
