#include "platform/system/SharedObject.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <set>
#include <sstream>

#include "platform/backend/Application.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Error.h"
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
    if (!isSafeComponent(part)) throw Error(std::string("Invalid ") + what + " \"" + part + "\"");
    return part;
}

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

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    throw Error("Cannot find the home directory for the application storage");
}

std::string defaultRoot() {
    // Relative values are to be ignored, as the base directory convention says.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
    return (fs::path(homeDirectory()) / ".local" / "share").string();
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
                                           " unfinished save file(s) from " + folder);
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
    const fs::path folder = fs::path(storageDirectory()) / localFolders(localPath);
    const std::string path = (folder / (name + kExtension)).string();

    auto& open = slotStore().open;
    if (auto it = open.find(path); it != open.end()) return it->second;
    // Only the game's own folder: where a slot's link leads belongs to the user.
    removeStaleTemporaries(folder.string());
    Ref<SharedObject> slot = make<SharedObject>(name, path);
    slot->readFile();
    open.emplace(path, slot);
    return slot;
}

void SharedObject::readFile() {
    const SharedObjectFile file = SharedObjectFile::at(_path);
    switch (file.kind()) {
        case SharedObjectFile::Kind::Missing: return;
        case SharedObjectFile::Kind::Stream:
            traceToStandardError(__LINE__, "Shared object " + _path +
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
    } catch (const Error& error) {
        problem = error.message();
    } catch (const std::bad_alloc&) {
        // Lack of memory says nothing against the file: it stays where it is, for a later run
        // to read, and this run's saves must not replace it.
        _writeBlockedBecause = _path + " could not be read (not enough memory to read it)";
        traceToStandardError(__LINE__, "Shared object " + _path +
                                           " could not be read (not enough memory to read it); "
                                           "starting with empty data, it will not be overwritten");
        return;
    }
    if (!problem.empty()) setAside(file.storedPath(), problem);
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
        traceToStandardError(__LINE__, "Shared object " + _path + " could not be read (" + why +
                                           "); moved to " + aside + ", starting with empty data");
        return;
    }
    _writeBlockedBecause = "the unreadable file " + _path + " could not be moved aside";
    traceToStandardError(__LINE__, "Shared object " + _path + " could not be read (" + why +
                                       ") nor moved aside; it will not be overwritten");
}

std::string SharedObject::flush(int) {
    if (!_writeBlockedBecause.empty())
        throw Error("Cannot write shared object: " + _writeBlockedBecause);
    // Serialize first: data that cannot be stored must not cost the old file anything.
    const std::string text = TextSerializer::run(_data);
    // What was put at the slot since it was read is looked at again: a link is still followed
    // only to a file.
    const SharedObjectFile file = SharedObjectFile::at(_path);
    if (file.kind() == SharedObjectFile::Kind::Unusable)
        throw Error("Cannot write shared object " + _path + ": " + file.whyUnusable());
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
