// Every reader of outside input, over hostile inputs at two sizes: a cost that grows much faster
// than the input fails its row (tests/support/GrowthCheck.h; docs/fuzzing.md, "The growth
// check"). A row is a reader, a shape as a function of the count that scales it, and what the
// reader must yield at a count: the smaller input is as large as it takes to cost the reader
// SMALL_INPUT_CPU_SECONDS, the larger SIZE_RATIO times that.
#include <cctype>
#include <cstdint>
#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostileFontShapes.h"
#include "HostileInputs.h"
#include "app/DefaultAssetLibrary.h"
#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/ResolvedVariable.h"
#include "engine/debug/replay/KsReplay.h"
#include "engine/extras/tile/KsTilemapCsv.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsAtlasFrames.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/backend/InputScript.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/PngCodec.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/FormattedText.h"
#include "platform/display/text/GlyphCache.h"
#include "platform/display/text/HtmlText.h"
#include "platform/display/text/TextFormat.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/DecodedSoundBudget.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/Mixer.h"
#include "platform/media/OggDecoder.h"
#include "platform/media/Sound.h"
#include "platform/media/WavDecoder.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/IntMap.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/StringMap.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/runtime/Trace.h"
#include "platform/system/AssetWarning.h"
#include "tests/platform/display/list/ColourProfiles.h"
#include "tests/platform/media/AudioFixtures.h"
#include "tests/support/CollidingKeys.h"
#include "tests/support/GrowthCheck.h"

namespace {

using namespace growthinput;
using testsupport::CountingReader;

// ---- The readers, called as the program calls them on what it is given. Each says how much it
// read: the pixels, frames, lines, fields or characters it took in.

std::size_t readPng(const std::string& bytes) {
    platform::PngCodec::Image image;
    std::string problem;
    if (!platform::PngCodec::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size(), image, &problem))
        return 0;
    return image.pixels.size();
}

std::unique_ptr<platform::ByteSource> sourceOf(const std::string& bytes) {
    return std::make_unique<platform::MemoryByteSource>(
        std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()));
}

// The sound's frames.
template <typename Decoder>
std::size_t streamSound(const std::string& bytes) {
    std::string problem;
    auto decoder = Decoder::open(sourceOf(bytes), &problem);
    if (!decoder) return 0;
    std::vector<float> chunk(2 * 1024);
    std::size_t frames = 0;
    while (const std::size_t read = decoder->read(chunk.data(), 1024)) frames += read;
    return frames;
}

// A sound asked to be held decoded, while the sounds held decoded already fill their budget
// but for a little: a sound of a few kilobytes may decode to many megabytes (its length is
// bounded, 10 minutes, not its ratio to its bytes), and what bounds them all is the budget.
// Its length in milliseconds.
std::size_t loadSoundWholeNearTheBudget(const std::string& bytes) {
    platform::DecodedSoundBudget& budget = platform::DecodedSoundBudget::instance();
    const std::int64_t limit = budget.limit();
    budget.setLimit(budget.held() + (256 << 10));
    auto sound = platform::make<platform::Sound>();
    sound->loadCompressedData(bytes.data(), bytes.size());
    // The load event, which holds the sound, is delivered as the program's next frame would.
    platform::Mixer::instance().dispatchCompletions();
    budget.setLimit(limit);
    return static_cast<std::size_t>(std::lround(sound->get_length()));
}

// A font loaded and drawn as text fields draw it, plain and with synthetic bold and slant, with
// kerning; whether it holds all of its shape's records (HostileFontShapes.h).
bool fontReadWhole(const std::string& bytes, const growthinput::HostileFontShape& shape,
                   std::size_t count) {
    const auto font =
        platform::Font::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!font) return false;
    for (bool styled : {false, true}) {
        platform::GlyphCache& glyphs = font->face()->cache(12, styled, styled);
        char32_t previous = 0;
        for (char32_t c : {U'A', U'g', U'0', U' ', U'\u00E9', U'\u20AC'}) {
            glyphs.glyph(c);
            if (previous) glyphs.kerning(previous, c);
            previous = c;
        }
    }
    return shape.counted(*font->face(), count) == shape.expected(count);
}

// The lines read and the lines skipped.
std::size_t readInputScript(const std::string& text) {
    std::vector<std::string> errors;
    const platform::InputScript script = platform::InputScript::parse(text, &errors);
    return script.entries().size() + static_cast<std::size_t>(script.skippedLines());
}

// The characters of the text.
std::size_t readHtml(const std::string& html) {
    static const platform::TextFormat base = [] {
        platform::TextFormat format;
        format.font = "Base";
        format.size = 12;
        format.color = 0xFFFFFF;
        return platform::TextFormat::completed(format);
    }();
    platform::FormattedText read;
    platform::HtmlText::parse(html, base, read);
    return static_cast<std::size_t>(read.length());
}

// The words of a command line, split at NUL bytes, after the program's name. What the options
// hold: the words passed on, the input's path and the frames; nothing for a refused line.
std::size_t readCommandLine(const std::string& text) {
    std::vector<std::string> words{"vornak"};
    std::string word;
    for (const char c : text) {
        if (c != '\0') {
            word += c;
            continue;
        }
        words.push_back(word);
        word.clear();
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    const platform::HeadlessOptions options =
        platform::HeadlessDriver::parse(static_cast<int>(argv.size()), argv.data());
    if (!options.error.empty()) return 0;
    return options.arguments.size() + options.input.size() +
           static_cast<std::size_t>(std::max(options.frames, 0));
}

// The values a text's outer value holds: items, fields, entries or characters.
std::size_t valuesIn(const platform::Dynamic& value) {
    if (value.isArray()) return static_cast<std::size_t>(value.length());
    if (value.isAnon()) return value.fieldNames().size();
    if (value.isString()) return value.stringRef().size();
    if (auto strings = value.as<platform::StringMap>())
        return static_cast<std::size_t>(strings->count());
    if (auto ints = value.as<platform::IntMap>()) return static_cast<std::size_t>(ints->count());
    return 0;
}

std::size_t readSerializerText(const std::string& text) {
    try {
        return valuesIn(platform::TextUnserializer::runUntrusted(text));
    } catch (const platform::Error&) {
        return 0;
    }
}

// A save slot's text read and written back, as a flush writes what the start read: the
// characters written.
std::size_t readAndWriteBackSerializerText(const std::string& text) {
    try {
        return platform::TextSerializer::run(platform::TextUnserializer::runUntrusted(text)).size();
    } catch (const platform::Error&) {
        return 0;
    }
}

// JSON text read and written again: the characters written.
std::size_t readAndWriteJson(const std::string& text) {
    return platform::Json::stringify(platform::Json::parse(text)).size();
}

std::size_t identifiersCatalogued(const std::string& manifest) {
    auto library = platform::make<DefaultAssetLibrary>();
    library->readManifestText(manifest);
    platform::AssetWarning::reset();
    return library->path.size();
}

// The identifiers catalogued besides the library's own.
std::size_t readManifest(const std::string& text) {
    static const std::size_t own = identifiersCatalogued("ah");
    return identifiersCatalogued(text) - own;
}

using AtlasReader = platform::Ref<kestrel::KsAtlasFrames> (*)(const platform::Dynamic&,
                                                              const std::optional<std::string>&);

// The frames cut. The frames' rectangles and points go back to their pools when the graphic is
// destroyed; the pools are emptied, so that each reading takes what it needs anew, whatever
// the readings before it left there.
CountingReader atlasReader(AtlasReader read) {
    return [read](const std::string& text) -> std::size_t {
        auto bitmap = platform::make<platform::BitmapData>(64, 64, true, 0);
        auto graphic = kestrel::KsGraphic::createGraphic(bitmap, std::nullopt, false, false);
        const auto atlas = read(platform::Dynamic(graphic), text);
        const std::size_t frames = atlas ? atlas->frames.size() : 0;
        graphic->destroy();
        kestrel::KsRect::_pool().clear();
        kestrel::KsPoint::_pool().clear();
        return frames;
    };
}

// The cells of the map.
std::size_t readTilemapCsv(const std::string& text) {
    kestrel::KsTilemapCsv::Grid grid;
    std::int64_t cells = 0;
    kestrel::KsTilemapCsv::read(text, grid, cells);
    return grid.data.size();
}

// The frame records kept.
std::size_t readReplay(const std::string& text) {
    kestrel::KsReplay replay;
    replay.load(text);
    return replay._frames ? replay._frames->size() : 0;
}

// A record whose field "a" is itself and whose field "b" is a list holding itself: paths of any
// length walk it to their last name. It lives as long as the program.
const platform::Dynamic& consoleRecord() {
    static const platform::Dynamic record = [] {
        using platform::Dynamic;
        Dynamic list = Dynamic::array();
        list.push(list);
        Dynamic value = Dynamic::anon({{"c", 5}, {"b", list}});
        value.setField("a", value);
        return value;
    }();
    return record;
}

std::size_t readConsoleList(const std::string& text) {
    const platform::Dynamic list = kestrel::ConsoleUtil::parseArray(text);
    return list.isArray() ? static_cast<std::size_t>(list.length()) : 0;
}

// Whether the path was walked to its last name.
std::size_t readConsolePath(const std::string& text) {
    const auto found = kestrel::ConsoleUtil::resolveObjectAndVariable(text, consoleRecord());
    return found && found->variableName == "c" ? 1 : 0;
}

std::size_t splitConsoleLine(const std::string& text) {
    return kestrel::ConsoleUtil::split(text, ' ').size();
}

// ---- The shapes.

std::string numbered(const std::string& stem, std::size_t i) { return stem + std::to_string(i); }

std::string joined(const std::vector<std::string>& keys,
                   const std::function<std::string(const std::string&)>& entry) {
    std::string text;
    for (const auto& key : keys) text += entry(key);
    return text;
}

// Keys for the hash tables: distinct but alike to std::hash.
std::vector<std::string> colliding(std::size_t count) {
    return testsupport::collidingStrings(count);
}

std::string oggSilence(std::size_t seconds) {
    const int rate = 8000;
    const auto bytes =
        audiotest::makeOgg(rate, 1, audiotest::constant(0.0, static_cast<int>(seconds) * rate, 1));
    return std::string(bytes.begin(), bytes.end());
}

std::string oggChain(std::size_t streams) {
    const auto one = audiotest::makeOgg(8000, 1, audiotest::constant(0.0, 80, 1));
    const auto chain = audiotest::chainedOgg(one, static_cast<int>(streams));
    return std::string(chain.begin(), chain.end());
}

std::string oggTags(std::size_t tags) {
    audiotest::Tags many(tags, {"TITLE", "x"});
    const auto bytes = audiotest::makeOgg(8000, 1, audiotest::constant(0.0, 80, 1), many);
    return std::string(bytes.begin(), bytes.end());
}

std::string manifestRecord(const std::string& id) {
    return "o" + serializedString("id") + serializedString(id) + serializedString("type") +
           serializedString("IMAGE") + serializedString("path") + serializedString("p.png") + "g";
}

// A name as XML's attribute text holds it.
std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return escaped;
}

std::string sparrowFrame(const std::string& name) {
    return "<SubTexture name=\"" + xmlEscaped(name) +
           "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n";
}
std::string sparrow(const std::string& frames) {
    return "<TextureAtlas imagePath=\"a.png\">\n" + frames + "</TextureAtlas>\n";
}

std::string packerXmlFrame(const std::string& name) {
    return "<sprite n=\"" + xmlEscaped(name) + "\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>\n";
}
std::string packerXml(const std::string& frames) {
    return "<TextureAtlas imagePath=\"a.png\" width=\"64\" height=\"64\">\n" + frames +
           "</TextureAtlas>\n";
}

std::string jsonArrayFrame(const std::string& name) {
    return R"({"filename": ")" + name +
           R"(", "frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4},)"
           R"( "spriteSourceSize": {"x": 0, "y": 0}})";
}
// The frames in a list, after `before` (whole members of the outer object).
std::string jsonAtlas(const std::vector<std::string>& names, const std::string& before = {}) {
    std::string text = "{" + before + R"("frames": [)";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? ",\n" : "") + jsonArrayFrame(names[i]);
    return text + "]}";
}
// Members named `names` before the one frame: the reader must parse them all to reach it.
std::string jsonMembersBeforeOneFrame(const std::vector<std::string>& names) {
    return jsonAtlas({"f"}, joined(names, [](const std::string& name) {
                         return "\"" + name + R"(": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}},)";
                     }));
}

std::string libGdxFrame(const std::string& name) {
    return name +
           "\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
           "  index: -1\n";
}
const std::string LIBGDX_HEADER = "a.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";

std::string packerFrame(const std::string& name) { return name + " = 0 0 4 4\n"; }

std::vector<std::string> numberedNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(numbered("f", i));
    return names;
}
std::vector<std::string> sameNames(std::size_t count) {
    return std::vector<std::string>(count, "f");
}

std::string serializedArray(const std::string& items) { return "a" + items + "h"; }

std::string objectOfFields(const std::vector<std::string>& names) {
    return "o" + joined(names, [](const std::string& n) { return serializedString(n) + "i1"; }) +
           "g";
}

std::string stringMapOf(const std::vector<std::string>& keys) {
    return "b" + joined(keys, [](const std::string& k) { return serializedString(k) + "i1"; }) +
           "h";
}

// An object of `count` fields as the JSON writer writes it, so that what it writes tells by its
// length that it is whole.
std::string jsonObjectOfFields(std::size_t count) {
    std::string text = R"({"frames":{)";
    for (std::size_t i = 0; i < count; ++i)
        text +=
            (i ? ",\"" : "\"") + numbered("frame", i) + R"(.png":{"x":)" + std::to_string(i) + "}";
    return text + "}}";
}

// The length of a text, as what writing it again must yield.
std::size_t lengthOf(const std::string& text) { return text.size(); }

std::string intMapOf(const std::vector<std::int32_t>& keys) {
    std::string text = "q";
    for (const std::int32_t key : keys) text += ":" + std::to_string(key) + "i1";
    return text + "h";
}

// ---- The table.

using Shape = std::function<std::string(std::size_t count)>;
using Yield = std::function<std::size_t(std::size_t count)>;

// What a reading yields at a count: the count itself, a multiple of it and more, or a constant
// (a piece read after all the others, where the shape repeats nothing the reader keeps).
Yield perCount(std::size_t times = 1, std::size_t plus = 0) {
    return [times, plus](std::size_t count) { return times * count + plus; };
}
Yield always(std::size_t value) {
    return [value](std::size_t) { return value; };
}

struct Caps {
    std::size_t firstCount = 1;
    std::size_t mostCount = SIZE_MAX;
    std::size_t mostBytes = std::size_t{64} << 20;
    double heldBytesPerInputByte = 0;
};

struct Row {
    const char* reader;
    const char* shape;
    Shape make;
    CountingReader read;
    Yield yield;
    Caps caps = {};
};

// Compressed text inflates by up to a thousand times: such inputs are held to a few bytes of
// memory a byte of input.
constexpr double NO_INFLATION = 64;
// What a save slot, the manifest and the input script hold at most.
constexpr std::size_t SIXTEEN_MIB = std::size_t{16} << 20;
// The integers built to collide are multiples of a table's bucket count, itself about the
// count: past this, they pass 2^31.
constexpr std::size_t MOST_COLLIDING_INTS = 40000;

std::vector<Row> rows() {
    using std::size_t;
    const CountingReader sparrowReader = atlasReader(&kestrel::KsAtlasFrames::fromSparrow);
    const CountingReader packerXmlReader =
        atlasReader(&kestrel::KsAtlasFrames::fromTexturePackerXml);
    const CountingReader jsonReader = atlasReader(&kestrel::KsAtlasFrames::fromTexturePackerJson);
    const CountingReader libGdxReader = atlasReader(&kestrel::KsAtlasFrames::fromLibGdx);
    const CountingReader packerReader = atlasReader(&kestrel::KsAtlasFrames::fromSpriteSheetPacker);
    const Caps slotSized{.mostBytes = SIXTEEN_MIB};
    // Text of 4 KiB a count, packed a thousand times: 64 MiB of it at most.
    const Caps inflating{.mostCount = 16384, .heldBytesPerInputByte = NO_INFLATION};
    return {
        // PNG
        {"PNG",
         "image data in one-byte chunks",
         pngOfOneByteChunks,
         readPng,
         perCount(ONE_BYTE_CHUNKS_WIDTH),
         {.mostCount = platform::PngCodec::MAX_SIDE}},
        {"PNG", "many text chunks",
         [](size_t n) {
             return pngWithChunks(repeated("", pngChunk("tEXt", std::string("k\0v", 3)), n));
         },
         readPng, always(1)},
        {"PNG", "zTXt chunk inflating",
         [](size_t n) {
             return pngWithChunks(
                 pngChunk("zTXt", std::string("k\0\0", 3) + zlibStream(std::string(n << 12, 'a'))));
         },
         readPng, always(1), inflating},
        {"PNG", "iTXt chunk inflating",
         [](size_t n) {
             return pngWithChunks(pngChunk(
                 "iTXt", std::string("k\0\1\0\0\0", 6) + zlibStream(std::string(n << 12, 'a'))));
         },
         readPng, always(1), inflating},
        // libpng takes memory for all that the first colour profile states, up to 8 MB; the others
        // are left out unread.
        {"PNG",
         "many colour profiles stating 8 MB",
         [](size_t n) {
             const std::string name(79, 'n');
             return pngWithChunks(
                 repeated("",
                          pngChunk("iCCP", name + std::string("\0\0", 2) +
                                               zlibStream(picturetest::profileStating(7999996))),
                          n));
         },
         readPng,
         always(1),
         {.heldBytesPerInputByte = NO_INFLATION}},
        {"PNG", "colour profile inflating",
         [](size_t n) {
             return pngWithChunks(pngChunk(
                 "iCCP",
                 std::string("Profile\0\0", 9) +
                     zlibStream(picturetest::profileStating(3024) + std::string(n << 12, 'a'))));
         },
         readPng, always(1), inflating},
        // WAV
        {"WAV", "many empty chunks",
         [](size_t n) { return wavWithChunks(repeated("", riffChunk("junk", ""), n), 8); },
         streamSound<platform::WavDecoder>, always(8)},
        {"WAV", "many duplicate tags",
         [](size_t n) {
             return wavWithChunks(
                 riffChunk("LIST", repeated("INFO", riffChunk("INAM", "title"), n)), 8);
         },
         streamSound<platform::WavDecoder>, always(8)},
        {"WAV", "long data", [](size_t n) { return wavWithChunks("", n); },
         streamSound<platform::WavDecoder>, perCount()},
        // Ogg Vorbis
        {"Ogg",
         "long silence, decoded whole near the budget",
         oggSilence,
         loadSoundWholeNearTheBudget,
         perCount(1000),
         {.mostCount = 600, .heldBytesPerInputByte = NO_INFLATION}},
        // Past MAX_CHAINED_STREAMS, the rest of a chain is left unread.
        {"Ogg",
         "many chained streams",
         oggChain,
         streamSound<platform::OggDecoder>,
         [](size_t n) {
             return 80 * std::min<size_t>(n, platform::OggDecoder::MAX_CHAINED_STREAMS);
         },
         {.mostCount = platform::OggDecoder::MAX_CHAINED_STREAMS * testsupport::SIZE_RATIO}},
        // The tags are one packet, which libogg gathers a page (up to 64 KiB) at a time, growing
        // its buffer by each page with realloc: the sanitizers' realloc copies the block each
        // time, so a packet of n pages costs n^2 / 2 pages copied (glibc's can often grow a
        // block in place or remap its pages). 65,536 tags are 11 pages.
        {"Ogg",
         "many duplicate tags",
         oggTags,
         streamSound<platform::OggDecoder>,
         always(80),
         {.mostCount = 1 << 16}},
        // The headless input script
        {"input script",
         "many lines",
         [](size_t n) {
             return lines(n, [](size_t i) { return numbered("", i) + " keydown 65"; });
         },
         readInputScript,
         perCount(),
         {.mostBytes = SIXTEEN_MIB}},
        {"input script",
         "lines in falling frame order",
         [](size_t n) {
             return lines(n, [n](size_t i) { return numbered("", n - i) + " keyup 65"; });
         },
         readInputScript,
         perCount(),
         {.mostBytes = SIXTEEN_MIB}},
        {"input script",
         "many bad lines",
         [](size_t n) { return repeated("", "x\n", n); },
         readInputScript,
         perCount(),
         {.mostBytes = SIXTEEN_MIB}},
        {"input script",
         "very long line",
         [](size_t n) { return repeated("1 mousemove 1", " 2", n, "\n1 keydown 65\n"); },
         readInputScript,
         always(2),
         {.mostBytes = SIXTEEN_MIB}},
        {"input script",
         "many empty lines",
         [](size_t n) { return repeated("", "\n", n, "1 keydown 65\n"); },
         readInputScript,
         always(1),
         {.mostBytes = SIXTEEN_MIB}},
        // Text-field HTML
        {"HTML text", "many &", [](size_t n) { return repeated("", "&", n); }, readHtml,
         perCount()},
        {"HTML text", "many <a", [](size_t n) { return repeated("", "<a", n); }, readHtml,
         perCount(2)},
        {"HTML text", "many entities", [](size_t n) { return repeated("", "&amp;", n); }, readHtml,
         perCount()},
        {"HTML text", "many formats", [](size_t n) { return repeated("", "<b>x</b><i>y</i>", n); },
         readHtml, perCount(2)},
        {"HTML text", "many distinct formats",
         [](size_t n) {
             std::string html;
             for (size_t i = 0; i < n; ++i)
                 html += "<font color=\"#" + std::to_string(100000 + i) + "\">x</font>";
             return html;
         },
         readHtml, perCount()},
        {"HTML text", "unclosed quote", [](size_t n) { return repeated("<font color=\"", "1", n); },
         readHtml, perCount(1, 13)},
        {"HTML text", "long comment", [](size_t n) { return repeated("x<!--", "-", n, "-->y"); },
         readHtml, always(2)},
        {"HTML text", "nesting, closed and opened again",
         [](size_t n) { return repeated("", "<b><i><u>x</u></i></b>", n); }, readHtml, perCount()},
        // The command line
        {"command line", "many words",
         [](size_t n) { return repeated("", std::string("-livereload\0", 12), n, "-livereload"); },
         readCommandLine, perCount(1, 2)},
        {"command line", "one switch many times",
         [](size_t n) {
             return repeated("--headless",
                             std::string("\0--frames\0"
                                         "1",
                                         11),
                             n,
                             std::string("\0--frames\0"
                                         "7",
                                         11));
         },
         readCommandLine, always(8)},
        {"command line", "very long word",
         [](size_t n) { return repeated(std::string("--headless\0--input=", 19), "x", n); },
         readCommandLine, perCount(1, 1)},
        // The serializer text of saves and the manifest
        {"serializer text", "many fields of one object",
         [](size_t n) { return objectOfFields(numberedNames(n)); }, readSerializerText, perCount(),
         slotSized},
        {"serializer text", "many duplicate fields",
         [](size_t n) { return objectOfFields(sameNames(n)); }, readSerializerText, always(1),
         slotSized},
        {"serializer text", "field names built to collide",
         [](size_t n) { return objectOfFields(colliding(n)); }, readSerializerText, perCount(),
         slotSized},
        {"serializer text read and written back", "field names built to collide",
         [](size_t n) { return objectOfFields(colliding(n)); }, readAndWriteBackSerializerText,
         [](size_t n) { return lengthOf(objectOfFields(colliding(n))); }, slotSized},
        {"serializer text", "StringMap keys built to collide",
         [](size_t n) { return stringMapOf(colliding(n)); }, readSerializerText, perCount(),
         slotSized},
        {"serializer text",
         "IntMap keys multiples of the bucket count",
         [](size_t n) { return intMapOf(testsupport::collidingInts(n)); },
         readSerializerText,
         perCount(),
         {.mostCount = MOST_COLLIDING_INTS, .mostBytes = SIXTEEN_MIB}},
        {"serializer text", "many references",
         [](size_t n) { return serializedArray(serializedString("abc") + repeated("", "R0", n)); },
         readSerializerText, perCount(1, 1), slotSized},
        {"serializer text", "deep nesting, many times",
         [](size_t n) {
             return serializedArray(repeated("", repeated("", "a", 200, std::string(200, 'h')), n));
         },
         readSerializerText, perCount(), slotSized},
        {"serializer text", "long string of escapes",
         [](size_t n) { return "y" + std::to_string(3 * n) + ":" + repeated("", "%41", n); },
         readSerializerText, perCount(), slotSized},
        // The manifest
        {"manifest", "many records",
         [](size_t n) { return serializedArray(joined(numberedNames(n), manifestRecord)); },
         readManifest, perCount(), slotSized},
        {"manifest", "many records of one id",
         [](size_t n) { return serializedArray(joined(sameNames(n), manifestRecord)); },
         readManifest, always(1), slotSized},
        {"manifest", "ids built to collide",
         [](size_t n) { return serializedArray(joined(colliding(n), manifestRecord)); },
         readManifest, perCount(), slotSized},
        // The five atlas formats
        {"Sparrow atlas", "many frames",
         [](size_t n) { return sparrow(joined(numberedNames(n), sparrowFrame)); }, sparrowReader,
         perCount()},
        {"Sparrow atlas", "frame names built to collide",
         [](size_t n) { return sparrow(joined(colliding(n), sparrowFrame)); }, sparrowReader,
         perCount()},
        {"Sparrow atlas", "very long name",
         [](size_t n) { return sparrow(sparrowFrame(std::string(n, 'x'))); }, sparrowReader,
         always(1)},
        {"Sparrow atlas", "many elements that are no frames",
         [](size_t n) { return sparrow(repeated("", "<a/>", n, sparrowFrame("f"))); },
         sparrowReader, always(1)},
        {"TexturePacker XML atlas", "many frames",
         [](size_t n) { return packerXml(joined(numberedNames(n), packerXmlFrame)); },
         packerXmlReader, perCount()},
        {"TexturePacker XML atlas", "frame names built to collide",
         [](size_t n) { return packerXml(joined(colliding(n), packerXmlFrame)); }, packerXmlReader,
         perCount()},
        {"TexturePacker XML atlas", "deep nesting",
         [](size_t n) {
             return packerXml(repeated("", "<x>", n) + repeated("", "</x>", n) +
                              packerXmlFrame("f"));
         },
         packerXmlReader, always(2)},
        {"TexturePacker JSON atlas", "many frames in a list",
         [](size_t n) { return jsonAtlas(numberedNames(n)); }, jsonReader, perCount()},
        {"TexturePacker JSON atlas", "many keys of one object",
         [](size_t n) { return jsonMembersBeforeOneFrame(numberedNames(n)); }, jsonReader,
         always(1)},
        {"TexturePacker JSON atlas", "many duplicate keys",
         [](size_t n) { return jsonMembersBeforeOneFrame(sameNames(n)); }, jsonReader, always(1)},
        {"TexturePacker JSON atlas", "frame names built to collide",
         [](size_t n) { return jsonAtlas(colliding(n)); }, jsonReader, perCount()},
        {"TexturePacker JSON atlas", "keys built to collide",
         [](size_t n) { return jsonMembersBeforeOneFrame(colliding(n)); }, jsonReader, always(1)},
        {"TexturePacker JSON atlas", "very long name",
         [](size_t n) { return jsonAtlas({std::string(n, 'x')}); }, jsonReader, always(1)},
        {"JSON text read and written", "many fields of one object", jsonObjectOfFields,
         readAndWriteJson, [](size_t n) { return lengthOf(jsonObjectOfFields(n)); }},
        {"LibGdx atlas", "many frames",
         [](size_t n) { return LIBGDX_HEADER + joined(numberedNames(n), libGdxFrame); },
         libGdxReader, perCount()},
        {"LibGdx atlas", "frame names built to collide",
         [](size_t n) { return LIBGDX_HEADER + joined(colliding(n), libGdxFrame); }, libGdxReader,
         perCount()},
        {"LibGdx atlas", "many empty lines",
         [](size_t n) { return repeated(LIBGDX_HEADER, "\n", 7 * n, libGdxFrame("f")); },
         libGdxReader, always(2)},
        {"LibGdx atlas", "very long line",
         [](size_t n) {
             return repeated(LIBGDX_HEADER + "f\n  rotate: false\n  xy: ", "1, ", n,
                             "1\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n");
         },
         libGdxReader, always(1)},
        {"SpriteSheetPacker atlas", "many frames",
         [](size_t n) { return joined(numberedNames(n), packerFrame); }, packerReader, perCount()},
        {"SpriteSheetPacker atlas", "frame names built to collide",
         [](size_t n) { return joined(colliding(n), packerFrame); }, packerReader, perCount()},
        {"SpriteSheetPacker atlas", "many empty lines",
         [](size_t n) { return repeated("", "\n", n, packerFrame("f")); }, packerReader, always(1)},
        {"SpriteSheetPacker atlas", "very long line",
         [](size_t n) { return repeated("f = ", "1 ", n, "\n"); }, packerReader, always(1)},
        // Tilemap CSV
        {"tilemap CSV",
         "many rows",
         [](size_t n) { return repeated("", "1\n", n); },
         readTilemapCsv,
         perCount(),
         {.mostCount = kestrel::KsTilemapCsv::MAX_CELLS}},
        {"tilemap CSV",
         "very long row",
         [](size_t n) { return repeated("1", ",1", n); },
         readTilemapCsv,
         perCount(1, 1),
         {.mostCount = kestrel::KsTilemapCsv::MAX_CELLS / 2}},
        {"tilemap CSV",
         "many empty records",
         [](size_t n) { return repeated("1", ",", n, "\n1\n"); },
         readTilemapCsv,
         perCount(2, 2),
         {.mostCount = kestrel::KsTilemapCsv::MAX_CELLS / 4}},
        {"tilemap CSV",
         "many empty lines",
         [](size_t n) { return repeated("1", "\n", n, "1"); },
         readTilemapCsv,
         perCount(1, 1),
         {.mostCount = kestrel::KsTilemapCsv::MAX_CELLS / 2}},
        // Replay text
        {"replay text", "many frames",
         [](size_t n) {
             return "7\n" + lines(n, [](size_t i) { return numbered("", i) + "k65:1m"; });
         },
         readReplay, perCount()},
        {"replay text", "frames in falling order",
         [](size_t n) {
             return "7\n" + lines(n, [n](size_t i) { return numbered("", n - i) + "k65:1m"; });
         },
         readReplay, always(1)},
        {"replay text", "one frame of many keys",
         [](size_t n) { return repeated("7\n0k65:1", ",65:1", n, "m\n"); }, readReplay, always(1)},
        {"replay text", "many empty lines",
         [](size_t n) { return repeated("7\n", "\n", n, "3k65:1m\n"); }, readReplay, always(1)},
        // Console values and commands
        {"console list", "many items", [](size_t n) { return repeated("[1", ",1", n, "]"); },
         readConsoleList, perCount(1, 1)},
        {"console list", "many lists within the depth",
         [](size_t n) { return repeated("[[1]", ",[[1]]", n, "]"); }, readConsoleList,
         perCount(1, 1)},
        {"console list", "many quotes", [](size_t n) { return repeated("[", "\"\"", n, "]"); },
         readConsoleList, always(1)},
        {"console path", "many fields", [](size_t n) { return repeated("a", ".a", n, ".c"); },
         readConsolePath, always(1)},
        {"console path", "many indices", [](size_t n) { return repeated("b", "[0]", n, ".c"); },
         readConsolePath, always(1)},
        {"console command", "many words", [](size_t n) { return repeated("set", " x", n); },
         splitConsoleLine, perCount(1, 1)},
    };
}

testsupport::GrowthCase growthCaseOf(const Row& row) {
    testsupport::GrowthCase growth;
    growth.reader = row.reader;
    growth.shape = row.shape;
    growth.input = [make = row.make, read = row.read](std::size_t count) {
        return testsupport::readingOf(make(count), read);
    };
    growth.expectedWork = row.yield;
    growth.firstCount = row.caps.firstCount;
    growth.mostCount = row.caps.mostCount;
    growth.mostBytes = row.caps.mostBytes;
    growth.heldBytesPerInputByte = row.caps.heldBytesPerInputByte;
    return growth;
}

// A font of `count` records yields `count` when it holds them all.
testsupport::GrowthCase fontCaseOf(const growthinput::HostileFontShape& shape) {
    testsupport::GrowthCase growth;
    growth.reader = "font";
    growth.shape = shape.name;
    growth.input = [&shape](std::size_t count) {
        auto bytes = std::make_shared<const std::string>(shape.make(count));
        return testsupport::GrowthInput{bytes->size(), [bytes, &shape, count] {
                                            return fontReadWhole(*bytes, shape, count) ? count : 0;
                                        }};
    };
    growth.expectedWork = [](std::size_t count) { return count; };
    growth.mostCount = shape.most;
    // Outlines of fewer points than the letter's own are the letter's.
    growth.firstCount = 16;
    return growth;
}

std::vector<testsupport::GrowthCase> growthCases() {
    std::vector<testsupport::GrowthCase> cases;
    for (const Row& row : rows()) cases.push_back(growthCaseOf(row));
    for (const auto& shape : growthinput::hostileFontShapes()) cases.push_back(fontCaseOf(shape));
    return cases;
}

// The runtime, and the bitmap cache the atlas readers cut their frames from.
class ReadersBooted : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::Boot::run();
        platform::Trace::setSink([](const std::string&) {});
        kestrel::KsG::bitmap = platform::create<kestrel::BitmapFrontEnd>();
    }
};

class ReaderGrowth : public ReadersBooted,
                     public ::testing::WithParamInterface<testsupport::GrowthCase> {};

TEST_P(ReaderGrowth, CostGrowsWithTheInput) { testsupport::expectLinearGrowth(GetParam()); }

// ---- Keys built to collide against as many ordinary keys: no dearer than three times as much,
// at COMPARED_AT times the count where the ordinary keys cost SMALL_INPUT_CPU_SECONDS. The rows
// are written out again rather than taken from the table above: they are read at that count,
// without the caps on bytes that hold the table's larger inputs (32 times the count).

struct KeyComparison {
    Row colliding;
    Shape ordinary;
    // What reading the ordinary keys yields, where it is not what the colliding ones yield.
    Yield ordinaryYield = nullptr;
};

constexpr double MOST_FOR_COLLIDING_KEYS = 3;

std::vector<KeyComparison> keyComparisons() {
    const auto ordinary = [](std::size_t count) { return testsupport::ordinaryStrings(count); };
    const auto fields = [](std::vector<std::string> names) { return objectOfFields(names); };
    return {
        {{"serializer text", "field names built to collide",
          [=](size_t n) { return fields(colliding(n)); }, readSerializerText, perCount()},
         [=](size_t n) { return fields(ordinary(n)); }},
        {{"serializer text read and written back", "field names built to collide",
          [=](size_t n) { return fields(colliding(n)); }, readAndWriteBackSerializerText,
          [=](size_t n) { return lengthOf(fields(colliding(n))); }},
         [=](size_t n) { return fields(ordinary(n)); },
         [=](size_t n) { return lengthOf(fields(ordinary(n))); }},
        {{"serializer text", "StringMap keys built to collide",
          [](size_t n) { return stringMapOf(colliding(n)); }, readSerializerText, perCount()},
         [=](size_t n) { return stringMapOf(ordinary(n)); }},
        {{"serializer text",
          "IntMap keys multiples of the bucket count",
          [](size_t n) { return intMapOf(testsupport::collidingInts(n)); },
          readSerializerText,
          perCount(),
          {.mostCount = MOST_COLLIDING_INTS}},
         [](size_t n) { return intMapOf(testsupport::ordinaryInts(n)); }},
        {{"manifest", "ids built to collide",
          [](size_t n) { return serializedArray(joined(colliding(n), manifestRecord)); },
          readManifest, perCount()},
         [=](size_t n) { return serializedArray(joined(ordinary(n), manifestRecord)); }},
        {{"Sparrow atlas", "frame names built to collide",
          [](size_t n) { return sparrow(joined(colliding(n), sparrowFrame)); },
          atlasReader(&kestrel::KsAtlasFrames::fromSparrow), perCount()},
         [=](size_t n) { return sparrow(joined(ordinary(n), sparrowFrame)); }},
    };
}

void PrintTo(const KeyComparison& comparison, std::ostream* out) {
    *out << comparison.colliding.reader << ", " << comparison.colliding.shape;
}

class KeysBuiltToCollide : public ReadersBooted,
                           public ::testing::WithParamInterface<KeyComparison> {};

TEST_P(KeysBuiltToCollide, CostNoMoreThanOrdinaryKeys) {
    const KeyComparison& comparison = GetParam();
    Row ordinary = comparison.colliding;
    ordinary.shape = "ordinary keys";
    ordinary.make = comparison.ordinary;
    if (comparison.ordinaryYield) ordinary.yield = comparison.ordinaryYield;
    testsupport::expectCostNear(growthCaseOf(comparison.colliding), growthCaseOf(ordinary),
                                MOST_FOR_COLLIDING_KEYS);
}

// A test's name of a reader and a shape: letters and digits, the rest "_".
std::string testNameOf(const std::string& reader, const std::string& shape) {
    std::string name = reader + "_" + shape;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

std::string rowName(const ::testing::TestParamInfo<testsupport::GrowthCase>& info) {
    return testNameOf(info.param.reader, info.param.shape);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderGrowth, ::testing::ValuesIn(growthCases()), rowName);

std::string comparisonName(const ::testing::TestParamInfo<KeyComparison>& info) {
    return testNameOf(info.param.colliding.reader, info.param.colliding.shape);
}

INSTANTIATE_TEST_SUITE_P(Readers, KeysBuiltToCollide, ::testing::ValuesIn(keyComparisons()),
                         comparisonName);

}  // namespace
