// Every reader of outside input, over hostile inputs at two sizes: a cost that grows much faster
// than the input fails its row (tests/support/GrowthCheck.h; docs/fuzzing.md, "The growth
// check"). A row is a reader, a shape and the count that scales it; the larger input has four
// times the count.
#include <cctype>
#include <cstdint>
#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "platform/backend/HeadlessDriver.h"
#include "platform/backend/InputScript.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/PngCodec.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/FormattedText.h"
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
#include "platform/runtime/TextUnserializer.h"
#include "platform/runtime/Trace.h"
#include "platform/system/AssetWarning.h"
#include "tests/platform/media/AudioFixtures.h"
#include "tests/support/CollidingKeys.h"
#include "tests/support/GrowthCheck.h"

namespace {

using namespace growthinput;
using testsupport::GrowthReader;

// ---- The readers, called as the program calls them on what it is given.

void readPng(const std::string& bytes) {
    platform::PngCodec::Image image;
    std::string problem;
    platform::PngCodec::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               image, &problem);
}

std::unique_ptr<platform::ByteSource> sourceOf(const std::string& bytes) {
    return std::make_unique<platform::MemoryByteSource>(
        std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()));
}

template <typename Decoder>
void streamSound(const std::string& bytes) {
    std::string problem;
    auto decoder = Decoder::open(sourceOf(bytes), &problem);
    if (!decoder) return;
    std::vector<float> chunk(2 * 1024);
    while (decoder->read(chunk.data(), 1024) > 0) {
    }
}

// A sound asked to be held decoded, while the sounds held decoded already fill their budget
// but for a little: a sound of a few kilobytes may decode to many megabytes (its length is
// bounded, 10 minutes, not its ratio to its bytes), and what bounds them all is the budget.
void loadSoundWholeNearTheBudget(const std::string& bytes) {
    platform::DecodedSoundBudget& budget = platform::DecodedSoundBudget::instance();
    const std::int64_t limit = budget.limit();
    budget.setLimit(budget.held() + (256 << 10));
    auto sound = platform::make<platform::Sound>();
    sound->loadCompressedData(bytes.data(), bytes.size());
    // The load event, which holds the sound, is delivered as the program's next frame would.
    platform::Mixer::instance().dispatchCompletions();
    budget.setLimit(limit);
}

void readFont(const std::string& bytes) {
    platform::Font::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void readInputScript(const std::string& text) {
    std::vector<std::string> errors;
    platform::InputScript::parse(text, &errors);
}

void readHtml(const std::string& html) {
    static const platform::TextFormat base = [] {
        platform::TextFormat format;
        format.font = "Base";
        format.size = 12;
        format.color = 0xFFFFFF;
        return platform::TextFormat::completed(format);
    }();
    platform::FormattedText read;
    platform::HtmlText::parse(html, base, read);
}

// The words of a command line, split at NUL bytes, after the program's name.
void readCommandLine(const std::string& text) {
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
    platform::HeadlessDriver::parse(static_cast<int>(argv.size()), argv.data());
}

void readSerializerText(const std::string& text) {
    try {
        platform::TextUnserializer::runUntrusted(text);
    } catch (const platform::Error&) {
    }
}

void readManifest(const std::string& text) {
    platform::make<DefaultAssetLibrary>()->readManifestText(text);
    platform::AssetWarning::reset();
}

using AtlasReader = platform::Ref<kestrel::KsAtlasFrames> (*)(const platform::Dynamic&,
                                                              const std::optional<std::string>&);

GrowthReader atlasReader(AtlasReader read) {
    return [read](const std::string& text) {
        auto bitmap = platform::make<platform::BitmapData>(64, 64, true, 0);
        auto graphic = kestrel::KsGraphic::createGraphic(bitmap, std::nullopt, false, false);
        read(platform::Dynamic(graphic), text);
        graphic->destroy();
    };
}

void readTilemapCsv(const std::string& text) {
    kestrel::KsTilemapCsv::Grid grid;
    std::int64_t cells = 0;
    kestrel::KsTilemapCsv::read(text, grid, cells);
}

void readReplay(const std::string& text) {
    kestrel::KsReplay replay;
    replay.load(text);
}

const platform::Dynamic& consoleRecord() {
    static const platform::Dynamic record = [] {
        using platform::Dynamic;
        Dynamic inner =
            Dynamic::anon({{"c", 5}, {"list", Dynamic::array({1, Dynamic::array({2, 3})})}});
        return Dynamic::anon({{"a", inner}, {"b", Dynamic::array({inner, "text"})}});
    }();
    return record;
}

void readConsoleList(const std::string& text) { kestrel::ConsoleUtil::parseArray(text); }

void readConsolePath(const std::string& text) {
    kestrel::ConsoleUtil::resolveObjectAndVariable(text, consoleRecord());
}

void splitConsoleLine(const std::string& text) { kestrel::ConsoleUtil::split(text, ' '); }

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

std::string sparrowFrame(const std::string& name) {
    return "<SubTexture name=\"" + name + "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n";
}
std::string sparrow(const std::string& frames) {
    return "<TextureAtlas imagePath=\"a.png\">\n" + frames + "</TextureAtlas>\n";
}

std::string packerXmlFrame(const std::string& name) {
    return "<sprite n=\"" + name + "\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>\n";
}
std::string packerXml(const std::string& frames) {
    return "<TextureAtlas imagePath=\"a.png\" width=\"64\" height=\"64\">\n" + frames +
           "</TextureAtlas>\n";
}

std::string jsonFrameBody() { return R"({"frame": {"x": 0, "y": 0, "w": 4, "h": 4}})"; }
std::string jsonArrayFrame(const std::string& name) {
    return R"({"filename": ")" + name + R"(", "frame": {"x": 0, "y": 0, "w": 4, "h": 4}})";
}
std::string jsonAtlas(const std::vector<std::string>& entries, bool asHash) {
    std::string text = asHash ? R"({"frames": {)" : R"({"frames": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? ",\n" : "") + entries[i];
    return text + (asHash ? "}}" : "]}");
}
std::string jsonHash(const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    for (const auto& name : names) entries.push_back("\"" + name + "\": " + jsonFrameBody());
    return jsonAtlas(entries, true);
}
std::string jsonArray(const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    for (const auto& name : names) entries.push_back(jsonArrayFrame(name));
    return jsonAtlas(entries, false);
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

std::string intMapOf(const std::vector<std::int32_t>& keys) {
    std::string text = "q";
    for (const std::int32_t key : keys) text += ":" + std::to_string(key) + "i1";
    return text + "h";
}

// ---- The table.

struct Row {
    const char* reader;
    const char* shape;
    std::size_t count;
    std::function<std::string(std::size_t)> make;
    GrowthReader read;
    testsupport::GrowthLimits limits = {};
};

// Compressed text inflates by up to a thousand times: such inputs are held to a few bytes of
// memory a byte of input.
constexpr testsupport::GrowthLimits NO_INFLATION{64};

std::vector<Row> rows() {
    using std::size_t;
    const GrowthReader sparrowReader = atlasReader(&kestrel::KsAtlasFrames::fromSparrow);
    const GrowthReader packerXmlReader = atlasReader(&kestrel::KsAtlasFrames::fromTexturePackerXml);
    const GrowthReader jsonReader = atlasReader(&kestrel::KsAtlasFrames::fromTexturePackerJson);
    const GrowthReader libGdxReader = atlasReader(&kestrel::KsAtlasFrames::fromLibGdx);
    const GrowthReader packerReader = atlasReader(&kestrel::KsAtlasFrames::fromSpriteSheetPacker);
    return {
        // PNG
        {"PNG", "image data in one-byte chunks", 2000, pngOfOneByteChunks, readPng},
        {"PNG", "many text chunks", 2000,
         [](size_t n) {
             return pngWithChunks(repeated("", pngChunk("tEXt", std::string("k\0v", 3)), n));
         },
         readPng},
        {"PNG", "zTXt chunk inflating", 64,
         [](size_t n) {
             return pngWithChunks(
                 pngChunk("zTXt", std::string("k\0\0", 3) + zlibStream(std::string(n << 12, 'a'))));
         },
         readPng, NO_INFLATION},
        {"PNG", "iTXt chunk inflating", 64,
         [](size_t n) {
             return pngWithChunks(pngChunk(
                 "iTXt", std::string("k\0\1\0\0\0", 6) + zlibStream(std::string(n << 12, 'a'))));
         },
         readPng, NO_INFLATION},
        // WAV
        {"WAV", "many empty chunks", 5000,
         [](size_t n) { return wavWithChunks(repeated("", riffChunk("junk", ""), n), 8); },
         streamSound<platform::WavDecoder>},
        {"WAV", "many duplicate tags", 2000,
         [](size_t n) {
             return wavWithChunks(
                 riffChunk("LIST", repeated("INFO", riffChunk("INAM", "title"), n)), 8);
         },
         streamSound<platform::WavDecoder>},
        {"WAV", "long data", 50000, [](size_t n) { return wavWithChunks("", n); },
         streamSound<platform::WavDecoder>},
        // Ogg Vorbis
        {"Ogg", "long silence, decoded whole near the budget", 4, oggSilence,
         loadSoundWholeNearTheBudget, NO_INFLATION},
        {"Ogg", "many chained streams", 8, oggChain, streamSound<platform::OggDecoder>},
        {"Ogg", "many duplicate tags", 400, oggTags, streamSound<platform::OggDecoder>},
        // Fonts
        {"font (BDF)", "many big empty glyphs", 4,
         [](size_t n) { return bdfFont(n, 1000, 1000, false); }, readFont, NO_INFLATION},
        {"font (BDF)", "many small glyphs", 500, [](size_t n) { return bdfFont(n, 8, 8, true); },
         readFont},
        {"font (BDF)", "many duplicate properties", 2000,
         [](size_t n) {
             return bdfFont(1, 8, 8, true,
                            repeated("STARTPROPERTIES " + std::to_string(n) + "\n",
                                     "FOUNDRY \"x\"\n", n, "ENDPROPERTIES\n"));
         },
         readFont},
        {"font (BDF)", "very long comment", 200000,
         [](size_t n) { return bdfFont(1, 8, 8, true, repeated("COMMENT ", "x", n, "\n")); },
         readFont},
        // The headless input script
        {"input script", "many lines", 1500,
         [](size_t n) {
             return lines(n, [](size_t i) { return numbered("", i) + " keydown 65"; });
         },
         readInputScript},
        {"input script", "lines in falling frame order", 1500,
         [](size_t n) {
             return lines(n, [n](size_t i) { return numbered("", n - i) + " keyup 65"; });
         },
         readInputScript},
        {"input script", "many bad lines", 5000, [](size_t n) { return repeated("", "x\n", n); },
         readInputScript},
        {"input script", "very long line", 50000,
         [](size_t n) { return repeated("1 mousemove 1", " 2", n, "\n"); }, readInputScript},
        {"input script", "many empty lines", 50000, [](size_t n) { return repeated("", "\n", n); },
         readInputScript},
        // Text-field HTML
        {"HTML text", "many &", 40000, [](size_t n) { return repeated("", "&", n); }, readHtml},
        {"HTML text", "many <a", 40000, [](size_t n) { return repeated("", "<a", n); }, readHtml},
        {"HTML text", "many entities", 20000, [](size_t n) { return repeated("", "&amp;", n); },
         readHtml},
        {"HTML text", "many formats", 1000,
         [](size_t n) { return repeated("", "<b>x</b><i>y</i>", n); }, readHtml},
        {"HTML text", "many distinct formats", 1000,
         [](size_t n) {
             std::string html;
             for (size_t i = 0; i < n; ++i)
                 html += "<font color=\"#" + std::to_string(100000 + i) + "\">x</font>";
             return html;
         },
         readHtml},
        {"HTML text", "unclosed quote", 50000,
         [](size_t n) { return repeated("<font color=\"", "1", n); }, readHtml},
        {"HTML text", "unclosed comment", 50000, [](size_t n) { return repeated("<!--", "-", n); },
         readHtml},
        {"HTML text", "nesting, closed and opened again", 500,
         [](size_t n) { return repeated("", "<b><i><u>x</u></i></b>", n); }, readHtml},
        // The command line
        {"command line", "many words", 4000,
         [](size_t n) { return repeated("", std::string("-livereload\0", 12), n); },
         readCommandLine},
        {"command line", "one switch many times", 4000,
         [](size_t n) {
             return repeated("--headless",
                             std::string("\0--frames\0"
                                         "1",
                                         11),
                             n);
         },
         readCommandLine},
        {"command line", "very long word", 50000,
         [](size_t n) { return repeated("--input=", "x", n); }, readCommandLine},
        // The serializer text of saves and the manifest
        {"serializer text", "many fields of one object", 1500,
         [](size_t n) { return objectOfFields(numberedNames(n)); }, readSerializerText},
        {"serializer text", "many duplicate fields", 1500,
         [](size_t n) { return objectOfFields(sameNames(n)); }, readSerializerText},
        {"serializer text", "field names built to collide", 512,
         [](size_t n) { return objectOfFields(colliding(n)); }, readSerializerText},
        {"serializer text", "StringMap keys built to collide", 512,
         [](size_t n) { return stringMapOf(colliding(n)); }, readSerializerText},
        {"serializer text", "IntMap keys multiples of the bucket count", 2000,
         [](size_t n) { return intMapOf(testsupport::collidingInts(n)); }, readSerializerText},
        {"serializer text", "many references", 5000,
         [](size_t n) { return serializedArray(serializedString("abc") + repeated("", "R0", n)); },
         readSerializerText},
        {"serializer text", "deep nesting, many times", 10,
         [](size_t n) {
             return serializedArray(repeated("", repeated("", "a", 200, std::string(200, 'h')), n));
         },
         readSerializerText},
        {"serializer text", "long string of escapes", 50000,
         [](size_t n) { return "y" + std::to_string(n) + ":" + repeated("", "%41", n); },
         readSerializerText},
        // The manifest
        {"manifest", "many records", 500,
         [](size_t n) { return serializedArray(joined(numberedNames(n), manifestRecord)); },
         readManifest},
        {"manifest", "many records of one id", 500,
         [](size_t n) { return serializedArray(joined(sameNames(n), manifestRecord)); },
         readManifest},
        {"manifest", "ids built to collide", 512,
         [](size_t n) { return serializedArray(joined(colliding(n), manifestRecord)); },
         readManifest},
        // The five atlas formats
        {"Sparrow atlas", "many frames", 500,
         [](size_t n) { return sparrow(joined(numberedNames(n), sparrowFrame)); }, sparrowReader},
        {"Sparrow atlas", "frame names built to collide", 512,
         [](size_t n) { return sparrow(joined(colliding(n), sparrowFrame)); }, sparrowReader},
        {"Sparrow atlas", "unclosed quote", 50000,
         [](size_t n) { return repeated("<TextureAtlas><SubTexture name=\"", "x", n); },
         sparrowReader},
        {"Sparrow atlas", "many unclosed tags", 20000,
         [](size_t n) { return repeated("<TextureAtlas>", "<a", n); }, sparrowReader},
        {"TexturePacker XML atlas", "many frames", 500,
         [](size_t n) { return packerXml(joined(numberedNames(n), packerXmlFrame)); },
         packerXmlReader},
        {"TexturePacker XML atlas", "frame names built to collide", 512,
         [](size_t n) { return packerXml(joined(colliding(n), packerXmlFrame)); }, packerXmlReader},
        {"TexturePacker XML atlas", "deep nesting", 200,
         [](size_t n) { return packerXml(repeated("", "<x>", n) + repeated("", "</x>", n)); },
         packerXmlReader},
        {"TexturePacker JSON atlas", "many frames in a list", 300,
         [](size_t n) { return jsonArray(numberedNames(n)); }, jsonReader},
        // Slow paths at 50,000 keys show as well at a few thousand, in a second instead of minutes.
        {"TexturePacker JSON atlas", "many keys of one object", 800,
         [](size_t n) { return jsonHash(numberedNames(n)); }, jsonReader},
        {"TexturePacker JSON atlas", "many duplicate keys", 500,
         [](size_t n) { return jsonHash(sameNames(n)); }, jsonReader},
        {"TexturePacker JSON atlas", "frame names built to collide", 256,
         [](size_t n) { return jsonArray(colliding(n)); }, jsonReader},
        {"TexturePacker JSON atlas", "unclosed string", 20000,
         [](size_t n) { return repeated(R"({"frames": [")", "x", n); }, jsonReader},
        {"LibGdx atlas", "many frames", 500,
         [](size_t n) { return LIBGDX_HEADER + joined(numberedNames(n), libGdxFrame); },
         libGdxReader},
        {"LibGdx atlas", "frame names built to collide", 512,
         [](size_t n) { return LIBGDX_HEADER + joined(colliding(n), libGdxFrame); }, libGdxReader},
        {"LibGdx atlas", "many empty lines", 50000,
         [](size_t n) { return repeated(LIBGDX_HEADER, "\n", n); }, libGdxReader},
        {"LibGdx atlas", "very long line", 100000,
         [](size_t n) { return repeated(LIBGDX_HEADER + "f\n  xy: ", "1, ", n, "\n"); },
         libGdxReader},
        {"SpriteSheetPacker atlas", "many frames", 500,
         [](size_t n) { return joined(numberedNames(n), packerFrame); }, packerReader},
        {"SpriteSheetPacker atlas", "frame names built to collide", 512,
         [](size_t n) { return joined(colliding(n), packerFrame); }, packerReader},
        {"SpriteSheetPacker atlas", "many empty lines", 50000,
         [](size_t n) { return repeated("", "\n", n); }, packerReader},
        {"SpriteSheetPacker atlas", "very long line", 25000,
         [](size_t n) { return repeated("f = ", "1 ", n, "\n"); }, packerReader},
        // Tilemap CSV
        {"tilemap CSV", "many rows", 50000, [](size_t n) { return repeated("", "1\n", n); },
         readTilemapCsv},
        {"tilemap CSV", "very long row", 50000, [](size_t n) { return repeated("", "1,", n); },
         readTilemapCsv},
        {"tilemap CSV", "many empty records", 50000,
         [](size_t n) { return repeated("1", ",", n, "\n1\n"); }, readTilemapCsv},
        {"tilemap CSV", "many empty lines", 50000, [](size_t n) { return repeated("1", "\n", n); },
         readTilemapCsv},
        // Replay text
        {"replay text", "many frames", 1500,
         [](size_t n) {
             return "7\n" + lines(n, [](size_t i) { return numbered("", i) + "k65:1m"; });
         },
         readReplay},
        {"replay text", "frames in falling order", 1500,
         [](size_t n) {
             return "7\n" + lines(n, [n](size_t i) { return numbered("", n - i) + "k65:1m"; });
         },
         readReplay},
        {"replay text", "one frame of many keys", 5000,
         [](size_t n) { return repeated("7\n0k65:1", ",65:1", n, "m\n"); }, readReplay},
        {"replay text", "many empty lines", 50000,
         [](size_t n) { return repeated("7\n", "\n", n); }, readReplay},
        // Console values and commands
        {"console list", "many items", 5000, [](size_t n) { return repeated("[1", ",1", n, "]"); },
         readConsoleList},
        {"console list", "many lists within the depth", 1500,
         [](size_t n) { return repeated("[[1]", ",[[1]]", n, "]"); }, readConsoleList},
        {"console list", "many quotes", 20000,
         [](size_t n) { return repeated("[", "\"\"", n, "]"); }, readConsoleList},
        {"console path", "many fields", 8000, [](size_t n) { return repeated("a", ".a", n, ".c"); },
         readConsolePath},
        {"console path", "many indices", 8000,
         [](size_t n) { return repeated("b", "[0]", n, ".c"); }, readConsolePath},
        {"console command", "many words", 20000, [](size_t n) { return repeated("set", " x", n); },
         splitConsoleLine},
    };
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.reader << ", " << row.shape; }

class ReaderGrowth : public ::testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite() {
        platform::Boot::run();
        platform::Trace::setSink([](const std::string&) {});
        kestrel::KsG::bitmap = platform::create<kestrel::BitmapFrontEnd>();
    }
};

TEST_P(ReaderGrowth, CostGrowsWithTheInput) {
    const Row& row = GetParam();
    testsupport::expectLinearGrowth(row.reader, row.shape, row.make(row.count),
                                    row.make(4 * row.count), row.read, row.limits);
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = std::string(info.param.reader) + "_" + info.param.shape;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderGrowth, ::testing::ValuesIn(rows()), rowName);

}  // namespace
