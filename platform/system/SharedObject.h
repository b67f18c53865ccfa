#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Dynamic.h"
#include "platform/system/SharedObjectFlushStatus.h"

namespace platform {

// A named store of data that outlives the program: one file per slot, "<name>.sol", in the
// application storage directory (the user's data directory, then the application's company
// and file name), or in a sub-folder of it given as a local path.
//
// The data object is an anonymous object that the program reads and writes by field name;
// flush writes the whole object in the text serializer's form. Writing is atomic: the text
// goes to a temporary file in the same folder, is synced to disk, and replaces the slot file
// by a rename, so a crash leaves either the old file or the new one, never a mix. A slot that
// is a symbolic link to a file (or to nothing yet) stays one: the file it names is read,
// replaced, set aside and deleted in its place. A link to anything else is never followed
// (SharedObjectFile). A slot that is itself a pipe or a device is not read (the slot starts with
// empty data) and is written into, never replaced. A slot file that is damaged (its text does
// not read back) is moved aside to "<name>.sol.corrupt-<n>" (kept for inspection, never
// overwritten), reported on standard error, and the slot starts with empty data. A storage
// folder that cannot be made (a folder on the way is a file, or cannot be looked up) is reported
// on standard error when the slot is opened, which then starts with empty data, and makes every
// flush fail with the same reason. A slot that there is not enough memory to read, or that is
// only past a reading budget (larger than 16 MiB, or whole text past one of the reader's
// budgets, as an earlier version could write), is left where it is, named on standard error,
// and the slot's saves refuse to replace it.
//
// Slot names and local paths never leave the storage directory: separators in a name, and
// ".." anywhere, are refused.
class SharedObject : public Object {
public:
    // The slot of that name and local path; the same object for the same file while the
    // program runs. Throws platform::Error for a name or local path that is refused, or when
    // no storage directory can be found.
    static Ref<SharedObject> getLocal(const std::string& name, const std::string& localPath = "");

    // The anonymous data object (a copy of the handle: it shares the fields).
    Dynamic get_data() const { return _data; }
    const std::string& filePath() const { return _path; }

    // Writes the data object now and answers SharedObjectFlushStatus::FLUSHED. Throws
    // platform::Error when the file cannot be written (the old file, if any, is left whole)
    // or when the next start could not read the data back: values that cannot be stored, class
    // instances and enumeration values (the slot is read as outside text), or a text larger
    // than 16 MiB (SharedObjectFile::MAX_BYTES). Within that size whatever is written reads
    // back whole. The minimum size is not needed here: the store never asks the user for space.
    std::string flush(int minDiskSpace = 0);
    // Deletes the slot's file (a slot never written counts as cleared); false when a file
    // is there and cannot be deleted. A pipe or a device holds no file and stays; a link that
    // leads to no file is deleted itself, and what it points at stays. The data object in
    // memory is left as it is.
    bool clear();

    // The folder every slot lives under, before the application's company and file name:
    // $XDG_DATA_HOME, else ~/.local/share, where ~ is $HOME, else the home the user database
    // gives; a relative value of either variable is ignored (the program works in its own
    // folder by the time it saves). An explicit root replaces it (tests); empty goes back to
    // the default. Changing it forgets the slots opened so far.
    static void setStorageRoot(const std::string& root);
    // <root>/<company>/<file>, from the application identity.
    static std::string storageDirectory();

    // Called with the temporary file's path once it is written and synced, just before it
    // replaces the slot file; an exception from it abandons the write as a crash would.
    using CommitHook = std::function<void(const std::string& tempPath)>;
    static void setCommitHook(CommitHook hook);

    SharedObject(std::string name, std::string path);

private:
    void readFile();
    void setAside(const std::string& stored, const std::string& why);
    void keepUnread(const std::string& why);

    std::string _name;
    std::string _path;
    Dynamic _data = Dynamic::anon();
    // Set when a file was kept unread where it is (a file past a reading budget or short of
    // memory, or an unreadable one that could not be moved aside): writing would destroy it.
    std::string _writeBlockedBecause;
};

}  // namespace platform
