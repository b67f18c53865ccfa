/*
 * Tests the static asset registry Assets and the AssetLibrary base with its file loaders. The
 * fixture resets Assets before and after each test and installs a default-library factory that
 * returns one FakeLibrary, whose per-id counts show whether Assets asked the library or answered
 * from its cache. Identifiers go through Assets as "name:id", with no prefix meaning the default
 * library. Later tests load real files from temporary folders and check the one warning line each
 * failure writes to standard error. Those tests reset AssetWarning first and last because it
 * remembers which names it has already reported.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocationSwitches.h"
#include "platform/display/list/PngCodec.h"
#include "platform/media/Mixer.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Error.h"
#include "platform/system/AssetWarning.h"
#include "platform/system/Assets.h"
#include "support/TemporaryFolder.h"

using platform::AssetLibrary;
using platform::Assets;
using platform::AssetType;
using platform::BitmapData;
using platform::ByteArray;
using platform::Event;
using platform::Font;
using platform::make;
using platform::OptionalAssetType;
using platform::Ref;
using platform::Sound;

namespace {

// A library of made-up assets that counts what it is asked to produce.
class FakeLibrary : public AssetLibrary {
public:
    // Id to kind; exists and list answer from this alone, so list comes out in the map's sorted id
    // order.
    std::map<std::string, AssetType> types;
    // A count of 1 after two fetches shows the second was answered from the cache.
    std::map<std::string, int> made;  // per id, how many assets were produced

    explicit FakeLibrary(std::map<std::string, AssetType> known) : types(std::move(known)) {}

    // True for a known id when no type is asked, when BINARY is asked (any asset reads as bytes),
    // or when the kind matches; so getBytes works on the .png while getBitmapData on the .ogg does
    // not.
    bool exists(const std::string& id, OptionalAssetType type) override {
        auto it = types.find(id);
        if (it == types.end()) return false;
        return !type || *type == AssetType::BINARY || *type == it->second;
    }
    // Filters through exists, so with no type or BINARY every id is listed: five here, six once
    // "extra:logo" is added.
    std::vector<std::string> list(OptionalAssetType type) override {
        std::vector<std::string> ids;
        for (const auto& [id, kind] : types) {
            if (exists(id, type)) ids.push_back(id);
        }
        return ids;
    }
    // Each getter counts before producing, so fetches that bypass the cache are counted too.
    Ref<BitmapData> getBitmapData(const std::string& id) override {
        ++made[id];
        return make<BitmapData>(2, 2);
    }
    Ref<Sound> getSound(const std::string& id) override {
        ++made[id];
        Ref<Sound> sound = make<Sound>();
        // "broken" stands for a file that failed to decode.
        if (id == "broken") sound->loadCompressedData(nullptr, 0);
        return sound;
    }
    Ref<Font> getFont(const std::string& id) override {
        ++made[id];
        return make<Font>();
    }
    Ref<ByteArray> getBytes(const std::string& id) override {
        ++made[id];
        // For "assets/ship.png" this is 8 + 15 = 23 bytes, the length checked in
        // GetsAskExistsFirstSoWrongKindsAndUnknownIdsGiveNull.
        return ByteArray::fromString("text of " + id);
    }

    // CHANGE should empty Assets' cache and reach its listeners; "progress" should do neither.
    void reloaded() { notify(Event::CHANGE); }
    void somethingElse() { notify("progress"); }
};

class AssetsTest : public ::testing::Test {
protected:
    // The factory hands out this same Ref, so tests can compare Assets::getLibrary("default") with
    // it and read its made counts.
    Ref<FakeLibrary> catalogue = make<FakeLibrary>(std::map<std::string, AssetType>{
        {"assets/ship.png", AssetType::IMAGE},
        {"assets/beep.ogg", AssetType::SOUND},
        {"assets/m23.ttf", AssetType::FONT},
        {"assets/map.txt", AssetType::TEXT},
        {"broken", AssetType::SOUND},
    });
    // Shows that the default library is made lazily, on the first request, and only once.
    int factoryCalls = 0;

    void SetUp() override {
        // Assets is static state, so a previous test's libraries, cache, listeners and factory
        // must be cleared first.
        Assets::reset();
        Assets::setDefaultLibraryFactory([this] {
            ++factoryCalls;
            return Ref<AssetLibrary>(catalogue);
        });
    }
    // Resetting drops the factory that captured this, so no static state outlives the fixture.
    void TearDown() override { Assets::reset(); }
};

}  // namespace

TEST_F(AssetsTest, DefaultLibraryIsCreatedOnFirstRequestAndAnswersIdentifiersWithoutPrefix) {
    EXPECT_EQ(factoryCalls, 0);
    EXPECT_TRUE(Assets::exists("assets/ship.png", AssetType::IMAGE));
    EXPECT_TRUE(Assets::exists("default:assets/ship.png"));
    EXPECT_FALSE(Assets::exists("assets/ship.png", AssetType::SOUND));
    EXPECT_FALSE(Assets::exists("assets/none.png"));
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(Assets::getLibrary("default"), catalogue);
    // A set callback shows Assets subscribed to the library's events when it adopted it.
    EXPECT_TRUE(catalogue->eventCallback);
}

TEST_F(AssetsTest, NamedLibrariesAnswerTheirPrefixAndUnknownOnesNothing) {
    auto extra = make<FakeLibrary>(std::map<std::string, AssetType>{{"logo", AssetType::IMAGE}});
    Assets::registerLibrary("extra", extra);

    EXPECT_TRUE(Assets::getBitmapData("extra:logo"));
    EXPECT_FALSE(Assets::getBitmapData("logo")) << "the default library does not know it";
    // An unregistered prefix gives null rather than throwing.
    EXPECT_FALSE(Assets::getBitmapData("missing:logo"));
    EXPECT_EQ(extra->made["logo"], 1);

    std::vector<std::string> images = Assets::list(AssetType::IMAGE);
    // Default-library ids come without a prefix, named-library ids with "name:".
    EXPECT_EQ(images, (std::vector<std::string>{"assets/ship.png", "extra:logo"}));
    EXPECT_EQ(Assets::list().size(), 6u);
}

TEST_F(AssetsTest, GetsAskExistsFirstSoWrongKindsAndUnknownIdsGiveNull) {
    EXPECT_FALSE(Assets::getBitmapData("assets/beep.ogg"));
    EXPECT_FALSE(Assets::getSound("assets/ship.png"));
    EXPECT_FALSE(Assets::getFont("assets/nothing.ttf"));
    EXPECT_FALSE(Assets::getText("assets/nothing.txt"));
    // Nothing was produced, so each get stopped at exists before reaching a getter.
    EXPECT_TRUE(catalogue->made.empty());

    EXPECT_EQ(Assets::getText("assets/map.txt"), "text of assets/map.txt");
    EXPECT_EQ(Assets::getBytes("assets/ship.png")->get_length(), 23);
}

TEST_F(AssetsTest, CacheKeepsBitmapsSoundsAndFontsByIdentifier) {
    const std::string ids[] = {"assets/ship.png", "assets/beep.ogg", "assets/m23.ttf"};
    // Returns the base Object so all three kinds can be compared in one loop.
    auto fetch = [](const std::string& id, bool useCache) -> Ref<platform::Object> {
        if (id.ends_with(".png")) return Assets::getBitmapData(id, useCache);
        if (id.ends_with(".ogg")) return Assets::getSound(id, useCache);
        return Assets::getFont(id, useCache);
    };
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        Ref<platform::Object> first = fetch(id, true);
        ASSERT_TRUE(first);
        EXPECT_EQ(fetch(id, true), first) << "cached object handed out again";
        EXPECT_EQ(catalogue->made[id], 1);

        // Bypassing the cache still asks the library, which raises made to 2.
        Ref<platform::Object> uncached = fetch(id, false);
        EXPECT_NE(uncached, first) << "bypassing the cache makes a new asset";
        EXPECT_EQ(fetch(id, true), first) << "and does not replace the cached one";
        EXPECT_EQ(catalogue->made[id], 2);
    }
}

TEST_F(AssetsTest, CacheSwitchAndRemovalByKey) {
    Ref<BitmapData> first = Assets::getBitmapData("assets/ship.png");

    // With the switch off, gets go to the library and neither read nor replace the cached entry.
    Assets::cache().enabled = false;
    EXPECT_NE(Assets::getBitmapData("assets/ship.png"), first);
    Assets::cache().enabled = true;
    EXPECT_EQ(Assets::getBitmapData("assets/ship.png"), first);

    EXPECT_TRUE(Assets::cache().removeBitmapData("assets/ship.png"));
    // Removal reports whether an entry was there, so a second removal is false.
    EXPECT_FALSE(Assets::cache().removeBitmapData("assets/ship.png"));
    Ref<BitmapData> reloaded = Assets::getBitmapData("assets/ship.png");
    EXPECT_NE(reloaded, first);
    // Three makes: the first fetch, the fetch with the switch off, and the fetch after removal.
    EXPECT_EQ(catalogue->made["assets/ship.png"], 3);

    // Nothing is stored while the switch is off.
    Assets::cache().enabled = false;
    Assets::getSound("assets/beep.ogg");
    EXPECT_FALSE(Assets::cache().hasSound("assets/beep.ogg"));
}

TEST_F(AssetsTest, SoundThatFailedToLoadIsNotCached) {
    // A sound that failed to load is still returned with its error. It is not cached, so the next
    // request makes a new one.
    Ref<Sound> broken = Assets::getSound("broken");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->loadError().empty());
    EXPECT_FALSE(Assets::cache().hasSound("broken"));
    EXPECT_NE(Assets::getSound("broken"), broken);
}

namespace {

// A library of one sound file, loaded whole, that counts how often it is loaded.
class OneSoundLibrary : public AssetLibrary {
public:
    explicit OneSoundLibrary(std::string path) : file(std::move(path)) {}

    bool exists(const std::string& id, OptionalAssetType type) override {
        return id == "speech" && (!type || *type == AssetType::SOUND);
    }
    std::vector<std::string> list(OptionalAssetType) override { return {"speech"}; }
    Ref<Sound> getSound(const std::string&) override {
        ++loads;
        return soundFromFile(file, false);
    }

    std::string file;
    // Counts getSound calls, which Assets makes only when its cache has no entry.
    int loads = 0;
};

// WAV bytes of `frames` stereo 16-bit frames at 44100 Hz, all at one level.
std::string wavOf(std::uint32_t frames, std::int16_t level) {
    std::string out;
    // Writes value in `bytes` bytes, low byte first, as WAV's little-endian fields need.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    };
    out += "RIFF";
    // The RIFF size covers "WAVE" (4), the fmt chunk (8 + 16) and the data header (8), which is
    // 36, plus the samples. For 176400 frames that is 36 + 705600.
    put(36 + 4 * frames, 4);
    out += "WAVEfmt ";
    put(16, 4);         // the format's size
    put(1, 2);          // integer PCM
    put(2, 2);          // channels
    put(44100, 4);      // frames a second
    put(4 * 44100, 4);  // bytes a second
    put(4, 2);          // bytes a frame
    put(16, 2);         // bits a sample
    out += "data";
    put(4 * frames, 4);
    // Two samples per frame. The cast to uint16 keeps the two's-complement bits of a negative
    // level.
    for (std::uint32_t i = 0; i < 2 * frames; ++i) put(static_cast<std::uint16_t>(level), 2);
    return out;
}

}  // namespace

// A sound that memory cannot hold decoded is decoded as it plays instead, named once on standard
// error, and kept like any other: asked for at every play, it is loaded once, where it once
// failed and was decoded whole again (seconds each) at every play.
TEST_F(AssetsTest, ASoundMemoryCannotHoldDecodedPlaysAsItIsDecodedAndIsLoadedOnce) {
    testsupport::TemporaryFolder scratch("asset_sound_memory");
    const std::string path = (scratch.path() / "speech.wav").string();
    // 4 × 44100 frames × 4 bytes gives 705600 sample bytes in the file.
    std::ofstream(path, std::ios::binary) << wavOf(4 * 44100, 8192);  // 1.3 MiB decoded
    auto library = make<OneSoundLibrary>(path);
    Assets::registerLibrary("voices", library);
    platform::AssetWarning::reset();
    // Capture starts before the first load so that the single warning line is caught.
    testing::internal::CaptureStderr();
    {
        // shortOfMemory lives only in this block, so the checks below run after it ends.
        const benchalloc::RefusedAbove shortOfMemory(1 << 20);
        for (int play = 0; play < 3; ++play) {
            Ref<Sound> sound = Assets::getSound("voices:speech");
            // Each play asks Assets again. loads staying at 1 shows the streamed sound was cached
            // like any other.
            EXPECT_TRUE(sound && sound->play()) << (sound ? sound->loadError() : "no sound");
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: asset \"" + path +
                  "\": the sound is too large to decode: memory ran out while decoding it; it is "
                  "decoded as it plays instead\n");
    EXPECT_EQ(library->loads, 1);
    // Stops whatever the plays left in the shared mixer. The AssetWarning reset lets later tests
    // see a warning for this path again.
    platform::Mixer::instance().reset();
    platform::AssetWarning::reset();
}

TEST_F(AssetsTest, LibraryChangeEmptiesTheCacheAndRaisesChangeOnce) {
    std::vector<std::string> seen;
    Assets::addEventListener(Event::CHANGE,
                             [&](Event* event) { seen.push_back(event->get_type()); });
    Ref<BitmapData> before = Assets::getBitmapData("assets/ship.png");
    Assets::getSound("assets/beep.ogg");

    catalogue->somethingElse();
    // An event other than CHANGE is not forwarded and leaves the cache alone.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(Assets::cache().hasBitmapData("assets/ship.png"));

    catalogue->reloaded();
    // CHANGE is forwarded once and empties the cache of every kind.
    EXPECT_EQ(seen, std::vector<std::string>{"change"});
    EXPECT_FALSE(Assets::cache().hasBitmapData("assets/ship.png"));
    EXPECT_FALSE(Assets::cache().hasSound("assets/beep.ogg"));
    EXPECT_NE(Assets::getBitmapData("assets/ship.png"), before);
}

TEST_F(AssetsTest, ReplacedLibraryIsNoLongerHeard) {
    int changes = 0;
    Assets::addEventListener(Event::CHANGE, [&](Event*) { ++changes; });
    Assets::getBitmapData("assets/ship.png");

    auto replacement = make<FakeLibrary>(std::map<std::string, AssetType>{});
    // Registering under "default" replaces the factory-made library. It unsubscribes from the old
    // one, drops that library's cached assets and listens to the new one, without running the
    // factory again.
    Assets::registerLibrary("default", replacement);
    EXPECT_FALSE(catalogue->eventCallback);
    EXPECT_FALSE(Assets::cache().hasBitmapData("assets/ship.png"))
        << "old library's assets dropped";
    catalogue->reloaded();
    EXPECT_EQ(changes, 0);
    replacement->reloaded();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(AssetsTest, NoDefaultLibraryWithoutFactory) {
    // reset also clears the factory. With no default library, requests answer false, empty or null
    // rather than throwing.
    Assets::reset();
    EXPECT_FALSE(Assets::exists("assets/ship.png"));
    EXPECT_TRUE(Assets::list().empty());
    EXPECT_FALSE(Assets::getLibrary("default"));
}

TEST_F(AssetsTest, FactoryRequestsDuringCreationDoNotRecurse) {
    // A request made while the factory runs sees no default library instead of calling the factory
    // again. After the factory returns, its library is in place.
    Assets::setDefaultLibraryFactory([this] {
        ++factoryCalls;
        EXPECT_FALSE(Assets::exists("assets/ship.png"));
        return Ref<AssetLibrary>(catalogue);
    });
    EXPECT_TRUE(Assets::exists("assets/ship.png"));
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(AssetsTest, AFactoryThatThrowsIsAskedAgainOnTheNextRequest) {
    bool fail = true;
    Assets::setDefaultLibraryFactory([&]() -> Ref<AssetLibrary> {
        ++factoryCalls;
        if (fail) throw platform::Error("no catalogue yet");
        return Ref<AssetLibrary>(catalogue);
    });
    // The error passes out of getLibrary and no library is recorded, so the next request runs the
    // factory again: two calls.
    EXPECT_THROW(Assets::getLibrary("default"), platform::Error);
    fail = false;
    EXPECT_TRUE(Assets::exists("assets/ship.png"));
    EXPECT_EQ(factoryCalls, 2);
}

// The base class answers null or empty to every lookup and reports every asset as local. Its load
// methods call back before they return, so calls is 3 at once.
TEST(AssetLibraryTest, BaseAnswersNothingAndLoadsCallBackAtOnce) {
    auto library = make<AssetLibrary>();
    EXPECT_FALSE(library->exists("x", std::nullopt));
    EXPECT_FALSE(library->getBitmapData("x"));
    EXPECT_FALSE(library->getMovieClip("x"));
    EXPECT_FALSE(library->getText("x"));
    EXPECT_FALSE(library->getPath("x"));
    EXPECT_TRUE(library->isLocal("x", AssetType::IMAGE));
    EXPECT_TRUE(library->list(std::nullopt).empty());

    int calls = 0;
    library->load([&](Ref<AssetLibrary> loaded) {
        ++calls;
        EXPECT_EQ(loaded, library);
    });
    library->loadSound("x", [&](Ref<Sound> sound) {
        ++calls;
        EXPECT_FALSE(sound);
    });
    library->loadText("x", [&](const std::optional<std::string>& text) {
        ++calls;
        EXPECT_FALSE(text);
    });
    EXPECT_EQ(calls, 3);
}

TEST(AssetLibraryTest, FileLoadersReadFilesAndGiveNullWithoutOne) {
    testsupport::TemporaryFolder scratch("asset_library_test");
    const std::string folder = scratch.path().string();
    ASSERT_FALSE(folder.empty());
    const std::string png = folder + "/asset_library_test.png";
    const std::string text = folder + "/asset_library_test.txt";
    const std::uint32_t pixels[] = {0xFF102030, 0x80FFFFFF};
    auto encoded = platform::PngCodec::encode(pixels, 2, 1, 2, true);
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded.data()),
               static_cast<std::streamsize>(encoded.size()));
    // Six bytes: h, the two escaped bytes, then l, l, o.
    std::ofstream(text, std::ios::binary) << "h\xC3\xA9llo";

    Ref<BitmapData> bitmap = AssetLibrary::bitmapDataFromFile(png);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->get_width(), 2);
    // The opaque first pixel must come back exactly as encoded.
    EXPECT_EQ(static_cast<std::uint32_t>(bitmap->getPixel32(0, 0)), 0xFF102030u);
    EXPECT_EQ(AssetLibrary::bytesFromFile(text)->get_length(), 6);

    EXPECT_FALSE(AssetLibrary::bitmapDataFromFile(std::nullopt));
    EXPECT_FALSE(AssetLibrary::bitmapDataFromFile(folder + "/no_such.png"));
    EXPECT_FALSE(AssetLibrary::bytesFromFile(folder + "/no_such.txt"));
    EXPECT_FALSE(AssetLibrary::fontFromFile(text)) << "not a font";
    EXPECT_FALSE(AssetLibrary::soundFromFile(std::nullopt, false));
    // Unlike the other loaders, the sound loader returns an object for a missing file and carries
    // the failure in loadError.
    Ref<Sound> missing = AssetLibrary::soundFromFile(folder + "/no_such.ogg", true);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->loadError().empty());
    std::remove(png.c_str());
    std::remove(text.c_str());
}

// A file that cannot be loaded is named on standard error with the reason, once per run.
TEST(AssetLibraryTest, FilesThatCannotBeLoadedAreNamedWithTheReasonOnce) {
    testsupport::TemporaryFolder scratch("asset_warning_test");
    const std::string folder = scratch.path().string();
    ASSERT_FALSE(folder.empty());
    // Each prepared file fails a different check: a directory, an empty file, and content that is
    // not of its kind.
    std::filesystem::create_directories(folder + "/folder.png");
    std::ofstream(folder + "/empty.png");
    std::ofstream(folder + "/text.png") << "not a picture";
    std::ofstream(folder + "/text.ttf") << "not a font";
    std::ofstream(folder + "/text.ogg") << "not a sound";
    struct Case {
        std::string file;
        std::function<bool(const std::string&)> load;  // true when something usable came back
        std::string reason;
    };
    auto bitmap = [](const std::string& f) { return bool(AssetLibrary::bitmapDataFromFile(f)); };
    const Case cases[] = {
        {"no_such.png", bitmap, "no such file"},
        {"folder.png", bitmap, "is a directory"},
        {"empty.png", bitmap, "the file is empty"},
        {"text.png", bitmap, "not a PNG image, or damaged"},
        {"text.ttf", [](const std::string& f) { return bool(AssetLibrary::fontFromFile(f)); },
         "not a font, or damaged"},
        {"text.ogg",
         [](const std::string& f) {
             // The sound loader never returns null here, so an empty loadError is what counts as
             // usable.
             return AssetLibrary::soundFromFile(f, false)->loadError().empty();
         },
         "Sound data is not WAV or Ogg Vorbis, or is damaged."},
        {"no_such.txt", [](const std::string& f) { return bool(AssetLibrary::bytesFromFile(f)); },
         "no such file"},
    };
    // Clears the record of names already reported, so the first load of each path here warns.
    platform::AssetWarning::reset();
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.file;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.load(path)) << c.file;
        EXPECT_FALSE(c.load(path)) << c.file;  // asked again: not named again
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Warning: could not load asset \"" + path + "\": " + c.reason + "\n");
    }
    // An empty file is no picture, but it is an empty run of bytes.
    Ref<platform::ByteArray> none = AssetLibrary::bytesFromFile(folder + "/empty.png");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->get_length(), 0);
    // An identifier the catalogue does not know is named as well.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Assets::getBitmapData("asset_warning_test:nothing", false));
    // Only a substring is checked, because the whole line's wording is not pinned here.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "\"asset_warning_test:nothing\": no such asset in the catalogue"),
              std::string::npos);
    platform::AssetWarning::reset();
    std::filesystem::remove_all(folder);
}

// A game file that is a pipe (which an ordinary open waits on for ever), a device or a link that
// leads nowhere is named with what is wrong, for every kind of asset, and the load goes on.
TEST(AssetLibraryTest, FilesThatAreNoRegularFileAreNamedForEveryKindWithoutWaiting) {
    testsupport::TemporaryFolder scratch("asset_no_regular_file");
    ASSERT_FALSE(scratch.path().empty());
    const std::string folder = scratch.path().string();
    struct Kind {
        const char* extension;
        std::function<bool(const std::string&)> load;  // true when something usable came back
    };
    const Kind kinds[] = {
        {"png", [](const std::string& f) { return bool(AssetLibrary::bitmapDataFromFile(f)); }},
        {"ttf", [](const std::string& f) { return bool(AssetLibrary::fontFromFile(f)); }},
        {"ogg",
         [](const std::string& f) {
             return AssetLibrary::soundFromFile(f, false)->loadError().empty();
         }},
        {"wav",
         [](const std::string& f) {
             return AssetLibrary::soundFromFile(f, true)->loadError().empty();
         }},
        {"txt", [](const std::string& f) { return bool(AssetLibrary::bytesFromFile(f)); }},
    };
    struct Thing {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Thing things[] = {
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file (a device or a pipe)"},
        {"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a regular file (a device or a pipe)"},
        {"loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         "too many levels of symbolic links"},
    };
    platform::AssetWarning::reset();
    for (const Kind& kind : kinds) {
        for (const Thing& thing : things) {
            // 5 kinds × 3 things give 15 distinct paths. Warnings are printed once per path, so
            // each expected line can appear.
            const std::string path = folder + "/" + thing.name + "." + kind.extension;
            SCOPED_TRACE(path);
            thing.make(path);
            testing::internal::CaptureStderr();
            // The loader must return instead of blocking on opening the pipe, or the test hangs.
            EXPECT_FALSE(kind.load(path));
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "Warning: could not load asset \"" + path + "\": " + thing.reason + "\n");
        }
    }
    platform::AssetWarning::reset();
}

// A name from outside (the manifest's paths) is quoted fit to print.
TEST(AssetLibraryTest, ANameWithControlBytesIsQuotedEscaped) {
    platform::AssetWarning::reset();
    testing::internal::CaptureStderr();
    // The escape byte and the newline appear as uppercase \x escapes inside the quotes. Printable
    // characters such as '[' stay as they are.
    EXPECT_FALSE(AssetLibrary::bytesFromFile(std::string("no\x1B[2Jsuch\nfile.txt")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: could not load asset \"no\\x1B[2Jsuch\\x0Afile.txt\": no such file\n");
    platform::AssetWarning::reset();
}

TEST(AssetTypeTest, NamesOrdinalsAndUnknownName) {
    // The ordinals 0 to 7 follow alphabetical order. Each name is checked three ways: name to
    // value, value to name, and the EnumInfo index.
    const std::pair<const char*, int> kinds[] = {{"BINARY", 0},     {"FONT", 1},  {"IMAGE", 2},
                                                 {"MOVIE_CLIP", 3}, {"MUSIC", 4}, {"SOUND", 5},
                                                 {"TEMPLATE", 6},   {"TEXT", 7}};
    // Registration must come before resolve, which otherwise finds no EnumInfo.
    platform::registerAssetType();
    const platform::EnumInfo* info = platform::EnumInfo::resolve("platform.system.AssetType");
    ASSERT_NE(info, nullptr);
    for (const auto& [name, ordinal] : kinds) {
        EXPECT_EQ(static_cast<int>(platform::assetTypeFromName(name)), ordinal);
        EXPECT_EQ(platform::assetTypeName(static_cast<AssetType>(ordinal)), name);
        EXPECT_EQ(info->indexOf(name), ordinal);
    }
    EXPECT_THROW(
        {
            try {
                platform::assetTypeFromName("PICTURE");
            } catch (const platform::Error& error) {
                // The inner catch checks the message, then rethrows so EXPECT_THROW still sees an
                // Error.
                EXPECT_EQ(error.message(), "Invalid constructor");
                throw;
            }
        },
        platform::Error);
}
