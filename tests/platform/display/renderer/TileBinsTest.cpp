#include "platform/display/renderer/TileBins.h"

#include <gtest/gtest.h>

#include <vector>

using platform::PixelRect;
using platform::TileBins;

#ifndef NDEBUG
// The bins find a tile's bands through a table of rows: bands that leave a row out or overlap
// would put tiles in the wrong band, silently, so the planning stops instead.
TEST(TileBinsDeathTest, BandsThatAreNotBackToBackStopThePlanning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        std::vector<PixelRect> bands;
    } cases[] = {
        {"a row left out", {{0, 0, 10, 5}, {0, 6, 10, 10}}},
        {"overlapping", {{0, 0, 10, 5}, {0, 4, 10, 10}}},
        {"an empty band", {{0, 0, 10, 5}, {0, 5, 10, 5}, {0, 5, 10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(TileBins().sortInto(c.bands), "internal check failed");
    }
}

TEST(TileBinsDeathTest, ABandOutsideThePlanStopsTheLookUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TileBins bins;
    bins.sortInto({{0, 0, 10, 5}, {0, 5, 10, 10}});
    EXPECT_DEATH(bins.tilesOf(2, 0, 0), "internal check failed: band >= 0");
}
#endif
