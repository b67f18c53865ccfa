#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/list/EventDispatcher.h"
#include "platform/system/AssetCache.h"
#include "platform/system/AssetLibrary.h"

namespace platform {

// The program-wide asset registry: named libraries answer asset identifiers of the form
// "library:name"; an identifier without a library part goes to the library "default".
//
// The default library is the program's own catalogue. The registry creates it, through the
// factory the application installs, on the first request that needs it, and never replaces it
// by itself. Every get asks the library's `exists` for the kind first, so an identifier that
// no library knows gives null. Bitmaps, sounds and fonts are kept in the registry's cache by
// full identifier unless the caller or the cache switch says otherwise.
//
// The registry is also an event source: when a library reports "change" (its assets were
// reloaded) the cache is emptied and the registry dispatches "change" to its listeners.
class Assets {
public:
    using LibraryFactory = std::function<Ref<AssetLibrary>()>;

    static constexpr const char* DEFAULT_LIBRARY = "default";

    static AssetCache& cache();

    // Installs how the default library is made; an already created one stays.
    static void setDefaultLibraryFactory(LibraryFactory factory);
    // Takes a library in under a name (null takes it out); the registry installs its event
    // callback on it. Replacing a library empties the cache, which may hold the old one's assets.
    static void registerLibrary(const std::string& name, const Ref<AssetLibrary>& library);
    // The library under the name (the default one is created on first request); null if none.
    static Ref<AssetLibrary> getLibrary(const std::string& name);

    static bool exists(const std::string& id, OptionalAssetType type = std::nullopt);
    // The identifiers of every library for the kind (any kind when none is given); the default
    // library's come first, without a library part, then each other library's, with one.
    static std::vector<std::string> list(OptionalAssetType type = std::nullopt);
    static bool isLocal(const std::string& id, OptionalAssetType type = std::nullopt);
    static std::optional<std::string> getPath(const std::string& id);

    static Ref<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    // Fonts handed out are also registered under their family, so text fields can use them.
    static Ref<Font> getFont(const std::string& id, bool useCache = true);
    static Ref<Sound> getSound(const std::string& id, bool useCache = true);
    static Ref<Sound> getMusic(const std::string& id, bool useCache = true);
    static Ref<ByteArray> getBytes(const std::string& id);
    static std::optional<std::string> getText(const std::string& id);

    static void addEventListener(const std::string& type, const EventListener& listener,
                                 bool useCapture = false, int priority = 0,
                                 bool useWeakReference = false);
    static void removeEventListener(const std::string& type, const EventListener& listener,
                                    bool useCapture = false);
    static bool hasEventListener(const std::string& type);
    static bool dispatchEvent(const Ref<Event>& event);

    // Forgets every library, the factory, the cache and the listeners (tests, shutdown).
    static void reset();

private:
    struct Resolved {
        Ref<AssetLibrary> library;
        std::string name;  // the identifier without its library part
    };
    // The library that answers the identifier and the name it knows the asset by; no library
    // when none is registered under the identifier's library part.
    static Resolved resolve(const std::string& id);
    // The library, when it has the asset of that kind.
    static Resolved find(const std::string& id, OptionalAssetType type);
    // As find; a miss is told on standard error.
    static Resolved findOrWarn(const std::string& id, AssetType type);
    static void onLibraryEvent(AssetLibrary* library, const std::string& type);
};

}  // namespace platform
