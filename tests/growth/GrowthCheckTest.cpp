// The growth check itself: it must pass a reader whose costs follow its input and catch one
// whose costs grow with the square of it, naming the reader, the shape and the cost.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/GrowthCheck.h"

namespace {

using testsupport::expectLinearGrowth;

const std::string SMALL(500, 'x');
const std::string LARGE(2000, 'x');

// The failures that `check` reports, in one text, without failing the test.
std::string failuresOf(const std::function<void()>& check) {
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    std::string messages;
    for (int i = 0; i < results.size(); ++i) messages += results.GetTestPartResult(i).message();
    return messages;
}

// Blocks held for every byte, or for every pair of bytes.
void allocatePerByte(const std::string& input) {
    std::vector<std::unique_ptr<int>> blocks;
    for (std::size_t i = 0; i < input.size(); ++i) blocks.push_back(std::make_unique<int>(1));
}

void allocatePerPair(const std::string& input) {
    for (std::size_t i = 0; i < input.size(); ++i) {
        std::vector<std::unique_ptr<int>> blocks;
        for (std::size_t j = 0; j < input.size() / 16; ++j)
            blocks.push_back(std::make_unique<int>(1));
    }
}

// Work for every pair of bytes, with nothing allocated.
void compareEveryPair(const std::string& input) {
    volatile std::size_t same = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        for (std::size_t j = 0; j < input.size(); ++j) same = same + (input[i] == input[j]);
    }
}

TEST(GrowthCheck, MeasuresTheBlocksOfACall) {
    ASSERT_TRUE(testsupport::allocationsCounted());
    const testsupport::GrowthCost cost = testsupport::measure(allocatePerByte, SMALL);
    EXPECT_GE(cost.allocations, static_cast<long long>(SMALL.size()));
    EXPECT_GE(cost.allocatedBytes, static_cast<long long>(SMALL.size() * sizeof(int)));
    EXPECT_GE(cost.peakBytes, static_cast<long long>(SMALL.size() * sizeof(int)));
    EXPECT_GT(cost.cpuSeconds, 0);
}

TEST(GrowthCheck, PassesCostsThatFollowTheInput) {
    expectLinearGrowth("per byte", "x", SMALL, LARGE, allocatePerByte);
}

TEST(GrowthCheck, CatchesAllocationsThatGrowWithTheSquare) {
    const std::string failures = failuresOf(
        [] { expectLinearGrowth("per pair", "run of x", SMALL, LARGE, allocatePerPair); });
    EXPECT_NE(failures.find("per pair, run of x: allocations grew"), std::string::npos) << failures;
}

TEST(GrowthCheck, CatchesTimeThatGrowsWithTheSquare) {
    const std::string failures =
        failuresOf([] { expectLinearGrowth("pairs", "run of x", SMALL, LARGE, compareEveryPair); });
    EXPECT_NE(failures.find("pairs, run of x: CPU time grew"), std::string::npos) << failures;
    EXPECT_EQ(failures.find("allocations grew"), std::string::npos) << failures;
}

TEST(GrowthCheck, CatchesHeldMemoryBeyondItsShareOfTheInput) {
    const auto holdMegabytes = [](const std::string& input) {
        std::vector<char> held(input.size() << 10, 'x');
    };
    EXPECT_NONFATAL_FAILURE(expectLinearGrowth("inflating", "run of x", SMALL, LARGE, holdMegabytes,
                                               testsupport::GrowthLimits{64}),
                            "inflating, run of x: held");
}

}  // namespace
