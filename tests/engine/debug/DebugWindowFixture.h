#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/KsGame.h"
#include "engine/debug/KsDebugger.h"
#include "engine/services/util/KsSave.h"
#include "platform/system/SharedObject.h"
#include "support/HeadlessGameFixture.h"

void registerBuiltinBlocks();

namespace debugtest {

// A headless game with its debugger overlay, whose save slot lives in a folder of its own,
// so that what one test stores never reaches another. restart() starts the program again
// over the files written so far.
class DebugWindowTest : public testsupport::HeadlessGameTest {
protected:
    static void SetUpTestSuite() {
        testsupport::HeadlessGameTest::SetUpTestSuite();
        static bool blocks = false;
        if (!blocks) registerBuiltinBlocks();
        blocks = true;
    }
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        _root = std::filesystem::path(::testing::TempDir()) / ("ks_debug_" + name);
        std::filesystem::remove_all(_root);
        restart();
    }
    void TearDown() override {
        testsupport::HeadlessGameTest::TearDown();
        platform::SharedObject::setStorageRoot("");
        std::filesystem::remove_all(_root);
    }
    // A new game over the stored save slot, as at the next start of the program.
    void restart() {
        platform::SharedObject::setStorageRoot(_root.string());  // forgets the open slots
        start();
    }

    kestrel::KsDebugger& overlay() { return *headless().game().debugger; }
    platform::Dynamic saved(const char* key) { return kestrel::KsG::save->data.field(key); }

private:
    std::filesystem::path _root;
};

}  // namespace debugtest
