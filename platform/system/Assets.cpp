/*
 * Keeps the libraries, the default factory, the cache and the event dispatcher in one Registry
 * that all static members share. resolve splits an identifier, find adds the library's exists
 * check, and the bitmap, font and sound gets go through throughCache into the AssetCache maps.
 * getLibrary builds the default library lazily and starts decoding its pictures ahead;
 * onLibraryEvent empties the caches before redispatching change.
 */
#include "platform/system/Assets.h"

#include <map>
#include <unordered_map>

#include "platform/runtime/ScopedFlag.h"
#include "platform/system/AssetWarning.h"
#include "platform/system/DecodedImages.h"

namespace platform {

namespace {

// std::map keeps the libraries in name order, so list gives the other libraries' identifiers
// sorted by library name.
struct Registry {
    std::map<std::string, Ref<AssetLibrary>> libraries;
    Assets::LibraryFactory defaultFactory;
    AssetCache cache;
    Ref<EventDispatcher> dispatcher = make<EventDispatcher>();
    bool creatingDefault = false;  // the factory's own requests must not create it again
};

// Made on first use and never destroyed: cached assets must not be released after the
// media and display statics they rely on have gone at exit.
Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

constexpr char kSeparator = ':';

// Starts decoding the library's picture files on a worker, so that the states met later find
// them decoded instead of stalling a frame on them.
void decodeImagesAhead(AssetLibrary& library) {
    std::vector<std::string> paths;
    for (const std::string& id : library.list(AssetType::IMAGE))
        if (std::optional<std::string> path = library.getPath(id)) paths.push_back(*path);
    // Only with paths: decodeAhead first stops any running worker and drops every held picture, so
    // an empty call would only discard decoded work.
    if (!paths.empty()) DecodedImages::decodeAhead(std::move(paths));
}

}  // namespace

AssetCache& Assets::cache() { return registry().cache; }

void Assets::setDefaultLibraryFactory(LibraryFactory factory) {
    registry().defaultFactory = std::move(factory);
}

void Assets::registerLibrary(const std::string& name, const Ref<AssetLibrary>& library) {
    auto& libraries = registry().libraries;
    auto it = libraries.find(name);
    // The same library again keeps its callback and the cache; another one under the name is
    // detached first, so its later events no longer reach the registry, and the cache is emptied.
    if (it != libraries.end()) {
        if (it->second == library) return;
        it->second->eventCallback = nullptr;
        libraries.erase(it);
        cache().clear();
    }
    // A null library ends here, so registering null removes the name, and does nothing when the
    // name was free.
    if (!library) return;
    library->eventCallback = AssetLibrary::EventCallback(&Assets::onLibraryEvent);
    libraries.emplace(name, library);
}

Ref<AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto& reg = registry();
    auto it = reg.libraries.find(name);
    if (it != reg.libraries.end()) return it->second;
    // Only the default name is built on demand; while the factory runs, creatingDefault makes any
    // request it makes for the default library get null instead of calling the factory again.
    if (name != DEFAULT_LIBRARY || !reg.defaultFactory || reg.creatingDefault) return nullptr;
    Ref<AssetLibrary> created;
    {
        ScopedFlag creating(reg.creatingDefault);
        created = reg.defaultFactory();
    }
    // A factory giving null registers nothing, so the next request calls it again.
    if (created) {
        registerLibrary(name, created);
        decodeImagesAhead(*created);
    }
    return created;
}

Assets::Resolved Assets::resolve(const std::string& id) {
    // Only the first colon splits: "sfx:boss:roar" asks library "sfx" for "boss:roar"; an
    // unregistered library part gives a null library.
    const auto colon = id.find(kSeparator);
    if (colon == std::string::npos) return {getLibrary(DEFAULT_LIBRARY), id};
    return {getLibrary(id.substr(0, colon)), id.substr(colon + 1)};
}

Assets::Resolved Assets::find(const std::string& id, OptionalAssetType type) {
    Resolved found = resolve(id);
    if (found.library && !found.library->exists(found.name, type)) found.library = nullptr;
    return found;
}

Assets::Resolved Assets::findOrWarn(const std::string& id, AssetType type) {
    Resolved found = find(id, type);
    // AssetWarning names each identifier once per run, so repeated misses print one line.
    if (!found.library) AssetWarning::report(id, "no such asset in the catalogue");
    return found;
}

bool Assets::exists(const std::string& id, OptionalAssetType type) {
    return static_cast<bool>(find(id, type).library);
}

std::vector<std::string> Assets::list(OptionalAssetType type) {
    std::vector<std::string> ids;
    if (auto library = getLibrary(DEFAULT_LIBRARY)) ids = library->list(type);
    // Copied: a library's list may register further libraries.
    const auto libraries = registry().libraries;
    for (const auto& [name, library] : libraries) {
        // The default library was listed above without a prefix; a library "sfx" holding "boom"
        // adds "sfx:boom".
        if (name == DEFAULT_LIBRARY) continue;
        for (const auto& id : library->list(type)) ids.push_back(name + kSeparator + id);
    }
    return ids;
}

bool Assets::isLocal(const std::string& id, OptionalAssetType type) {
    Resolved found = find(id, type);
    return found.library && found.library->isLocal(found.name, type);
}

std::optional<std::string> Assets::getPath(const std::string& id) {
    Resolved found = find(id, std::nullopt);
    return found.library ? found.library->getPath(found.name) : std::nullopt;
}

namespace {

// What every cached get does: the cached asset when allowed and present, else a freshly
// loaded one, kept when allowed and `keep` approves of it.
template <typename T, typename Load>
Ref<T> throughCache(std::unordered_map<std::string, Ref<T>, KeyedHash>& entries,
                    const std::string& id, bool useCache, Load load,
                    bool (*keep)(const Ref<T>&) = nullptr) {
    useCache = useCache && Assets::cache().enabled;
    if (useCache) {
        if (auto it = entries.find(id); it != entries.end() && it->second) return it->second;
    }
    Ref<T> asset = load();
    // Entries are keyed by the full identifier, so "roar" and "default:roar" are separate entries
    // though both come from the default library.
    if (useCache && asset && (!keep || keep(asset))) entries[id] = asset;
    return asset;
}

// A sound that failed to load is handed out (it plays nothing) but not kept, so that a
// later request tries the file again.
bool loadedWell(const Ref<Sound>& sound) { return sound->loadError().empty(); }

}  // namespace

Ref<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    return throughCache(cache().bitmapData, id, useCache, [&]() -> Ref<BitmapData> {
        Resolved found = findOrWarn(id, AssetType::IMAGE);
        return found.library ? found.library->getBitmapData(found.name) : nullptr;
    });
}

Ref<Font> Assets::getFont(const std::string& id, bool useCache) {
    return throughCache(cache().font, id, useCache, [&]() -> Ref<Font> {
        Resolved found = findOrWarn(id, AssetType::FONT);
        Ref<Font> font = found.library ? found.library->getFont(found.name) : nullptr;
        // Registered on each fresh load only: a cached hit returns before this lambda runs.
        if (font) Font::registerFont(font);
        return font;
    });
}

// getSound and getMusic share the sound map by identifier, so a cached Sound is returned to either
// without its kind being checked again.
Ref<Sound> Assets::getSound(const std::string& id, bool useCache) {
    return throughCache(
        cache().sound, id, useCache,
        [&]() -> Ref<Sound> {
            Resolved found = findOrWarn(id, AssetType::SOUND);
            return found.library ? found.library->getSound(found.name) : nullptr;
        },
        &loadedWell);
}

Ref<Sound> Assets::getMusic(const std::string& id, bool useCache) {
    return throughCache(
        cache().sound, id, useCache,
        [&]() -> Ref<Sound> {
            Resolved found = findOrWarn(id, AssetType::MUSIC);
            return found.library ? found.library->getMusic(found.name) : nullptr;
        },
        &loadedWell);
}

// Uses find, not findOrWarn, and no cache: a missing asset gives null without a warning, and every
// call reads anew from the library.
Ref<ByteArray> Assets::getBytes(const std::string& id) {
    // BINARY asks for the bytes of an asset of any kind.
    Resolved found = find(id, AssetType::BINARY);
    return found.library ? found.library->getBytes(found.name) : nullptr;
}

std::optional<std::string> Assets::getText(const std::string& id) {
    Resolved found = find(id, AssetType::BINARY);
    return found.library ? found.library->getText(found.name) : std::nullopt;
}

void Assets::addEventListener(const std::string& type, const EventListener& listener,
                              bool useCapture, int priority, bool useWeakReference) {
    registry().dispatcher->addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void Assets::removeEventListener(const std::string& type, const EventListener& listener,
                                 bool useCapture) {
    registry().dispatcher->removeEventListener(type, listener, useCapture);
}

bool Assets::hasEventListener(const std::string& type) {
    return registry().dispatcher->hasEventListener(type);
}

bool Assets::dispatchEvent(const Ref<Event>& event) {
    return registry().dispatcher->dispatchEvent(event);
}

// The reporting library is ignored: a change from any library empties the whole cache and the
// decoded pictures before listeners hear of it, so their reloads get fresh assets.
void Assets::onLibraryEvent(AssetLibrary*, const std::string& type) {
    if (type != Event::CHANGE) return;
    cache().clear();
    DecodedImages::clear();
    dispatchEvent(make<Event>(Event::CHANGE));
}

void Assets::reset() {
    auto& reg = registry();
    // Callbacks are detached first, so libraries still held elsewhere stop reporting into the
    // emptied registry.
    for (auto& [name, library] : reg.libraries) library->eventCallback = nullptr;
    reg.libraries.clear();
    reg.defaultFactory = nullptr;
    // A default-constructed cache replaces the old one, resetting its switch as well as its maps.
    reg.cache = AssetCache();
    DecodedImages::clear();
    reg.dispatcher->removeAllEventListeners();
}

}  // namespace platform
