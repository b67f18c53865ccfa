// The heap of this executable refuses large blocks on demand (AllocationCounter), as a machine
// short of memory would, for the tests of pictures too large for the memory there is: kept to
// this one source file.
#include "bench/AllocationCounter.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/PngCodec.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/AssetWarning.h"
#include "platform/system/Assets.h"
#include "platform/system/DecodedImages.h"
#include "support/TemporaryFolder.h"
#include "support/UnderProcessLimit.h"

namespace {

namespace fs = std::filesystem;

using platform::AssetLibrary;
using platform::Assets;
using platform::AssetType;
using platform::BitmapData;
using platform::DecodedImages;
using platform::PngCodec;
using platform::Ref;

// The PNG file of the pixels, `width` a row.
std::string encoded(const std::vector<std::uint32_t>& pixels, int width) {
    const auto png = PngCodec::encode(pixels.data(), width, static_cast<int>(pixels.size()) / width,
                                      width, true);
    return std::string(png.begin(), png.end());
}

// A folder of picture files, and a catalogue naming them ("ship" is "ship.png").
class DecodedImagesTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder scratch{"decoded_images_test"};
    const std::string folder = scratch.path().string();

    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        platform::AssetWarning::reset();
    }
    void TearDown() override {
        DecodedImages::clear();
        DecodedImages::setBudget(DecodedImages::BUDGET_BYTES);
        Assets::reset();
        platform::AssetWarning::reset();
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }

    void writePng(const std::string& name, const std::vector<std::uint32_t>& pixels,
                  int width) const {
        writeBytes(name, encoded(pixels, width));
    }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    void decodeAhead(const std::vector<std::string>& names) const {
        std::vector<std::string> paths;
        for (const auto& name : names) paths.push_back(file(name));
        DecodedImages::decodeAhead(paths);
        DecodedImages::waitUntilDone();
    }
};

// A read of a file decoded ahead gives what the ordinary read gives, in a bitmap of its own.
TEST_F(DecodedImagesTest, ADecodedFileReadsAsTheFileInANewBitmapEachTime) {
    writePng("ship.png", {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFABCDEF, 0x7F123456, 0xFF000000},
             3);
    const Ref<BitmapData> ordinary = AssetLibrary::bitmapDataFromFile(file("ship.png"));
    ASSERT_TRUE(ordinary);
    EXPECT_FALSE(DecodedImages::bitmapOf(file("ship.png"))) << "nothing decoded yet";

    decodeAhead({"ship.png"});
    const Ref<BitmapData> first = DecodedImages::bitmapOf(file("ship.png"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->sharesPixels()) << "the decoded pixels are shown, not copied";
    EXPECT_FALSE(first->allOpaque());
    EXPECT_EQ(first->get_width(), 3);
    EXPECT_EQ(first->get_height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(first->getPixel32(x, y), ordinary->getPixel32(x, y));

    first->setPixel32(0, 0, 0);
    EXPECT_FALSE(first->sharesPixels());
    const Ref<BitmapData> second = AssetLibrary::bitmapDataFromFile(file("ship.png"));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->sharesPixels());
    EXPECT_EQ(second->getPixel32(0, 0), ordinary->getPixel32(0, 0));
}

// Files the worker cannot use are left to the ordinary read, which names them as before; a file
// rewritten since its decoding is read again.
TEST_F(DecodedImagesTest, BrokenMissingAndRewrittenFilesGoTheOrdinaryWay) {
    writePng("ship.png", {0xFF0000FF}, 1);
    writeBytes("text.png", "not a picture");
    writeBytes("empty.png", "");
    decodeAhead({"ship.png", "text.png", "empty.png", "gone.png"});

    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"text.png", "not a PNG image, or damaged"},
        {"empty.png", "the file is empty"},
        {"gone.png", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodedImages::bitmapOf(file(c.name)));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(AssetLibrary::bitmapDataFromFile(file(c.name)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Warning: could not load asset \"" + file(c.name) + "\": " + c.reason + "\n");
    }

    writePng("ship.png", {0xFF00FF00, 0xFF00FF00}, 2);
    EXPECT_FALSE(DecodedImages::bitmapOf(file("ship.png")));
    const Ref<BitmapData> reread = AssetLibrary::bitmapDataFromFile(file("ship.png"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->get_width(), 2);

    fs::remove(file("ship.png"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AssetLibrary::bitmapDataFromFile(file("ship.png")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no such file"), std::string::npos);
}

// A picture of `side` x `side` pixels of one colour.
std::vector<std::uint32_t> square(int side, std::uint32_t colour) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, colour);
}

// A manifest may name one file in many ways: the picture is decoded and held once, and every
// spelling reads as the file.
TEST_F(DecodedImagesTest, ManySpellingsOfOneFileHoldOnePicture) {
    writePng("ship.png", square(32, 0xFF336699u), 32);
    decodeAhead({"ship.png"});
    const std::size_t onePicture = DecodedImages::bytesHeld();
    ASSERT_EQ(onePicture, 32u * 32u * 4u);
    for (int spellings : {250, 1000}) {
        std::vector<std::string> names;
        for (int k = 0; k < spellings; ++k) {
            std::string name;
            for (int dots = k / 8; dots > 0; --dots) name += "./";
            names.push_back(name + std::string(k % 8, '/') + "ship.png");
        }
        decodeAhead(names);
        EXPECT_EQ(DecodedImages::bytesHeld(), onePicture) << spellings << " spellings";
        const Ref<BitmapData> last = DecodedImages::bitmapOf(file(names.back()));
        ASSERT_TRUE(last) << spellings << " spellings";
        EXPECT_EQ(static_cast<std::uint32_t>(last->getPixel32(31, 31)), 0xFF336699u);
    }
}

// The pixels held stay within the budget however many files there are: the pictures least
// recently decoded or read are dropped first, and said once.
TEST_F(DecodedImagesTest, PicturesHeldStayWithinTheBudgetDroppingTheLeastRecentlyUsed) {
    constexpr std::size_t PICTURE_BYTES = 32 * 32 * 4;
    DecodedImages::setBudget(4 * PICTURE_BYTES);
    testing::internal::CaptureStderr();
    for (int files : {6, 24}) {
        std::vector<std::string> names;
        for (int i = 0; i < files; ++i) {
            names.push_back("picture" + std::to_string(i) + ".png");
            writePng(names.back(), square(32, 0xFF000000u + static_cast<std::uint32_t>(i)), 32);
        }
        decodeAhead(names);
        EXPECT_EQ(DecodedImages::bytesHeld(), 4 * PICTURE_BYTES) << files << " files";
        EXPECT_TRUE(DecodedImages::bitmapOf(file(names[files - 4]))) << files << " files";
        EXPECT_FALSE(DecodedImages::bitmapOf(file(names[files - 5]))) << files << " files";
        // The oldest picture held, just read, outlives the one decoded after it.
        DecodedImages::setBudget(3 * PICTURE_BYTES);
        EXPECT_TRUE(DecodedImages::bitmapOf(file(names[files - 4]))) << files << " files";
        EXPECT_FALSE(DecodedImages::bitmapOf(file(names[files - 3]))) << files << " files";
        DecodedImages::setBudget(4 * PICTURE_BYTES);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Note: the pictures decoded ahead fill their budget of 16384 bytes; the least "
              "recently used are dropped and decoded again when they are shown\n");
}

// Far below what any refused file would have taken (a gigabyte and more), far above what a
// refusal needs.
constexpr std::size_t SCARCE_MEMORY = 16 << 20;

// The heap refuses blocks larger than `bytes` while this lives.
using ShortOfMemory = benchalloc::RefusedAbove;

// A picture of noise (a fixed seed), about 32 KB of PNG.
std::string noisePicture() {
    std::minstd_rand random(7);
    std::vector<std::uint32_t> pixels(100 * 80);
    for (auto& p : pixels) p = static_cast<std::uint32_t>(random()) | 0xFF000000u;
    return encoded(pixels, 100);
}

// The picture with its header claiming another size (its checksum made to match).
std::string claiming(std::string png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    const uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// Picture files that claim or hold more than a picture may: refused from their first bytes,
// before memory is taken for them, and named; a picture too large for the memory there is,
// named too, on the ordinary read and without ending the background decode.
class PictureBudgetTest : public DecodedImagesTest {
protected:
    // What the ordinary read says of the file on standard error.
    std::string warningOf(const std::string& name) const {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(AssetLibrary::bitmapDataFromFile(file(name))) << name;
        return testing::internal::GetCapturedStderr();
    }
    std::string warning(const std::string& name, const std::string& reason) const {
        return "Warning: could not load asset \"" + file(name) + "\": " + reason + "\n";
    }
};

// A header is believed only as far as the budget and the file's bytes go: a picture may have
// 16384 pixels on a side and 8192 x 8192 in all, and deflate packs at most 1032 bytes into one.
TEST_F(PictureBudgetTest, AHeaderClaimingTooMuchIsRefusedBeforeItsPixelsAreAllocated) {
    const std::string picture = noisePicture();
    const std::string size = std::to_string(picture.size()) + " bytes";
    const std::string tooLarge =
        " pixels, more than a picture may have (16384 on a side, "
        "8192 x 8192 in all)";
    struct Case {
        std::uint32_t width, height;
        std::string reason;
    };
    const Case cases[] = {
        {16384, 16384, "is too large: it claims 16384 x 16384" + tooLarge},
        {16385, 1, "is too large: it claims 16385 x 1" + tooLarge},
        {8192, 8193, "is too large: it claims 8192 x 8193" + tooLarge},
        {8192, 8192,
         "is damaged: it claims 8192 x 8192 pixels, more than its " + size + " can hold"},
        {16384, 4096,
         "is damaged: it claims 16384 x 4096 pixels, more than its " + size + " can hold"},
    };
    const ShortOfMemory memory(SCARCE_MEMORY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string png = claiming(picture, c.width, c.height);
        PngCodec::Image image;
        std::string problem;
        EXPECT_FALSE(PngCodec::decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(),
                                      image, &problem));
        EXPECT_EQ(problem, c.reason);
        writeBytes("claim.png", png);
        decodeAhead({"claim.png"});
        EXPECT_FALSE(DecodedImages::bitmapOf(file("claim.png")));
        EXPECT_EQ(warningOf("claim.png"), warning("claim.png", c.reason));
        platform::AssetWarning::reset();
    }
    // The file as it was decodes.
    writeBytes("claim.png", picture);
    const auto bitmap = AssetLibrary::bitmapDataFromFile(file("claim.png"));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->get_width(), 100);
}

// What is no picture is told from its first bytes, and a picture file is read only up to 256 MiB;
// the big files here are sparse, so they take no disk.
TEST_F(PictureBudgetTest, FilesThatAreNoPictureOrTooLargeAreRefusedWithoutReadingThemWhole) {
    const std::string zeros = "zeros.png";
    std::ofstream(file(zeros)).close();
    fs::resize_file(file(zeros), std::uintmax_t(400) << 20);
    const std::string padded = "padded.png";
    writeBytes(padded, noisePicture());
    fs::resize_file(file(padded), (std::uintmax_t(256) << 20) + 1);
    fs::create_symlink("/dev/zero", file("endless.png"));
    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {zeros, "not a PNG image, or damaged"},
        {padded, "is larger than 256 MiB, more than a picture file may be"},
        {"endless.png", "is not a regular file (a device or a pipe)"},
    };
    const ShortOfMemory memory(SCARCE_MEMORY);
    decodeAhead({zeros, padded, "endless.png"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodedImages::bitmapOf(file(c.name)));
        EXPECT_EQ(warningOf(c.name), warning(c.name, c.reason));
    }
}

// A real picture whose pixels the memory cannot hold: the background decode leaves it out and
// goes on with the next file (a failed allocation there once ended the program), and the
// ordinary read names it; once the memory is there, it loads.
TEST_F(PictureBudgetTest, APictureTooLargeForTheMemoryIsNamedAndTheBackgroundDecodeGoesOn) {
    writePng("large.png", std::vector<std::uint32_t>(4096 * 2048, 0xFF336699u), 4096);
    writePng("small.png", {0xFF00FF00u}, 1);
    {
        const ShortOfMemory memory(SCARCE_MEMORY);
        decodeAhead({"large.png", "small.png"});
        EXPECT_FALSE(DecodedImages::bitmapOf(file("large.png")));
        EXPECT_TRUE(DecodedImages::bitmapOf(file("small.png")));
        EXPECT_EQ(warningOf("large.png"),
                  warning("large.png", "not enough memory to decode its 4096 x 2048 pixels"));
    }
    const auto large = AssetLibrary::bitmapDataFromFile(file("large.png"));
    ASSERT_TRUE(large);
    EXPECT_EQ(static_cast<std::uint32_t>(large->getPixel32(4095, 2047)), 0xFF336699u);
}

// A catalogue of files, as the program's own is.
class FileLibrary : public AssetLibrary {
public:
    std::map<std::string, std::pair<AssetType, std::string>> files;

    bool exists(const std::string& id, platform::OptionalAssetType type) override {
        auto it = files.find(id);
        return it != files.end() && (!type || *type == it->second.first);
    }
    std::vector<std::string> list(platform::OptionalAssetType type) override {
        std::vector<std::string> ids;
        for (const auto& [id, entry] : files)
            if (!type || *type == entry.first) ids.push_back(id);
        return ids;
    }
    std::optional<std::string> getPath(const std::string& id) override {
        auto it = files.find(id);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second.second);
    }
    Ref<BitmapData> getBitmapData(const std::string& id) override {
        return bitmapDataFromFile(getPath(id));
    }
};

// The registry starts decoding the default library's pictures, and only those, when it makes it.
TEST_F(DecodedImagesTest, TheDefaultLibraryPicturesAreDecodedWhenTheRegistryMakesIt) {
    writePng("ship.png", {0xFF0000FF}, 1);
    writePng("tune.png", {0xFF0000FF}, 1);  // a picture file catalogued as something else
    Assets::setDefaultLibraryFactory([this] {
        auto library = platform::make<FileLibrary>();
        library->files["ship"] = {AssetType::IMAGE, file("ship.png")};
        library->files["tune"] = {AssetType::BINARY, file("tune.png")};
        return library;
    });
    EXPECT_FALSE(DecodedImages::bitmapOf(file("ship.png")));
    ASSERT_TRUE(Assets::getLibrary(Assets::DEFAULT_LIBRARY));
    DecodedImages::waitUntilDone();
    EXPECT_TRUE(DecodedImages::bitmapOf(file("ship.png")));
    EXPECT_FALSE(DecodedImages::bitmapOf(file("tune.png")));
    const Ref<BitmapData> ship = Assets::getBitmapData("ship", false);
    ASSERT_TRUE(ship);
    EXPECT_EQ(static_cast<std::uint32_t>(ship->getPixel32(0, 0)), 0xFF0000FFu);

    Assets::reset();
    EXPECT_FALSE(DecodedImages::bitmapOf(file("ship.png"))) << "a reset forgets them";
}

// A process that may start no thread (a container's process limit) decodes nothing ahead: it
// says so once, and every picture is read the ordinary way when it is first used.
TEST_F(DecodedImagesTest, WithoutAThreadForTheWorkerPicturesAreReadWhenFirstUsed) {
    if (!testsupport::childrenMayStartThreads())
        GTEST_SKIP() << "ThreadSanitizer ends a child process that starts a thread";
    writePng("ship.png", {0xFF0000FF}, 1);
    // The child runs as another user: it must be able to read the picture.
    const auto readable = fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder, readable, fs::perm_options::add);
    fs::permissions(file("ship.png"), fs::perms::others_read, fs::perm_options::add);
    const testsupport::LimitedRun run = testsupport::underProcessLimit(1, [this] {
        std::vector<std::string> answers;
        for (int made = 0; made < 2; ++made) {  // a registry made again starts a new batch
            Assets::reset();
            Assets::setDefaultLibraryFactory([this] {
                auto library = platform::make<FileLibrary>();
                library->files["ship"] = {AssetType::IMAGE, file("ship.png")};
                return library;
            });
            if (!Assets::getLibrary(Assets::DEFAULT_LIBRARY)) answers.push_back("no library");
            DecodedImages::waitUntilDone();
            answers.push_back(DecodedImages::bitmapOf(file("ship.png")) ? "decoded ahead"
                                                                        : "not decoded ahead");
            const Ref<BitmapData> ship = Assets::getBitmapData("ship", false);
            answers.push_back(
                ship ? std::to_string(static_cast<std::uint32_t>(ship->getPixel32(0, 0)))
                     : "no picture");
        }
        return answers;
    });
    EXPECT_EQ(run.ending, "") << run.errors;
    const std::string blue = std::to_string(0xFF0000FFu);
    EXPECT_EQ(run.answers,
              (std::vector<std::string>{"not decoded ahead", blue, "not decoded ahead", blue}));
    EXPECT_EQ(run.errors,
              "Warning: cannot start a thread to decode pictures ahead (Resource temporarily "
              "unavailable); each picture is decoded when it is first shown\n");
}

}  // namespace
