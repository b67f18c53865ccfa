/*
 * Tests a table of named byte blocks: SetUp registers kBeep before every test, and lookups return
 * it by exact name only. Each lookup gives a fresh copy starting at position zero, so changing one
 * copy affects neither other copies nor the registered array. Registering a name again replaces
 * its block, copyInto fills a vector or empties it, and font resource names are built from a fixed
 * prefix and marker.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/system/EmbeddedResources.h"

using platform::EmbeddedResources;

namespace {

// Seven bytes, so a lookup reports length 7; the last byte, 0xFF, checks that bytes above 127 come
// back unchanged.
const std::uint8_t kBeep[] = {'O', 'g', 'g', 'S', 0, 2, 0xFF};

class EmbeddedResourcesTest : public ::testing::Test {
protected:
    // Registered anew before each test, so every test finds the block whatever an earlier one did.
    void SetUp() override { EmbeddedResources::add("test:block_beep", kBeep, sizeof kBeep); }
};

}  // namespace

TEST_F(EmbeddedResourcesTest, LookupByExactNameGivesACopyAtPositionZero) {
    auto bytes = EmbeddedResources::lookup("test:block_beep");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->get_length(), 7);
    EXPECT_EQ(bytes->get_position(), 0);
    EXPECT_EQ(std::string(bytes->bytes().begin(), bytes->bytes().begin() + 4), "OggS");
    EXPECT_EQ(bytes->bytes()[6], 0xFF);
    EXPECT_TRUE(EmbeddedResources::has("test:block_beep"));
}

TEST_F(EmbeddedResourcesTest, NamesThatDifferInOneCharacterOrInLengthAreNotFound) {
    // Each name differs from the registered one by case, a missing or trailing character, or is
    // empty: matching is exact.
    for (const char* name :
         {"test:block_beeP", "test:block_bee", "test:block_beep ", "", "TEST:block_beep"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(EmbeddedResources::lookup(name));
        EXPECT_FALSE(EmbeddedResources::has(name));
    }
}

TEST_F(EmbeddedResourcesTest, EachLookupIsIndependentOfTheOthersAndOfTheTable) {
    auto first = EmbeddedResources::lookup("test:block_beep");
    auto second = EmbeddedResources::lookup("test:block_beep");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // Changing this copy's bytes and length must leave the second copy, a later lookup and kBeep
    // itself as they were.
    first->bytes()[0] = 'X';
    first->set_length(2);
    EXPECT_EQ(second->bytes()[0], 'O');
    EXPECT_EQ(second->get_length(), 7);
    auto third = EmbeddedResources::lookup("test:block_beep");
    EXPECT_EQ(third->bytes()[0], 'O');
    EXPECT_EQ(kBeep[0], 'O');
}

TEST_F(EmbeddedResourcesTest, RegisteringANameAgainReplacesItsBlock) {
    static const std::uint8_t replacement[] = {1, 2, 3};
    EmbeddedResources::add("test:block_replaced", kBeep, sizeof kBeep);
    EmbeddedResources::add("test:block_replaced", replacement, sizeof replacement);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(EmbeddedResources::copyInto("test:block_replaced", out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3}));
    // A missing name returns false and leaves out empty, though it held {1, 2, 3} before.
    EXPECT_FALSE(EmbeddedResources::copyInto("test:missing", out));
    EXPECT_TRUE(out.empty());
}

TEST(EmbeddedResourcesNames, FontBlocksUseThePrefixAndTheFontMarker) {
    EXPECT_EQ(EmbeddedResources::fontResourceName("kestrel_system__KsAssets_FontDefault"),
              "__ASSET___font_kestrel_system__KsAssets_FontDefault");
}
