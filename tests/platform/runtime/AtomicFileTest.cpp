#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/AtomicFileError.h"
#include "platform/runtime/Error.h"
#include "support/FileText.h"
#include "support/PipeReader.h"
#include "support/TemporaryFolder.h"

using platform::AtomicFile;
using platform::AtomicFileError;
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

ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A descriptor the test opened, closed however the test ends.
class OpenFile {
public:
    OpenFile(const fs::path& path, int flags) : _fd(::open(path.c_str(), flags | O_CLOEXEC)) {}
    ~OpenFile() {
        if (_fd >= 0) ::close(_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return _fd; }
    bool put(std::string_view text) const {
        return ::write(_fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

private:
    int _fd;
};

// A file held open by a child process that does nothing else, reachable while the object lives
// as /proc/<child>/fd/<n>, the way the system itself follows it, even after the file's name is
// removed.
class HeldByAnotherProcess {
public:
    explicit HeldByAnotherProcess(const fs::path& file) {
        const int fd = ::open(file.c_str(), O_RDWR);  // inherited by the child
        int ends[2] = {-1, -1};
        if (fd < 0 || ::pipe(ends) != 0) return;
        _child = ::fork();
        if (_child == 0) {  // holds the file until the test closes its end of the pipe
            ::close(ends[1]);
            char byte;
            while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ends[0]);
        ::close(fd);
        _release = ends[1];
        _path = "/proc/" + std::to_string(_child) + "/fd/" + std::to_string(fd);
    }
    ~HeldByAnotherProcess() {
        if (_release >= 0) ::close(_release);
        if (_child > 0) ::waitpid(_child, nullptr, 0);
    }
    HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
    HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;

    const std::string& path() const { return _path; }

private:
    pid_t _child = -1;
    int _release = -1;
    std::string _path;
};

// The answers `work` gives in a child process that `become` has prepared (false when it could
// not), sent back through a pipe (no line breaks in them).
std::vector<std::string> inChildProcess(const std::function<bool()>& become,
                                        const std::function<std::vector<std::string>()>& work) {
    int ends[2];
    if (::pipe(ends) != 0) return {"no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string said;
        if (!become()) {
            said = "could not prepare the child process\n";
        } else {
            try {
                for (const std::string& answer : work()) said += answer + "\n";
            } catch (...) {
                said += "the work threw\n";
            }
        }
        for (std::string_view rest = said; !rest.empty();) {
            const ssize_t written = ::write(ends[1], rest.data(), rest.size());
            if (written <= 0) break;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) said.append(buffer, static_cast<std::size_t>(n));
        if (n < 0 && errno != EINTR) break;
    }
    ::close(ends[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    std::vector<std::string> answers;
    for (std::size_t start = 0, end; (end = said.find('\n', start)) != std::string::npos;
         start = end + 1)
        answers.push_back(said.substr(start, end - start));
    return answers;
}

constexpr uid_t NOBODY = 65534;

// The answers `work` gives when an ordinary user runs it: one who, unlike root, may not write a
// file without its write bit nor search a folder without its search bit. These tests may run as
// root; then a child process that has become the user "nobody" runs it.
std::vector<std::string> asOrdinaryUser(const std::function<std::vector<std::string>()>& work) {
    if (::geteuid() != 0) return work();
    return inChildProcess(
        [] {
            return ::setgroups(0, nullptr) == 0 && ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0;
        },
        work);
}

// The answers `work` gives in a session of its own, which has no controlling terminal.
std::vector<std::string> withoutATerminal(const std::function<std::vector<std::string>()>& work) {
    return inChildProcess([] { return ::setsid() >= 0; }, work);
}

// How a child process ended.
struct Ending {
    bool bySignal = false;
    int number = -1;  // the signal, or the exit code
};

Ending endingOf(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {};
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A program running from a file of its own, stopped when the object goes.
class RunningProgram {
public:
    explicit RunningProgram(const fs::path& program) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        _child = ::fork();
        if (_child == 0) {
            ::execl(program.c_str(), program.c_str(), "1000", static_cast<char*>(nullptr));
            const char failed = 1;
            (void)!::write(ends[1], &failed, 1);
            ::_exit(127);
        }
        ::close(ends[1]);
        char byte;
        ssize_t got;
        while ((got = ::read(ends[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        ::close(ends[0]);
        _running = _child > 0 && got == 0;  // the exec closed the pipe
    }
    ~RunningProgram() {
        if (_child <= 0) return;
        ::kill(_child, SIGKILL);
        ::waitpid(_child, nullptr, 0);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool isRunning() const { return _running; }

private:
    pid_t _child = -1;
    bool _running = false;
};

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
// refuses it the same way, naming the path it was given and the system's reason, and leaving
// everything as it was. A folder that cannot be looked up is not said to be missing.
TEST_F(AtomicFileTest, LoopsLongNamesAndMissingFoldersAreRefusedBeforeAndWhenWriting) {
    link("loop-b", "loop-a");
    link("loop-a", "loop-b");
    link("gone/shot.png", "into-missing.png");
    const std::string tooLong(300, 'n');
    link(tooLong, "to-long-name.png");
    link("looped", "looped");
    std::string pastPathMax;  // each name fits, the whole path does not
    while (pastPathMax.size() <= PATH_MAX) pastPathMax += std::string(NAME_MAX, 'd') + "/";
    const std::string deepFolder = pastPathMax.substr(0, pastPathMax.size() - 1);
    const std::vector<std::string> before = namesUnder(scratch.path());
    const std::string lookedUp = " cannot be looked up: ";
    const std::string loop = "too many levels of symbolic links";
    const std::string tooLongForTheSystem = "file name too long";
    const auto shown = [this](const std::string& name) {
        return AtomicFileError::shown(at(name).string());
    };
    const struct {
        std::string name;
        std::string checkSays;  // the whole answer of the check
        std::string writeSays;  // the write's error, after "Cannot write <path>: "
    } cases[] = {
        {"loop-a", shown("loop-a") + lookedUp + loop, "it" + lookedUp + loop},
        {tooLong, shown(tooLong) + lookedUp + tooLongForTheSystem,
         "it" + lookedUp + tooLongForTheSystem},
        {"to-long-name.png", shown("to-long-name.png") + lookedUp + tooLongForTheSystem,
         "it" + lookedUp + tooLongForTheSystem},
        {"into-missing.png",
         "cannot create a file in " + shown("gone") + ": no such file or directory",
         "cannot create a file in " + shown("gone") + ": no such file or directory"},
        {"looped/shot.png", "the folder " + shown("looped") + lookedUp + loop,
         "cannot create the folder " + shown("looped") + ": " + loop},
        {pastPathMax + "shot.png",
         "the folder " + shown(deepFolder) + lookedUp + tooLongForTheSystem,
         "cannot create the folder " + shown(deepFolder) + ": " + tooLongForTheSystem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        EXPECT_EQ(AtomicFile::whyNotReplaceable(at(c.name).string()), c.checkSays);
        EXPECT_EQ(writeFailure(at(c.name), "data"),
                  "Cannot write " + shown(c.name) + ": " + c.writeSays);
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
    {
        // Joined however the write ends: the reader gives up when no data comes.
        const std::jthread reading([&] { received = reader.take(large.size()); });
        AtomicFile::write(pipe.string(), large);
    }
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
    std::string failure;
    {
        const std::jthread reading([&] {
            reader.take(1);
            reader.close();
        });
        failure = writeFailure(pipe, std::string(1 << 20, 'x'));
    }
    EXPECT_EQ(failure, "Cannot write " + pipe.string() + ": broken pipe");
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

// A path that names one of the process's own descriptors (/dev/fd/N, /proc/self/fd/N, a link
// leading there, as /dev/stdout does) names a file already open: the data goes through the
// descriptor where it stands, after what a file opened for appending holds or at the offset of
// one opened otherwise, and the file is neither replaced nor truncated, so what is written
// through the descriptor afterwards follows in the same file.
TEST_F(AtomicFileTest, AnOpenDescriptorIsWrittenThroughWhereItStands) {
    const struct {
        const char* what;
        int flags;
        const char* holds;  // at the end
    } openings[] = {
        {"opened for appending", O_APPEND, "earlier\nbefore picture after"},
        {"opened and truncated", O_TRUNC, "before picture after"},
    };
    const struct {
        const char* what;
        std::function<std::string(int fd)> name;
    } namings[] = {
        {"/dev/fd", [](int fd) { return "/dev/fd/" + std::to_string(fd); }},
        {"/proc/self/fd", [](int fd) { return "/proc/self/fd/" + std::to_string(fd); }},
        {"/proc/thread-self/fd",
         [](int fd) { return "/proc/thread-self/fd/" + std::to_string(fd); }},
        {"a chain of links",
         [this](int fd) {
             link("/dev/fd/" + std::to_string(fd), "hop.png");
             link("hop.png", "out.png");
             return at("out.png").string();
         }},
    };
    for (const auto& opening : openings) {
        for (const auto& naming : namings) {
            SCOPED_TRACE(std::string(naming.what) + ", " + opening.what);
            fs::remove(at("hop.png"));
            fs::remove(at("out.png"));
            putFileText(at("run.log"), "earlier\n");
            const ino_t inode = inodeOf(at("run.log"));
            const OpenFile log(at("run.log"), O_WRONLY | opening.flags);
            ASSERT_TRUE(log.put("before "));
            const std::string path = naming.name(log.fd());

            EXPECT_EQ(AtomicFile::whyNotReplaceable(path), std::nullopt);
            AtomicFile::write(path, "picture");
            ASSERT_TRUE(log.put(" after"));

            EXPECT_EQ(fileText(at("run.log")), opening.holds);
            EXPECT_EQ(inodeOf(at("run.log")), inode) << "the file was replaced";
        }
    }
}

// A descriptor that is not open, or open only for reading, cannot take the data: the check and
// the write refuse it alike, and the file behind it stays as it was.
TEST_F(AtomicFileTest, ADescriptorNotOpenForWritingIsRefused) {
    putFileText(at("input.txt"), "kept");
    const ino_t inode = inodeOf(at("input.txt"));
    const OpenFile reading(at("input.txt"), O_RDONLY);
    ASSERT_GE(reading.fd(), 0);
    const std::string readOnly = std::to_string(reading.fd());
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {"/dev/fd/" + readOnly,
         "names the descriptor " + readOnly + ", which is not open for writing"},
        {"/proc/self/fd/1000000", "names the descriptor 1000000, which is not open"},
        {"/dev/fd/99999999999999999999",
         "names the descriptor 99999999999999999999, which is not open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AtomicFile::whyNotReplaceable(c.path), c.path + " " + c.why);
        EXPECT_EQ(writeFailure(c.path, "data"), "Cannot write " + c.path + ": it " + c.why);
    }
    EXPECT_EQ(fileText(at("input.txt")), "kept");
    EXPECT_EQ(inodeOf(at("input.txt")), inode);
}

// A regular file is only ever replaced whole, never truncated and written where it is. One the
// system reaches through a link whose text leads elsewhere (here an open file of another process,
// deleted since: its link reads "<path> (deleted)") has no path a new file could be put at, so it
// is refused by the check and the write alike; neither it nor the file its link's text names is
// touched. (A file renamed over the target between two looks at the path is the same case.)
TEST_F(AtomicFileTest, AFileNoPathLeadsToIsRefusedNotWrittenInPlace) {
    putFileText(at("held.txt"), "held data");
    putFileText(at("held.txt (deleted)"), "another file");
    const HeldByAnotherProcess held(at("held.txt"));
    fs::remove(at("held.txt"));
    const std::string path = held.path();
    ASSERT_EQ(fileText(path), "held data") << path;
    const std::string why = "leads to a file that no path names (it cannot be replaced whole)";

    EXPECT_EQ(AtomicFile::whyNotReplaceable(path), path + " " + why);
    EXPECT_EQ(writeFailure(path, "new"), "Cannot write " + path + ": it " + why);

    EXPECT_EQ(fileText(path), "held data");
    EXPECT_EQ(fileText(at("held.txt (deleted)")), "another file");
    EXPECT_EQ(namesUnder(scratch.path()), std::vector<std::string>{"held.txt (deleted)"});
}

// A file that is replaced keeps its mode, whatever kind of file it is; a new file gets the mode
// of its kind: saved data its owner's only, a picture as the umask allows. Through a link, the
// mode kept is that of the file the link names.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsModeAndANewOneGetsThatOfItsKind) {
    const mode_t umask = ::umask(0);
    ::umask(umask);
    using Access = AtomicFile::Access;
    const struct {
        Access access;
        std::optional<mode_t> before;  // none: no file yet
        mode_t after;
        bool throughLink = false;
    } cases[] = {
        {Access::OwnerOnly, 0640, 0640},
        {Access::AsUmaskAllows, 0640, 0640},
        {Access::OwnerOnly, 0604, 0604},
        {Access::AsUmaskAllows, 0660, 0660, true},
        {Access::OwnerOnly, std::nullopt, 0600},
        {Access::AsUmaskAllows, std::nullopt, 0666 & ~umask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before ? std::to_string(*c.before) : "new");
        fs::remove(at("file"));
        fs::remove(at("link"));
        if (c.before) {
            putFileText(at("file"), "old");
            ASSERT_EQ(::chmod(at("file").c_str(), *c.before), 0);
        }
        if (c.throughLink) link("file", "link");
        AtomicFile::write(at(c.throughLink ? "link" : "file").string(), "new", nullptr, c.access);
        EXPECT_EQ(fileText(at("file")), "new");
        EXPECT_EQ(modeOf(at("file")), c.after);
    }
}

// As an ordinary user (see asOrdinaryUser): a file without its write bit is refused, as the
// shell's ">" refuses it, by the check and the write alike, and stays as it was; a folder below
// one that cannot be searched cannot be looked up, and is said to be so, not to be missing. A
// new file beside them is written, so the refusals are those of the file and the folder.
TEST_F(AtomicFileTest, AsAnOrdinaryUserAReadOnlyFileAndAnUnsearchableFolderAreRefused) {
    fs::permissions(scratch.path(), fs::perms::all);
    putFileText(at("read-only.png"), "kept");
    fs::permissions(at("read-only.png"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(at("locked/inner"));
    fs::permissions(at("locked"), fs::perms::none);
    const std::vector<std::string> names = {"read-only.png", "locked/inner/shot.png", "new.png"};

    const std::vector<std::string> answers = asOrdinaryUser([&] {
        std::vector<std::string> said;
        for (const std::string& name : names) {
            said.push_back(AtomicFile::whyNotReplaceable(at(name).string()).value_or("clear"));
            said.push_back(writeFailure(at(name), "new"));
        }
        return said;
    });
    fs::permissions(at("locked"), fs::perms::owner_all);

    const std::string readOnly = AtomicFileError::shown(at("read-only.png").string());
    const std::string inner = AtomicFileError::shown(at("locked/inner").string());
    const std::string shot = AtomicFileError::shown(at("locked/inner/shot.png").string());
    EXPECT_EQ(answers, (std::vector<std::string>{
                           readOnly + " cannot be written: permission denied",
                           "Cannot write " + readOnly + ": permission denied",
                           "the folder " + inner + " cannot be looked up: permission denied",
                           "Cannot write " + shot + ": cannot create the folder " + inner +
                               ": permission denied",
                           "clear",
                           "",
                       }));
    EXPECT_EQ(fileText(at("read-only.png")), "kept");
    EXPECT_EQ(fileText(at("new.png")), "new");
}

// A signal that ends the process while the temporary file exists (Ctrl-C, SIGTERM) removes it
// before the process ends as the signal would: the file keeps its old contents and nothing is
// left beside it. A signal the program ignores or handles itself keeps its way, and the write
// goes on. Each case runs in a child process, which the signal ends.
TEST_F(AtomicFileTest, ASignalThatEndsTheProcessMidWriteRemovesTheTemporaryFile) {
    static volatile sig_atomic_t handled = 0;
    const struct {
        const char* what;
        int signal;
        sighandler_t before;  // the action the program set, or the default
        bool ends;
    } cases[] = {
        {"Ctrl-C", SIGINT, SIG_DFL, true},
        {"SIGTERM", SIGTERM, SIG_DFL, true},
        {"Ctrl-C ignored", SIGINT, SIG_IGN, false},
        {"SIGTERM handled by the program", SIGTERM, [](int) { handled = 1; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putFileText(at("shot.png"), "old");
        const Ending ending = endingOf([&] {
            ::signal(c.signal, c.before);
            AtomicFile::write(at("shot.png").string(), "new",
                              [&](const std::string&) { ::raise(c.signal); });
            // The program's own action is in place again, and its handler ran.
            const sighandler_t after = ::signal(c.signal, SIG_DFL);
            return after == c.before && (c.before == SIG_IGN || handled) ? 0 : 3;
        });
        if (c.ends) {
            EXPECT_TRUE(ending.bySignal);
            EXPECT_EQ(ending.number, c.signal);
            EXPECT_EQ(fileText(at("shot.png")), "old");
        } else {
            EXPECT_FALSE(ending.bySignal) << ending.number;
            EXPECT_EQ(ending.number, 0);
            EXPECT_EQ(fileText(at("shot.png")), "new");
        }
        EXPECT_EQ(namesUnder(scratch.path()), std::vector<std::string>{"shot.png"})
            << "no temporary file left";
    }
}

// The check asks what the write will ask, so that a run is not lost to its last write: a file
// a program is running from cannot be opened for writing ("text file busy"), and /dev/tty
// without a terminal opens no device. Both are refused by the check and the write alike, and
// the program's file stays as it was.
TEST_F(AtomicFileTest, WhatOnlyOpeningTellsIsFoundByTheCheck) {
    std::error_code noProgram;
    fs::copy_file("/bin/sleep", at("program"), noProgram);
    if (noProgram) GTEST_SKIP() << "no /bin/sleep to run";
    fs::permissions(at("program"), fs::perms::owner_all);
    const std::string program = fileText(at("program"));
    {
        const RunningProgram running(at("program"));
        ASSERT_TRUE(running.isRunning());
        const std::string shown = AtomicFileError::shown(at("program").string());
        EXPECT_EQ(AtomicFile::whyNotReplaceable(at("program").string()),
                  shown + " cannot be written: text file busy");
        EXPECT_EQ(writeFailure(at("program"), "picture"),
                  "Cannot write " + shown + ": text file busy");
    }
    EXPECT_TRUE(fileText(at("program")) == program) << "the program was changed";
    EXPECT_EQ(namesUnder(scratch.path()), std::vector<std::string>{"program"});

    const std::vector<std::string> answers = withoutATerminal([] {
        return std::vector<std::string>{
            AtomicFile::whyNotReplaceable("/dev/tty").value_or("clear"),
            writeFailure("/dev/tty", "picture"),
        };
    });
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "/dev/tty cannot be written: no such device or address",
                           "Cannot write /dev/tty: no such device or address",
                       }));
}

// In a folder with the sticky bit (/tmp), a file may be replaced only by its owner (or the
// folder's): another user's file, however writable, is refused by the check as the rename would
// refuse it, and stays; the user's own file beside it is replaced. Needs root to make another
// user's file; the check runs as the ordinary user "nobody" (see asOrdinaryUser).
TEST_F(AtomicFileTest, AnotherUsersFileInAStickyFolderIsRefusedBeforeAndWhenWriting) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
    constexpr uid_t ANOTHER_USER = 12345;
    fs::permissions(scratch.path(), fs::perms::all);
    fs::create_directory(at("sticky"));
    fs::permissions(at("sticky"), fs::perms::all | fs::perms::sticky_bit);
    putFileText(at("sticky/theirs.png"), "theirs");
    putFileText(at("sticky/mine.png"), "mine");
    fs::permissions(at("sticky/theirs.png"), fs::perms::all & ~fs::perms::owner_exec &
                                                 ~fs::perms::group_exec & ~fs::perms::others_exec);
    ASSERT_EQ(::chown(at("sticky/theirs.png").c_str(), ANOTHER_USER, ANOTHER_USER), 0);
    ASSERT_EQ(::chown(at("sticky/mine.png").c_str(), NOBODY, NOBODY), 0);

    const std::vector<std::string> answers = asOrdinaryUser([this] {
        std::vector<std::string> said;
        for (const char* name : {"sticky/theirs.png", "sticky/mine.png"}) {
            said.push_back(AtomicFile::whyNotReplaceable(at(name).string()).value_or("clear"));
            said.push_back(writeFailure(at(name), "new"));
        }
        return said;
    });
    const std::string theirs = AtomicFileError::shown(at("sticky/theirs.png").string());
    EXPECT_EQ(answers, (std::vector<std::string>{
                           theirs + " cannot be written: operation not permitted",
                           "Cannot write " + theirs + ": operation not permitted",
                           "clear",
                           "",
                       }));
    EXPECT_EQ(fileText(at("sticky/theirs.png")), "theirs");
    EXPECT_EQ(fileText(at("sticky/mine.png")), "new");
    EXPECT_EQ(namesUnder(at("sticky")), (std::vector<std::string>{"mine.png", "theirs.png"}));
}
