#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

// The heap of this executable refuses large blocks on demand: DecodedImagesTest.cpp installs
// the counting heap (bench/AllocationCounter.h).
#include "bench/AllocationSwitches.h"
#include "platform/backend/Application.h"
#include "platform/backend/InputScript.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/AtomicFileError.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/system/SharedObject.h"
#include "platform/system/SharedObjectFile.h"
#include "support/FileText.h"
#include "support/PipeReader.h"
#include "support/TemporaryFolder.h"

using platform::Dynamic;
using platform::Ref;
using platform::SharedObject;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the platform::Error a flush throws; empty when it writes.
std::string flushFailure(SharedObject& slot) {
    try {
        slot.flush();
    } catch (const platform::Error& error) {
        return error.message();
    }
    return "";
}

// A socket bound at `path`; it stays in the file system once its descriptor is closed.
void makeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

void makePipe(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }

// The start of an object whose array holds a string of 1 MiB and repeats it 17 times by
// reference: one MiB past the reader's budget of repeated strings. The array is left open.
std::string pastTheRepeatBudget() {
    std::string text = "oy1:aay1048576:" + std::string(1 << 20, 's');
    for (int i = 0; i < 17; ++i) text += "R1";
    return text;
}

// A file of `size` bytes, all zero, that takes no room on the disk.
void putSparseFile(const fs::path& path, std::uintmax_t size) {
    testsupport::putFileText(path, "");
    fs::resize_file(path, size);
}

class SharedObjectTest : public ::testing::Test {
protected:
    fs::path root;
    fs::path folder;  // the application storage directory under the test root

    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Under the working directory (the build tree), not the shared temporary folder: a
        // suite run from another checkout at the same time never meets it, and a death test's
        // child, which runs the test again in the same directory, finds the same slot.
        root = fs::current_path() / ("shared_object_" + name);
        fs::remove_all(root);
        fs::create_directories(root);
        platform::Application::setIdentity("Brisel", "VORNAK", "com.example.vornak", "0.0.1");
        SharedObject::setStorageRoot(root.string());
        folder = root / "Brisel" / "VORNAK";
    }
    void TearDown() override {
        SharedObject::setCommitHook(nullptr);
        SharedObject::setStorageRoot("");
        fs::remove_all(root);
    }

    // Opens the slot as a new run of the program would: nothing remembered from before.
    Ref<SharedObject> reopen(const std::string& name) {
        SharedObject::setStorageRoot(root.string());
        return SharedObject::getLocal(name);
    }
};

}  // namespace

TEST_F(SharedObjectTest, FlushWritesTheSerializerTextAndANewRunReadsItBack) {
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    EXPECT_EQ(slot->filePath(), (folder / "kestrel.sol").string());
    EXPECT_TRUE(slot->get_data().fieldNames().empty());
    EXPECT_EQ(SharedObject::getLocal("kestrel"), slot) << "one object per slot while running";

    slot->get_data().setField("volume", 0.5);
    slot->get_data().setField("mute", false);
    EXPECT_EQ(slot->flush(), "flushed");
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy6:volumed0.5y4:mutefg");
    EXPECT_EQ(fs::status(folder / "kestrel.sol").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    slot->get_data().setField("history", Dynamic::array({"help", "clear"}));
    slot->flush();
    Ref<SharedObject> again = reopen("kestrel");
    EXPECT_NE(again, slot);
    EXPECT_EQ(again->get_data().field("volume").toFloat(), 0.5);
    EXPECT_EQ(again->get_data().field("mute"), Dynamic(false));
    EXPECT_EQ(again->get_data().field("history").at(1), Dynamic("clear"));
    EXPECT_TRUE(again->get_data().field("never written").isNull());
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"}) << "no temporary file left";
}

TEST_F(SharedObjectTest, LocalPathIsAFolderUnderTheStorageDirectory) {
    Ref<SharedObject> slot = SharedObject::getLocal("scores", "/game/level1/");
    slot->flush();
    EXPECT_TRUE(fs::exists(folder / "game" / "level1" / "scores.sol"));
    EXPECT_NE(SharedObject::getLocal("scores"), slot);
}

TEST_F(SharedObjectTest, NamesAndLocalPathsThatWouldLeaveTheFolderAreRefused) {
    const std::pair<std::string, std::string> refused[] = {
        {"", ""},
        {".", ""},
        {"..", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"../kestrel", ""},
        {std::string("a\0b", 3), ""},
        {"kestrel", "../.."},
        {"kestrel", "/x/../../y"},
    };
    for (const auto& [name, localPath] : refused) {
        SCOPED_TRACE(name + " | " + localPath);
        EXPECT_THROW(SharedObject::getLocal(name, localPath), platform::Error);
    }
    EXPECT_FALSE(fs::exists(root / "kestrel.sol"));
}

TEST_F(SharedObjectTest, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    slot->get_data().setField("volume", 0.5);
    slot->flush();
    const std::string before = testsupport::fileText(folder / "kestrel.sol");

    std::string tempSeen;
    SharedObject::setCommitHook([&](const std::string& temp) {
        tempSeen = temp;
        EXPECT_EQ(testsupport::fileText(temp), "oy6:volumed0.25g")
            << "new text complete before it replaces the slot";
        throw std::runtime_error("power cut");
    });
    slot->get_data().setField("volume", 0.25);
    EXPECT_THROW(slot->flush(), std::runtime_error);

    EXPECT_EQ(fs::path(tempSeen).parent_path(), folder)
        << "beside the slot: the rename stays on one file system";
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), before);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"});
    EXPECT_EQ(reopen("kestrel")->get_data().field("volume").toFloat(), 0.5);

    SharedObject::setCommitHook(nullptr);
    slot->flush();
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy6:volumed0.25g");
}

TEST_F(SharedObjectTest, ProcessKilledMidWriteLeavesTheOldSlotReadable) {
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    slot->get_data().setField("volume", 0.5);
    slot->flush();

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SharedObject::setCommitHook([](const std::string&) { ::_exit(7); });
            slot->get_data().setField("volume", 0.25);
            slot->flush();
        },
        ::testing::ExitedWithCode(7), "");

    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy6:volumed0.5g");
    std::vector<std::string> files = filesIn(folder);
    ASSERT_EQ(files.size(), 2u) << "the dead process's temporary file stays behind";
    EXPECT_EQ(testsupport::fileText(folder / files[0]), "oy6:volumed0.25g");
    // The next run reads the old slot and removes the unfinished file; a running writer's
    // temporary file and files of other names stay.
    testsupport::putFileText(folder / (".tmp-" + std::to_string(::getpid()) + "-99"),
                             "in progress");
    testsupport::putFileText(folder / ".tmp-notes", "x");
    EXPECT_EQ(reopen("kestrel")->get_data().field("volume").toFloat(), 0.5);
    const std::vector<std::string> expected = {".tmp-" + std::to_string(::getpid()) + "-99",
                                               ".tmp-notes", "kestrel.sol"};
    EXPECT_EQ(filesIn(folder), expected);
}

TEST_F(SharedObjectTest, UnstorableDataOrUnwritableFolderThrowsAndKeepsTheOldFile) {
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    slot->get_data().setField("mute", true);
    slot->flush();

    slot->get_data().setField(
        "callback", Dynamic::function([](const std::vector<Dynamic>&) { return Dynamic(); }));
    EXPECT_THROW(slot->flush(), platform::Error);
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy4:mutetg");

    // A file where the folder should be: nothing can be written below it.
    testsupport::putFileText(folder / "blocked", "x");
    Ref<SharedObject> nowhere = SharedObject::getLocal("kestrel", "blocked");
    EXPECT_THROW(nowhere->flush(), platform::Error);
}

TEST_F(SharedObjectTest, UnreadableFileIsMovedAsideAndReadsAsEmptyData) {
    const std::string unreadable[] = {"garbage", "i5", "oy6:volumed0.5", "", "ly1:ar0hg"};
    int n = 0;
    for (const auto& text : unreadable) {
        SCOPED_TRACE(text);
        ++n;
        testsupport::putFileText(folder / "kestrel.sol", text);
        testing::internal::CaptureStderr();
        Ref<SharedObject> slot = reopen("kestrel");
        const std::string trace = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(slot->get_data().isAnon());
        EXPECT_TRUE(slot->get_data().fieldNames().empty());
        const fs::path aside = folder / ("kestrel.sol.corrupt-" + std::to_string(n));
        EXPECT_EQ(testsupport::fileText(aside), text) << "kept as it was";
        EXPECT_FALSE(fs::exists(folder / "kestrel.sol"));
        EXPECT_NE(trace.find("SharedObject.cpp:"), std::string::npos) << trace;
        EXPECT_NE(trace.find(aside.string()), std::string::npos) << trace;
    }

    // Saving again makes a fresh slot and leaves the set-aside copies alone.
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    slot->get_data().setField("mute", true);
    slot->flush();
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy4:mutetg");
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol.corrupt-1"), "garbage");
}

// The line that reports a slot set aside gives the real cause: what stands at the slot's path
// when it is no file of text, else why its text does not parse.
TEST_F(SharedObjectTest, ASlotSetAsideIsReportedWithItsRealCause) {
    const struct {
        const char* what;
        void (*make)(const fs::path& slot);
        std::string reason;
    } cases[] = {
        {"a folder",
         [](const fs::path& slot) { testsupport::putFileText(slot / "inside.txt", "kept"); },
         "(it is a directory)"},
        {"an empty file", [](const fs::path& slot) { testsupport::putFileText(slot, ""); },
         "(it is empty)"},
        {"text that does not parse",
         [](const fs::path& slot) { testsupport::putFileText(slot, "garbage"); }, "(Invalid char"},
        // The bad text quoted in the reader's error is shown escaped and shortened: a NUL byte
        // would cut the line short.
        {"a NUL byte where a value belongs",
         [](const fs::path& slot) { testsupport::putFileText(slot, std::string("o\0g", 3)); },
         "(Invalid char \\x00 at position 1)"},
        {"a class name holding a NUL byte",
         [](const fs::path& slot) { testsupport::putFileText(slot, "cy5:a%00bg"); },
         "(Class not found a\\x00b)"},
        {"a long class name",
         [](const fs::path& slot) {
             testsupport::putFileText(slot, "cy300:" + std::string(300, 'k') + "g");
         },
         "(Class not found " + std::string(80, 'k') + "\xE2\x80\xA6 (300 bytes in all))"},
        // Past a reading budget and damaged after it: damaged (a slot only past a budget is
        // kept where it is: ASlotOnlyPastAReadingBudgetIsKeptWhereItIsAndNeverOverwritten).
        {"nulls of runs past their budget, then damage",
         [](const fs::path& slot) { testsupport::putFileText(slot, "oy4:listau70000Q"); },
         "(Invalid char Q at position 15)"},
        {"containers nested too deep",
         [](const fs::path& slot) {
             testsupport::putFileText(slot, "oy1:a" + std::string(300, 'a'));
         },
         "(Values nested deeper than 256 at position 260)"},
        // A type's name given by a reference past the budget is not looked up, and the value
        // it names is read on to its damage.
        {"strings repeated past their budget, then a damaged class instance",
         [](const fs::path& slot) {
             testsupport::putFileText(slot, pastTheRepeatBudget() + "cR0Q");
         },
         "(Invalid char Q at position " + std::to_string(pastTheRepeatBudget().size() + 3) + ")"},
        {"strings repeated past their budget, then a damaged enumeration value",
         [](const fs::path& slot) {
             testsupport::putFileText(slot, pastTheRepeatBudget() + "wR0Q");
         },
         "(Invalid char Q at position " + std::to_string(pastTheRepeatBudget().size() + 3) + ")"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(folder / "kestrel.sol");
        testing::internal::CaptureStderr();
        Ref<SharedObject> slot = reopen("kestrel");
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_NE(trace.find("could not be read " + c.reason), std::string::npos) << trace;
        EXPECT_TRUE(slot->get_data().fieldNames().empty());
        EXPECT_TRUE(
            fs::exists(fs::symlink_status(folder / ("kestrel.sol.corrupt-" + std::to_string(++n)))))
            << "set aside as it was";
        slot->get_data().setField("mute", true);
        slot->flush();
        EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy4:mutetg");
        fs::remove(folder / "kestrel.sol");
    }
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol.corrupt-1" / "inside.txt"), "kept");
}

// The bound is on the file's size: a save of exactly that many bytes is still read.
TEST_F(SharedObjectTest, ASlotFileAtTheSizeBoundIsRead) {
    const std::size_t bound = platform::SharedObjectFile::MAX_BYTES;
    const std::string frame = "oy1:ay" + std::to_string(bound) + ":g";  // the text around it
    const std::size_t length = bound - frame.size();
    ASSERT_EQ(std::to_string(length).size(), std::to_string(bound).size());
    testsupport::putFileText(folder / "kestrel.sol", "oy1:ay" + std::to_string(length) + ":" +
                                                         std::string(length, 'a') + "g");
    ASSERT_EQ(fs::file_size(folder / "kestrel.sol"), bound);
    EXPECT_EQ(reopen("kestrel")->get_data().field("a").asString().size(), length);
}

// Lack of memory says nothing against a slot's file: it stays where it is, unread, and the
// run's saves refuse to replace it; a run with the memory it needs reads it.
TEST_F(SharedObjectTest, ASlotThereIsNotEnoughMemoryToReadIsKeptAndNeverOverwritten) {
    struct Case {
        const char* what;
        std::string text;
        std::string field;
        int length;
    };
    const Case cases[] = {
        // A list of 200,000 nulls: its block in memory is many times the file's 200 kB.
        {"the values read", "oy4:lista" + std::string(200000, 'n') + "hg", "list", 200000},
        // 2 MiB of text: the file's own bytes need a block larger than the heap gives.
        {"the file's bytes", "oy4:texty2097152:" + std::string(2u << 20, 't') + "g", "text",
         2 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::putFileText(folder / "kestrel.sol", c.text);
        Ref<SharedObject> slot;
        std::string trace;
        {
            const benchalloc::RefusedAbove shortOfMemory(1 << 20);
            testing::internal::CaptureStderr();
            try {
                slot = reopen("kestrel");
            } catch (const std::bad_alloc&) {
            }
            trace = testing::internal::GetCapturedStderr();
        }
        ASSERT_TRUE(slot) << "the failed allocation ended the opening";
        EXPECT_NE(trace.find("could not be read (not enough memory to read it); starting with "
                             "empty data, it will not be overwritten"),
                  std::string::npos)
            << trace;
        EXPECT_TRUE(slot->get_data().fieldNames().empty());
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"}) << "left where it is";

        slot->get_data().setField("mute", true);
        const std::string failure = flushFailure(*slot);
        EXPECT_NE(failure.find("kestrel.sol could not be read (not enough memory to read it)"),
                  std::string::npos)
            << failure;
        EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), c.text);
        EXPECT_EQ(reopen("kestrel")->get_data().field(c.field).length(), c.length);
    }
}

TEST_F(SharedObjectTest, UnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    // The longest name that fits leaves no room for the set-aside suffix.
    const std::string name(255 - 4, 'k');
    testsupport::putFileText(folder / (name + ".sol"), "garbage");
    testing::internal::CaptureStderr();
    Ref<SharedObject> slot = SharedObject::getLocal(name);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not be overwritten"), std::string::npos);
    EXPECT_TRUE(slot->get_data().fieldNames().empty());

    const std::string failure = flushFailure(*slot);
    EXPECT_NE(failure.find("could not be moved aside"), std::string::npos) << failure;
    EXPECT_EQ(testsupport::fileText(folder / (name + ".sol")), "garbage");

    // Clearing deletes it on purpose; then the slot can be written again.
    EXPECT_TRUE(slot->clear());
    EXPECT_EQ(slot->flush(), "flushed");
    EXPECT_EQ(testsupport::fileText(folder / (name + ".sol")), "og");
}

TEST_F(SharedObjectTest, ClearDeletesTheFileAndKeepsTheDataInMemory) {
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    EXPECT_TRUE(slot->clear()) << "nothing written yet counts as cleared";
    slot->get_data().setField("volume", 0.75);
    slot->flush();

    EXPECT_TRUE(slot->clear());
    EXPECT_FALSE(fs::exists(folder / "kestrel.sol"));
    EXPECT_EQ(slot->get_data().field("volume").toFloat(), 0.75);
    EXPECT_TRUE(reopen("kestrel")->get_data().fieldNames().empty());

    // Something in the slot's place that cannot be deleted is reported, not hidden.
    fs::create_directories(folder / "locked.sol" / "inside");
    testing::internal::CaptureStderr();
    Ref<SharedObject> locked = SharedObject::getLocal("locked");
    testing::internal::GetCapturedStderr();
    fs::create_directories(folder / "locked.sol" / "inside");
    EXPECT_FALSE(locked->clear());
}

TEST_F(SharedObjectTest, StorageDirectoryFollowsTheUserDataDirectoryAndIdentity) {
    SharedObject::setStorageRoot("");
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = savedXdg ? savedXdg : "";

    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    EXPECT_EQ(SharedObject::storageDirectory(), folder.string());
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(SharedObject::storageDirectory(),
              (fs::path(std::getenv("HOME")) / ".local" / "share" / "Brisel" / "VORNAK").string());

    if (savedXdg) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

// A slot linked into another folder (a synced one) stays linked: it is read, saved, set aside
// and cleared where the link leads, and the link is never replaced by a file of its own.
TEST_F(SharedObjectTest, ASlotLinkedElsewhereIsSavedAndClearedWhereTheLinkLeads) {
    const testsupport::TemporaryFolder synced("synced-saves");
    const fs::path stored = synced.path() / "kestrel.sol";
    fs::create_directories(folder);
    fs::create_symlink(stored, folder / "kestrel.sol");  // dangling until the first save

    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    slot->get_data().setField("volume", 0.5);
    EXPECT_EQ(slot->flush(), "flushed");
    EXPECT_EQ(testsupport::fileText(stored), "oy6:volumed0.5g");
    EXPECT_EQ(fs::status(stored).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    slot->get_data().setField("volume", 0.25);
    slot->flush();
    EXPECT_EQ(testsupport::fileText(stored), "oy6:volumed0.25g")
        << "the linked file keeps being updated";
    EXPECT_EQ(reopen("kestrel")->get_data().field("volume").toFloat(), 0.25);

    EXPECT_TRUE(slot->clear());
    EXPECT_FALSE(fs::exists(stored));
    slot->flush();
    EXPECT_EQ(testsupport::fileText(stored), "oy6:volumed0.25g");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "kestrel.sol")));
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"});
    EXPECT_EQ(filesIn(synced.path()), std::vector<std::string>{"kestrel.sol"});
}

TEST_F(SharedObjectTest, AnUnreadableLinkedSlotIsSetAsideWhereTheLinkLeads) {
    testsupport::putFileText(folder / "real" / "kestrel.sol", "garbage");
    fs::create_symlink("real/kestrel.sol", folder / "kestrel.sol");
    testing::internal::CaptureStderr();
    Ref<SharedObject> slot = reopen("kestrel");
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("moved to " + (folder / "real/kestrel.sol.corrupt-1").string()),
              std::string::npos)
        << trace;

    slot->get_data().setField("mute", true);
    slot->flush();
    EXPECT_EQ(testsupport::fileText(folder / "real" / "kestrel.sol"), "oy4:mutetg");
    EXPECT_EQ(testsupport::fileText(folder / "real" / "kestrel.sol.corrupt-1"), "garbage");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "kestrel.sol")));
}

// A slot linked to anything but a file is not followed: the link itself is set aside in the
// storage folder, what it points at stays where it is as it was, and the next save makes a file
// of the slot's own.
TEST_F(SharedObjectTest, ALinkToAnythingButAFileIsSetAsideAndWhatItLeadsToStays) {
    const testsupport::TemporaryFolder elsewhere("slot-links");
    const fs::path there = elsewhere.path();
    ASSERT_FALSE(there.empty());
    const fs::path slotPath = folder / "kestrel.sol";
    const struct {
        const char* what;
        fs::path target;
        void (*make)(const fs::path& target);
        const char* reason;
    } cases[] = {
        {"a folder", there / "folder",
         [](const fs::path& target) { testsupport::putFileText(target / "inside.txt", "kept"); },
         "it is a link to a directory, not to a file"},
        {"an empty folder", there / "empty",
         [](const fs::path& target) { fs::create_directories(target); },
         "it is a link to a directory, not to a file"},
        {"a socket", there / "socket", makeSocket, "it is a link to a socket, not to a file"},
        {"a pipe", there / "pipe", makePipe, "it is a link to a pipe, not to a file"},
        {"a device", "/dev/null", [](const fs::path&) {},
         "it is a link to a device, not to a file"},
        {"itself", slotPath, [](const fs::path&) {},
         "it is a link that cannot be followed: too many levels of symbolic links"},
    };
    fs::create_directories(folder);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(c.target);
        const fs::file_type before = fs::symlink_status(c.target).type();
        fs::create_symlink(c.target, slotPath);
        testing::internal::CaptureStderr();
        Ref<SharedObject> slot = reopen("kestrel");
        const std::string trace = testing::internal::GetCapturedStderr();

        const fs::path aside = folder / ("kestrel.sol.corrupt-" + std::to_string(++n));
        EXPECT_NE(trace.find("could not be read (" + std::string(c.reason) + "); moved to " +
                             aside.string()),
                  std::string::npos)
            << trace;
        std::error_code notALink;
        EXPECT_EQ(fs::read_symlink(aside, notALink), c.target) << "the link itself is set aside";
        EXPECT_EQ(fs::symlink_status(c.target).type(), before) << "what it leads to stays";
        EXPECT_TRUE(slot->get_data().fieldNames().empty());
        slot->get_data().setField("mute", true);
        EXPECT_EQ(slot->flush(), "flushed");
        EXPECT_EQ(testsupport::fileText(slotPath), "oy4:mutetg");
        fs::remove(slotPath);
    }
    EXPECT_EQ(testsupport::fileText(there / "folder" / "inside.txt"), "kept");
    EXPECT_EQ(filesIn(there), (std::vector<std::string>{"empty", "folder", "pipe", "socket"}));
}

// A link put at the slot while the program runs is followed, to write or to clear, only to a
// file too; clearing deletes such a link itself, never the folder it leads to.
TEST_F(SharedObjectTest, ALinkMadeWhileRunningIsFollowedOnlyToAFile) {
    const testsupport::TemporaryFolder elsewhere("slot-links");
    const fs::path empty = elsewhere.path() / "empty";
    const fs::path pipe = elsewhere.path() / "pipe";
    fs::create_directories(empty);
    makePipe(pipe);
    const fs::path slotPath = folder / "kestrel.sol";
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");  // nothing there yet
    fs::create_directories(folder);

    fs::create_symlink(empty, slotPath);
    EXPECT_TRUE(slot->clear());
    EXPECT_TRUE(fs::is_directory(empty)) << "the folder the link led to stays";
    EXPECT_FALSE(fs::exists(fs::symlink_status(slotPath)));

    fs::create_symlink(pipe, slotPath);
    testsupport::PipeReader reader(pipe);
    slot->get_data().setField("mute", true);
    const std::string failure = flushFailure(*slot);
    EXPECT_NE(failure.find("it is a link to a pipe, not to a file"), std::string::npos) << failure;
    EXPECT_EQ(fs::read_symlink(slotPath), pipe);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
}

// Unfinished saves are cleared from the game's own storage folder only: where a slot's link
// leads, files of that name are the user's.
TEST_F(SharedObjectTest, StaleTemporariesAreRemovedFromTheStorageFolderOnly) {
    // No process ever has the largest id, so this name is one a dead writer left.
    const std::string stale = ".tmp-" + std::to_string(std::numeric_limits<pid_t>::max()) + "-0";
    const testsupport::TemporaryFolder synced("synced-saves");
    testsupport::putFileText(synced.path() / "kestrel.sol", "oy4:mutetg");
    testsupport::putFileText(synced.path() / stale, "the user's");
    testsupport::putFileText(folder / stale, "left by a crash");
    fs::create_symlink(synced.path() / "kestrel.sol", folder / "kestrel.sol");

    testing::internal::CaptureStderr();
    EXPECT_EQ(reopen("kestrel")->get_data().field("mute"), Dynamic(true));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("Removed 1 unfinished save file(s) from " + folder.string()),
              std::string::npos)
        << trace;
    EXPECT_FALSE(fs::exists(folder / stale));
    EXPECT_EQ(testsupport::fileText(synced.path() / stale), "the user's");
}

// A pipe at the slot holds nothing to read and is never replaced: saves are written into it,
// refused with the reason while no program reads it, and clear leaves it.
TEST_F(SharedObjectTest, ASlotThatIsAPipeIsWrittenIntoAndNeverReplaced) {
    fs::create_directories(folder);
    const fs::path pipe = folder / "kestrel.sol";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    Ref<SharedObject> slot = reopen("kestrel");
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find(pipe.string() + " is a pipe or a device: starting with empty data"),
              std::string::npos)
        << trace;
    EXPECT_TRUE(slot->get_data().fieldNames().empty());

    slot->get_data().setField("mute", true);
    const std::string failure = flushFailure(*slot);
    EXPECT_NE(failure.find("no program is reading the pipe"), std::string::npos) << failure;
    testsupport::PipeReader reader(pipe);
    EXPECT_EQ(slot->flush(), "flushed");
    EXPECT_EQ(reader.take(10), "oy4:mutetg");

    EXPECT_TRUE(slot->clear());
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"}) << "nothing set aside";
}

namespace {

// Sets an environment variable, or removes it, for as long as the object lives.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : _name(name) {
        if (const char* before = std::getenv(name)) _before = before;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (_before) ::setenv(_name, _before->c_str(), 1);
        else ::unsetenv(_name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* _name;
    std::optional<std::string> _before;
};

// An instance of a registered class: the slot's reader never makes one.
struct SavedThing : platform::Object {
    int count = 3;
};

}  // namespace

// A relative HOME is ignored, as a relative XDG_DATA_HOME is: the program works in its own
// folder by the time it saves, so the saves would land beside the program. The home the user
// database gives is taken instead.
TEST_F(SharedObjectTest, ARelativeHomeIsIgnoredAsARelativeDataHomeIs) {
    SharedObject::setStorageRoot("");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir && user->pw_dir[0] == '/');
    const fs::path inTheUsersHome =
        fs::path(user->pw_dir) / ".local" / "share" / "Brisel" / "VORNAK";
    const EnvironmentVariable noDataHome("XDG_DATA_HOME", std::nullopt);
    for (const char* home : {"relhome", "./relhome", ""}) {
        SCOPED_TRACE(home);
        const EnvironmentVariable relativeHome("HOME", home);
        EXPECT_EQ(SharedObject::storageDirectory(), inTheUsersHome.string());
    }
    const EnvironmentVariable absoluteHome("HOME", root.string());
    EXPECT_EQ(SharedObject::storageDirectory(),
              (root / ".local" / "share" / "Brisel" / "VORNAK").string());
}

// A storage folder that cannot be made (HOME is a file, or a folder on the way cannot be looked
// up) is said to be so, naming what is in the way, when the slot is opened: there is no slot
// file to read or to set aside. The slot starts empty, and each flush fails with the reason.
TEST_F(SharedObjectTest, AStorageFolderThatCannotBeMadeIsNamedWithWhatIsInTheWay) {
    const fs::path homeFile = root / "home-is-a-file";
    testsupport::putFileText(homeFile, "not a folder");
    SharedObject::setStorageRoot("");
    const EnvironmentVariable noDataHome("XDG_DATA_HOME", std::nullopt);
    const EnvironmentVariable home("HOME", homeFile.string());
    const fs::path storage = homeFile / ".local" / "share" / "Brisel" / "VORNAK";
    const std::string why = "the storage folder " + storage.string() +
                            " cannot be made: " + homeFile.string() + " is not a directory";

    testing::internal::CaptureStderr();
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("Shared object " + (storage / "kestrel.sol").string() + ": " + why +
                         "; starting with empty data\n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("could not be read"), std::string::npos) << trace;
    EXPECT_TRUE(slot->get_data().fieldNames().empty());

    slot->get_data().setField("mute", true);
    EXPECT_EQ(flushFailure(*slot),
              "Cannot write shared object " + (storage / "kestrel.sol").string() + ": " + why);
    EXPECT_EQ(testsupport::fileText(homeFile), "not a folder");
}

// The slot's path comes from outside (HOME, XDG_DATA_HOME): in the lines about the slot it is
// escaped, so that a line break or a terminal's control sequence in it cannot break the line or
// act on the terminal.
TEST_F(SharedObjectTest, TheSlotsPathIsEscapedInItsMessages) {
    const fs::path odd = root / "line\nbreak\x1B[2J";
    SharedObject::setStorageRoot(odd.string());
    const fs::path slotFolder = odd / "Brisel" / "VORNAK";
    testsupport::putFileText(slotFolder / "kestrel.sol", "garbage");
    const std::string shown =
        platform::AtomicFileError::shown((slotFolder / "kestrel.sol").string());
    ASSERT_EQ(shown.find('\n'), std::string::npos);

    testing::internal::CaptureStderr();
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("Shared object " + shown + " could not be read ("), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("moved to " + shown + ".corrupt-1, starting with empty data"),
              std::string::npos)
        << trace;
    EXPECT_EQ(trace.find('\x1B'), std::string::npos) << trace;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;

    Ref<SharedObject> other = SharedObject::getLocal("folder");
    fs::create_directories(slotFolder / "folder.sol");
    EXPECT_EQ(flushFailure(*other),
              "Cannot write shared object " +
                  platform::AtomicFileError::shown((slotFolder / "folder.sol").string()) +
                  ": it is a directory");
}

// What a path turned out to be is decided and worded in one place (PathKind): a directory or a
// socket is named alike by the reader of data files, the input script, the save slot and the
// atomic writer's check and write.
TEST_F(SharedObjectTest, WhatStandsAtAPathIsWordedAlikeEverywhere) {
    const testsupport::TemporaryFolder scratch("path-kinds");
    const fs::path folder = scratch.path() / "folder";
    const fs::path socket = scratch.path() / "socket";
    fs::create_directory(folder);
    makeSocket(socket);
    const struct {
        fs::path path;
        std::string is;
    } cases[] = {
        {folder, "is a directory"},
        {socket, "is a socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.is);
        const std::string path = c.path.string();
        EXPECT_EQ(platform::DataFile(path).problem(), c.is);
        std::string problem;
        platform::InputScript script;
        EXPECT_FALSE(platform::InputScript::load(path, script, nullptr, &problem));
        EXPECT_EQ(problem, c.is);
        EXPECT_EQ(platform::SharedObjectFile::at(path).whyUnusable(), "it " + c.is);
        EXPECT_EQ(platform::AtomicFile::whyNotReplaceable(path), path + " " + c.is);
        try {
            platform::AtomicFile::write(path, "data");
            ADD_FAILURE() << "written";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.message(), "Cannot write " + path + ": it " + c.is);
        }
    }
}

// What stands at the slot is looked at again when it is read: a file put in its place since is
// named by what it is, and a file gone since is said to be one that cannot be opened; the
// reader's problems are told apart by kind, never by the start of their words.
TEST_F(SharedObjectTest, ASlotChangedBeforeItIsReadIsNamedByWhatItBecame) {
    // A short path: a socket's name has room for about a hundred bytes.
    const testsupport::TemporaryFolder scratch("slot-changes");
    const fs::path slotPath = scratch.path() / "kestrel.sol";
    const struct {
        const char* what;
        void (*make)(const fs::path& slot);
        std::string why;
    } cases[] = {
        {"removed", [](const fs::path&) {}, "it cannot be opened: no such file"},
        {"a folder", [](const fs::path& slot) { fs::create_directory(slot); }, "it is a directory"},
        {"a pipe", makePipe, "it is not a regular file (a device or a pipe)"},
        {"a socket", makeSocket, "it is a socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::putFileText(slotPath, "oy4:mutetg");
        const platform::SharedObjectFile file = platform::SharedObjectFile::at(slotPath.string());
        ASSERT_EQ(file.kind(), platform::SharedObjectFile::Kind::File);
        fs::remove(slotPath);
        c.make(slotPath);
        std::string text;
        EXPECT_EQ(file.readText(text), c.why);
        EXPECT_EQ(text, "");
        fs::remove(slotPath);
    }
}

// Data whose text cannot be made for want of memory is a failed flush said in words, and the
// old file stays.
TEST_F(SharedObjectTest, AFlushShortOfMemoryIsSaidInWordsAndKeepsTheOldFile) {
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    slot->get_data().setField("mute", true);
    slot->flush();
    slot->get_data().setField("huge", std::string(2u << 20, 'h'));
    std::string failure;
    {
        const benchalloc::RefusedAbove shortOfMemory(1 << 20);
        failure = flushFailure(*slot);
    }
    EXPECT_EQ(failure, "Cannot write shared object " + (folder / "kestrel.sol").string() +
                           ": not enough memory to write its data as text");
    EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy4:mutetg");
}

// What a flush writes, the next start reads back whole: many small values and many small
// objects (each more values than the reader's budget once allowed), a long string held many
// times (written as references while the strings they repeat stay within the reader's budget,
// then in full), an array made long by a write far past its end (more nulls than runs may add),
// and containers nested as deep as they may be with a value inside the deepest. Nothing is set
// aside.
TEST_F(SharedObjectTest, WhatAFlushWritesReadsBackWholeAtTheNextStart) {
    const struct {
        const char* what;
        Dynamic (*make)();
    } cases[] = {
        {"1,100,000 small values",
         [] { return Dynamic::array(std::vector<Dynamic>(1100000, Dynamic(true))); }},
        // 1,050,000 values in all, as 300,000 such objects (4.4 MB) would be 1,500,000.
        {"210,000 objects of two fields",
         [] {
             std::vector<Dynamic> objects;
             for (int i = 0; i < 210000; ++i)
                 objects.push_back(Dynamic::anon({{"x", i}, {"y", -i}}));
             return Dynamic::array(std::move(objects));
         }},
        {"a string of 1 MiB held 18 times",
         [] {
             return Dynamic::array(std::vector<Dynamic>(18, Dynamic(std::string(1 << 20, 's'))));
         }},
        {"70,000 nulls before a value",
         [] {
             Dynamic sparse = Dynamic::array();
             sparse.setAt(70000, "last");
             return sparse;
         }},
        {"containers 256 deep around a value",
         [] {
             Dynamic deep = Dynamic::anon({{"leaf", 1}});  // the slot's object is the first
             for (int i = 2; i < 256; ++i) deep = Dynamic::array({deep});
             return deep;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<SharedObject> slot = reopen("kestrel");
        slot->get_data().setField("saved", c.make());
        ASSERT_EQ(slot->flush(), "flushed");
        const std::string text = testsupport::fileText(folder / "kestrel.sol");

        testing::internal::CaptureStderr();
        Ref<SharedObject> again = reopen("kestrel");
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_EQ(trace, "");
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"}) << "nothing set aside";
        EXPECT_TRUE(platform::TextSerializer::run(again->get_data()) == text) << "read whole";
        EXPECT_TRUE(again->clear());
    }
}

// A flush refuses, in words and keeping the old file, what the next start could not read: a
// text larger than the slot's 16 MiB, and class instances or enumeration values (the slot is
// read as outside text). A text of exactly 16 MiB is written, and reads back.
TEST_F(SharedObjectTest, AFlushRefusesInWordsWhatTheNextStartCouldNotRead) {
    platform::ClassInfo::define<SavedThing>("test.so.SavedThing")
        .field("count", &SavedThing::count);
    const platform::EnumInfo shade("test.so.Shade", {{"Dark", 0}});
    const std::size_t bound = platform::SharedObjectFile::MAX_BYTES;
    const std::string cannot = "Cannot write shared object " + (folder / "kestrel.sol").string();
    // The text around the long string: "oy4:mutety4:texty<n>:" before it, "g" after it.
    const std::string frame = "oy4:mutety4:texty" + std::to_string(bound) + ":g";
    const std::size_t longest = bound - frame.size();
    const struct {
        const char* what;
        Dynamic value;
        std::string failure;
    } cases[] = {
        {"a text one byte over the bound", std::string(longest + 1, 't'),
         cannot + ": its data's text would be " + std::to_string(bound + 1) +
             " bytes, more than the 16 MiB a slot may hold"},
        {"a class instance", Dynamic::array({Dynamic(platform::make<SavedThing>())}),
         cannot + ": its data cannot be written as text (Cannot serialize class instance "
                  "test.so.SavedThing as plain data)"},
        {"an enumeration value", Dynamic(shade.create("Dark", {})),
         cannot + ": its data cannot be written as text (Cannot serialize enumeration value "
                  "test.so.Shade.Dark as plain data)"},
        {"a function", Dynamic::function([](const std::vector<Dynamic>&) { return Dynamic(); }),
         cannot + ": its data cannot be written as text (Cannot serialize function)"},
    };
    Ref<SharedObject> slot = SharedObject::getLocal("kestrel");
    slot->get_data().setField("mute", true);
    slot->flush();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        slot->get_data().setField("text", c.value);
        EXPECT_EQ(flushFailure(*slot), c.failure);
        EXPECT_EQ(testsupport::fileText(folder / "kestrel.sol"), "oy4:mutetg");
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"});
    }
    slot->get_data().setField("text", std::string(longest, 't'));
    EXPECT_EQ(slot->flush(), "flushed");
    EXPECT_EQ(fs::file_size(folder / "kestrel.sol"), bound);
    EXPECT_EQ(reopen("kestrel")->get_data().field("text").asString().size(), longest);
}

// A slot that is only past a reading budget is no damaged file (an earlier version wrote such
// slots): it is left where it is, named with the budget on standard error, and the run's saves
// refuse to replace it, as for a slot short of memory; clearing it deletes it on purpose.
TEST_F(SharedObjectTest, ASlotOnlyPastAReadingBudgetIsKeptWhereItIsAndNeverOverwritten) {
    const std::string repeated = pastTheRepeatBudget();
    const struct {
        const char* what;
        void (*make)(const fs::path& slot, const std::string& repeated);
        std::string reason;
    } cases[] = {
        // One string of 1 MiB referenced 17 times: a file of 1 MiB that would read as 18.
        {"strings repeated by reference past their budget",
         [](const fs::path& slot, const std::string& repeated) {
             testsupport::putFileText(slot, repeated + "hg");
         },
         "Strings repeated by reference exceed 16 MiB at position " +
             std::to_string(repeated.size() - 2)},
        {"nulls of runs past their budget",
         [](const fs::path& slot, const std::string&) {
             testsupport::putFileText(slot, "oy4:listau70000i1hg");
         },
         "More than 65536 nulls in runs at position 9"},
        {"a file larger than the bound",
         [](const fs::path& slot, const std::string&) {
             putSparseFile(slot, platform::SharedObjectFile::MAX_BYTES + 1);
         },
         "it is larger than 16 MiB"},
    };
    const fs::path slotPath = folder / "kestrel.sol";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(slotPath, repeated);
        const std::uintmax_t size = fs::file_size(slotPath);
        testing::internal::CaptureStderr();
        Ref<SharedObject> slot = reopen("kestrel");
        const std::string trace = testing::internal::GetCapturedStderr();
        const std::string why = slotPath.string() + " could not be read (" + c.reason +
                                ", more than this version reads)";
        EXPECT_NE(trace.find("Shared object " + why +
                             "; starting with empty data, it will not be overwritten\n"),
                  std::string::npos)
            << trace;
        EXPECT_EQ(trace.find("corrupt"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("damaged"), std::string::npos) << trace;
        EXPECT_TRUE(slot->get_data().fieldNames().empty());
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kestrel.sol"}) << "left where it is";

        slot->get_data().setField("mute", true);
        EXPECT_EQ(flushFailure(*slot), "Cannot write shared object: " + why);
        EXPECT_EQ(fs::file_size(slotPath), size) << "not overwritten";

        EXPECT_TRUE(slot->clear());
        EXPECT_EQ(slot->flush(), "flushed");
        EXPECT_EQ(testsupport::fileText(slotPath), "oy4:mutetg");
    }
}
