#include "platform/system/SharedObject.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <sstream>

#include "platform/backend/Application.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/AtomicFileError.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/PathKind.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/TextSerializer.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/runtime/Trace.h"
#include "platform/system/SharedObjectFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".sol";
constexpr const char* kAsideMarker = ".corrupt-";
constexpr int kMaxAsideCopies = 10000;

// Each value takes a byte of text at least, so a slot the size bound lets in is never refused on
// its count of values.
static_assert(SharedObjectFile::MAX_BYTES <= TextUnserializer::MAX_VALUES);

struct SlotStore {
    std::string root;  // empty: the user's data directory
    SharedObject::CommitHook commitHook;
    std::map<std::string, Ref<SharedObject>> open;  // by file path
    std::set<std::string> tidied;                   // folders cleared of unfinished saves
};

// Never destroyed: slots may still be referenced by other statics at exit.
SlotStore& slotStore() {
    static SlotStore* instance = new SlotStore();
    return *instance;
}

// One folder or file name that stays where it is put.
bool isSafeComponent(std::string_view part) {
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of("/\\") == std::string_view::npos &&
           part.find('\0') == std::string_view::npos;
}

std::string checkedComponent(const std::string& part, const char* what) {
    if (!isSafeComponent(part))
        throw Error(std::string("Invalid ") + what + " " + PrintableText::quoted(part));
    return part;
}

// A path in a message: from outside (HOME, XDG_DATA_HOME), so escaped as the write's own
// messages escape it.
std::string shown(const fs::path& path) { return AtomicFileError::shown(path.string()); }

// The local path as folders under the storage directory: empty parts and "." are skipped
// (so "/" means the directory itself), ".." is refused.
fs::path localFolders(const std::string& localPath) {
    fs::path folders;
    std::stringstream parts(localPath);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == ".") continue;
        folders /= checkedComponent(part, "shared object local path part");
    }
    return folders;
}

// Relative values of HOME and XDG_DATA_HOME are ignored, as the base directory convention says
// of the latter: taken from the folder the program works in, which is its own by the time it
// first saves, they would put the saves beside the program.
bool isAbsolute(const char* path) { return path && path[0] == '/'; }

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && isAbsolute(user->pw_dir))
        return user->pw_dir;
    throw Error("Cannot find the home directory for the application storage");
}

std::string defaultRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); isAbsolute(xdg)) return xdg;
    return (fs::path(homeDirectory()) / ".local" / "share").string();
}

// Why the folder a slot lives in cannot be made, or nothing: a folder on the way is something
// else (HOME set to a file) or cannot be looked up. A folder that is merely missing is made by
// the first save.
std::optional<std::string> whyNoStorageFolder(const fs::path& folder) {
    const std::string cannot = "the storage folder " + shown(folder) + " cannot be made: ";
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat status {};
        if (::stat(at.c_str(), &status) == 0) {
            if (PathKind::of(status.st_mode) == PathKind::Directory) return std::nullopt;
            return cannot + shown(at) + " " + PathKind::NOT_A_DIRECTORY;
        }
        // Missing, or below a file: what is above it tells.
        if (errno != ENOENT && errno != ENOTDIR)
            return cannot + shown(at) + " cannot be looked up: " + PathKind::systemReason(errno);
        if (at == at.parent_path()) break;
    }
    return std::nullopt;
}

void traceToStandardError(int line, const std::string& text) {
    std::cerr << Trace::format(__FILE__, line, text) << std::endl;
}

// A save killed mid-write leaves its temporary file beside the slot: the first slot opened in
// a folder clears what earlier runs left there.
void removeStaleTemporaries(const std::string& folder) {
    if (!slotStore().tidied.insert(folder).second) return;
    const int removed = AtomicFile::removeStaleTemporaries(folder);
    if (removed > 0) {
        traceToStandardError(__LINE__, "Removed " + std::to_string(removed) +
                                           " unfinished save file(s) from " + shown(folder));
    }
}

}  // namespace

SharedObject::SharedObject(std::string name, std::string path)
    : _name(std::move(name)), _path(std::move(path)) {}

std::string SharedObject::storageDirectory() {
    const ApplicationIdentity& identity = Application::identity();
    fs::path folder =
        slotStore().root.empty() ? fs::path(defaultRoot()) : fs::path(slotStore().root);
    // An identity not set (tools, tests) leaves its parts out rather than inventing names.
    if (!identity.company.empty())
        folder /= checkedComponent(identity.company, "application company");
    if (!identity.file.empty()) folder /= checkedComponent(identity.file, "application file name");
    return folder.string();
}

Ref<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath) {
    checkedComponent(name, "shared object name");
    const fs::path local = localFolders(localPath);
    const fs::path folder =
        local.empty() ? fs::path(storageDirectory()) : fs::path(storageDirectory()) / local;
    const std::string path = (folder / (name + kExtension)).string();

    auto& open = slotStore().open;
    if (auto it = open.find(path); it != open.end()) return it->second;
    Ref<SharedObject> slot = make<SharedObject>(name, path);
    if (const auto why = whyNoStorageFolder(folder)) {
        // Nothing can be stored there, so nothing is there to read or to set aside.
        traceToStandardError(
            __LINE__, "Shared object " + shown(path) + ": " + *why + "; starting with empty data");
    } else {
        // Only the game's own folder: where a slot's link leads belongs to the user.
        removeStaleTemporaries(folder.string());
        slot->readFile();
    }
    open.emplace(path, slot);
    return slot;
}

void SharedObject::readFile() {
    const SharedObjectFile file = SharedObjectFile::at(_path);
    switch (file.kind()) {
        case SharedObjectFile::Kind::Missing: return;
        case SharedObjectFile::Kind::Stream:
            traceToStandardError(__LINE__, "Shared object " + shown(_path) +
                                               " is a pipe or a device: starting with empty data, "
                                               "saves are written into it");
            return;
        case SharedObjectFile::Kind::Unusable:
            return setAside(file.storedPath(), file.whyUnusable());
        case SharedObjectFile::Kind::File: break;
    }
    std::string problem;
    try {
        std::string text;
        if (auto unusable = file.readText(text)) {
            problem = *unusable;
        } else {
            Dynamic value = TextUnserializer::runUntrusted(std::move(text));
            if (value.isAnon()) _data = value;
            else problem = "does not hold an object";
        }
    } catch (const ReadingBudgetError& error) {
        // Whole text past a reading budget, or a file past the size bound, as an earlier
        // version's save may be: that says nothing against it either.
        return keepUnread(error.message() + ", more than this version reads");
    } catch (const Error& error) {
        problem = error.message();
    } catch (const std::bad_alloc&) {
        return keepUnread("not enough memory to read it");
    }
    if (!problem.empty()) setAside(file.storedPath(), problem);
}

// A file that could not be read for a reason that says nothing against it stays where it is,
// for a later run (or version) to read, and this run's saves must not replace it.
void SharedObject::keepUnread(const std::string& why) {
    _writeBlockedBecause = shown(_path) + " could not be read (" + why + ")";
    traceToStandardError(__LINE__, "Shared object " + _writeBlockedBecause +
                                       "; starting with empty data, it will not be overwritten");
}

// `stored` is renamed beside itself: a link to a file stays for the next save while the file it
// names is moved; a link that is not followed is itself moved, and what it points at stays.
void SharedObject::setAside(const std::string& stored, const std::string& why) {
    std::error_code ec;
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::string aside = stored + kAsideMarker + std::to_string(n);
        // Taken (a dangling link too), or not to be looked at: never renamed over.
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        fs::rename(stored, aside, ec);
        if (ec) break;
        traceToStandardError(__LINE__, "Shared object " + shown(_path) + " could not be read (" +
                                           why + "); moved to " + shown(aside) +
                                           ", starting with empty data");
        return;
    }
    _writeBlockedBecause = "the unreadable file " + shown(_path) + " could not be moved aside";
    traceToStandardError(__LINE__, "Shared object " + shown(_path) + " could not be read (" + why +
                                       ") nor moved aside; it will not be overwritten");
}

std::string SharedObject::flush(int) {
    if (!_writeBlockedBecause.empty())
        throw Error("Cannot write shared object: " + _writeBlockedBecause);
    const std::string cannot = "Cannot write shared object " + shown(_path) + ": ";
    if (const auto why = whyNoStorageFolder(fs::path(_path).parent_path()))
        throw Error(cannot + *why);
    // Serialize first: data that cannot be stored, or that the next start could not read back,
    // must not cost the old file anything.
    std::string text;
    try {
        TextSerializer writer;
        writer.plainData = true;  // the slot is read back as outside text: no classes, no enums
        writer.serialize(_data);
        text = writer.toString();
    } catch (const std::bad_alloc&) {
        throw Error(cannot + "not enough memory to write its data as text");
    } catch (const Error& error) {
        throw Error(cannot + "its data cannot be written as text (" + error.message() + ")");
    }
    // Within the size bound the reader's budgets never refuse what the writer writes.
    if (text.size() > static_cast<std::size_t>(SharedObjectFile::MAX_BYTES)) {
        throw Error(cannot + "its data's text would be " + std::to_string(text.size()) +
                    " bytes, more than the " + std::to_string(SharedObjectFile::MAX_BYTES >> 20) +
                    " MiB a slot may hold");
    }
    // What was put at the slot since it was read is looked at again: a link is still followed
    // only to a file.
    const SharedObjectFile file = SharedObjectFile::at(_path);
    if (file.kind() == SharedObjectFile::Kind::Unusable) throw Error(cannot + file.whyUnusable());
    AtomicFile::write(_path, text, slotStore().commitHook);
    return SharedObjectFlushStatus::FLUSHED;
}

bool SharedObject::clear() {
    const SharedObjectFile file = SharedObjectFile::at(_path);
    if (file.kind() == SharedObjectFile::Kind::Stream) return true;  // it stores nothing
    std::error_code ec;
    fs::remove(file.storedPath(), ec);  // false without error when there was nothing to remove
    if (ec) return false;
    _writeBlockedBecause.clear();  // the file that had to be kept is gone on purpose
    return true;
}

void SharedObject::setStorageRoot(const std::string& root) {
    slotStore().root = root;
    slotStore().open.clear();
    slotStore().tidied.clear();
}

void SharedObject::setCommitHook(CommitHook hook) { slotStore().commitHook = std::move(hook); }

}  // namespace platform
