// The growth check itself: it must size its inputs by what they cost, pass a reader whose costs
// follow its input, and catch one with a quadratic part of a tenth of its cost at the smaller
// input, however fast the machine; it names the reader, the shape and the cost.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/GrowthCheck.h"

namespace {

using testsupport::GrowthCase;
using testsupport::GrowthInput;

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

// `units` steps of work that the compiler cannot drop, each as dear as the next.
void work(std::size_t units) {
    volatile std::size_t done = 0;
    for (std::size_t i = 0; i < units; ++i) done = done + 1;
}

// A case whose input of `count` bytes costs `cost(count)` units of work and yields its count.
GrowthCase workCase(const std::string& shape, std::function<std::size_t(std::size_t)> cost) {
    GrowthCase growth;
    growth.reader = "work";
    growth.shape = shape;
    growth.input = [cost](std::size_t count) {
        return GrowthInput{count, [count, cost] {
                               work(cost(count));
                               return count;
                           }};
    };
    growth.expectedWork = [](std::size_t count) { return count; };
    return growth;
}

// A reader as dear a byte as `slowness`: a machine 2 or 4 times as slow reading the same input.
GrowthCase linearWork(std::size_t slowness) {
    return workCase("linear", [slowness](std::size_t count) { return 64 * slowness * count; });
}

// The same reader with a quadratic part that is a tenth of its cost at `atCount`.
GrowthCase linearWorkWithATenthQuadraticAt(std::size_t slowness, std::size_t atCount) {
    return workCase("a tenth quadratic", [slowness, atCount](std::size_t count) {
        const std::size_t linear = 64 * slowness * count;
        return linear + linear * count / (9 * atCount);
    });
}

// Blocks held for every byte, with a part for pairs of bytes that is a tenth of them at
// `atCount`.
GrowthCase blocksWithATenthQuadraticAt(std::size_t atCount) {
    GrowthCase growth = workCase("blocks, a tenth for pairs", [](std::size_t) { return 0; });
    growth.input = [atCount](std::size_t count) {
        return GrowthInput{count, [count, atCount] {
                               std::vector<std::unique_ptr<int>> blocks;
                               const std::size_t pairs = count * count / (9 * atCount);
                               for (std::size_t i = 0; i < count + pairs; ++i)
                                   blocks.push_back(std::make_unique<int>(1));
                               return count;
                           }};
    };
    return growth;
}

TEST(GrowthCheck, MeasuresTheBlocksOfACall) {
    ASSERT_TRUE(testsupport::allocationsCounted());
    const std::string input(500, 'x');
    const testsupport::GrowthCost cost = testsupport::measure(
        [](const std::string& bytes) {
            std::vector<std::unique_ptr<int>> blocks;
            for (std::size_t i = 0; i < bytes.size(); ++i)
                blocks.push_back(std::make_unique<int>(1));
        },
        input);
    EXPECT_GE(cost.allocations, static_cast<long long>(input.size()));
    EXPECT_GE(cost.allocatedBytes, static_cast<long long>(input.size() * sizeof(int)));
    EXPECT_GE(cost.peakBytes, static_cast<long long>(input.size() * sizeof(int)));
    EXPECT_GT(cost.cpuSeconds, 0);
}

// On a machine twice as fast the check reads twice the input, and a quadratic part of a tenth at
// the smaller input fails there as it does here, while the same reader without it passes.
TEST(GrowthCheck, CatchesAQuadraticTenthHoweverFastTheMachine) {
    std::size_t previousCount = SIZE_MAX;
    // As a machine twice as fast as the middle one, and one twice as slow.
    for (const std::size_t slowness : {1, 4}) {
        SCOPED_TRACE("a machine " + std::to_string(slowness) + " times as slow");
        const testsupport::GrowthSizes sizes = testsupport::sizesByCost(linearWork(slowness));
        EXPECT_FALSE(sizes.capped);
        EXPECT_LT(sizes.smallCount, previousCount);
        previousCount = sizes.smallCount;

        testsupport::expectLinearGrowthFrom(linearWork(slowness), sizes.smallCount);
        const std::string failures = failuresOf([&] {
            testsupport::expectLinearGrowthFrom(
                linearWorkWithATenthQuadraticAt(slowness, sizes.smallCount), sizes.smallCount);
        });
        EXPECT_NE(failures.find("work, a tenth quadratic: CPU time grew"), std::string::npos)
            << failures;
        EXPECT_EQ(failures.find("allocations grew"), std::string::npos) << failures;
    }
}

// Counts of blocks are the same on any machine: a count shows them.
TEST(GrowthCheck, CatchesAllocationsWithAQuadraticTenth) {
    const std::size_t count = 2000;
    const std::string failures = failuresOf(
        [&] { testsupport::expectLinearGrowthFrom(blocksWithATenthQuadraticAt(count), count); });
    EXPECT_NE(failures.find("work, blocks, a tenth for pairs: allocations grew"), std::string::npos)
        << failures;
}

TEST(GrowthCheck, CatchesAReaderThatDoesNotReadItsInput) {
    GrowthCase refusing = linearWork(1);
    refusing.expectedWork = [](std::size_t count) { return count + 1; };
    const std::string failures = failuresOf([&] { testsupport::expectLinearGrowth(refusing); });
    EXPECT_NE(failures.find("work, linear: reading"), std::string::npos) << failures;
    EXPECT_NE(failures.find("a reader that refuses its input proves nothing"), std::string::npos)
        << failures;
}

// A cap stops the sizes short of the cost; the larger input stays within it.
TEST(GrowthCheck, KeepsTheLargerInputWithinItsCap) {
    GrowthCase capped = linearWork(1);
    capped.mostBytes = 4000;
    const testsupport::GrowthSizes sizes = testsupport::sizesByCost(capped);
    EXPECT_TRUE(sizes.capped);
    EXPECT_LE(sizes.smallCount * testsupport::SIZE_RATIO, 4000u);
    EXPECT_GE(sizes.smallCount * testsupport::SIZE_RATIO, 2000u);
}

TEST(GrowthCheck, CatchesHeldMemoryBeyondItsShareOfTheInput) {
    GrowthCase holding = linearWork(1);
    holding.shape = "holding";
    holding.input = [](std::size_t count) {
        return GrowthInput{count, [count] {
                               const std::vector<char> held(count << 10, 'x');
                               return count;
                           }};
    };
    holding.mostBytes = 64 << 10;
    holding.heldBytesPerInputByte = 64;
    EXPECT_NONFATAL_FAILURE(testsupport::expectLinearGrowth(holding), "work, holding: held");
}

}  // namespace
