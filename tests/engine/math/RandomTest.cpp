/*
 * Pins KsRandom to exact sequences. Each draw multiplies the seed by 48271 modulo 2147483647, so a
 * fixture seeded with 1 yields 48271 first, then 48271² mod 2147483647 = 182605794. Tests read
 * internalSeed directly to count how many draws a call used, which tells shortcuts that skip the
 * generator apart from calls that draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/KsRandom.h"

using kestrel::KsRandom;

namespace {
struct RandomTest : ::testing::Test {
    KsRandom random{1};
};
}  // namespace

TEST_F(RandomTest, ExactSequenceFromASeed) {
    const int expected[] = {48271, 182605794, 1291394886, 1914720637, 2078669041};
    for (int value : expected) EXPECT_EQ(random.int_(), value);

    KsRandom seeded(42);
    const int hundreds[] = {0, 57, 25, 44, 65};
    for (int value : hundreds) EXPECT_EQ(seeded.int_(0, 99), value);
}

TEST_F(RandomTest, SeedsAreClampedAndCurrentSeedLeavesTheInitialOne) {
    struct Case {
        int seed, stored;
    } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {77, 77}};
    // Seeds are kept in 1..2147483646: 0 and negatives become 1, and 2147483647 becomes
    // 2147483646. Setting the initial seed also sets the current one.
    for (const Case& c : cases) {
        EXPECT_EQ(random.set_initialSeed(c.seed), c.stored);
        EXPECT_EQ(random.initialSeed, c.stored);
        EXPECT_EQ(random.get_currentSeed(), c.stored);
    }
    // set_currentSeed restarts the sequence without touching initialSeed, so the next draw is
    // again 48271.
    random.set_currentSeed(1);
    EXPECT_EQ(random.initialSeed, 77);
    EXPECT_EQ(random.int_(), 48271);

    // With no seed given, the constructor picks one inside the same range.
    KsRandom unseeded;
    EXPECT_GE(unseeded.initialSeed, 1);
    EXPECT_LE(unseeded.initialSeed, 2147483646);
    EXPECT_EQ(unseeded.get_currentSeed(), unseeded.initialSeed);
}

TEST_F(RandomTest, IntBoundsSwapAndShortcuts) {
    // Equal bounds return at once with no draw, and an excluded value equal to both bounds still
    // comes back.
    EXPECT_EQ(random.int_(3, 3), 3);
    EXPECT_EQ(random.internalSeed, 1);  // no draw
    std::vector<int> excludes{5};
    EXPECT_EQ(random.int_(5, 5, &excludes), 5);
    int forward = random.int_(1, 10);
    // Swapped bounds from the same seed give the same value as the forward ones.
    random.set_currentSeed(1);
    EXPECT_EQ(random.int_(10, 1), forward);

    std::vector<int> most{0, 1, 2, 3};
    // With 0 to 3 excluded, 4 is the only allowed value in 0..4.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.int_(0, 4, &most), 4);
    for (int i = 0; i < 200; ++i) {
        int v = random.int_(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
}

TEST_F(RandomTest, FloatsAndChances) {
    // float_ is the draw divided by the modulus: 48271 / 2147483647.
    EXPECT_EQ(random.float_(), 48271.0 / 2147483647);
    EXPECT_EQ(random.float_(2, 2), 2);
    double seedBefore = random.internalSeed;
    EXPECT_FALSE(random.bool_(0));
    EXPECT_NE(random.internalSeed, seedBefore);  // one draw whatever the chance
    // After restarting at seed 1, chance 100 is true and the seed shows exactly one draw. sign
    // gives 1 for chance 100 and -1 for chance 0.
    random.set_currentSeed(1);
    EXPECT_TRUE(random.bool_(100));
    EXPECT_EQ(random.internalSeed, 48271);
    EXPECT_EQ(random.sign(100), 1);
    EXPECT_EQ(random.sign(0), -1);
    double f = random.float_(5, -5);
    EXPECT_GE(f, -5);
    EXPECT_LE(f, 5);
}

TEST_F(RandomTest, NormalValuesComeInPairsAndSurviveReseeding) {
    // The first normal value uses two draws and keeps a second value. The next call returns it
    // without drawing, even after set_initialSeed, as mean + deviation × _floatNormalRho ×
    // _floatNormalRand2.
    double first = random.floatNormal();
    EXPECT_TRUE(std::isfinite(first));
    EXPECT_EQ(random.internalSeed, 182605794);  // two draws
    random.set_initialSeed(9);
    double spare = random.floatNormal(10, 2);
    EXPECT_EQ(random.internalSeed, 9);  // no draw for the spare
    EXPECT_DOUBLE_EQ(spare, 10 + 2 * random._floatNormalRho * random._floatNormalRand2);
}

TEST_F(RandomTest, WeightedPicks) {
    // An empty weight list and all-zero weights both give index 0; the empty list gives it without
    // drawing.
    EXPECT_EQ(random.weightedPick({}), 0);
    EXPECT_EQ(random.internalSeed, 1);
    EXPECT_EQ(random.weightedPick({0, 0}), 0);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.weightedPick({0, 5}), 1);

    std::vector<std::string> none;
    EXPECT_EQ(random.getObject(none), "");
    std::vector<std::string> six{"a", "b", "c", "d", "e", "f"};
    // Index bounds 3 and 2 are swapped to 2..3, so only c or d can come out.
    for (int i = 0; i < 40; ++i) {
        std::string picked = random.getObject(six, nullptr, 3, 2);
        EXPECT_TRUE(picked == "c" || picked == "d") << picked;
    }
    // Bounds -4 and 99 fall back to the whole array, where only f has weight, and the static
    // helper ends with one entry per element.
    std::vector<double> weights{0, 0, 0, 0, 0, 1};
    EXPECT_EQ(random.getObject(six, &weights, -4, 99), "f");
    EXPECT_EQ(KsRandom::_arrayFloatHelper.size(), 6u);
    platform::Array<std::string> members{"x", "y"};
    std::vector<double> second{0, 1};
    EXPECT_EQ(random.getObject(members, &second), "y");
}

TEST_F(RandomTest, ColoursStayInsideTheirBounds) {
    // Each channel is drawn separately, between the matching bytes of the two colours.
    int colour = random.color(0x10203040, 0x20304050);
    EXPECT_GE((colour >> 24) & 0xFF, 0x10);
    EXPECT_LE((colour >> 24) & 0xFF, 0x20);
    EXPECT_GE((colour >> 16) & 0xFF, 0x20);
    EXPECT_LE((colour >> 16) & 0xFF, 0x30);
    EXPECT_GE(colour & 0xFF, 0x40);
    EXPECT_LE(colour & 0xFF, 0x50);

    // With alpha fixed at 0x80 and greyscale on, one value fills red, green and blue.
    int grey = random.color(0xFF000000, std::nullopt, 0x80, true);
    EXPECT_EQ((grey >> 24) & 0xFF, 0x80);
    EXPECT_EQ((grey >> 16) & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);

    random.set_currentSeed(1);
    random.color(std::nullopt, std::nullopt, 255);
    EXPECT_EQ(random.internalSeed, 1291394886);  // three draws: red, green, blue
}
