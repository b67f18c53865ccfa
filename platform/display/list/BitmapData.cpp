/*
 * A 32-bit ARGB pixel surface that handles PNG loading and encoding, per-pixel access, fills,
 * copies, colour transforms and drawing through a thread-local software renderer. Pixels are held
 * either in _pixels or, after sharePixels, in a shared read-only vector; takeOwnCopy copies that
 * vector out. Every mutating method calls changed() before it writes, and reads go through
 * readable() or pixels(). Real-valued rectangles are truncated by pixelEdge and clipped by
 * clipToSurface, so every loop indexes only inside the surface. _opacity caches whether all pixels
 * are opaque and is filled lazily by allOpaque.
 */
#include "platform/display/list/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "platform/display/list/PngCodec.h"
#include "platform/display/renderer/PixelOps.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/renderer/SoftwareRenderer.h"
#include "platform/runtime/DataFile.h"

namespace platform {

namespace {

// Sizes beyond this are refused (treated as 0) so that a bad caller cannot ask for gigabytes.
constexpr int kMaxSide = 16384;

// A non-positive or oversized side becomes 0; for example, 20000 and -5 both give 0, while 16384
// stays.
int sanitizeSide(int v) { return (v > 0 && v <= kMaxSide) ? v : 0; }

// The integer pixel edge for a real coordinate: truncation toward zero, clamped to a range
// where later arithmetic cannot overflow.
int pixelEdge(double v) {
    // NaN is caught here because std::clamp would pass it through and the int conversion would
    // then be undefined.
    if (!(v == v)) return 0;  // NaN
    // Truncates toward zero, so 2.7 gives 2 and -2.7 gives -2; the ±1e8 bound keeps sums such as x
    // + width inside int.
    return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

// Channel flags 1, 2, 4 and 8 select red, green, blue and alpha; any other value gives 0, which
// callers reject as no channel.
std::uint32_t channelMask(int channel) {
    switch (channel) {
        case 1: return 0x00FF0000u;
        case 2: return 0x0000FF00u;
        case 4: return 0x000000FFu;
        case 8: return 0xFF000000u;
        default: return 0;
    }
}

// Gives the bit offset of the channel's byte; blue (4) falls to the default 0, which is also what
// unknown channels get, so channelMask has to reject those first.
int channelShift(int channel) {
    switch (channel) {
        case 1: return 16;
        case 2: return 8;
        case 8: return 24;
        default: return 0;
    }
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, int fillColor)
    : _width(sanitizeSide(width)), _height(sanitizeSide(height)), _transparent(transparent) {
    // If either side is 0, both become 0, so no bitmap has one zero side and one nonzero side.
    if (_width == 0 || _height == 0) _width = _height = 0;
    _pixels.assign(static_cast<std::size_t>(_width) * _height,
                   opaqueIfNeeded(static_cast<std::uint32_t>(fillColor)));
}

Ref<BitmapData> BitmapData::fromBytes(const std::uint8_t* data, std::size_t size) {
    PngCodec::Image image;
    if (!PngCodec::decode(data, size, image)) return nullptr;
    // Starts empty and transparent, so replacePixels keeps the decoded alpha instead of forcing it
    // to 255.
    auto bitmap = make<BitmapData>(0, 0, true, 0);
    bitmap->replacePixels(image.width, image.height, std::move(image.pixels));
    return bitmap;
}

Ref<BitmapData> BitmapData::fromBytes(const ByteArray& bytes) {
    return fromBytes(bytes.data(), bytes.bytes().size());
}

Ref<BitmapData> BitmapData::fromFile(const std::string& path) {
    DataFile file(path);
    return fromFile(file);
}

// On failure it returns null and, when problem is non-null, fills it from the file or the decoder.
Ref<BitmapData> BitmapData::fromFile(DataFile& file, std::string* problem) {
    if (!file.isOpen()) {
        if (problem) *problem = file.problem();
        return nullptr;
    }
    PngCodec::Image image;
    if (!PngCodec::decodeFile(file, image, problem)) return nullptr;
    auto bitmap = make<BitmapData>(0, 0, true, 0);
    bitmap->replacePixels(image.width, image.height, std::move(image.pixels));
    return bitmap;
}

bool BitmapData::loadFromBytes(const std::uint8_t* data, std::size_t size) {
    PngCodec::Image image;
    if (!PngCodec::decode(data, size, image)) return false;
    replacePixels(image.width, image.height, std::move(image.pixels));
    return true;
}

bool BitmapData::loadFromBytes(const ByteArray& bytes) {
    return loadFromBytes(bytes.data(), bytes.bytes().size());
}

void BitmapData::replacePixels(int width, int height, std::vector<std::uint32_t> pixels) {
    _shared = nullptr;
    changed();
    // A bad side or a pixel count that does not match leaves an empty 0x0 bitmap; for example,
    // 10x10 with 99 pixels gives 0x0.
    if (sanitizeSide(width) == 0 || sanitizeSide(height) == 0 ||
        pixels.size() != static_cast<std::size_t>(width) * height) {
        width = height = 0;
        pixels.clear();
    }
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    _disposed = false;
    // An opaque bitmap forces every loaded alpha to 255.
    if (!_transparent)
        for (auto& p : _pixels) p |= 0xFF000000u;
}

void BitmapData::sharePixels(int width, int height,
                             std::shared_ptr<const std::vector<std::uint32_t>> pixels,
                             bool allOpaque) {
    // An opaque bitmap must rewrite alpha, so it takes a private copy through replacePixels; a
    // null vector leaves an empty bitmap.
    if (!pixels || !_transparent) {
        replacePixels(width, height, pixels ? *pixels : std::vector<std::uint32_t>());
        return;
    }
    if (sanitizeSide(width) == 0 || sanitizeSide(height) == 0 ||
        pixels->size() != static_cast<std::size_t>(width) * height) {
        replacePixels(0, 0, {});
        return;
    }
    // Own pixels are dropped and reads now come from the shared vector; the caller's allOpaque
    // claim is cached instead of scanning.
    _pixels = {};
    _shared = std::move(pixels);
    _width = width;
    _height = height;
    _disposed = false;
    _opacity = allOpaque ? Opacity::AllOpaque : Opacity::NotAllOpaque;
}

void BitmapData::takeOwnCopy() {
    // Needs a shared buffer to be set; the local keeps the vector alive while it is copied.
    const std::shared_ptr<const std::vector<std::uint32_t>> shared = std::move(_shared);
    _shared = nullptr;
    _pixels = *shared;
}

PixelRect BitmapData::clipToSurface(const Rectangle& rect) const {
    if (!hasPixels()) return {};
    // For example, x = -3.5 with width 10 gives edges -3 and 6, and the intersection with the
    // bounds gives 0..6.
    const PixelRect r{pixelEdge(rect.x), pixelEdge(rect.y), pixelEdge(rect.x + rect.width),
                      pixelEdge(rect.y + rect.height)};
    return r.intersect(bounds());
}

void BitmapData::fillRect(const Rectangle& rect, int color) {
    changed();
    const PixelRect r = clipToSurface(rect);
    if (r.isEmpty()) return;
    const std::uint32_t value = opaqueIfNeeded(static_cast<std::uint32_t>(color));
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = _pixels.data() + static_cast<std::size_t>(y) * _width;
        std::fill(row + r.x0, row + r.x1, value);
    }
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect,
                            const Point& destPoint, const BitmapData* alphaBitmapData,
                            const Point* alphaPoint, bool mergeAlpha) {
    changed();
    if (!hasPixels() || !source.hasPixels()) return;
    // The source rectangle, in source pixels, clipped to the source.
    PixelRect src = source.clipToSurface(sourceRect);
    // Uses the unclipped edges, so the offset stays tied to the requested origin even when
    // clipping has moved src.
    const int sx0 = pixelEdge(sourceRect.x), sy0 = pixelEdge(sourceRect.y);
    // Target x = source x + dx; for example, sourceRect.x 5 and destPoint.x 20 give dx = 15.
    const int dx = pixelEdge(destPoint.x) - sx0, dy = pixelEdge(destPoint.y) - sy0;
    // Then to the target (moved into source coordinates).
    src = src.intersect({-dx, -dy, _width - dx, _height - dy});
    int ax = 0, ay = 0;
    if (alphaBitmapData) {
        if (!alphaBitmapData->hasPixels()) return;
        // The alpha bitmap is indexed the same way (alpha x = source x + ax), so its bounds clip
        // src as well.
        ax = (alphaPoint ? pixelEdge(alphaPoint->x) : 0) - sx0;
        ay = (alphaPoint ? pixelEdge(alphaPoint->y) : 0) - sy0;
        src =
            src.intersect({-ax, -ay, alphaBitmapData->_width - ax, alphaBitmapData->_height - ay});
    }
    if (src.isEmpty()) return;
    // Copying a bitmap onto itself may overlap: read from a snapshot.
    std::vector<std::uint32_t> snapshot;
    const std::uint32_t* from = source.pixels();
    if (&source == this) {
        snapshot = _pixels;
        from = snapshot.data();
    }
    for (int y = src.y0; y < src.y1; ++y) {
        const std::uint32_t* s = from + static_cast<std::size_t>(y) * source._width;
        std::uint32_t* d = _pixels.data() + static_cast<std::size_t>(y + dy) * _width + dx;
        const std::uint32_t* alphaRow =
            alphaBitmapData ? alphaBitmapData->pixels() +
                                  static_cast<std::size_t>(y + ay) * alphaBitmapData->_width + ax
                            : nullptr;
        for (int x = src.x0; x < src.x1; ++x) {
            std::uint32_t p = s[x];
            // An opaque source is read as alpha 255, whatever its stored top byte holds.
            if (!source._transparent) p |= 0xFF000000u;
            if (alphaRow) {
                // Only the alpha byte is scaled by the alpha bitmap's alpha; the colour bytes are
                // kept.
                const std::uint32_t a = PixelOps::mul255(p >> 24, alphaRow[x] >> 24);
                p = (p & 0x00FFFFFFu) | a << 24;
            }
            // With mergeAlpha the pixel is composited over the existing one; otherwise the source
            // pixel replaces it.
            d[x] = opaqueIfNeeded(mergeAlpha ? PixelOps::over(d[x], p) : p);
        }
    }
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect,
                             const Point& destPoint, int sourceChannel, int destChannel) {
    changed();
    const std::uint32_t dstMask = channelMask(destChannel);
    if (!hasPixels() || !source.hasPixels() || channelMask(sourceChannel) == 0 || dstMask == 0)
        return;
    if (destChannel == 8 && !_transparent) return;  // an opaque bitmap keeps its alpha
    PixelRect src = source.clipToSurface(sourceRect);
    const int dx = pixelEdge(destPoint.x) - pixelEdge(sourceRect.x);
    const int dy = pixelEdge(destPoint.y) - pixelEdge(sourceRect.y);
    src = src.intersect({-dx, -dy, _width - dx, _height - dy});
    if (src.isEmpty()) return;
    // A self-copy reads from a copy, as copyPixels does; otherwise the snapshot stays empty and
    // unused.
    const std::vector<std::uint32_t> snapshot =
        (&source == this) ? _pixels : std::vector<std::uint32_t>();
    const std::uint32_t* from = (&source == this) ? snapshot.data() : source.pixels();
    const int inShift = channelShift(sourceChannel), outShift = channelShift(destChannel);
    for (int y = src.y0; y < src.y1; ++y) {
        const std::uint32_t* s = from + static_cast<std::size_t>(y) * source._width;
        std::uint32_t* d = _pixels.data() + static_cast<std::size_t>(y + dy) * _width + dx;
        for (int x = src.x0; x < src.x1; ++x) {
            std::uint32_t p = s[x];
            if (!source._transparent) p |= 0xFF000000u;
            const std::uint32_t value = (p >> inShift) & 0xFF;
            // Moves one byte; for example, source 1 (red, shift 16) into destination 4 (blue,
            // shift 0) replaces only the blue byte.
            d[x] = (d[x] & ~dstMask) | (value << outShift);
        }
    }
}

void BitmapData::draw(const IBitmapDrawable& source, const Matrix* matrix,
                      const ColorTransform* colorTransform, BlendMode blendMode,
                      const Rectangle* clipRect, bool smoothing) {
    changed();
    if (!hasPixels()) return;
    RenderState state;
    // Without a matrix the state keeps its default placement.
    if (matrix) state.matrix.copyFrom(*matrix);
    if (colorTransform) state.colorTransform = *colorTransform;
    state.blendMode = blendMode;
    state.smoothing = smoothing;
    if (clipRect) state.clipToTarget(*clipRect);
    RenderList list;
    // The source only records its commands into the local list; the pixels change when the
    // renderer runs.
    source.emitTo(list, state);
    // One renderer per thread keeps its scratch buffers between draws.
    thread_local SoftwareRenderer renderer;
    renderer.render(list, *this);
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& transform) {
    changed();
    const PixelRect r = clipToSurface(rect);
    // An identity transform skips the loop, but changed() has already run.
    if (r.isEmpty() || transform.isIdentity()) return;
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = _pixels.data() + static_cast<std::size_t>(y) * _width;
        for (int x = r.x0; x < r.x1; ++x) row[x] = opaqueIfNeeded(transform.transformPixel(row[x]));
    }
}

// The top byte is masked off, so alpha never appears in the result.
int BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0x00FFFFFF; }

int BitmapData::getPixel32(int x, int y) const {
    // An empty bitmap or an out-of-range position reads as 0.
    if (!hasPixels() || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return static_cast<int>(readable()[static_cast<std::size_t>(y) * _width + x]);
}

void BitmapData::setPixel(int x, int y, int color) {
    changed();
    if (!hasPixels() || x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint32_t& p = _pixels[static_cast<std::size_t>(y) * _width + x];
    // Keeps the stored alpha and replaces only the three colour bytes.
    p = (p & 0xFF000000u) | (static_cast<std::uint32_t>(color) & 0x00FFFFFFu);
}

void BitmapData::setPixel32(int x, int y, int color) {
    changed();
    if (!hasPixels() || x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(y) * _width + x] =
        opaqueIfNeeded(static_cast<std::uint32_t>(color));
}

Ref<ByteArray> BitmapData::getPixels(const Rectangle& rect) const {
    auto out = make<ByteArray>();
    const PixelRect r = clipToSurface(rect);
    if (r.isEmpty()) return out;
    auto& bytes = out->bytes();
    bytes.reserve(static_cast<std::size_t>(r.width()) * r.height() * 4);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint32_t p = readable()[static_cast<std::size_t>(y) * _width + x];
            // Each pixel is written as alpha, red, green, blue, row by row across the clipped
            // region.
            bytes.insert(bytes.end(),
                         {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                          static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
        }
    return out;
}

void BitmapData::setPixels(const Rectangle& rect, ByteArray& bytes) {
    changed();
    const PixelRect r = clipToSurface(rect);
    if (r.isEmpty()) return;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Stops at the first pixel that has fewer than four bytes left; pixels already written
            // stay.
            if (bytes.get_bytesAvailable() < 4) return;
            std::uint32_t p = 0;
            for (int i = 0; i < 4; ++i)
                p = p << 8 | static_cast<std::uint32_t>(bytes.readUnsignedByte());
            _pixels[static_cast<std::size_t>(y) * _width + x] = opaqueIfNeeded(p);
        }
}

Ref<BitmapData> BitmapData::clone() const {
    auto copy = make<BitmapData>(0, 0, _transparent, 0);
    copy->_width = _width;
    copy->_height = _height;
    copy->_pixels = _pixels;
    copy->_shared = _shared;  // still shared: either copies before writing
    copy->_disposed = _disposed;
    copy->_opacity = _opacity;
    return copy;
}

void BitmapData::dispose() {
    // Frees the pixels and zeroes the size; a later replacePixels or sharePixels clears the
    // disposed flag again.
    _shared = nullptr;
    changed();
    _pixels = {};
    _width = _height = 0;
    _disposed = true;
}

// Frees the pixel buffer but, unlike dispose, leaves width, height and the disposed flag
// unchanged.
void BitmapData::dumpBits() {
    _shared = nullptr;
    changed();
    _pixels = {};
}

bool BitmapData::allOpaque() const {
    // Scans only while the state is Unknown; sharePixels sets it directly from the caller's claim.
    if (_opacity == Opacity::Unknown) {
        const std::vector<std::uint32_t>& pixels = readable();
        const bool opaque = std::all_of(pixels.begin(), pixels.end(),
                                        [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
        _opacity = opaque ? Opacity::AllOpaque : Opacity::NotAllOpaque;
    }
    return _opacity == Opacity::AllOpaque;
}

Ref<ByteArray> BitmapData::encode(const Rectangle& rect, const std::string& format) const {
    auto out = make<ByteArray>();
    const PixelRect r = clipToSurface(rect);
    // Only "png" is encoded; any other format, or an empty region, gives an empty ByteArray.
    if (r.isEmpty() || format != "png") return out;
    // Passes the full row length _width as the stride, so the encoder reads the sub-rectangle in
    // place.
    out->bytes() = PngCodec::encode(pixels() + static_cast<std::size_t>(r.y0) * _width + r.x0,
                                    r.width(), r.height(), _width, _transparent);
    return out;
}

void BitmapData::emitTo(RenderList& list, const RenderState& state) const {
    // The list holds a Ref to this bitmap, which keeps it alive until the list is cleared;
    // smoothing is taken from the state.
    list.addBitmap(Ref<BitmapData>(const_cast<BitmapData*>(this)), state, state.smoothing);
}

}  // namespace platform
