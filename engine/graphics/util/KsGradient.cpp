/*
 * Rasterises linear gradients through a list of ARGB colours. `createGradientMatrix` builds the
 * fill description: a box matrix, one alpha per colour and the stop positions.
 * `createGradientBitmapData` draws a rectangle with that fill into a Shape and renders it to a new
 * transparent bitmap. The array, sprite and overlay functions are all built on that bitmap. The
 * overlays clip the size to the destination, render a temporary, copy or stamp it, then release
 * it.
 */
#include "engine/graphics/util/KsGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsSprite.h"
#include "engine/graphics/util/GradientFillInfo.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/GradientType.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/InterpolationMethod.h"
#include "platform/display/list/Shape.h"
#include "platform/display/list/SpreadMethod.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::BitmapData;
using platform::Ref;

namespace {
// A chunk size of 0 would divide the height by zero: it draws as unbanded.
int usableChunk(int chunkSize) { return chunkSize < 1 ? 1 : chunkSize; }

// The colour stops: the ends at 0 and 255, inner stops evenly spaced by a whole step.
std::vector<int> colourStops(std::size_t count) {
    // Zero, one or two colours all get just the two end stops.
    if (count <= 2) return {0, 255};
    // Integer division leaves any remainder in the last gap. With 4 colours the spread is 85,
    // giving 0, 85, 170, 255. With 5 colours it is 63, giving 0, 63, 126, 189, 255, so the last
    // gap is 66.
    const int spread = 255 / static_cast<int>(count - 1);
    std::vector<int> stops{0};
    for (std::size_t i = 1; i + 1 < count; ++i) stops.push_back(spread * static_cast<int>(i));
    stops.push_back(255);
    return stops;
}
}  // namespace

// The box is only Height / chunk tall, so the whole gradient fits the shortened band image.
Ref<GradientFillInfo> KsGradient::createGradientMatrix(int Width, int Height,
                                                       const std::vector<int>& Colors,
                                                       int ChunkSize, int Rotation) {
    const Ref<GradientFillInfo> info = platform::make<GradientFillInfo>();
    info->matrix = platform::make<platform::Matrix>();
    // Degrees become radians here. With Height 100, chunk 4 and Rotation 90, the box is 25 tall
    // and turned by π/2.
    info->matrix->createGradientBox(Width, static_cast<double>(Height) / usableChunk(ChunkSize),
                                    Rotation * M_PI / 180, 0, 0);
    for (const int colour : Colors) {
        // The unsigned cast keeps colours with alpha at or above 0x80 from sign-extending. For
        // example, 0x80FF0000 gives 128/255, about 0.502.
        info->alpha.push_back(((static_cast<unsigned>(colour) >> 24) & 0xFF) / 255.0);
    }
    info->ratio = colourStops(Colors.size());
    return info;
}

Ref<BitmapData> KsGradient::createGradientBitmapData(int Width, int Height,
                                                     const std::vector<int>& Colors, int ChunkSize,
                                                     int Rotation, bool Interpolate) {
    // Only zero is raised to 1; negative sizes pass through unchanged.
    if (Width == 0) Width = 1;
    if (Height == 0) Height = 1;
    // Applying `usableChunk` here and again inside `createGradientMatrix` gives the same value,
    // since a value of 1 or more is returned unchanged.
    const int chunk = usableChunk(ChunkSize);
    const Ref<GradientFillInfo> fill = createGradientMatrix(Width, Height, Colors, chunk, Rotation);

    const Ref<platform::Shape> shape = platform::make<platform::Shape>();
    platform::Graphics& graphics = *shape->get_graphics();
    // `Interpolate` true selects RGB and false selects LINEAR_RGB.
    graphics.beginGradientFill(platform::GradientType::LINEAR, Colors, fill->alpha, fill->ratio,
                               fill->matrix.get(), platform::SpreadMethod::PAD,
                               Interpolate ? platform::InterpolationMethod::RGB
                                           : platform::InterpolationMethod::LINEAR_RGB,
                               0);
    // The rectangle spans the full width but only the shortened band height.
    graphics.drawRect(0, 0, Width, static_cast<double>(Height) / chunk);

    const Ref<BitmapData> data = platform::make<BitmapData>(Width, Height, true, 0x00000000);
    // Without banding, the shape is drawn straight into the full-size bitmap.
    if (chunk == 1) {
        data->draw(*shape);
        return data;
    }
    // Drawn small and stretched back without smoothing: rows repeat in bands of `chunk`.
    const int bandRows = std::max(1, platform::toInt(static_cast<double>(Height) / chunk));
    const Ref<BitmapData> temp = platform::make<BitmapData>(Width, bandRows, true, 0x00000000);
    temp->draw(*shape);
    const Ref<platform::Bitmap> bitmap = platform::make<platform::Bitmap>(temp);
    // The Y scale equals the chunk, and the matrix takes both scales from the Bitmap, so each band
    // row covers `chunk` output rows.
    bitmap->set_scaleY(chunk);
    platform::Matrix stretch;
    stretch.scale(bitmap->get_scaleX(), bitmap->get_scaleY());
    data->draw(*bitmap, &stretch);
    return data;
}

std::vector<int> KsGradient::createGradientArray(int Width, int Height,
                                                 const std::vector<int>& Colors, int ChunkSize,
                                                 int Rotation, bool Interpolate) {
    const Ref<BitmapData> data =
        createGradientBitmapData(Width, Height, Colors, ChunkSize, Rotation, Interpolate);
    std::vector<int> column;
    column.reserve(static_cast<std::size_t>(data->get_height()));
    // Only x = 0 is read, so the values follow the gradient only when it runs top to bottom.
    for (int y = 0; y < data->get_height(); ++y) column.push_back(data->getPixel32(0, y));
    return column;
}

Ref<KsSprite> KsGradient::createGradientKsSprite(int Width, int Height,
                                                 const std::vector<int>& Colors, int ChunkSize,
                                                 int Rotation, bool Interpolate) {
    const Ref<BitmapData> data =
        createGradientBitmapData(Width, Height, Colors, ChunkSize, Rotation, Interpolate);
    const Ref<KsSprite> sprite = platform::create<KsSprite>();
    sprite->set_pixels(data);
    return sprite;
}

Ref<BitmapData> KsGradient::overlayGradientOnBitmapData(const Ref<BitmapData>& Dest, int Width,
                                                        int Height, const std::vector<int>& Colors,
                                                        int DestX, int DestY, int ChunkSize,
                                                        int Rotation, bool Interpolate) {
    // The size is clipped to the destination, but DestX and DestY are not taken into account.
    Width = std::min(Width, Dest->get_width());
    Height = std::min(Height, Dest->get_height());
    const Ref<BitmapData> source =
        createGradientBitmapData(Width, Height, Colors, ChunkSize, Rotation, Interpolate);
    // The final `true` merges the source alpha over Dest, so see-through gradient pixels let Dest
    // show through.
    Dest->copyPixels(*source, platform::Rectangle(0, 0, source->get_width(), source->get_height()),
                     platform::Point(DestX, DestY), nullptr, nullptr, true);
    // The temporary bitmap is no longer needed once it has been copied.
    source->dispose();
    return Dest;
}

Ref<KsSprite> KsGradient::overlayGradientOnKsSprite(const Ref<KsSprite>& Dest, int Width,
                                                    int Height, const std::vector<int>& Colors,
                                                    int DestX, int DestY, int ChunkSize,
                                                    int Rotation, bool Interpolate) {
    // The sprite's width and height are doubles and are converted to int before clipping.
    Width = std::min(Width, platform::toInt(Dest->get_width()));
    Height = std::min(Height, platform::toInt(Dest->get_height()));
    const Ref<KsSprite> source =
        createGradientKsSprite(Width, Height, Colors, ChunkSize, Rotation, Interpolate);
    Dest->stamp(source, DestX, DestY);
    // The stamped pixels stay in Dest after the source sprite is destroyed.
    source->destroy();
    return Dest;
}

void KsGradient::registerClass() {
    using platform::Dynamic;
    using G = KsGradient;
    // These lists mirror the header's defaults: ChunkSize 1, Rotation 90 and Interpolate true. The
    // overlay list adds DestX 0 and DestY 0.
    const std::vector<Dynamic> bitmapDefaults{Dynamic(1), Dynamic(90), Dynamic(true)};
    const std::vector<Dynamic> overlayDefaults{Dynamic(0), Dynamic(0), Dynamic(1), Dynamic(90),
                                               Dynamic(true)};
    platform::ClassInfo::define<KsGradient>("kestrel.util.KsGradient")
        .staticMethod("createGradientMatrix", &G::createGradientMatrix, {Dynamic(1), Dynamic(90)})
        .staticMethod("createGradientArray", &G::createGradientArray, bitmapDefaults)
        .staticMethod("createGradientKsSprite", &G::createGradientKsSprite, bitmapDefaults)
        .staticMethod("createGradientBitmapData", &G::createGradientBitmapData, bitmapDefaults)
        .staticMethod("overlayGradientOnKsSprite", &G::overlayGradientOnKsSprite, overlayDefaults)
        .staticMethod("overlayGradientOnBitmapData", &G::overlayGradientOnBitmapData,
                      overlayDefaults)
        .noFactory();
}

}  // namespace kestrel
