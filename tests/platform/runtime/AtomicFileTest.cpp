#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Error.h"
#include "support/FileText.h"
#include "support/PipeReader.h"
#include "support/TemporaryFolder.h"

using platform::AtomicFile;
using testsupport::fileText;
using testsupport::PipeReader;
using testsupport::putFileText;

namespace fs = std::filesystem;

namespace {

bool isLink(const fs::path& path) { return fs::is_symlink(fs::symlink_status(path)); }

// Every name under the folder, sub-folders included, as paths relative to it.
std::vector<std::string> namesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the platform::Error the write throws; empty when it succeeds.
std::string writeFailure(const fs::path& path, const std::string& contents) {
    try {
        AtomicFile::write(path.string(), contents);
    } catch (const platform::Error& error) {
        return error.message();
    }
    return "";
}

bool pipeSignalPending() {
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

class AtomicFileTest : public ::testing::Test {
protected:
    const testsupport::TemporaryFolder scratch{"atomic-file"};

    fs::path at(const std::string& relative) const { return scratch.path() / relative; }
    void link(const std::string& target, const std::string& name) const {
        fs::create_directories(at(name).parent_path());
        fs::create_symlink(target, at(name));
    }
    fs::path makePipe(const std::string& name) const {
        EXPECT_EQ(::mkfifo(at(name).c_str(), 0600), 0);
        return at(name);
    }
};

}  // namespace

// A link is written through: the file it names gets the new contents, atomically there (the
// temporary file beside it, so the rename stays on its file system), and the link stays.
TEST_F(AtomicFileTest, WritesThroughLinksToTheFileTheyName) {
    const struct {
        const char* what;
        std::function<void()> make;  // makes "shot.png" lead somewhere
        const char* lands;
    } cases[] = {
        {"an absolute link", [this] { link(at("other/real.png").string(), "shot.png"); },
         "other/real.png"},
        {"a relative link", [this] { link("other/real.png", "shot.png"); }, "other/real.png"},
        {"a chain, each link relative to its own folder",
         [this] {
             link("hop/middle.png", "shot.png");
             link("../other/real.png", "hop/middle.png");
         },
         "other/real.png"},
        {"a dangling link: the file it names is made",
         [this] { link("other/new.png", "shot.png"); }, "other/new.png"},
        {"'..' after a linked folder is taken from the folder it leads to",
         [this] {
             link(at("other/deep").string(), "via");
             link("via/../real.png", "shot.png");
         },
         "other/real.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(at("other"));
        fs::remove_all(at("hop"));
        fs::remove(at("via"));
        fs::remove(at("shot.png"));
        putFileText(at("other/real.png"), "old");
        fs::create_directories(at("other/deep"));
        c.make();

        fs::path temp;
        AtomicFile::write(at("shot.png").string(), "new",
                          [&](const std::string& path) { temp = path; });

        EXPECT_EQ(fileText(at(c.lands)), "new");
        EXPECT_TRUE(isLink(at("shot.png"))) << "the link stays a link";
        EXPECT_TRUE(fs::equivalent(temp.parent_path(), at(c.lands).parent_path()))
            << temp << " is not beside " << c.lands;
        EXPECT_FALSE(fs::exists(temp));
    }
}

// What the final write would meet is found by the check beforehand, and the write itself
// refuses it the same way, leaving everything as it was.
TEST_F(AtomicFileTest, LoopsLongNamesAndMissingFoldersAreRefusedBeforeAndWhenWriting) {
    link("loop-b", "loop-a");
    link("loop-a", "loop-b");
    link("gone/shot.png", "into-missing.png");
    const std::string tooLong(300, 'n');
    link(tooLong, "to-long-name.png");
    const std::vector<std::string> before = namesUnder(scratch.path());
    const std::string lookedUp = " cannot be looked up: ";
    const struct {
        std::string name;
        std::string checkSays;  // the whole answer of the check
        std::string writeSays;  // in the write's error
    } cases[] = {
        {"loop-a", at("loop-a").string() + lookedUp + "Too many levels of symbolic links",
         "Too many levels of symbolic links"},
        {tooLong, at(tooLong).string() + lookedUp + "File name too long", "File name too long"},
        {"to-long-name.png", at("to-long-name.png").string() + lookedUp + "File name too long",
         "File name too long"},
        {"into-missing.png",
         "cannot create a file in " + at("gone").string() + ": No such file or directory",
         "Cannot create " + at("gone").string() + "/.tmp-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        EXPECT_EQ(AtomicFile::whyNotReplaceable(at(c.name).string()), c.checkSays);
        const std::string failure = writeFailure(at(c.name), "data");
        EXPECT_NE(failure.find(c.writeSays), std::string::npos) << failure;
    }
    EXPECT_EQ(namesUnder(scratch.path()), before) << "nothing made, nothing replaced";
}

// The longest name the folder takes is written (the temporary name is shorter), one byte more
// is refused by the check already.
TEST_F(AtomicFileTest, TheLongestNameThatFitsIsWrittenAndOneLongerIsCaughtByTheCheck) {
    const std::string longest(NAME_MAX, 'k');
    EXPECT_EQ(AtomicFile::whyNotReplaceable(at(longest).string()), std::nullopt);
    AtomicFile::write(at(longest).string(), "fits");
    EXPECT_EQ(fileText(at(longest)), "fits");
    EXPECT_TRUE(AtomicFile::whyNotReplaceable(at(longest + "k").string()).has_value());
    EXPECT_EQ(namesUnder(scratch.path()), std::vector<std::string>{longest}) << "no probe left";
}

// A pipe is written into, as it is: never replaced by a plain file, and the check lets it
// through without opening it.
TEST_F(AtomicFileTest, APipeWithAReaderGetsTheDataAndStaysAPipe) {
    const fs::path pipe = makePipe("shot.png");
    link("shot.png", "link.png");
    EXPECT_EQ(AtomicFile::whyNotReplaceable(pipe.string()), std::nullopt);
    EXPECT_EQ(AtomicFile::whyNotReplaceable(at("link.png").string()), std::nullopt);

    PipeReader reader(pipe);
    ASSERT_TRUE(reader.isOpen());
    AtomicFile::write(at("link.png").string(), "small picture");  // fits the pipe's buffer
    EXPECT_EQ(reader.take(13), "small picture");

    // More than the pipe holds: the write goes at the reader's pace.
    std::string large(1 << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
    std::string received;
    std::thread reading([&] { received = reader.take(large.size()); });
    AtomicFile::write(pipe.string(), large);
    reading.join();
    EXPECT_TRUE(received == large) << received.size() << " bytes came";

    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_TRUE(isLink(at("link.png")));
    EXPECT_EQ(namesUnder(scratch.path()), (std::vector<std::string>{"link.png", "shot.png"}));
}

// A pipe nobody reads must not hold the program: it is refused at once. A reader that goes
// away part way is an error, not the signal that would end the process.
TEST_F(AtomicFileTest, APipeWithoutAReaderIsRefusedAndAVanishingReaderIsAnError) {
    const fs::path pipe = makePipe("shot.png");
    EXPECT_EQ(writeFailure(pipe, "data"),
              "Cannot write " + pipe.string() + ": no program is reading the pipe");

    PipeReader reader(pipe);
    std::thread reading([&] {
        reader.take(1);
        reader.close();
    });
    const std::string failure = writeFailure(pipe, std::string(1 << 20, 'x'));
    reading.join();
    EXPECT_EQ(failure, "Cannot write " + pipe.string() + ": Broken pipe");
    EXPECT_FALSE(pipeSignalPending()) << "the signal of the broken pipe is dropped";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_EQ(namesUnder(scratch.path()), std::vector<std::string>{"shot.png"});
}

// A device (here a node of the null device of this folder's own, so that a mistake can never
// replace the system's) is written into and stays a device, directly or through a link.
TEST_F(AtomicFileTest, ADeviceIsWrittenIntoAndStaysADevice) {
    if (::mknod(at("null").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here";
    link("null", "link.png");
    for (const char* name : {"null", "link.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AtomicFile::whyNotReplaceable(at(name).string()), std::nullopt);
        AtomicFile::write(at(name).string(), "discarded");
    }
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(at("null"))));
    EXPECT_TRUE(isLink(at("link.png")));
    EXPECT_EQ(namesUnder(scratch.path()), (std::vector<std::string>{"link.png", "null"}));
}
