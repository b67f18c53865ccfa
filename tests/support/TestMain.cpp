#include <cstdlib>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"

namespace {

// A death test may run in a fresh start of this program, marked by GoogleTest's internal flag.
// That child inherits the parent's data folder through the environment, and it ends without
// unwinding main, so a folder of its own would stay behind.
bool isDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).find("gtest_internal_run_death_test") !=
            std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace

// One main for every suite, so that start-up work shared by all tests has a single home.
int main(int argc, char** argv) {
    // Saved data (the engine's "kestrel" slot, preferences the sound tray writes) goes to a fresh
    // folder of this run, never to the user's own data folder. The folder is removed at exit.
    std::optional<testsupport::TemporaryFolder> dataHome;
    if (!isDeathTestChild(argc, argv)) {
        dataHome.emplace("kestrel-tests");
        if (!dataHome->path().empty()) ::setenv("XDG_DATA_HOME", dataHome->path().c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
