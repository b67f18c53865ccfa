#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/KsGame.h"
#include "engine/debug/KsDebugger.h"
#include "engine/services/util/KsSave.h"
#include "platform/system/SharedObject.h"
#include "support/HeadlessGameFixture.h"
#include "support/TemporaryFolder.h"

void registerBuiltinBlocks();

namespace debugtest {

// A headless game with its debugger overlay, whose save slot lives in a fresh folder of its
// own, so that what one test stores never reaches another test, nor another run of the suite
// at the same time. restart() starts the program again over the files written so far.
class DebugWindowTest : public testsupport::HeadlessGameTest {
protected:
    static void SetUpTestSuite() {
        testsupport::HeadlessGameTest::SetUpTestSuite();
        static bool blocks = false;
        if (!blocks) registerBuiltinBlocks();
        blocks = true;
    }
    void SetUp() override {
        _root = std::make_unique<testsupport::TemporaryFolder>("ks_debug");
        ASSERT_FALSE(_root->path().empty()) << "no temporary folder";
        restart();
    }
    void TearDown() override {
        testsupport::HeadlessGameTest::TearDown();
        platform::SharedObject::setStorageRoot("");
        _root.reset();
    }
    // A new game over the stored save slot, as at the next start of the program.
    void restart() {
        platform::SharedObject::setStorageRoot(_root->path().string());  // forgets the open slots
        start();
    }

    kestrel::KsDebugger& overlay() { return *headless().game().debugger; }
    platform::Dynamic saved(const char* key) { return kestrel::KsG::save->data.field(key); }

private:
    std::unique_ptr<testsupport::TemporaryFolder> _root;
};

}  // namespace debugtest
