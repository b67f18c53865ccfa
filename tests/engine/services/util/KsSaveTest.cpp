/*
 * Checks KsSave, a named save slot on top of SharedObject: bind opens a slot file and loads its
 * data, flush writes it, erase deletes the file, and close reports and unbinds. onDone turns a
 * storage status into a result for the pending callback. KsSaveTest points the storage root at a
 * fresh temporary folder and routes trace output into logged, so warnings can be compared line by
 * line. KsSaveInAGameTest runs inside a headless game whose debugger overlay keeps its own log.
 * Both fixtures reset the storage root and any commit hook in TearDown, so no test's settings
 * reach the next.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/Log.h"
#include "engine/services/util/KsSave.h"
#include "platform/runtime/AnonObject.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Reflect.h"
#include "platform/runtime/Trace.h"
#include "platform/system/SharedObject.h"
#include "support/EngineWorld.h"
#include "support/HeadlessGameFixture.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using kestrel::KsG;
using kestrel::KsSave;
using kestrel::KsSaveStatus;
using platform::Dynamic;
using platform::SharedObject;

// The exact line each unbound flush, erase or close is expected to log.
constexpr const char* UNBOUND =
    "?:0: You must call KsSave.bind()\nbefore you can read or write data.";

// A save slot in a fresh storage folder, with the engine log (no overlay: lines go to the
// trace output) captured.
class KsSaveTest : public testsupport::DefaultHubTest {
protected:
    void SetUp() override {
        // The base setup runs first; the slot is made last, once the root and the sink are in
        // place.
        DefaultHubTest::SetUp();
        ASSERT_FALSE(root.empty());
        SharedObject::setStorageRoot(root.string());
        platform::Trace::setSink([this](const std::string& line) { logged.push_back(line); });
        save = platform::make<KsSave>();
    }
    void TearDown() override {
        // The sink is dropped first, since it writes into this fixture's logged vector.
        platform::Trace::setSink(nullptr);
        SharedObject::setCommitHook(nullptr);
        SharedObject::setStorageRoot("");
        DefaultHubTest::TearDown();
    }
    fs::path slotFile(const std::string& name) const {
        // A slot named n lives in the storage directory as n.sol.
        return fs::path(SharedObject::storageDirectory()) / (name + ".sol");
    }
    void put(const char* key, Dynamic value) {
        // Writes into the anonymous record held in data, so the slot must already be bound.
        save->data.anonObject()->set(key, std::move(value));
    }

    testsupport::TemporaryFolder scratch{"ks_save"};
    fs::path root = scratch.path();
    std::vector<std::string> logged;
    platform::Ref<KsSave> save;
};

TEST_F(KsSaveTest, UnboundSlotWarnsAndRefusesFlushEraseAndClose) {
    bool called = false;
    // An unbound flush fails at once without calling its callback; each refused call adds one more
    // UNBOUND line.
    EXPECT_FALSE(save->flush(0, [&called](bool) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(logged, std::vector<std::string>{UNBOUND});
    EXPECT_FALSE(save->erase());
    EXPECT_FALSE(save->close());
    EXPECT_EQ(logged, std::vector<std::string>(3, UNBOUND));
}

TEST_F(KsSaveTest, FlushWritesTheDataThatALaterBindReadsBack) {
    ASSERT_TRUE(save->bind("slot"));
    EXPECT_EQ(save->name, "slot");
    EXPECT_TRUE(save->data.field("volume").isNull());
    put("volume", Dynamic(0.5));
    bool result = false;
    // The callback has already run, with true, by the time flush returns.
    EXPECT_TRUE(save->flush(0, [&result](bool ok) { result = ok; }));
    EXPECT_TRUE(result);
    EXPECT_TRUE(fs::exists(slotFile("slot")));

    SharedObject::setStorageRoot(root.string());  // forget the open slot: read the file again
    auto reread = platform::make<KsSave>();
    ASSERT_TRUE(reread->bind("slot"));
    EXPECT_EQ(reread->data.field("volume").toFloat(), 0.5);
    EXPECT_TRUE(logged.empty());
}

TEST_F(KsSaveTest, BindingAgainDropsThePendingCloseAndOpensTheNewName) {
    ASSERT_TRUE(save->bind("first"));
    // Fakes a close in progress; binding again must drop both the flag and the callback and switch
    // the file to the new name.
    save->_closeRequested = true;
    save->_onComplete = [](bool) {};
    ASSERT_TRUE(save->bind("second"));
    EXPECT_EQ(save->name, "second");
    EXPECT_FALSE(save->_closeRequested);
    EXPECT_FALSE(save->_onComplete);
    EXPECT_EQ(save->_sharedObject->filePath(), slotFile("second").string());
}

TEST_F(KsSaveTest, CloseReportsToTheCallbackAndUnbinds) {
    ASSERT_TRUE(save->bind("slot"));
    bool result = false;
    // Close reports success to its callback, then clears the name, the data, the shared object and
    // the close flag.
    EXPECT_TRUE(save->close(0, [&result](bool ok) { result = ok; }));
    EXPECT_TRUE(result);
    EXPECT_TRUE(save->name.empty());
    EXPECT_TRUE(save->data.isNull());
    EXPECT_FALSE(save->_sharedObject);
    EXPECT_FALSE(save->_closeRequested);
}

TEST_F(KsSaveTest, EraseDeletesTheFileAndALaterFlushWritesTheDataAgain) {
    ASSERT_TRUE(save->bind("slot"));
    put("mute", Dynamic(true));
    ASSERT_TRUE(save->flush());
    ASSERT_TRUE(fs::exists(slotFile("slot")));
    // Erase removes only the file; the data in memory survives, and the next flush writes the file
    // again.
    EXPECT_TRUE(save->erase());
    EXPECT_FALSE(fs::exists(slotFile("slot")));
    EXPECT_TRUE(save->data.field("mute").toBool()) << "the data in memory stays";
    EXPECT_TRUE(save->flush());
    EXPECT_TRUE(fs::exists(slotFile("slot")));
}

TEST_F(KsSaveTest, AnUnreadableFileGivesEmptyDataAndBindStillSucceeds) {
    fs::create_directories(slotFile("broken").parent_path());
    // Garbage in the slot file: bind still succeeds, with an empty anonymous record as data.
    std::ofstream(slotFile("broken")) << "this is not serialized data {{{";
    ASSERT_TRUE(save->bind("broken"));
    ASSERT_TRUE(save->data.isAnon());
    EXPECT_TRUE(platform::Reflect::fields(save->data).empty());
}

TEST_F(KsSaveTest, DoneReportsFollowTheStatus) {
    struct Case {
        KsSaveStatus status;
        bool result;
        const char* logged;
    };
    const Case cases[] = {
        {KsSaveStatus::SUCCESS, true, nullptr},
        {KsSaveStatus::PENDING, false, "?:0: KsSave is requesting extra storage space."},
        // A failure is said on standard error where it happens (below); without the overlay
        // the log would only repeat it, position-less, on the trace output.
        {KsSaveStatus::ERROR, false, nullptr},
    };
    ASSERT_TRUE(save->bind("slot"));
    for (const Case& c : cases) {
        logged.clear();
        std::vector<bool> reported;
        // A fresh callback per case records every call, so the check below also shows it runs
        // exactly once.
        save->_onComplete = [&reported](bool ok) { reported.push_back(ok); };
        // SUCCESS gives true; PENDING and ERROR give false, and of these only PENDING adds a line
        // to the trace output.
        EXPECT_EQ(save->onDone(c.status), c.result);
        EXPECT_EQ(reported, std::vector<bool>{c.result});
        if (c.logged) {
            EXPECT_EQ(logged, std::vector<std::string>{c.logged});
        } else {
            EXPECT_TRUE(logged.empty());
        }
        EXPECT_TRUE(save->_sharedObject) << "the slot stays bound";
    }
}

// Before the game has built its overlay (the program's start-up, tools, tests) the failure is one
// line on standard error, with its cause, and nothing on standard output.
TEST_F(KsSaveTest, AFailedWriteIsAnErrorAndKeepsTheSlotBoundWithItsData) {
    ASSERT_TRUE(save->bind("slot"));
    put("volume", Dynamic(0.3));
    // Every commit throws "disk full", so the flush fails; that message reappears in parentheses
    // at the end of the error line.
    SharedObject::setCommitHook([](const std::string&) { throw platform::Error("disk full"); });
    platform::Trace::setSink(nullptr);  // the trace output as the program has it
    bool result = true;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save->flush(0, [&result](bool ok) { result = ok; }));
    // Standard output is captured alongside so the test can show that nothing reaches it.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(errors,
              "There was a problem flushing the shared object data from KsSave. (disk full)\n");
    EXPECT_FALSE(result);
    // After the failure the slot stays bound and keeps its unsaved value 0.3.
    EXPECT_TRUE(save->_sharedObject);
    EXPECT_EQ(save->data.field("volume").toFloat(), 0.3);
}

TEST_F(KsSaveTest, ARefusedNameIsABindingError) {
    ::testing::internal::CaptureStderr();
    // A name with a parent-directory step is refused: one line on standard error that begins with
    // the binding message and names the slot, nothing on the trace output, and the slot left
    // unbound with an empty name.
    EXPECT_FALSE(save->bind("../escape"));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        errors.rfind("There was a problem binding to the shared object data from KsSave. (", 0), 0u)
        << errors;
    EXPECT_NE(errors.find("../escape"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(logged.empty()) << "nothing on the trace output";
    EXPECT_FALSE(save->_sharedObject);
    EXPECT_TRUE(save->name.empty());
}

}  // namespace

namespace {

// A save slot of a running game, whose debugger overlay shows the engine log.
class KsSaveInAGameTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        // The headless game is started before the storage root is pointed at this test's folder.
        start();
        ASSERT_FALSE(scratch.path().empty());
        SharedObject::setStorageRoot(scratch.path().string());
    }
    void TearDown() override {
        SharedObject::setCommitHook(nullptr);
        SharedObject::setStorageRoot("");
        testsupport::HeadlessGameTest::TearDown();
    }

    testsupport::TemporaryFolder scratch{"ks_save_game"};
};

TEST_F(KsSaveInAGameTest, AFailedWriteIsAnErrorLineInTheOverlayAndSaidOnStandardError) {
    auto save = platform::make<KsSave>();
    ASSERT_TRUE(save->bind("slot"));
    SharedObject::setCommitHook([](const std::string&) { throw platform::Error("disk full"); });
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save->flush());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Standard error may carry other text here, so the test only looks for the flushing line
    // within it.
    EXPECT_NE(errors.find("There was a problem flushing the shared object data from KsSave. "
                          "(disk full)\n"),
              std::string::npos)
        << errors;
    // The overlay log must hold the flushing failure exactly once, marked as an error.
    const std::vector<std::string>& lines = headless().game().debugger->log->_lines;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("[ERROR] There was a problem flushing") !=
                                       std::string::npos;
                            }),
              1);
}

}  // namespace
