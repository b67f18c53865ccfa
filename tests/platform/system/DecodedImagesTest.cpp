#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/PngCodec.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/AssetWarning.h"
#include "platform/system/Assets.h"
#include "platform/system/DecodedImages.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

using platform::AssetLibrary;
using platform::Assets;
using platform::AssetType;
using platform::BitmapData;
using platform::DecodedImages;
using platform::Ref;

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
        Assets::reset();
        platform::AssetWarning::reset();
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }

    void writePng(const std::string& name, std::vector<std::uint32_t> pixels, int width) const {
        auto encoded = platform::PngCodec::encode(
            pixels.data(), width, static_cast<int>(pixels.size()) / width, width, true);
        writeBytes(name, std::string(encoded.begin(), encoded.end()));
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

}  // namespace
