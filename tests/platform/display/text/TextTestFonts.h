#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/display/text/Font.h"

// Fonts of the test machine, registered under family names of the tests' own; a test that
// needs them skips when the files are missing.
namespace text_test {

inline const std::string SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const std::string SERIF = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";

inline bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Registers the sans face as "Test Sans" (and its bold face) for the test's duration.
class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!exists(SANS) || !exists(SANS_BOLD)) GTEST_SKIP() << "test fonts not installed";
        platform::Font::clearRegistry();
        platform::Font::registerFont(loadAs(SANS, "Test Sans"));
        platform::Font::registerFont(loadAs(SANS_BOLD, "Test Sans"));
    }
    void TearDown() override { platform::Font::clearRegistry(); }

    // The faces are loaded once per test program; registering them again is cheap.
    static platform::Ref<platform::Font> loadAs(const std::string& path, const std::string& family,
                                                bool fresh = false) {
        static std::map<std::pair<std::string, std::string>, platform::Ref<platform::Font>> loaded;
        auto& font = loaded[{path, family}];
        if (!font || fresh) {
            std::ifstream in(path, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
            font = platform::Font::fromBytes(std::move(bytes), family);
        }
        return font;
    }
};

}  // namespace text_test
