#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/list/BlendMode.h"
#include "platform/display/list/IBitmapDrawable.h"
#include "platform/display/renderer/PixelRect.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {

class DataFile;

// A CPU surface of 32-bit ARGB pixels (not premultiplied), row after row.
//
// Colours are passed as signed 32-bit ints holding 0xAARRGGBB. An opaque bitmap
// (transparent = false) keeps every alpha at 0xFF. Every rectangle and point a caller passes
// is clipped to the surfaces involved, so no call reads or writes outside the pixels; reading
// outside gives 0. After dispose() the bitmap is 0 x 0; after dumpBits() it keeps its size
// but has no pixels (reads give 0, writes do nothing) until new pixels are loaded.
class BitmapData : public Object, public IBitmapDrawable {
public:
    BitmapData(int width, int height, bool transparent = true, int fillColor = -1);

    // A bitmap decoded from PNG bytes, or null when the data is not a readable image.
    static Ref<BitmapData> fromBytes(const std::uint8_t* data, std::size_t size);
    static Ref<BitmapData> fromBytes(const ByteArray& bytes);
    // A bitmap decoded from a PNG file, or null when it cannot be read or decoded (within
    // PngCodec's budget); `problem` (when given) then says why.
    static Ref<BitmapData> fromFile(const std::string& path);
    static Ref<BitmapData> fromFile(DataFile& file, std::string* problem = nullptr);
    // Replaces this bitmap's pixels (and size) by a decoded PNG image; false, and nothing
    // changed, when the data is not a readable image.
    bool loadFromBytes(const std::uint8_t* data, std::size_t size);
    bool loadFromBytes(const ByteArray& bytes);

    int get_width() const { return _width; }
    int get_height() const { return _height; }
    bool get_transparent() const { return _transparent; }
    Rectangle get_rect() const { return Rectangle(0, 0, _width, _height); }

    void fillRect(const Rectangle& rect, int color);
    // Copies a rectangle of `source` to `destPoint`. With an alpha bitmap, the copied pixels'
    // alpha is multiplied by its alpha channel (read from `alphaPoint`, default (0, 0)). With
    // mergeAlpha the pixels are laid over the target (source-over) instead of replacing it.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmapData = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    // Copies one channel (a BitmapDataChannel value) of `source` into one channel of this.
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     int sourceChannel, int destChannel);
    // Draws a bitmap or a display object through `matrix` (its own placement is ignored),
    // tinted by `colorTransform`, combined by `blendMode`, limited to `clipRect` (target
    // pixels), with bilinear sampling of bitmaps when `smoothing`.
    void draw(const IBitmapDrawable& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr,
              BlendMode blendMode = BlendMode::NORMAL, const Rectangle* clipRect = nullptr,
              bool smoothing = false);
    void colorTransform(const Rectangle& rect, const ColorTransform& transform);

    // 0xRRGGBB without alpha / 0xAARRGGBB; 0 outside the bitmap.
    int getPixel(int x, int y) const;
    int getPixel32(int x, int y) const;
    // setPixel keeps the pixel's alpha; both do nothing outside the bitmap.
    void setPixel(int x, int y, int color);
    void setPixel32(int x, int y, int color);
    // The pixels of a rectangle, 4 bytes each (alpha, red, green, blue), row after row.
    Ref<ByteArray> getPixels(const Rectangle& rect) const;
    // Writes pixels read from `bytes` at its position over a rectangle, row after row; stops
    // when the bytes run out.
    void setPixels(const Rectangle& rect, ByteArray& bytes);

    // Pixel refreshes are immediate in a software surface; these only count nesting.
    void lock() { ++_lockCount; }
    void unlock() {
        if (_lockCount > 0) --_lockCount;
    }

    Ref<BitmapData> clone() const;
    void dispose();
    void dumpBits();
    bool isDisposed() const { return _disposed; }
    bool hasPixels() const { return _shared ? !_shared->empty() : !_pixels.empty(); }

    // The pixels of `rect` as a PNG file ("png" is the only format); empty for no pixels.
    Ref<ByteArray> encode(const Rectangle& rect, const std::string& format = "png") const;

    // Direct access for renderers and codecs: width * height pixels, no padding.
    // (Asking for writable pixels counts as a change: it forgets whether all are opaque.)
    std::uint32_t* pixels() {
        changed();
        return _pixels.data();
    }
    const std::uint32_t* pixels() const { return _shared ? _shared->data() : _pixels.data(); }
    PixelRect bounds() const { return {0, 0, _width, _height}; }
    // Whether every pixel has alpha 255; worked out on the first ask after a change and kept.
    bool allOpaque() const;
    // Takes over a decoded image of the given size (pixels.size() must be width * height).
    void replacePixels(int width, int height, std::vector<std::uint32_t> pixels);
    // Shows pixels that other bitmaps may show too (a picture decoded once), copying nothing:
    // the first write (anything that asks for writable pixels) takes a copy of its own first,
    // so a write never reaches the shared pixels. `allOpaque` is what is known of them. An
    // opaque bitmap (transparent = false) takes a copy at once, to set every alpha.
    void sharePixels(int width, int height,
                     std::shared_ptr<const std::vector<std::uint32_t>> pixels, bool allOpaque);
    // Whether this bitmap still shows shared pixels (no copy of its own yet).
    bool sharesPixels() const { return _shared != nullptr; }

    void emitTo(RenderList& list, const RenderState& state) const override;

private:
    enum class Opacity : std::uint8_t { Unknown, AllOpaque, NotAllOpaque };

    // Called by everything that writes pixels, before it writes. Only writes when something is
    // known or shared, so threads that share one target for drawing (the first call comes
    // before they start) never write it at the same time.
    void changed() {
        if (_shared) takeOwnCopy();
        if (_opacity != Opacity::Unknown) _opacity = Opacity::Unknown;
    }
    void takeOwnCopy();
    // The pixels to read: the shared ones while there is no copy of its own.
    const std::vector<std::uint32_t>& readable() const { return _shared ? *_shared : _pixels; }
    PixelRect clipToSurface(const Rectangle& rect) const;
    std::uint32_t opaqueIfNeeded(std::uint32_t argb) const {
        return _transparent ? argb : (argb | 0xFF000000u);
    }

    int _width = 0;
    int _height = 0;
    bool _transparent = true;
    bool _disposed = false;
    int _lockCount = 0;
    std::vector<std::uint32_t> _pixels;
    // Pixels shown but not owned (see sharePixels); _pixels is empty meanwhile.
    std::shared_ptr<const std::vector<std::uint32_t>> _shared;
    mutable Opacity _opacity = Opacity::Unknown;
};

}  // namespace platform
