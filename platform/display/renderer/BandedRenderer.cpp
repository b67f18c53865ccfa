#include "platform/display/renderer/BandedRenderer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/display/renderer/ColorMod.h"
#include "platform/display/renderer/SoftwareRenderer.h"
#include "platform/runtime/Assert.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/WorkerPool.h"

namespace platform {

namespace {

int chosenThreads = 0;  // 0: not chosen by the program

// Each row a command spans costs its width plus this much set-up.
constexpr std::int64_t kRowSetUp = 16;

// Bands per thread when there are several: the threads take bands as they finish, so a
// thread held up (by the estimate being off, or by the system) delays the frame less.
constexpr int kBandsPerThread = 4;

int machineThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, BandedRenderer::kDefaultCap);
}

// A bad value is said once (renderers are made often), not once per renderer.
void reportIgnoredEnvironment(const std::string& text) {
    static std::mutex mutex;
    static std::string reported;
    const std::lock_guard<std::mutex> lock(mutex);
    if (text == reported) return;
    reported = text;
    std::fprintf(stderr,
                 "Warning: KS_THREADS=%s is not a whole number from 1 to 256; using the "
                 "default, %d thread(s)\n",
                 PrintableText::quoted(text).c_str(), machineThreads());
}

// KS_THREADS when it is a usable thread count; 0 when it is unset or not usable.
int threadsFromEnvironment() {
    const char* text = std::getenv("KS_THREADS");
    if (!text || !*text) return 0;
    if (const std::optional<int> threads = BandedRenderer::parseThreads(text)) return *threads;
    reportIgnoredEnvironment(text);
    return 0;
}

// Said once in the process: the renderers made later meet the same limit.
void reportThreadShortfall(int asked, const WorkerPool& pool) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr,
                 "Warning: cannot start more threads to draw with (%s); drawing each frame on %d "
                 "thread(s) instead of %d\n",
                 pool.startFailure().c_str(), pool.threads(), asked);
}

int toPixel(double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); }

// The local bounding box of a drawing part's contours, grown by `margin`.
bool contourBox(const GraphicsCommand& gc, double margin, double box[4]) {
    box[0] = box[1] = INFINITY, box[2] = box[3] = -INFINITY;
    for (const Contour& c : gc.contours)
        for (const PathPoint& p : c.points) {
            box[0] = std::min(box[0], p.x), box[2] = std::max(box[2], p.x);
            box[1] = std::min(box[1], p.y), box[3] = std::max(box[3], p.y);
        }
    box[0] -= margin, box[1] -= margin, box[2] += margin, box[3] += margin;
    return box[0] <= box[2] && box[1] <= box[3];
}

bool isUnrotated(const Matrix& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

// Whether `argb` still has full alpha once `color` applied to it.
bool opaqueUnder(const ColorMod& color, std::uint32_t argb = 0xFF000000u) {
    return (color.apply(argb) >> 24) == 0xFFu;
}

bool staysOpaque(const RenderState& state) {
    return state.blendMode == BlendMode::NORMAL &&
           opaqueUnder(ColorMod::from(state.colorTransform));
}

// The pixels an opaque picture of `width` x `height` placed by the unrotated `m` overwrites:
// those whose centres lie inside it, less a pixel at each edge so that rounding in the
// sampler cannot leave one undrawn.
PixelRect opaqueBoxCover(const Matrix& m, int width, int height) {
    const double right = m.tx + m.a * width, bottom = m.ty + m.d * height;
    return {toPixel(std::floor(m.tx)) + 1, toPixel(std::floor(m.ty)) + 1,
            toPixel(std::floor(right)) - 1, toPixel(std::floor(bottom)) - 1};
}

PixelRect bitmapCover(const BitmapData& bitmap, const RenderState& state) {
    if (!isUnrotated(state.matrix) || !staysOpaque(state) || !bitmap.hasPixels() ||
        !bitmap.allOpaque())
        return {};
    return opaqueBoxCover(state.matrix, bitmap.get_width(), bitmap.get_height())
        .intersect(state.clip);
}

// Whether a tile batch can hold covering tiles at all: an opaque sheet, the normal blend, an
// unrotated drawing.
bool tilesMayCover(const GraphicsCommand& gc, const RenderState& state) {
    const int blends =
        Tilesheet::TILE_BLEND_ADD | Tilesheet::TILE_BLEND_MULTIPLY | Tilesheet::TILE_BLEND_SCREEN;
    if (gc.kind != GraphicsCommand::Kind::Tiles || (gc.blendFlags & blends) ||
        state.blendMode != BlendMode::NORMAL || !isUnrotated(state.matrix) || !gc.sheet)
        return false;
    const BitmapData* sheet = gc.sheet->get_bitmapData().get();
    return sheet && sheet->hasPixels() && sheet->allOpaque();
}

// The pixels one tile of such a batch overwrites (placed as the renderer places it).
PixelRect tileCover(const GraphicsCommand& gc, const TileInstance& t, const RenderState& state) {
    if (t.b != 0 || t.c != 0 || !(t.a > 0) || !(t.d > 0)) return {};
    if (!opaqueUnder(ColorMod::from(state.colorTransform, t.red, t.green, t.blue, t.alpha)))
        return {};
    const BitmapData& sheet = *gc.sheet->get_bitmapData();
    SoftwareRenderer::TilePlacement place;
    if (!SoftwareRenderer::placeTile(gc, t, state.matrix, sheet.get_width(), sheet.get_height(),
                                     place))
        return {};
    return opaqueBoxCover(place.toTarget, place.width, place.height).intersect(state.clip);
}

// The pixels an opaque solid rectangle fill covers in full (edge pixels it only partly
// covers are blended, so they are left out).
PixelRect fillCover(const GraphicsCommand& gc, const RenderState& state) {
    if (gc.kind != GraphicsCommand::Kind::Fill || gc.fill.kind != FillStyle::Kind::Solid ||
        gc.contours.size() != 1 || gc.contours[0].points.size() != 4 || !isUnrotated(state.matrix))
        return {};
    if (!opaqueUnder(ColorMod::from(state.colorTransform), gc.fill.argb) ||
        state.blendMode != BlendMode::NORMAL)
        return {};
    const Matrix& m = state.matrix;
    std::vector<PathRasterizer::Vec> points;
    for (const PathPoint& p : gc.contours[0].points)
        points.push_back({m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty});
    double box[4];
    if (!SoftwareRenderer::axisAlignedRectangle(points, box)) return {};
    return PixelRect{toPixel(std::ceil(box[0])), toPixel(std::ceil(box[1])),
                     toPixel(std::floor(box[2])), toPixel(std::floor(box[3]))}
        .intersect(state.clip);
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}

// Whether any command reads the target's own pixels (a bitmap drawn into itself): bands
// would then read rows that other bands are writing.
bool readsTarget(const RenderList& list, std::size_t first, std::size_t last,
                 const BitmapData& target) {
    for (std::size_t i = first; i < last; ++i) {
        const RenderList::Command& cmd = list.commands()[i];
        if (cmd.source.get() == &target) return true;
        if (cmd.kind != RenderList::Kind::Graphics) continue;
        for (const GraphicsCommand& gc : static_cast<const Graphics&>(*cmd.source).recorded()) {
            if (gc.fill.bitmap.get() == &target) return true;
            if (gc.sheet && gc.sheet->get_bitmapData().get() == &target) return true;
        }
    }
    return false;
}

}  // namespace

std::optional<int> BandedRenderer::parseThreads(std::string_view text) {
    int threads = 0;
    const char* end = text.data() + text.size();
    // Digits alone: from_chars takes no blank and no plus sign; a minus sign gives a number
    // below 1.
    const auto [stop, error] = std::from_chars(text.data(), end, threads);
    if (text.empty() || error != std::errc() || stop != end || threads < 1 || threads > 256)
        return std::nullopt;
    return threads;
}

int BandedRenderer::defaultThreads() {
    if (chosenThreads > 0) return chosenThreads;
    if (const int fromEnvironment = threadsFromEnvironment()) return fromEnvironment;
    return machineThreads();
}

void BandedRenderer::setDefaultThreads(int threads) { chosenThreads = std::max(threads, 0); }

BandedRenderer::BandedRenderer() : BandedRenderer(defaultThreads()) {}

BandedRenderer::BandedRenderer(int threads) { setThreads(threads); }

BandedRenderer::~BandedRenderer() = default;

void BandedRenderer::setThreads(int threads) {
    threads = std::max(threads, 1);
    if (threads == _askedThreads && !_renderers.empty()) return;
    _askedThreads = threads;
    _pool = threads > 1 ? std::make_unique<WorkerPool>(threads) : nullptr;
    if (_pool && _pool->threads() < threads) {
        // The system would not start them all (a process limit): draw on those it did.
        reportThreadShortfall(threads, *_pool);
        if (_pool->threads() == 1) _pool.reset();
    }
    _threads = _pool ? _pool->threads() : 1;
    _renderers.clear();
    const int bands = _threads > 1 ? _threads * kBandsPerThread : 1;
    for (int i = 0; i < bands; ++i) _renderers.push_back(std::make_unique<SoftwareRenderer>());
}

void BandedRenderer::render(const RenderList& list, BitmapData& target) {
    render(list, 0, list.size(), target);
}

void BandedRenderer::render(const RenderList& list, std::size_t first, std::size_t last,
                            BitmapData& target, std::optional<std::uint32_t> clear) {
    if (!target.hasPixels()) return;
    last = std::min(last, list.size());
    target.pixels();  // the change is noted here, before any thread writes
    const int height = target.get_height();
    int count = std::min(static_cast<int>(_renderers.size()), height);
    if (count > 1 && readsTarget(list, first, last, target)) count = 1;
    cutBands(list, first, last, target, count);
    _covers.clear();
    if (!target.get_transparent()) findCovers(list, first, last, target.get_width());
    startBands(first, clear.has_value());
    if (_bands.size() == 1) {
        drawBand(list, last, target, _bands[0], clear);
        return;
    }
    _pool->run(static_cast<int>(_bands.size()), [&](int i) {
        drawBand(list, last, target, _bands[static_cast<std::size_t>(i)], clear);
    });
}

void BandedRenderer::drawBand(const RenderList& list, std::size_t last, BitmapData& target,
                              const Band& band, std::optional<std::uint32_t> clear) {
    const std::size_t index = static_cast<std::size_t>(&band - _bands.data());
    KS_ASSERT(index < _renderers.size());
    KS_ASSERT(band.rect.y0 >= 0 && band.rect.y1 <= target.get_height() && !band.rect.isEmpty());
    if (band.clear && clear) {
        const int width = target.get_width();
        std::uint32_t* rows = target.pixels() + static_cast<std::ptrdiff_t>(band.rect.y0) * width;
        std::fill(rows, rows + static_cast<std::ptrdiff_t>(band.rect.height()) * width,
                  *clear | 0xFF000000u);
    }
    const TileBins* tiles = _tiles.empty() ? nullptr : &_tiles;
    _renderers[index]->render(list, band.first, last, target, band.rect, band.firstPart,
                              band.firstTile, tiles, static_cast<int>(index));
}

void BandedRenderer::addWork(const PixelRect& box, const PixelRect& frame) {
    addRowWork(box.intersect(frame));
}

void BandedRenderer::addRowWork(const PixelRect& drawn) {
    if (drawn.isEmpty()) return;
    const std::int64_t perRow = drawn.width() + kRowSetUp;
    _rowWork[static_cast<std::size_t>(drawn.y0)] += perRow;
    _rowWork[static_cast<std::size_t>(drawn.y1)] -= perRow;
}

void BandedRenderer::cutBands(const RenderList& list, std::size_t first, std::size_t last,
                              const BitmapData& target, int count) {
    const int width = target.get_width(), height = target.get_height();
    _bands.assign(static_cast<std::size_t>(count), Band{});
    _tiles.clear();
    if (count == 1) {
        _bands[0].rect = target.bounds();
        return;
    }
    _rowWork.assign(static_cast<std::size_t>(height) + 1, 0);
    const PixelRect frame = target.bounds();
    // The plan (RenderList::addGraphics) finished every drawing's recording: reading it here
    // and on the band threads writes nothing.
    for (std::size_t i = first; i < last; ++i) {
        const RenderList::Command& cmd = list.commands()[i];
        const PixelRect clip = cmd.state.clip.intersect(frame);
        if (cmd.kind == RenderList::Kind::Bitmap) {
            const auto& bitmap = static_cast<const BitmapData&>(*cmd.source);
            addWork(PixelRect::touchedBy(cmd.state.matrix, 0, 0, bitmap.get_width(),
                                         bitmap.get_height()),
                    clip);
            continue;
        }
        if (cmd.kind != RenderList::Kind::Graphics) continue;
        const auto& parts = static_cast<const Graphics&>(*cmd.source).recorded();
        for (std::size_t part = 0; part < parts.size(); ++part) {
            const GraphicsCommand& gc = parts[part];
            if (gc.kind != GraphicsCommand::Kind::Tiles) {
                const double margin =
                    gc.kind == GraphicsCommand::Kind::Stroke
                        ? gc.stroke.thickness * std::max(1.0, gc.stroke.miterLimit) / 2 + 1
                        : 0;
                double box[4];
                if (contourBox(gc, margin, box))
                    addWork(PixelRect::touchedBy(cmd.state.matrix, box[0], box[1], box[2], box[3]),
                            clip);
                continue;
            }
            const BitmapData* sheet = gc.sheet ? gc.sheet->get_bitmapData().get() : nullptr;
            if (sheet)
                _tiles.addBatch(i, part, gc, cmd.state.matrix, clip, sheet->get_width(),
                                sheet->get_height());
        }
    }
    // Each tile is placed once, here, and kept for the bands that it reaches; the placing is
    // shared out among the threads.
    _pool->run(_tiles.pieces(), [this](int piece) { _tiles.place(piece); });
    for (const TileBins::Placed& tile : _tiles) addRowWork(tile.drawn);
    // Rows of equal work: band k ends where the running total first reaches k / count of it.
    std::int64_t total = 0, running = 0;
    std::vector<std::int64_t>& work = _rowWork;
    for (int y = 0; y < height; ++y) {
        running += work[static_cast<std::size_t>(y)];
        work[static_cast<std::size_t>(y)] = running + width / 8 + 1;  // a blank row is not free
        total += work[static_cast<std::size_t>(y)];
    }
    int y = 0;
    std::int64_t done = 0;
    for (int k = 0; k < count; ++k) {
        Band& band = _bands[static_cast<std::size_t>(k)];
        band.rect = {0, y, width, height};
        if (k == count - 1) break;
        const std::int64_t goal = total * (k + 1) / count;
        const int lastEnd = height - (count - 1 - k);  // leave a row for each band after
        int end = y + 1;
        done += work[static_cast<std::size_t>(y)];
        while (end < lastEnd && done + work[static_cast<std::size_t>(end)] <= goal)
            done += work[static_cast<std::size_t>(end++)];
        band.rect.y1 = end;
        y = end;
    }
    // The bands tile the frame top to bottom, each at least one row high.
    KS_ASSERT(!_bands.empty() && _bands.back().rect.y0 < height && _bands.back().rect.y1 == height);
    _bandRects.clear();
    for (const Band& band : _bands) _bandRects.push_back(band.rect);
    _tiles.sortInto(_bandRects);
}

void BandedRenderer::addCover(std::size_t command, std::size_t part, std::size_t tile,
                              const PixelRect& rect, int width) {
    // Bands span the whole width: only a cover that does too can hide one.
    if (rect.x0 <= 0 && rect.x1 >= width && !rect.isEmpty())
        _covers.push_back({command, part, tile, rect});
}

void BandedRenderer::findCovers(const RenderList& list, std::size_t first, std::size_t last,
                                int width) {
    for (std::size_t i = first; i < last; ++i) {
        const RenderList::Command& cmd = list.commands()[i];
        if (cmd.kind == RenderList::Kind::Bitmap) {
            addCover(i, 0, 0, bitmapCover(static_cast<const BitmapData&>(*cmd.source), cmd.state),
                     width);
            continue;
        }
        if (cmd.kind != RenderList::Kind::Graphics) continue;
        const auto& parts = static_cast<const Graphics&>(*cmd.source).recorded();
        for (std::size_t part = 0; part < parts.size(); ++part) {
            const GraphicsCommand& gc = parts[part];
            if (gc.kind == GraphicsCommand::Kind::Fill)
                addCover(i, part, 0, fillCover(gc, cmd.state), width);
            if (!tilesMayCover(gc, cmd.state)) continue;
            for (std::size_t tile = 0; tile < gc.tiles.size(); ++tile)
                addCover(i, part, tile, tileCover(gc, gc.tiles[tile], cmd.state), width);
        }
    }
}

void BandedRenderer::startBands(std::size_t first, bool clear) {
    for (Band& band : _bands) {
        band.first = first;
        band.firstPart = 0;
        band.firstTile = 0;
        band.clear = clear;
        for (auto cover = _covers.rbegin(); cover != _covers.rend(); ++cover) {
            if (!contains(cover->rect, band.rect)) continue;
            band.first = cover->command;
            band.firstPart = cover->part;
            band.firstTile = cover->tile;
            band.clear = false;
            break;
        }
    }
}

}  // namespace platform
