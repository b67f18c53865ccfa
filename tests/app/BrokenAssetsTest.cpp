#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "platform/display/list/BitmapData.h"

namespace {

namespace fs = std::filesystem;

// Enough frames for the menu (its music, the speech, the font, the pictures) and the first
// seconds of the battle (its pictures, its music and a cannon's shots), with a click every half
// second to move on through the menu and to fire.
constexpr int FRAMES = 2600;

// The program and its data ("manifest", "assets/") in a folder of their own, whose files a test
// breaks. Files are hard links to the built ones where the file system allows (copies else);
// a broken file is always a new file, so the built data never changes.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& name)
        : _from(fs::path(KS_VORNAK_PATH).parent_path()),
          _folder(_from / ("broken-assets-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        place(fs::path(KS_VORNAK_PATH).filename());
        place("manifest");
        for (const auto& entry : fs::recursive_directory_iterator(_from / "assets")) {
            if (entry.is_regular_file()) place(fs::relative(entry.path(), _from));
        }
        std::ofstream clicks(_folder / "clicks.txt");
        for (int frame = 30; frame < FRAMES; frame += 30)
            clicks << frame << " mousedown left\n" << frame + 1 << " mouseup left\n";
    }
    ~ProgramCopy() { fs::remove_all(_folder); }

    void remove(const std::string& file) { fs::remove(_folder / file); }
    // A pipe in the file's place, which no program writes to.
    void pipe(const std::string& file) {
        remove(file);
        ASSERT_EQ(::mkfifo((_folder / file).c_str(), 0600), 0);
    }
    void replace(const std::string& file, const std::string& bytes) {
        fs::remove(_folder / file);
        std::ofstream(_folder / file, std::ios::binary) << bytes;
    }
    // The built file's bytes.
    std::string original(const std::string& file) const {
        std::ifstream in(_from / file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    }
    // Keeps the first half of the file's bytes.
    void truncate(const std::string& file) {
        const std::string bytes = original(file);
        replace(file, bytes.substr(0, bytes.size() / 2));
    }
    std::string path(const std::string& file) const { return (_folder / file).string(); }

    // A run that hangs (on a file it waits for) ends after ten minutes, with a failed exit code.
    apptest::RunResult run(int frames = FRAMES, const std::string& more = "") const {
        // Saved data goes to the copy's folder, not the user's.
        return apptest::runCommand("XDG_DATA_HOME='" + (_folder / "data").string() +
                                   "' timeout 600 '" +
                                   (_folder / fs::path(KS_VORNAK_PATH).filename()).string() +
                                   "' --headless --frames " + std::to_string(frames) +
                                   " --input '" + (_folder / "clicks.txt").string() + "' " + more);
    }

private:
    void place(const fs::path& relative) {
        fs::create_directories((_folder / relative).parent_path());
        std::error_code linkError;
        fs::create_hard_link(_from / relative, _folder / relative, linkError);
        if (linkError) fs::copy_file(_from / relative, _folder / relative);
    }

    fs::path _from;
    fs::path _folder;
};

const std::string NOT_MEDIA = "these bytes are no picture, no sound and no font\n";

// One file of each kind the program reads.
const std::vector<std::string> ONE_OF_EACH_KIND = {
    "assets/bullet.png",              // a picture of the battle
    "assets/sounds/cannon3.ogg",      // an Ogg sound, played on every cannon shot
    "assets/sounds/introSpeech.wav",  // a WAV sound, the menu's speech
    "assets/air.wav",                 // the battle's music, streamed
    "assets/m23.ttf",                 // the font of the menu and the score
};

struct Case {
    const char* name;
    void (*breakFile)(ProgramCopy&, const std::string&);
    const char* reason;  // on standard error with each file's name; null: a warning is optional
};

TEST(BrokenAssets, EachKindMissingOrCorruptIsNamedAndTheGameGoesOn) {
    const Case cases[] = {
        {"missing", [](ProgramCopy& p, const std::string& f) { p.remove(f); }, "no such file"},
        {"foreign", [](ProgramCopy& p, const std::string& f) { p.replace(f, NOT_MEDIA); }, ""},
        {"empty", [](ProgramCopy& p, const std::string& f) { p.replace(f, ""); },
         "the file is empty"},
        // A cut sound may still play its first half; it only must not crash.
        {"truncated", [](ProgramCopy& p, const std::string& f) { p.truncate(f); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramCopy program(c.name);
        for (const auto& file : ONE_OF_EACH_KIND) c.breakFile(program, file);
        const apptest::RunResult run = program.run();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (!c.reason) continue;
        for (const auto& file : ONE_OF_EACH_KIND) {
            const auto named = run.output.find("\"" + file + "\": " + c.reason);
            EXPECT_NE(named, std::string::npos) << file << " in:\n" << run.output;
        }
    }
}

// A sound that ends before its header says it does plays what it holds; the warning names the
// file and what is wrong, where the game once went on in silence (the battle without music).
TEST(BrokenAssets, ASoundCutShortOrClaimingTooMuchIsNamedAndTheGameGoesOn) {
    ProgramCopy program("sounds");
    program.replace("assets/air.wav", program.original("assets/air.wav").substr(0, 60));
    std::string speech = program.original("assets/sounds/introSpeech.wav");
    const auto data = speech.find("data");
    ASSERT_NE(data, std::string::npos);
    speech.replace(data + 4, 4, "\xFF\xFF\xFF\x7F");  // 2 GB of samples, it says
    program.replace("assets/sounds/introSpeech.wav", speech);
    program.truncate("assets/sounds/cannon3.ogg");
    const apptest::RunResult run = program.run();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const struct {
        const char* file;
        const char* damage;
    } expected[] = {
        {"assets/air.wav", "its \"data\" chunk claims "},
        {"assets/sounds/introSpeech.wav", "its \"data\" chunk claims 2147483647 bytes but the "},
        {"assets/sounds/cannon3.ogg",
         "the Ogg stream ends before its last page (the file is cut short); it is used as far "
         "as it goes"},
    };
    for (const auto& e : expected) {
        const std::string line =
            std::string("Warning: damaged asset \"") + e.file + "\": " + e.damage;
        EXPECT_NE(run.output.find(line), std::string::npos) << line << " in:\n" << run.output;
    }
    EXPECT_NE(run.output.find("but the file holds 16 of them"), std::string::npos) << run.output;
}

// A sound whose header claims a rate no player makes (the speech at 1 Hz would take 84 GB once
// brought to the mixer's rate) is named with the reason, where the game once ended with a fatal
// error, and the game goes on without it. Sizes that a streaming writer leaves unknown, and a
// tag after an Ogg stream's last page, are no damage: those files are not named.
TEST(BrokenAssets, ASoundAtAnUnplayableRateIsNamedAndWhatIsNotDamagedIsNot) {
    ProgramCopy program("sound-rates");
    std::string speech = program.original("assets/sounds/introSpeech.wav");
    ASSERT_EQ(speech.compare(12, 4, "fmt "), 0);
    speech.replace(24, 4, std::string("\x01\0\0\0", 4));  // the rate field: 1 Hz
    program.replace("assets/sounds/introSpeech.wav", speech);
    std::string music = program.original("assets/air.wav");
    ASSERT_EQ(music.compare(36, 4, "data"), 0);
    music.replace(4, 4, "\xFF\xFF\xFF\xFF");
    music.replace(40, 4, "\xFF\xFF\xFF\xFF");
    program.replace("assets/air.wav", music);
    std::string tag = "TAGOcean of Guns";
    tag.resize(128, '\0');
    program.replace("assets/sounds/cannon3.ogg",
                    program.original("assets/sounds/cannon3.ogg") + tag);

    const apptest::RunResult run = program.run();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string refused =
        "Warning: could not load asset \"assets/sounds/introSpeech.wav\": the WAV sample rate 1 "
        "Hz is not supported";
    EXPECT_NE(run.output.find(refused), std::string::npos) << run.output;
    for (const char* file : {"\"assets/air.wav\"", "\"assets/sounds/cannon3.ogg\""})
        EXPECT_EQ(run.output.find(file), std::string::npos) << file << " in:\n" << run.output;
}

TEST(BrokenAssets, AMissingOrBrokenManifestIsNamedAndTheGameGoesOn) {
    const Case cases[] = {
        {"no-manifest", [](ProgramCopy& p, const std::string& f) { p.remove(f); }, "no such file"},
        {"pipe-manifest", [](ProgramCopy& p, const std::string& f) { p.pipe(f); },
         "is not a regular file (a device or a pipe)"},
        {"empty-manifest", [](ProgramCopy& p, const std::string& f) { p.replace(f, ""); },
         "the file is empty"},
        {"cut-manifest", [](ProgramCopy& p, const std::string& f) { p.truncate(f); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramCopy program(c.name);
        c.breakFile(program, "manifest");
        const apptest::RunResult run = program.run();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("\"manifest\": ") + c.reason), std::string::npos)
            << run.output;
        // Without the catalogue's entries every asset is unknown, and said to be.
        EXPECT_NE(run.output.find("\"assets/bullet.png\": no such asset in the catalogue"),
                  std::string::npos)
            << run.output;
    }
}

// Through the battle to the score screen (the number is in place from about frame 10,900 on)
// with game files that are pipes, which were once waited on before the first frame, and the
// score's font cut short, which once loaded without a word and drew no number: each is named,
// and the score is drawn in the fallback font.
TEST(BrokenAssets, PipesAndAFontCutShortAreNamedAndTheScoreIsDrawnInTheFallbackFont) {
    constexpr int SCORE_SHOWN = 11300;
    ProgramCopy program("pipes-and-cut-font");
    const std::vector<std::string> pipes = {
        "assets/bullet.png",          // a picture of the battle
        "assets/sounds/cannon3.ogg",  // a sound of every cannon shot
        "assets/air.wav",             // the battle's music, streamed
    };
    for (const auto& file : pipes) program.pipe(file);
    program.replace("assets/m23.ttf", program.original("assets/m23.ttf").substr(0, 60000));
    const std::string shot = program.path("score.png");

    const apptest::RunResult run = program.run(SCORE_SHOWN, "--screenshot '" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& file : pipes) {
        EXPECT_NE(run.output.find("\"" + file + "\": is not a regular file (a device or a pipe)"),
                  std::string::npos)
            << file << " in:\n"
            << run.output;
    }
    const auto font = run.output.find("\"assets/m23.ttf\": damaged: its table \"");
    ASSERT_NE(font, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" of 60000)\n", font), std::string::npos) << run.output;

    // The number's box on the score screen (x 350-515, y 258-328) holds nothing else that white.
    const platform::Ref<platform::BitmapData> frame = platform::BitmapData::fromFile(shot);
    ASSERT_TRUE(frame);
    int white = 0;
    for (int y = 258; y <= 328; ++y) {
        for (int x = 350; x <= 515; ++x) {
            const auto pixel = static_cast<std::uint32_t>(frame->getPixel32(x, y));
            const bool bright =
                ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200;
            white += bright ? 1 : 0;
        }
    }
    EXPECT_GT(white, 300) << "no number drawn";
}

// Where a table of the TrueType font starts, from its table directory; npos without one.
std::size_t fontTable(const std::string& font, const std::string& tag) {
    auto big = [&](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | static_cast<unsigned char>(font.at(at + i));
        return value;
    };
    for (std::size_t i = 0; i < big(4, 2); ++i) {
        if (font.compare(12 + 16 * i, 4, tag) == 0) return big(12 + 16 * i + 8, 4);
    }
    return std::string::npos;
}

// Files that claim far more than they hold: a picture whose text chunk claims 2 GiB, which was
// taken, zeroed, on each of its two reads (15 s and 4.1 GB for the title's first ten frames), and
// a packed (WOFF) font whose table claims nearly 2 GiB, which was taken and kept for the run.
// Each is refused at once and named; the game goes on without the title and with the fallback
// font. A font whose glyphs reach thousands of ems drew each in seconds and hundreds of MB (or
// nothing, without a word, above 23 px): its glyphs are drawn empty and it is named once.
TEST(BrokenAssets, FilesClaimingFarMoreThanTheyHoldAreNamedAndCostNothing) {
    std::string title = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR", 16) +
                        std::string("\0\0\x01\x2C\0\0\0\x64\x08\x06\0\0\0\x3C\x01\x0D\xC0", 17) +
                        "\x7F\xFF\xFF\xFFtEXtComment";
    title.resize(141, '\0');
    // Header: signature, flavour, length, one table, unpacked size, version 1.0, no metadata and
    // no private block; the table: tag, offset, eight packed bytes that claim 0x7FF00000.
    const std::string woff =
        std::string("wOFF\0\1\0\0\0\0\0\x48\0\1\0\0\x7F\xF0\0\x1C\0\1\0\0", 24) +
        std::string(20, '\0') + std::string("zzzz\0\0\0\x40\0\0\0\x08\x7F\xF0\0\0\0\0\0\0", 20) +
        "packed!!";
    ProgramCopy claims("claims");
    claims.replace("assets/title.png", title);
    claims.replace("assets/m23.ttf", woff);
    const apptest::RunResult refused = claims.run();
    EXPECT_EQ(refused.exitCode, 0) << refused.output;
    for (const char* line :
         {"Warning: could not load asset \"assets/title.png\": is damaged: its \"tEXt\" chunk runs "
          "past the end of the file (to byte 2147483692 of 141)\n",
          "Warning: could not load asset \"assets/m23.ttf\": too large: it unpacks to 2146435100 "
          "bytes, more than a font may take (32 MiB)\n"}) {
        EXPECT_NE(refused.output.find(line), std::string::npos) << line << " in:\n"
                                                                << refused.output;
    }

    std::string font = claims.original("assets/m23.ttf");
    const std::size_t head = fontTable(font, "head");
    ASSERT_NE(head, std::string::npos);
    font.replace(head + 18, 2, std::string("\0\x10", 2));  // 16 units to the em
    ProgramCopy huge("huge-glyphs");
    huge.replace("assets/m23.ttf", font);
    const apptest::RunResult drawn = huge.run();
    EXPECT_EQ(drawn.exitCode, 0) << drawn.output;
    const std::string named = "Warning: damaged font \"assets/m23.ttf\": its glyph of U+";
    const auto first = drawn.output.find(named);
    ASSERT_NE(first, std::string::npos) << drawn.output;
    EXPECT_NE(drawn.output.find(" times its size; such glyphs are drawn empty\n", first),
              std::string::npos)
        << drawn.output;
    EXPECT_EQ(drawn.output.find("damaged font", first + named.size()), std::string::npos)
        << drawn.output;
}

}  // namespace
