#include <cstdlib>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"

// One main for every suite, so that start-up work shared by all tests has a single home.
int main(int argc, char** argv) {
    // Saved data (the engine's "kestrel" slot, preferences the sound tray writes) goes to a fresh
    // folder of this run, never to the user's own data folder. The folder is removed at exit.
    testsupport::TemporaryFolder dataHome("kestrel-tests");
    if (!dataHome.path().empty()) ::setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
