// Checks the files that assetgen wrote for this build: every identifier the game uses is listed
// with the right type, pictures have the sizes and frame layouts the game cuts them into, sounds
// decode with the right lengths, the engine's blocks resolve by name, and a second run of the
// generator gives the same bytes.
#include <gtest/gtest.h>

#include "support/GameAssetIds.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "AssetFiles.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/system/EmbeddedResources.h"

void registerBuiltinBlocks();

using namespace assettest;
namespace fs = std::filesystem;

namespace {

const std::string kRuntime = KS_RUNTIME_PATH;
const std::string kEmbedded = KS_EMBEDDED_PATH;

Picture picture(const std::string& path) {
    auto bytes = readBytes(kRuntime + "/" + path);
    if (!bytes) throw std::runtime_error("missing " + path);
    auto decoded = decodePng(*bytes);
    if (!decoded) throw std::runtime_error("not a PNG: " + path);
    return *decoded;
}

// The menu hangs the title and the briefing above the screen at y -400, tilted by -20 degrees
// about their centres, while they wait. How far the lowest corner then reaches below the top
// edge; it is hidden at 0 or less.
double lowestCornerWhileWaiting(const Picture& p) {
    const double pi = 3.14159265358979, angle = 20 * pi / 180;
    return -400 + p.height / 2.0 * (1 + std::cos(angle)) + p.width / 2.0 * std::sin(angle);
}

class Manifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto bytes = readBytes(kRuntime + "/manifest");
        ASSERT_TRUE(bytes) << "no manifest beside the program";
        records = parseManifest(std::string(bytes->begin(), bytes->end()));
    }
    static const ManifestRecord* find(const std::string& id) {
        for (const auto& r : records)
            if (r.id == id) return &r;
        return nullptr;
    }
    static inline std::vector<ManifestRecord> records;
};

}  // namespace

TEST_F(Manifest, ListsEveryIdentifierOfTheGameWithItsTypeAndAnExistingFile) {
    const auto& expected = testsupport::gameAssetIds();
    for (const auto& [id, type] : expected) {
        SCOPED_TRACE(id);
        const ManifestRecord* record = find(id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, type);
        EXPECT_TRUE(fs::is_regular_file(kRuntime + "/" + record->path)) << record->path;
        // Image, music and font identifiers are their own paths.
        if (type != "SOUND") {
            EXPECT_EQ(record->path, id);
        }
    }
    std::set<std::string> ids;
    const std::set<std::string> types = {"IMAGE", "SOUND", "MUSIC", "FONT"};
    for (const auto& r : records) {
        EXPECT_TRUE(ids.insert(r.id).second) << "listed twice: " << r.id;
        EXPECT_TRUE(types.count(r.type)) << r.id << " has type " << r.type;
    }
    // The engine's own sounds are built in; a manifest record could not replace them anyway.
    EXPECT_EQ(find("assets/sounds/beep.ogg"), nullptr);
    EXPECT_EQ(find("assets/sounds/kestrel.ogg"), nullptr);
}

TEST_F(Manifest, EverySoundDecodesAndMusicAndSpeechHaveTheirLengths) {
    std::map<std::string, double> seconds;
    for (const auto& r : records) {
        if (r.type != "SOUND" && r.type != "MUSIC") continue;
        SCOPED_TRACE(r.id);
        auto bytes = readBytes(kRuntime + "/" + r.path);
        ASSERT_TRUE(bytes);
        const bool ogg = r.path.size() > 4 && r.path.substr(r.path.size() - 4) == ".ogg";
        auto length = ogg ? oggSeconds(*bytes) : wavSeconds(*bytes);
        ASSERT_TRUE(length) << "does not decode: " << r.path;
        EXPECT_GT(*length, 0.1);
        seconds[r.id] = *length;
    }
    EXPECT_NEAR(seconds["assets/air.wav"], 144.5, 2.0);
    EXPECT_GE(seconds["assets/intro.wav"], 27.0);  // the menu runs about 27 s before the battle
    EXPECT_LE(seconds["introSpeech"], 11.0);
    EXPECT_GE(seconds["introSpeech"], 8.7);  // the scream lasts until 8.7 s into the speech
}

// Effects leave headroom: the battle's finale overlaps dozens of them.
TEST_F(Manifest, EffectsPeakAroundMinusSixDecibels) {
    for (const char* id : {"cannon3", "cannon4", "rocket", "exploplane1", "crash", "explosub",
                           "exploboat1", "exploboat2"}) {
        SCOPED_TRACE(id);
        const ManifestRecord* record = find(id);
        ASSERT_NE(record, nullptr);
        auto bytes = readBytes(kRuntime + "/" + record->path);
        ASSERT_TRUE(bytes);
        const auto decoded = decodeOgg(*bytes);
        ASSERT_TRUE(decoded);
        // Made at -6 dBFS; Vorbis encoding moves the peaks of noisy blasts by about 1 dB.
        const double dBFS = 20 * std::log10(decoded->peak);
        EXPECT_GE(dBFS, -7.0);
        EXPECT_LE(dBFS, -4.5);
    }
}

TEST(GeneratedPictures, HaveTheSizesAndFrameLayoutsTheGameCutsThemInto) {
    struct Size {
        const char* path;
        int width, height;
    };
    const Size exact[] = {
        {"assets/turret.png", 14, 8},       {"assets/turret2.png", 34, 18},
        {"assets/turret3.png", 17, 21},     {"assets/turretboat.png", 24, 12},
        {"assets/torpedo.png", 90, 20},     {"assets/ship.png", 762, 81},
        {"assets/boat.png", 360, 46},       {"assets/sub.png", 202, 25},
        {"assets/xplosion.png", 2880, 220}, {"assets/vardel.png", 1242, 551},
        {"assets/wave.png", 150, 14},       {"assets/halo.png", 680, 512},
        {"assets/backmenu.png", 680, 512},  {"assets/tuto.png", 680, 512},
    };
    for (const Size& s : exact) {
        SCOPED_TRACE(s.path);
        const Picture p = picture(s.path);
        EXPECT_EQ(p.width, s.width);
        EXPECT_EQ(p.height, s.height);
    }
    // Particle strips are cut into square frames as tall as the strip.
    for (const char* strip : {"assets/cannonTrail.png", "assets/waterpart.png"}) {
        SCOPED_TRACE(strip);
        const Picture p = picture(strip);
        EXPECT_GT(p.width, p.height);
        EXPECT_EQ(p.width % p.height, 0);
    }
    // The sea covers the screen even while the battle shakes it by up to 50 px.
    const Picture back = picture("assets/back.png");
    EXPECT_GE(back.width, 780);
    EXPECT_GE(back.height, 612);
    const Picture menu = picture("assets/backmenu2.png");
    EXPECT_GE(menu.width, 580);
    EXPECT_GE(menu.height, 440);
    // The title and the briefing hide above the screen while they wait only when small enough
    // (for the 460 px wide briefing: at most 331 px tall).
    const Picture title = picture("assets/title.png");
    EXPECT_LE(lowestCornerWhileWaiting(title), 0.0);
    EXPECT_LE(title.width * 1.1, 680.0);  // it bobs up to scale 1.1 and stays on the screen
    EXPECT_LE(lowestCornerWhileWaiting(picture("assets/briefing.png")), 0.0);
    for (const char* prompt : {"assets/start.png", "assets/continue.png"}) {
        const Picture p = picture(prompt);
        EXPECT_LE(p.width, 680) << prompt;
        EXPECT_LE(p.height, 120) << prompt;
    }
    // Planes fly in formations 20 px apart; bullets are pre-rotated into small cells.
    const Picture plane = picture("assets/plane.png");
    EXPECT_LE(plane.width, 40);
    EXPECT_LE(plane.height, 20);
    for (const char* bullet : {"assets/bullet.png", "assets/bullet2.png"})
        EXPECT_LE(picture(bullet).width, 16) << bullet;
}

TEST(GeneratedPictures, ContentMatchesHowTheGameDrawsThem) {
    // The score screen's background is opaque (the battle's magenta would show through).
    const Picture score = picture("assets/backmenu.png");
    EXPECT_DOUBLE_EQ(score.meanAlpha(0, 0, score.width, score.height), 1.0);
    // The light overlay sits above the battle: clear in the middle.
    EXPECT_LT(picture("assets/halo.png").meanAlpha(240, 156, 200, 200), 0.1);
    // The tutorial is drawn above the briefing: clear where the briefing lands.
    const Picture briefing = picture("assets/briefing.png");
    const Picture tutorial = picture("assets/tuto.png");
    EXPECT_LT(tutorial.meanAlpha((680 - briefing.width) / 2, 15, briefing.width, briefing.height),
              0.01);
    // The cursor's hot spot is its top-left pixel.
    EXPECT_EQ(picture("assets/cursor.png").alpha(0, 0), 255);
    // The explosion grows, then fades: its last frame stays up until the kill, so it is faint.
    const Picture boom = picture("assets/xplosion.png");
    const double first = boom.meanAlpha(0, 0, 320, 220),
                 peak = boom.meanAlpha(4 * 320, 0, 320, 220);
    const double last = boom.meanAlpha(8 * 320, 0, 320, 220);
    EXPECT_GT(peak, first);
    EXPECT_LT(last, peak * 0.25);
    // The battleship's turret pivots sit on the ship in both frames.
    const Picture ship = picture("assets/ship.png");
    for (int frame = 0; frame < 2; ++frame)
        for (auto [x, y] :
             {std::pair{85, 50}, {352, 50}, {196, 68}, {288, 53}, {260, 49}, {120, 52}})
            EXPECT_EQ(ship.alpha(frame * 381 + x, y), 255) << x << "," << y;
    // Shards are tinted by the game, so they are white.
    const Picture shard = picture("assets/exploshard.png");
    for (std::size_t i = 0; i < shard.rgba.size(); i += 4)
        if (shard.rgba[i + 3] > 128) {
            EXPECT_GE(std::min({shard.rgba[i], shard.rgba[i + 1], shard.rgba[i + 2]}), 200);
        }
}

// Pictures whose look the game depends on beyond their size.
TEST(GeneratedPictures, ArtFitsWhereTheGameShowsIt) {
    // The commander is drawn at x -50 with the frame's right edge on the screen (the bottom 39
    // rows are below it): his right shoulder must end inside the frame, not be cut by its edge.
    const Picture vardel = picture("assets/vardel.png");
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(vardel.meanAlpha(frame * 414 + 408, 0, 6, 512), 0.0) << "frame " << frame;

    // Smoke is grey, not white: darker where it is thick than at its soft, thin rim, and each
    // frame has a shade of its own.
    const Picture smoke = picture("assets/cannonTrail.png");
    std::set<int> coreShades;
    for (int frame = 0; frame < smoke.width / smoke.height; ++frame) {
        SCOPED_TRACE(frame);
        double core = 0, rim = 0;
        int coreCount = 0, rimCount = 0;
        for (int y = 0; y < smoke.height; ++y)
            for (int x = frame * smoke.height; x < (frame + 1) * smoke.height; ++x) {
                const int a = smoke.alpha(x, y), grey = static_cast<int>(smoke.rgb(x, y) & 0xFF);
                if (a >= 200) core += grey, ++coreCount;
                if (a > 0 && a < 100) rim += grey, ++rimCount;
            }
        ASSERT_GT(coreCount, 0);
        ASSERT_GT(rimCount, coreCount / 4);  // a soft edge, not a cut-out
        EXPECT_LT(core / coreCount, 128);
        EXPECT_LT(core / coreCount + 30, rim / rimCount);
        coreShades.insert(static_cast<int>(core / coreCount) / 8);
    }
    EXPECT_GE(coreShades.size(), 3u);

    // The score screen: the game draws the number left-aligned from x 350 at y 250, 72 px tall
    // (ink from about x 354, y 262 to y 322; four digits reach x 510). Nothing painted crosses
    // that box, and a light "SCORE" label sits just above its left end.
    const Picture score = picture("assets/backmenu.png");
    const auto brightness = [&](int x, int y) {
        const std::uint32_t c = score.rgb(x, y);
        return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
    };
    int brightestInBox = 0;
    for (int y = 258; y < 328; ++y)
        for (int x = 350; x < 515; ++x) brightestInBox = std::max(brightestInBox, brightness(x, y));
    EXPECT_LT(brightestInBox, 80);
    int labelPixels = 0;
    for (int y = 205; y < 250; ++y)
        for (int x = 350; x < 470; ++x) labelPixels += brightness(x, y) > 120;
    EXPECT_GT(labelPixels, 200);
}

TEST(EmbeddedBlocks, EveryBuiltInBlockResolvesByNameWithItsFormat) {
    registerBuiltinBlocks();
    struct Image {
        const char* part;
        int width, height;
    };
    const Image images[] = {
        {"kestrel__KsSprite_GraphicDefault", 16, 16},
        {"kestrel_input_mouse__KsMouse_GraphicCursor", 24, 32},
        {"kestrel_system_GraphicLogo", 100, 100},
        {"kestrel_system_GraphicVirtualInput", 399, 183},
        {"kestrel_tile_GraphicAuto", 128, 8},
        {"kestrel_tile_GraphicAutoAlt", 128, 8},
        {"kestrel_ui_GraphicButton", 80, 60},
        {"kestrel_system_debug__KsDebugger_GraphicDrawDebug", 11, 11},
        {"kestrel_system_debug__KsDebugger_GraphicKestrel", 12, 12},
        {"kestrel_system_debug_GraphicArrowLeft", 11, 11},
        {"kestrel_system_debug_GraphicArrowRight", 11, 11},
        {"kestrel_system_debug_GraphicBitmapLog", 11, 11},
        {"kestrel_system_debug_GraphicConsole", 11, 11},
        {"kestrel_system_debug_GraphicLog", 11, 11},
        {"kestrel_system_debug_GraphicStats", 11, 11},
        {"kestrel_system_debug_GraphicWatch", 11, 11},
        {"kestrel_system_debug__Stats_GraphicMaximizeButton", 10, 10},
        {"kestrel_system_debug__Stats_GraphicMinimizeButton", 10, 10},
        {"kestrel_system_debug__VCR_GraphicOpen", 11, 11},
        {"kestrel_system_debug__VCR_GraphicPause", 11, 11},
        {"kestrel_system_debug__VCR_GraphicRecordOff", 11, 11},
        {"kestrel_system_debug__VCR_GraphicRecordOn", 11, 11},
        {"kestrel_system_debug__VCR_GraphicRestart", 11, 11},
        {"kestrel_system_debug__VCR_GraphicStep", 11, 11},
        {"kestrel_system_debug__VCR_GraphicStop", 11, 11},
        {"kestrel_system_debug__Window_GraphicCloseButton", 8, 8},
        {"kestrel_system_debug__Window_GraphicWindowHandle", 10, 10},
    };
    for (const Image& image : images) {
        const std::string name = std::string("__ASSET__:bitmap_") + image.part;
        SCOPED_TRACE(name);
        auto bytes = platform::EmbeddedResources::lookup(name);
        ASSERT_TRUE(bytes);
        auto decoded = decodePng(bytes->bytes());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, image.width);
        EXPECT_EQ(decoded->height, image.height);
    }
    for (const char* sound : {"__ASSET__:sound___ASSET__assets_sounds_beep_ogg",
                              "__ASSET__:sound___ASSET__assets_sounds_kestrel_ogg"}) {
        SCOPED_TRACE(sound);
        auto bytes = platform::EmbeddedResources::lookup(sound);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->bytes().begin(), bytes->bytes().begin() + 4), "OggS");
        EXPECT_TRUE(oggSeconds(bytes->bytes()));
    }
    for (const char* font :
         {"kestrel_system__KsAssets_FontDefault", "kestrel_system__KsAssets_FontDebugger"}) {
        auto bytes = platform::EmbeddedResources::lookup(
            platform::EmbeddedResources::fontResourceName(font));
        ASSERT_TRUE(bytes) << font;
        ASSERT_GE(bytes->get_length(), 4);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes->bytes().begin(), bytes->bytes().begin() + 4),
                  (std::vector<std::uint8_t>{0, 1, 0, 0}));
    }
    auto frames =
        platform::EmbeddedResources::lookup("__ASSET__:file_kestrel_system_VirtualInputData");
    ASSERT_TRUE(frames);
    EXPECT_EQ(
        frames->toString(),
        "base = 266 46 84 84\nthumb = 266 131 52 52\na = 0 0 132 45\nb = 0 46 132 45\nc = 0 92 132 45\n"
        "down = 0 138 132 45\nleft = 133 0 132 45\nright = 133 46 132 45\nup = 133 92 132 45\n"
        "x = 266 0 132 45\ny = 133 138 132 45\n");
    EXPECT_EQ(frames->get_length(), 206);
}

TEST(Generator, ASecondRunWritesTheSameBytes) {
    char pattern[] = "/tmp/assetgen-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string out = dir + "/out", embedded = dir + "/embedded";
    std::vector<std::string> args = {KS_ASSETGEN_PATH, "--out", out, "--embedded", embedded};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto compareTree = [](const std::string& fresh, const std::string& built) {
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(fresh)) {
            if (!entry.is_regular_file()) continue;
            const std::string rel = fs::relative(entry.path(), fresh).string();
            EXPECT_EQ(readBytes(entry.path().string()), readBytes(built + "/" + rel)) << rel;
            ++files;
        }
        return files;
    };
    EXPECT_GE(compareTree(out, kRuntime), 42);
    EXPECT_EQ(compareTree(embedded, kEmbedded), 32);
    fs::remove_all(dir);
}

TEST_F(Manifest, TheRuntimeReaderGetsTheSameRecords) {
    auto bytes = readBytes(kRuntime + "/manifest");
    ASSERT_TRUE(bytes);
    const platform::Dynamic list =
        platform::TextUnserializer::runUntrusted(std::string(bytes->begin(), bytes->end()));
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(static_cast<std::size_t>(list.length()), records.size());
    for (int i = 0; i < list.length(); ++i) {
        const platform::Dynamic record = list.at(i);
        EXPECT_EQ(record.field("id").asString(), records[i].id);
        EXPECT_EQ(record.field("path").asString(), records[i].path);
        EXPECT_EQ(record.field("type").asString(), records[i].type);
    }
}

TEST(EmbeddedBlocks, HoldExactlyTheBytesOfTheGeneratedFiles) {
    registerBuiltinBlocks();
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(kEmbedded)) {
        const std::string stem = entry.path().stem().string();
        // Files are named after the block: fonts carry the font prefix, the others "__ASSET__:".
        const std::string name =
            stem.rfind("font_", 0) == 0 ? "__ASSET___" + stem : "__ASSET__:" + stem;
        SCOPED_TRACE(name);
        auto block = platform::EmbeddedResources::lookup(name);
        ASSERT_TRUE(block);
        EXPECT_EQ(readBytes(entry.path().string()), block->bytes());
        ++compared;
    }
    EXPECT_EQ(compared, 32);
}

TEST(EmbeddedBlocks, EnginePicturesShowWhatTheEngineExpects) {
    registerBuiltinBlocks();
    const auto decoded = [](const std::string& part) {
        auto block = platform::EmbeddedResources::lookup("__ASSET__:bitmap_" + part);
        if (!block) throw std::runtime_error("missing block " + part);
        return *decodePng(block->bytes());
    };
    // The logo's five opaque pieces, and the notch left open between two corners.
    const Picture logo = decoded("kestrel_system_GraphicLogo");
    const struct {
        int x, y;
        std::uint32_t colour;
    } pieces[] = {{50, 50, 0x00B922},
                  {5, 5, 0xFFC132},
                  {95, 5, 0xF5274E},
                  {5, 95, 0x3641FF},
                  {95, 95, 0x04CDFB}};
    for (const auto& piece : pieces) {
        EXPECT_EQ(logo.rgb(piece.x, piece.y), piece.colour) << piece.x << "," << piece.y;
        EXPECT_EQ(logo.alpha(piece.x, piece.y), 255);
    }
    EXPECT_EQ(logo.alpha(50, 4), 0);
    // Button frames: black outline, transparent corners, the face colour of each state.
    const Picture button = decoded("kestrel_ui_GraphicButton");
    const std::uint32_t faces[] = {0xC0C0C0, 0xD3D3D3, 0xA1A1A1};
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(button.rgb(40, frame * 20 + 10), faces[frame]) << frame;
        EXPECT_EQ(button.rgb(40, frame * 20), 0x000000u) << frame;
        EXPECT_EQ(button.alpha(0, frame * 20), 0) << frame;
        EXPECT_EQ(button.alpha(79, frame * 20 + 19), 0) << frame;
    }
    // The system cursor's tip (its hot spot) is the top-left pixel, in the dark outline colour.
    const Picture cursor = decoded("kestrel_input_mouse__KsMouse_GraphicCursor");
    EXPECT_EQ(cursor.alpha(0, 0), 255);
    EXPECT_EQ(cursor.rgb(0, 0), 0x131C1Bu);
}
