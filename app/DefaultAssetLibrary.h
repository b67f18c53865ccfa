#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Timer.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/KeyedHash.h"
#include "platform/system/AssetLibrary.h"

namespace platform {
class ClassInfo;
}

// The program's asset catalogue, the asset registry's library "default": for each asset
// identifier either a built-in class that makes the asset or a file path, and the asset's type.
//
// It knows the two built-in sounds and reads the file "manifest" in the working directory: a
// serialized list of records { id, path, type }. With the command-line switch "-livereload" it
// polls the manifest every 2 s and reloads it when the file's time grows: a manifest read whole
// enters its records over those before (an identifier it no longer lists stays, up to a bound:
// forgetLongUnlistedEntries), and one that cannot be read as a list of records leaves them as
// they were.
class DefaultAssetLibrary : public platform::AssetLibrary {
public:
    static constexpr const char* MANIFEST = "manifest";
    static constexpr const char* LIVE_RELOAD_SWITCH = "-livereload";
    static constexpr int LIVE_RELOAD_PERIOD_MS = 2000;
    // The largest manifest read: far above the game's (a few kilobytes of records), and small
    // enough to hold whole while it is parsed. A larger file is named and left unread.
    static constexpr std::size_t MAX_MANIFEST_BYTES = std::size_t{16} << 20;
    // Identifiers that later manifests no longer list stay in the catalogue, up to as many as
    // the last manifest lists, and at least this many.
    static constexpr std::size_t MIN_KEPT_UNLISTED = 1024;
    // How many skipped records of one read are named one by one; one line counts the rest.
    static constexpr int MAX_REPORTED_SKIPS = 10;

    DefaultAssetLibrary();
    ~DefaultAssetLibrary() override;

    // Makes the class known by name ("DefaultAssetLibrary").
    static void registerClass();

    // The manifest chooses the identifiers, so the tables hash them with the keyed hash: ids
    // built to collide under the standard hash would make reading the manifest quadratic.
    template <typename Value>
    using ById = std::unordered_map<std::string, Value, platform::KeyedHash>;

    // Built-in assets: made by instantiating the class.
    ById<const platform::ClassInfo*> className;
    // File paths, relative to the working directory.
    ById<std::string> path;
    // The type of every identifier the catalogue knows.
    ById<platform::AssetType> type;
    // The manifest's modification time (ms since the epoch) as last seen by live reload.
    double lastModified = 0;
    platform::Ref<platform::Timer> timer;

    bool exists(const std::string& id, platform::OptionalAssetType type) override;
    platform::Ref<platform::BitmapData> getBitmapData(const std::string& id) override;
    platform::Ref<platform::ByteArray> getBytes(const std::string& id) override;
    platform::Ref<platform::Font> getFont(const std::string& id) override;
    platform::Ref<platform::Sound> getMusic(const std::string& id) override;
    std::optional<std::string> getPath(const std::string& id) override;
    platform::Ref<platform::Sound> getSound(const std::string& id) override;
    std::optional<std::string> getText(const std::string& id) override;
    bool isLocal(const std::string& id, platform::OptionalAssetType type) override;
    std::vector<std::string> list(platform::OptionalAssetType type) override;
    void loadBitmapData(const std::string& id,
                        const Handler<platform::BitmapData>& handler) override;
    void loadBytes(const std::string& id, const Handler<platform::ByteArray>& handler) override;
    void loadFont(const std::string& id, const Handler<platform::Font>& handler) override;
    void loadMusic(const std::string& id, const Handler<platform::Sound>& handler) override;
    void loadSound(const std::string& id, const Handler<platform::Sound>& handler) override;
    void loadText(const std::string& id, const TextHandler& handler) override;

    // (Re)reads the manifest; a malformed record is skipped with a trace line and a warning on
    // standard error that names it and says what is wrong (the first MAX_REPORTED_SKIPS of
    // them, then one line with the count of the rest).
    virtual void loadManifest();
    // One poll of the live reload: reloads and reports "change" when the manifest is newer.
    void liveReloadTick();

    // Reads manifest text into the catalogue, record by record; false (with a trace line and a
    // warning) when the text cannot be read as a list, or there is not enough memory to read it.
    bool readManifestText(const std::string& text);

private:
    // Why a record was left out: for the trace, and in words for standard error.
    struct Skipped {
        std::string trace;
        std::string words;
    };

    // loadManifest; true when the file was read and its list of records parsed.
    bool readManifestFile();
    // The manifest file's text; nothing, with the reason told, when it cannot be read or is
    // empty.
    static std::optional<std::string> manifestFileText();
    // Forgets the identifiers unlisted longest once more of them are held than MIN_KEPT_UNLISTED
    // or than the last manifest lists.
    void forgetLongUnlistedEntries();
    void enterRecords(const platform::Dynamic& records);
    // Enters one record; false, with the reason, for a record that is not well formed.
    bool readRecord(const platform::Dynamic& record, Skipped& skipped);
    void enterBuiltIn(const std::string& id, const platform::ClassInfo* cls,
                      platform::AssetType assetType);
    void setType(const std::string& id, platform::AssetType assetType);
    // A new instance of the identifier's built-in class, or null when it has none.
    platform::Ref<platform::Object> instantiate(const std::string& id) const;
    std::optional<std::string> filePath(const std::string& id) const;
    static double manifestTime();
    void startLiveReload();

    // The identifiers of `type`, in the order they were first entered.
    std::vector<std::string> _order;
    // Manifests read as lists so far, and for each identifier a manifest entered, the last
    // of those reads that listed it.
    std::uint64_t _manifestReads = 0;
    ById<std::uint64_t> _lastListedIn;
};
