// The heap of this executable refuses large blocks on demand (AllocationCounter), as a machine
// short of memory would, for the test of a manifest too large for the memory there is: kept to
// this one source file.
#include "bench/AllocationCounter.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuiltinSoundBoot.h"
#include "app/DefaultAssetLibrary.h"
#include "app/AssetSoundBeepOgg.h"
#include "app/AssetSoundKestrelOgg.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/Trace.h"
#include "platform/system/AssetWarning.h"
#include "platform/system/Assets.h"
#include "support/CollidingKeys.h"
#include "support/LargestBucket.h"
#include "support/GameAssetIds.h"

namespace fs = std::filesystem;
using platform::AssetType;
using platform::Dynamic;
using platform::Ref;

namespace {

Dynamic record(const std::string& id, const std::string& path, const std::string& type) {
    return Dynamic::anon({{"id", id}, {"path", path}, {"type", type}});
}

// Runs each test in a fresh folder of its own, where it writes the manifest and asset files,
// and captures the trace lines. Warnings on standard error are said again in every test.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        assetstest::bootBuiltinSounds();
        _oldDir = fs::current_path();
        _dir = fs::temp_directory_path() /
               ("ks_catalogue_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "assets");
        fs::current_path(_dir);
        platform::Trace::setSink([this](const std::string& line) { traces.push_back(line); });
        platform::AssetWarning::reset();
    }
    void TearDown() override {
        platform::Trace::setSink(nullptr);
        platform::Assets::reset();
        platform::AssetWarning::reset();
        fs::current_path(_oldDir);
        fs::remove_all(_dir);
    }

    void writeFile(const std::string& name, const std::string& content) {
        std::ofstream(_dir / name, std::ios::binary) << content;
    }
    void writeManifest(const std::vector<Dynamic>& records) {
        writeFile("manifest", platform::TextSerializer::run(Dynamic::array(records)));
    }
    bool traced(const std::string& text) const {
        for (const std::string& line : traces)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> traces;

private:
    fs::path _oldDir;
    fs::path _dir;
};

TEST_F(CatalogueTest, ReadsGoodRecordsAndKnowsTheBuiltInSounds) {
    writeManifest({record("assets/a.png", "assets/a.png", "IMAGE"),
                   record("cannon3", "assets/sounds/cannon3.ogg", "SOUND"),
                   record("assets/music.wav", "assets/music.wav", "MUSIC")});
    auto library = platform::make<DefaultAssetLibrary>();

    EXPECT_EQ(library->list(std::nullopt),
              (std::vector<std::string>{"assets/sounds/beep.ogg", "assets/sounds/kestrel.ogg",
                                        "assets/a.png", "cannon3", "assets/music.wav"}));
    EXPECT_EQ(library->getPath("cannon3"), "assets/sounds/cannon3.ogg");
    EXPECT_EQ(library->getPath("assets/sounds/beep.ogg"), std::nullopt);
    EXPECT_EQ(library->getPath("unknown"), std::nullopt);
    EXPECT_TRUE(traces.empty());
}

TEST_F(CatalogueTest, ExistsFollowsTheKindRules) {
    writeManifest({record("img", "assets/a.png", "IMAGE"), record("bin", "assets/b", "BINARY"),
                   record("song", "assets/m.wav", "MUSIC")});
    auto library = platform::make<DefaultAssetLibrary>();
    struct Case {
        const char* id;
        platform::OptionalAssetType asked;
        bool expected;
    };
    const Case cases[] = {
        {"assets/sounds/kestrel.ogg", AssetType::MUSIC, true},
        {"assets/sounds/kestrel.ogg", AssetType::SOUND, true},
        {"song", AssetType::SOUND, true},
        {"img", AssetType::BINARY, true},
        {"img", std::nullopt, true},
        {"img", AssetType::IMAGE, true},
        {"img", AssetType::TEXT, false},
        {"bin", AssetType::TEXT, false},
        {"assets/sounds/beep.ogg", AssetType::IMAGE, false},
        {"missing", std::nullopt, false},
        {"missing", AssetType::BINARY, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library->exists(c.id, c.asked), c.expected) << c.id;
    }
    EXPECT_EQ(
        library->list(AssetType::SOUND),
        (std::vector<std::string>{"assets/sounds/beep.ogg", "assets/sounds/kestrel.ogg", "song"}));
    EXPECT_EQ(library->list(AssetType::IMAGE), (std::vector<std::string>{"img"}));
}

TEST_F(CatalogueTest, AMalformedRecordIsSkippedAndTheRestStillLoad) {
    writeManifest({record("first", "assets/first.png", "IMAGE"),
                   record("second", "assets/second.png", "PICTURE"), Dynamic(12),
                   Dynamic::anon({{"id", "noPath"}, {"type", "IMAGE"}}),
                   record("fourth", "assets/fourth.png", "PIC\x1BTURE"),
                   record("third", "assets/third.txt", "TEXT")});
    testing::internal::CaptureStderr();
    auto library = platform::make<DefaultAssetLibrary>();
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(library->exists("first", AssetType::IMAGE));
    EXPECT_TRUE(library->exists("third", AssetType::TEXT));
    // A skipped record leaves nothing behind, not even its path.
    EXPECT_FALSE(library->exists("second", std::nullopt));
    EXPECT_EQ(library->getPath("second"), std::nullopt);
    EXPECT_FALSE(library->exists("noPath", std::nullopt));
    // The trace keeps the text reader's own words; standard error says in words which record was
    // left out and why, quoting the manifest's text fit to print.
    EXPECT_EQ(traces.size(), 4u);
    EXPECT_TRUE(traced("Invalid constructor"));
    const std::string kinds = "(BINARY, FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE or TEXT)";
    EXPECT_EQ(
        warnings,
        "Warning: skipped record 2 (\"second\") of \"manifest\": its type \"PICTURE\" is not "
        "an asset kind " +
            kinds +
            "\n"
            "Warning: skipped record 3 of \"manifest\": it is no record (an object with the "
            "texts \"id\", \"path\" and \"type\")\n"
            "Warning: skipped record 4 (\"noPath\") of \"manifest\": it needs the texts \"id\", "
            "\"path\" and \"type\"\n"
            "Warning: skipped record 5 (\"fourth\") of \"manifest\": its type \"PIC\\x1BTURE\" is "
            "not an asset kind " +
            kinds + "\n");
}

TEST_F(CatalogueTest, ABuiltInIdentifierIsNeverReplacedByTheManifest) {
    writeManifest({record("assets/sounds/beep.ogg", "assets/other.ogg", "MUSIC")});
    auto library = platform::make<DefaultAssetLibrary>();

    EXPECT_EQ(library->getPath("assets/sounds/beep.ogg"), std::nullopt);
    Ref<platform::Sound> sound = library->getSound("assets/sounds/beep.ogg");
    EXPECT_TRUE(sound.as<AssetSoundBeepOgg>());
}

TEST_F(CatalogueTest, MissingEmptyAndUnreadableManifests) {
    struct Case {
        const char* name;
        const char* content;        // null: no file
        const char* expectedTrace;  // null: silent
    };
    const Case cases[] = {
        {"missing", nullptr, "Warning: Could not load asset manifest (bytes was null)"},
        {"empty", "", nullptr},
        {"not serializer text", "Q", "Warning: Could not load asset manifest (Invalid char Q"},
        {"a control byte", "\x01", "Warning: Could not load asset manifest (Invalid char \\x01"},
        {"no list", "i12", "Warning: Could not load asset manifest ("},
    };
    for (const Case& c : cases) {
        traces.clear();
        std::error_code ignored;
        fs::remove("manifest", ignored);
        if (c.content) writeFile("manifest", c.content);
        auto library = platform::make<DefaultAssetLibrary>();
        EXPECT_EQ(library->list(std::nullopt).size(), 2u) << c.name;
        if (c.expectedTrace) {
            ASSERT_EQ(traces.size(), 1u) << c.name;
            EXPECT_TRUE(traced(c.expectedTrace)) << c.name << ": " << traces[0];
        } else {
            EXPECT_TRUE(traces.empty()) << c.name;
        }
    }
}

// A manifest of many bad records names the first ones, then counts the rest in one line, on
// standard error and in the trace alike; the good records still load.
TEST_F(CatalogueTest, SkippedRecordsPastTheFirstTenAreCountedInOneLine) {
    const struct {
        int bad;
        const char* summary;  // null: none
    } cases[] = {
        {10, nullptr},
        {11, "Warning: skipped 1 more record of \"manifest\"\n"},
        {25, "Warning: skipped 15 more records of \"manifest\"\n"},
        {5000, "Warning: skipped 4990 more records of \"manifest\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        traces.clear();
        platform::AssetWarning::reset();
        std::vector<Dynamic> records;
        for (int i = 0; i < c.bad; ++i)
            records.push_back(record("bad" + std::to_string(i), "assets/bad.png", "PICTURE"));
        records.push_back(record("good", "assets/good.png", "IMAGE"));
        writeManifest(records);
        testing::internal::CaptureStderr();
        auto library = platform::make<DefaultAssetLibrary>();
        const std::string warnings = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(library->exists("good", AssetType::IMAGE));
        const std::size_t named = std::min(c.bad, DefaultAssetLibrary::MAX_REPORTED_SKIPS);
        std::string expected;
        for (std::size_t i = 1; i <= named; ++i) {
            expected += "Warning: skipped record " + std::to_string(i) + " (\"bad" +
                        std::to_string(i - 1) +
                        "\") of \"manifest\": its type \"PICTURE\" is not an asset kind (BINARY, "
                        "FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE or TEXT)\n";
        }
        if (c.summary) expected += c.summary;
        EXPECT_EQ(warnings, expected);
        EXPECT_EQ(traces.size(), named + (c.summary ? 1 : 0));
        if (c.summary) EXPECT_TRUE(traced("more asset manifest record")) << traces.back();
    }
}

// A manifest is read whole, within a bound on its size; the strings its references repeat are
// bounded too. Either bound met is named on standard error, and nothing of it is entered.
TEST_F(CatalogueTest, AManifestPastItsBoundsIsNamedAndLeftUnread) {
    const struct {
        const char* name;
        std::function<void()> make;
        std::string warning;
    } cases[] = {
        {"a file larger than any manifest",
         [] {
             std::ofstream("manifest") << "a";
             fs::resize_file("manifest", DefaultAssetLibrary::MAX_MANIFEST_BYTES + 1);
         },
         "is larger than 16 MiB, more than a manifest may be\n"},
        // A path of 1 MiB that 18 records share (the first writes it, the others refer to it,
        // as the writer wrote it before it kept within the reader's budget): a manifest of 1 MiB
        // that would enter 18 paths of 1 MiB.
        {"paths repeated by reference past their bound",
         [this] {
             const std::string path(1 << 20, 'p');
             std::string text = "aoy2:idy3:id0y4:pathy1048576:" + path + "y4:typey5:IMAGEg";
             for (int i = 1; i < 18; ++i) {
                 const std::string id = "id" + std::to_string(i);
                 text += "oR0y" + std::to_string(id.size()) + ":" + id + "R2R3R4R5g";
             }
             writeFile("manifest", text + "h");
         },
         "Strings repeated by reference exceed 16 MiB at position "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        platform::AssetWarning::reset();
        c.make();
        testing::internal::CaptureStderr();
        auto library = platform::make<DefaultAssetLibrary>();
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(warnings.rfind("Warning: could not load asset \"manifest\": " + c.warning, 0), 0u)
            << warnings;
        EXPECT_EQ(library->list(std::nullopt).size(), 2u);
        EXPECT_EQ(traces.size(), 1u);
    }
}

// A failed allocation while the manifest is read is said in words; the program goes on with the
// built-in assets.
TEST_F(CatalogueTest, AManifestThereIsNotEnoughMemoryToReadIsNamed) {
    // A list of 200,000 nulls: its block in memory is many times the file's 200 kB.
    writeFile("manifest", "a" + std::string(200000, 'n') + "h");
    Ref<DefaultAssetLibrary> library;
    std::string warnings;
    {
        const benchalloc::RefusedAbove shortOfMemory(1 << 20);
        testing::internal::CaptureStderr();
        try {
            library = platform::make<DefaultAssetLibrary>();
        } catch (const std::bad_alloc&) {
        }
        warnings = testing::internal::GetCapturedStderr();
    }
    ASSERT_TRUE(library) << "the failed allocation ended the catalogue";
    EXPECT_EQ(warnings,
              "Warning: could not load asset \"manifest\": not enough memory to read it\n");
    EXPECT_EQ(library->list(std::nullopt).size(), 2u);
    EXPECT_TRUE(traced("Warning: Could not load asset manifest (not enough memory to read it)"));
}

// A manifest that is no regular file is not waited on (a pipe), and what stands in its place is
// named on standard error, the system's reason for a link that leads nowhere included.
TEST_F(CatalogueTest, AManifestThatIsNoRegularFileIsNamedWithTheReason) {
    const struct {
        const char* name;
        void (*make)();
        const char* reason;
    } cases[] = {
        {"pipe", [] { ASSERT_EQ(::mkfifo("manifest", 0600), 0); },
         "is not a regular file (a device or a pipe)"},
        {"device", [] { fs::create_symlink("/dev/zero", "manifest"); },
         "is not a regular file (a device or a pipe)"},
        {"link loop", [] { fs::create_symlink("manifest", "manifest"); },
         "too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        platform::AssetWarning::reset();
        fs::remove("manifest");
        c.make();
        testing::internal::CaptureStderr();
        auto library = platform::make<DefaultAssetLibrary>();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Warning: could not load asset \"manifest\": ") + c.reason + "\n");
        EXPECT_EQ(library->list(std::nullopt).size(), 2u);
        EXPECT_EQ(traces.size(), 1u);
        EXPECT_TRUE(traced("Warning: Could not load asset manifest (bytes was null)"));
    }
}

TEST_F(CatalogueTest, GettersPerTypeAndNullForUnknownIdentifiers) {
    writeFile("assets/note.txt", "h\xC3\xA9llo");
    writeManifest(
        {record("note", "assets/note.txt", "TEXT"), record("gone", "assets/gone.png", "IMAGE")});
    auto library = platform::make<DefaultAssetLibrary>();

    Ref<platform::ByteArray> bytes = library->getBytes("note");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->get_length(), 6);
    EXPECT_EQ(library->getText("note"), "h\xC3\xA9llo");
    std::optional<std::string> loaded;
    library->loadText("note", [&](const std::optional<std::string>& text) { loaded = text; });
    EXPECT_EQ(loaded, "h\xC3\xA9llo");

    EXPECT_FALSE(library->getBitmapData("gone"));
    EXPECT_FALSE(library->getBytes("unknown"));
    EXPECT_FALSE(library->getSound("unknown"));
    EXPECT_FALSE(library->getMusic("unknown"));
    EXPECT_FALSE(library->getFont("unknown"));
    EXPECT_FALSE(library->getBitmapData("unknown"));
    EXPECT_EQ(library->getText("unknown"), std::nullopt);
    EXPECT_TRUE(library->isLocal("unknown", std::nullopt));
    // A built-in sound is no bitmap: the wrong kind is a failed cast.
    EXPECT_ANY_THROW(library->getBitmapData("assets/sounds/beep.ogg"));
}

TEST_F(CatalogueTest, TheRegistryResolvesThroughTheCatalogue) {
    writeManifest({record("note", "assets/note.txt", "TEXT")});
    writeFile("assets/note.txt", "abc");
    platform::Assets::setDefaultLibraryFactory(
        [] { return Ref<platform::AssetLibrary>(platform::make<DefaultAssetLibrary>()); });

    EXPECT_EQ(platform::Assets::getText("note"), "abc");
    EXPECT_TRUE(platform::Assets::exists("assets/sounds/kestrel.ogg", AssetType::MUSIC));
    EXPECT_FALSE(platform::Assets::getSound("nothing"));
    Ref<platform::Sound> first = platform::Assets::getSound("assets/sounds/beep.ogg");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, platform::Assets::getSound("assets/sounds/beep.ogg"));  // cached
}

// Identifiers built to share one standard hash value: the catalogue spreads them like any others
// (what a manifest of them costs to read: the growth check, tests/growth).
TEST_F(CatalogueTest, IdentifiersBuiltToCollideAreSpreadLikeAnyOthers) {
    writeManifest({});
    const std::size_t own = platform::make<DefaultAssetLibrary>()->path.size();
    constexpr std::size_t COUNT = 4096;
    std::vector<Dynamic> records;
    for (const std::string& id : testsupport::collidingStrings(COUNT))
        records.push_back(record(id, "assets/a.png", "IMAGE"));
    writeManifest(records);
    auto library = platform::make<DefaultAssetLibrary>();
    EXPECT_EQ(library->path.size(), COUNT + own);
    EXPECT_LT(testsupport::largestBucket(library->path), 16u);
    EXPECT_LT(testsupport::largestBucket(library->type), 16u);
}

}  // namespace

namespace {

void setModified(const char* file, int secondsFromNow) {
    fs::last_write_time(file,
                        fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
}

class LiveReloadTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        const char* argv[] = {"vornak", "-livereload"};
        platform::Process::init(2, argv);
        writeManifest({record("a", "assets/a.png", "IMAGE")});
        setModified("manifest", -100);
        library = platform::make<DefaultAssetLibrary>();
        platform::Assets::registerLibrary("default", library);
        platform::Assets::addEventListener("change", [this](platform::Event*) { ++changes; });
    }
    void TearDown() override {
        const char* argv[] = {"vornak"};
        platform::Process::init(1, argv);
        library = nullptr;
        CatalogueTest::TearDown();
    }

    Ref<DefaultAssetLibrary> library;
    int changes = 0;
};

TEST_F(LiveReloadTest, ANewerManifestIsReloadedAndReportedOnce) {
    ASSERT_TRUE(library->timer);
    EXPECT_TRUE(library->timer->isRunning());
    EXPECT_GT(library->lastModified, 0);

    library->timer->run();  // unchanged: nothing happens
    EXPECT_EQ(changes, 0);

    writeManifest({record("a", "assets/a.png", "IMAGE"), record("b", "assets/b.txt", "TEXT")});
    setModified("manifest", -50);
    library->timer->run();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(library->exists("b", AssetType::TEXT));

    library->timer->run();
    EXPECT_EQ(changes, 1);
}

TEST_F(LiveReloadTest, AnUnreadableReloadRaisesNothingButSkippedRecordsStillDo) {
    writeFile("manifest", "not a manifest");
    setModified("manifest", -50);
    library->liveReloadTick();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(library->exists("a", AssetType::IMAGE));  // nothing lost

    writeManifest({record("c", "assets/c.png", "NOPE"), record("d", "assets/d.png", "IMAGE")});
    setModified("manifest", -10);
    library->liveReloadTick();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(library->exists("d", AssetType::IMAGE));
    EXPECT_FALSE(library->exists("c", std::nullopt));
}

// A manifest rewritten with other identifiers: the identifiers it no longer lists stay, but
// only up to a bound (as many as it lists, at least MIN_KEPT_UNLISTED), the ones unlisted
// longest going first, so rewriting it again and again does not grow the catalogue without end.
TEST_F(LiveReloadTest, UnlistedIdentifiersStayUpToABound) {
    constexpr std::size_t BUILT_IN = 2;
    constexpr std::size_t FLOOR = DefaultAssetLibrary::MIN_KEPT_UNLISTED;
    int secondsAgo = 90;
    auto reloadWith = [&](const std::string& prefix, std::size_t ids) {
        std::vector<Dynamic> records;
        for (std::size_t i = 0; i < ids; ++i)
            records.push_back(record(prefix + std::to_string(i), "assets/x.png", "IMAGE"));
        writeManifest(records);
        setModified("manifest", -(secondsAgo -= 2));
        library->liveReloadTick();
    };

    reloadWith("small_", 10);
    EXPECT_TRUE(library->exists("a", AssetType::IMAGE));  // unlisted now, but kept
    EXPECT_EQ(library->getPath("a"), "assets/a.png");

    struct Round {
        const char* prefix;
        std::size_t ids;
        std::size_t catalogue;  // entries afterwards, built-in sounds included
    };
    const Round rounds[] = {
        {"r0_", FLOOR, FLOOR + 11 + BUILT_IN},     // "a" and small_ all kept
        {"r1_", FLOOR, 2 * FLOOR + BUILT_IN},      // the floor reached: oldest go
        {"r2_", 3 * FLOOR, 5 * FLOOR + BUILT_IN},  // fewer unlisted than listed: kept
        {"r3_", 3 * FLOOR, 6 * FLOOR + BUILT_IN},
        {"r4_", 3 * FLOOR, 6 * FLOOR + BUILT_IN},  // rewritten again: no growth
    };
    for (const Round& round : rounds) {
        reloadWith(round.prefix, round.ids);
        EXPECT_EQ(library->list(std::nullopt).size(), round.catalogue) << round.prefix;
        EXPECT_TRUE(library->exists(std::string(round.prefix) + "0", AssetType::IMAGE));
    }
    EXPECT_EQ(changes, 6);
    // The ones unlisted longest went first; the manifest before the last is still whole.
    EXPECT_FALSE(library->exists("a", std::nullopt));
    EXPECT_EQ(library->getPath("a"), std::nullopt);
    EXPECT_FALSE(library->exists("r2_0", std::nullopt));
    EXPECT_TRUE(library->exists("r3_0", AssetType::IMAGE));
    EXPECT_TRUE(library->exists("r3_" + std::to_string(3 * FLOOR - 1), AssetType::IMAGE));
    EXPECT_TRUE(library->exists("assets/sounds/beep.ogg", AssetType::SOUND));
}

TEST_F(CatalogueTest, WithoutTheSwitchThereIsNoTimer) {
    auto library = platform::make<DefaultAssetLibrary>();
    EXPECT_FALSE(library->timer);
}

}  // namespace

namespace {

TEST(GeneratedManifest, EveryRecordLoadsAndNamesAnExistingFile) {
    assetstest::bootBuiltinSounds();
    fs::path old = fs::current_path();
    fs::current_path(KS_RUNTIME_PATH);
    std::vector<std::string> traces;
    platform::Trace::setSink([&](const std::string& line) { traces.push_back(line); });
    auto library = platform::make<DefaultAssetLibrary>();
    platform::Trace::setSink(nullptr);

    EXPECT_TRUE(traces.empty()) << traces.front();
    std::vector<std::string> ids = library->list(std::nullopt);
    EXPECT_GT(ids.size(), 10u);
    for (const std::string& id : ids) {
        std::optional<std::string> file = library->getPath(id);
        if (file) {
            EXPECT_TRUE(fs::exists(*file)) << id;
        }
    }
    EXPECT_TRUE(library->exists("cannon3", AssetType::SOUND));
    EXPECT_TRUE(library->getSound("cannon3"));
    fs::current_path(old);
}

// Every identifier the game uses resolves through the catalogue with its kind, and loads.
TEST(GeneratedManifest, EveryGameIdentifierLoadsWithItsKind) {
    assetstest::bootBuiltinSounds();
    fs::path old = fs::current_path();
    fs::current_path(KS_RUNTIME_PATH);
    auto library = platform::make<DefaultAssetLibrary>();
    for (const auto& [id, typeName] : testsupport::gameAssetIds()) {
        SCOPED_TRACE(id);
        const AssetType type = platform::assetTypeFromName(typeName);
        EXPECT_TRUE(library->exists(id, type));
        if (type == AssetType::IMAGE) {
            auto bitmap = library->getBitmapData(id);
            ASSERT_TRUE(bitmap);
            EXPECT_GT(bitmap->get_width(), 0);
        } else if (type == AssetType::FONT) {
            EXPECT_TRUE(library->getFont(id));
        } else {
            auto sound = type == AssetType::MUSIC ? library->getMusic(id) : library->getSound(id);
            ASSERT_TRUE(sound);
            EXPECT_GT(sound->get_length(), 0);
        }
    }
    fs::current_path(old);
}

}  // namespace
