#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

// Saved data (the engine's "kestrel" slot, preferences the sound tray writes) goes to a fresh
// folder of this run, never to the user's own data folder. The folder is removed at exit.
class TemporaryDataHome {
public:
    TemporaryDataHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrel-tests-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        _path = pattern;
        ::setenv("XDG_DATA_HOME", _path.c_str(), 1);
    }
    ~TemporaryDataHome() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }

private:
    std::string _path;
};

}  // namespace

// One main for every suite, so that start-up work shared by all tests has a single home.
int main(int argc, char** argv) {
    TemporaryDataHome dataHome;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
