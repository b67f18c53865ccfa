/*
 * Boots the embedded blocks and the two built-in sound classes once per suite, then checks three
 * layers in turn. Raw blocks are looked up only by exact name, and each lookup yields its own
 * bytes. Each sound class decodes its block. The catalogue maps asset paths to those classes.
 */
#include <string>

#include <gtest/gtest.h>

#include "BuiltinSoundBoot.h"
#include "app/DefaultAssetLibrary.h"
#include "app/AssetSoundBeepOgg.h"
#include "app/AssetSoundKestrelOgg.h"
#include "platform/system/EmbeddedResources.h"

namespace {

using platform::EmbeddedResources;
using platform::Ref;

class BuiltinSoundTest : public ::testing::Test {
protected:
    // Runs once before this suite's tests; the boot helper itself also guards against a second run
    // in the process.
    static void SetUpTestSuite() { assetstest::bootBuiltinSounds(); }
};

TEST_F(BuiltinSoundTest, BlocksAreFoundByTheirExactNameOnly) {
    const std::string name = AssetSoundBeepOgg::resourceName;
    EXPECT_EQ(name, "__ASSET__:sound___ASSET__assets_sounds_beep_ogg");
    EXPECT_EQ(AssetSoundKestrelOgg::resourceName,
              "__ASSET__:sound___ASSET__assets_sounds_kestrel_ogg");

    Ref<platform::ByteArray> first = EmbeddedResources::lookup(name);
    ASSERT_TRUE(first);
    ASSERT_GT(first->get_length(), 4);
    EXPECT_EQ(std::string(first->bytes().begin(), first->bytes().begin() + 4), "OggS");

    // One character short, one too many, and the last one changed: each must miss, so matching is
    // by the whole name.
    for (const std::string& near :
         {name.substr(0, name.size() - 1), name + "g",
          std::string("__ASSET__:sound___ASSET__assets_sounds_beep_ogH")}) {
        EXPECT_FALSE(EmbeddedResources::lookup(near)) << near;
    }

    Ref<platform::ByteArray> second = EmbeddedResources::lookup(name);
    // The two lookups answer distinct arrays with equal bytes, and writing into the first leaves
    // the stored block's first byte 'O'.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->bytes(), second->bytes());
    first->bytes()[0] = 'X';
    EXPECT_EQ(EmbeddedResources::lookup(name)->bytes()[0], 'O');
}

TEST_F(BuiltinSoundTest, SoundClassesDecodeTheirBlock) {
    auto beep = platform::make<AssetSoundBeepOgg>();
    EXPECT_TRUE(beep->loadError().empty()) << beep->loadError();
    EXPECT_GT(beep->get_length(), 0);
    auto jingle = platform::make<AssetSoundKestrelOgg>();
    // Only a relative check: the kestrel block decodes to a longer sound than the beep.
    EXPECT_GT(jingle->get_length(), beep->get_length());
}

TEST_F(BuiltinSoundTest, TheCatalogueAnswersANewInstanceEachTime) {
    auto library = platform::make<DefaultAssetLibrary>();
    Ref<platform::Sound> first = library->getSound("assets/sounds/beep.ogg");
    Ref<platform::Sound> second = library->getSound("assets/sounds/beep.ogg");
    ASSERT_TRUE(first.as<AssetSoundBeepOgg>());
    // Each getSound call builds a new instance; only the Assets registry caches.
    EXPECT_NE(first, second);
    EXPECT_GT(first->get_length(), 0);
    EXPECT_TRUE(library->getMusic("assets/sounds/kestrel.ogg").as<AssetSoundKestrelOgg>());
}

}  // namespace
