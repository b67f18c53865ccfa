#include <gtest/gtest.h>

// One main for every suite, so that start-up work shared by all tests has a single home.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
