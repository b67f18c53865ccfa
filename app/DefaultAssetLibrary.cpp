/*
 * Builds the asset catalogue in three steps at construction: the two built-in sounds, then the
 * manifest file's records, then, with the live-reload switch, a timer that re-reads the manifest
 * when its time grows. Every identifier enters through setType, which keeps _order in
 * first-entered order for list(). The getters choose by table: an id in className is instantiated
 * and cast to the asked kind, and any other id goes by its path. Each load* method calls its
 * handler at once with the matching getter's result. A successful read bumps _manifestReads,
 * enters the records, then trims ids that are long unlisted.
 */
#include "app/DefaultAssetLibrary.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "app/AssetSoundBeepOgg.h"
#include "app/AssetSoundKestrelOgg.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/PrintableText.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/TextUnserializer.h"
#include "platform/runtime/Trace.h"
#include "platform/system/AssetWarning.h"

using platform::AssetType;
using platform::Dynamic;
using platform::OptionalAssetType;
using platform::Ref;

namespace {

constexpr const char* WARNING_PREFIX = "Warning: Could not load asset manifest (";
constexpr const char* NOT_ENOUGH_MEMORY = "not enough memory to read it";

// The text reader's errors quote the manifest's text already escaped and shortened.
void traceManifestWarning(const std::string& reason) {
    KS_TRACE(std::string(WARNING_PREFIX) + reason + ")");
    platform::AssetWarning::report(DefaultAssetLibrary::MANIFEST, reason);
}

// "record 2 ("ship")": counted from 1, with its identifier when it has one.
std::string recordName(int index, const Dynamic& record) {
    // The index is 0-based. This name, meant for standard error, adds 1, so index 1 reads "record
    // 2"; the trace in enterRecords keeps the 0-based index.
    std::string name = "record " + std::to_string(index + 1);
    // Only an object record whose id is a string gets the id appended, quoted through
    // PrintableText because it comes from the manifest.
    if (record.isAnon() && record.field("id").isString())
        name += " (" + platform::PrintableText::quoted(record.field("id").stringRef()) + ")";
    return name;
}

std::string assetKindNames() {
    std::string names;
    // Names every kind from 0 through TEXT, joined by commas, with " or " before the last. With
    // three kinds the result reads "A, B or C".
    for (int kind = 0; kind <= static_cast<int>(AssetType::TEXT); ++kind) {
        if (kind > 0) names += kind == static_cast<int>(AssetType::TEXT) ? " or " : ", ";
        names += platform::assetTypeName(static_cast<AssetType>(kind));
    }
    return names;
}

// SOUND and MUSIC form one family for exists(): asking for either matches an id of the other.
bool isSoundKind(AssetType type) { return type == AssetType::SOUND || type == AssetType::MUSIC; }

}  // namespace

// Built-ins go first so readRecord finds them in className and refuses to replace them. The
// manifest is read before live reload takes its first modification time.
DefaultAssetLibrary::DefaultAssetLibrary() {
    enterBuiltIn("assets/sounds/beep.ogg", platform::ClassInfo::of<AssetSoundBeepOgg>(),
                 AssetType::SOUND);
    enterBuiltIn("assets/sounds/kestrel.ogg", platform::ClassInfo::of<AssetSoundKestrelOgg>(),
                 AssetType::SOUND);
    readManifestFile();
    if (platform::Process::hasArg(LIVE_RELOAD_SWITCH)) startLiveReload();
}

DefaultAssetLibrary::~DefaultAssetLibrary() {
    // The timer's tick refers to this catalogue.
    if (timer) timer->stop();
}

void DefaultAssetLibrary::enterBuiltIn(const std::string& id, const platform::ClassInfo* cls,
                                       AssetType assetType) {
    className[id] = cls;
    setType(id, assetType);
}

void DefaultAssetLibrary::setType(const std::string& id, AssetType assetType) {
    // Only an id new to `type` is appended to _order, so re-entering an id keeps its first
    // position and never duplicates it.
    if (type.find(id) == type.end()) _order.push_back(id);
    type[id] = assetType;
}

// ---- manifest ----------------------------------------------------------------------------

void DefaultAssetLibrary::loadManifest() { readManifestFile(); }

bool DefaultAssetLibrary::readManifestFile() {
    try {
        std::optional<std::string> text = manifestFileText();
        // An unreadable or empty file gives false. A text that does not parse as a list also gives
        // false and leaves the catalogue as it was.
        return text && readManifestText(*text);
    } catch (const std::bad_alloc&) {
        traceManifestWarning(NOT_ENOUGH_MEMORY);
        return false;
    }
}

std::optional<std::string> DefaultAssetLibrary::manifestFileText() {
    platform::DataFile file{std::string(MANIFEST)};
    std::optional<std::vector<std::uint8_t>> bytes = file.readRest(MAX_MANIFEST_BYTES);
    if (!bytes) {
        std::string problem = file.problem();
        // readRest gives nothing on any failure; a TooLarge failure gets extra words so the
        // warning says why.
        if (file.failure() == platform::DataFile::Failure::TooLarge)
            problem += ", more than a manifest may be";
        platform::AssetWarning::report(MANIFEST, problem);
        KS_TRACE(std::string(WARNING_PREFIX) + "bytes was null)");
        return std::nullopt;
    }
    if (bytes->empty()) {
        // Not worth a trace, but a catalogue without entries is worth a word.
        platform::AssetWarning::report(MANIFEST, platform::AssetWarning::EMPTY);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool DefaultAssetLibrary::readManifestText(const std::string& text) {
    try {
        // The manifest comes from outside the program: no class or enumeration is resolved.
        Dynamic records = platform::TextUnserializer::runUntrusted(text);
        // A parsed value that is not an array, such as a single record, is rejected before any
        // record is entered, so earlier entries stay untouched.
        if (!records.isArray()) {
            traceManifestWarning("the manifest is no list of records");
            return false;
        }
        // The counter rises before the records are entered, so each id this read lists is stamped
        // with the new value that forgetLongUnlistedEntries compares against.
        ++_manifestReads;
        enterRecords(records);
        forgetLongUnlistedEntries();
        return true;
    } catch (const std::bad_alloc&) {
        traceManifestWarning(NOT_ENOUGH_MEMORY);
    } catch (const std::exception& error) {
        traceManifestWarning(error.what());
    } catch (...) {
        traceManifestWarning("unreadable text");
    }
    return false;
}

// An identifier that a later manifest no longer lists stays, so a game that asked for it goes on
// finding it. A manifest rewritten again and again with other identifiers must not grow the
// catalogue without end, though: past as many unlisted identifiers as the manifest now lists
// (and at least MIN_KEPT_UNLISTED), the ones unlisted longest are forgotten.
void DefaultAssetLibrary::forgetLongUnlistedEntries() {
    std::vector<std::string> unlisted;
    for (const std::string& id : _order)
        if (className.count(id) == 0 && _lastListedIn[id] != _manifestReads) unlisted.push_back(id);
    // _order holds built-ins, ids this read listed and unlisted ids, so subtraction leaves the
    // listed ones. Example: 10 ids, 2 built-ins, 3 unlisted: listedNow = 10 - 2 - 3 = 5.
    const std::size_t listedNow = _order.size() - className.size() - unlisted.size();
    const std::size_t kept = std::max(listedNow, MIN_KEPT_UNLISTED);
    // Example: 5 listed and 1500 unlisted: kept = max(5, 1024) = 1024, so the 476 oldest are
    // forgotten.
    if (unlisted.size() <= kept) return;
    // Oldest first; among ids of one read, in the order they were first entered.
    std::stable_sort(unlisted.begin(), unlisted.end(), [this](const auto& a, const auto& b) {
        return _lastListedIn.at(a) < _lastListedIn.at(b);
    });
    // After the ascending sort the front holds the oldest stamps; cutting to size - kept leaves
    // exactly the ids to forget, and the newest `kept` stay.
    unlisted.resize(unlisted.size() - kept);
    for (const std::string& id : unlisted) {
        // className is not touched: no built-in reaches this list.
        path.erase(id);
        type.erase(id);
        _lastListedIn.erase(id);
    }
    // _order is filtered against `type` afterwards, so the survivors keep their first-entered
    // order.
    std::erase_if(_order, [this](const std::string& id) { return type.count(id) == 0; });
}

// A manifest of many bad records must not flood the output: the first ones are named, with
// what is wrong, and one line counts the rest.
void DefaultAssetLibrary::enterRecords(const Dynamic& records) {
    const int count = records.length();
    int skippedRecords = 0;
    for (int i = 0; i < count; ++i) {
        const Dynamic record = records.at(i);
        Skipped skipped;
        // A good record moves on. A bad one is counted, and the pre-increment lets only the first
        // MAX_REPORTED_SKIPS be reported. Example: 13 bad records report 10 by name, and
        // unreported becomes 3.
        if (readRecord(record, skipped) || ++skippedRecords > MAX_REPORTED_SKIPS) continue;
        KS_TRACE("Warning: Skipped asset manifest record " + std::to_string(i) + " (" +
                 skipped.trace + ")");
        platform::AssetWarning::reportSkipped(MANIFEST, recordName(i, record), skipped.words);
    }
    const int unreported = skippedRecords - MAX_REPORTED_SKIPS;
    if (unreported <= 0) return;
    KS_TRACE("Warning: Skipped " + std::to_string(unreported) + " more asset manifest " +
             (unreported == 1 ? "record" : "records"));
    platform::AssetWarning::reportMoreSkipped(MANIFEST, unreported);
}

bool DefaultAssetLibrary::readRecord(const Dynamic& record, Skipped& skipped) {
    if (!record.isAnon()) {
        skipped = {"record is no object",
                   "it is no record (an object with the texts \"id\", "
                   "\"path\" and \"type\")"};
        return false;
    }
    Dynamic id = record.field("id");
    Dynamic filePath = record.field("path");
    Dynamic typeName = record.field("type");
    // All three fields must be strings. A record missing any of them is skipped whole, even when
    // its id is good.
    if (!id.isString() || !filePath.isString() || !typeName.isString()) {
        skipped = {"record needs the texts \"id\", \"path\" and \"type\"",
                   "it needs the texts \"id\", \"path\" and \"type\""};
        return false;
    }
    AssetType assetType;
    try {
        // An unknown name throws. The exception's text goes to the trace, and the words for
        // standard error list every valid kind.
        assetType = platform::assetTypeFromName(typeName.stringRef());
    } catch (const std::exception& error) {
        // The trace keeps the text reader's own words for an unknown enumeration name.
        skipped = {error.what(), "its type " +
                                     platform::PrintableText::quoted(typeName.stringRef()) +
                                     " is not an asset kind (" + assetKindNames() + ")"};
        return false;
    }
    // A built-in id in the manifest counts as read, not skipped, and gets no stamp, so it never
    // joins the unlisted tally.
    const std::string& key = id.stringRef();
    // A built-in asset is never replaced by the manifest.
    if (className.count(key)) return true;
    // If one manifest lists an id twice, the later record's path and type win, while its place in
    // _order stays where it was first entered.
    path[key] = filePath.stringRef();
    setType(key, assetType);
    _lastListedIn[key] = _manifestReads;
    return true;
}

// ---- live reload ---------------------------------------------------------------------------

double DefaultAssetLibrary::manifestTime() {
    std::string absolute = platform::Process::workingDirectory() + "/" + MANIFEST;
    // When no time is found the value is 0, so live reload sees no change until the file has a
    // later time.
    return platform::Process::modificationTime(absolute).value_or(0);
}

void DefaultAssetLibrary::startLiveReload() {
    // The starting time is taken after the constructor's read, so only later edits trigger a
    // reload.
    lastModified = manifestTime();
    timer = platform::make<platform::Timer>(LIVE_RELOAD_PERIOD_MS);
    timer->run = [this] { liveReloadTick(); };
}

void DefaultAssetLibrary::liveReloadTick() {
    double modified = manifestTime();
    // Only a strictly newer time reloads. lastModified moves forward even when the reload then
    // fails, so a broken file is not re-read on every tick until it changes again.
    if (modified <= lastModified) return;
    lastModified = modified;
    // Listeners hear "change" only when the text was read as a list of records.
    if (readManifestFile()) notify("change");
}

// ---- catalogue -----------------------------------------------------------------------------

Ref<platform::Object> DefaultAssetLibrary::instantiate(const std::string& id) const {
    auto entry = className.find(id);
    // An id missing from className, or mapped to a null class, yields null.
    if (entry == className.end() || !entry->second) return nullptr;
    return entry->second->createInstance();
}

std::optional<std::string> DefaultAssetLibrary::filePath(const std::string& id) const {
    auto entry = path.find(id);
    if (entry == path.end()) return std::nullopt;
    return entry->second;
}

// A built-in instance of the wrong kind is a failed cast.
template <typename T>
static Ref<T> castInstance(const Ref<platform::Object>& object) {
    return Dynamic(object).cast<T>();
}

bool DefaultAssetLibrary::exists(const std::string& id, OptionalAssetType asked) {
    auto entry = type.find(id);
    if (entry == type.end()) return false;
    // With no kind asked, or with BINARY asked, any known id matches.
    if (!asked || *asked == AssetType::BINARY) return true;
    if (entry->second == *asked) return true;
    return isSoundKind(*asked) && isSoundKind(entry->second);
}

Ref<platform::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
    if (className.count(id)) return castInstance<platform::BitmapData>(instantiate(id));
    return bitmapDataFromFile(filePath(id));
}

Ref<platform::ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
    if (className.count(id)) return castInstance<platform::ByteArray>(instantiate(id));
    return bytesFromFile(filePath(id));
}

Ref<platform::Font> DefaultAssetLibrary::getFont(const std::string& id) {
    if (className.count(id)) {
        Ref<platform::Font> font = castInstance<platform::Font>(instantiate(id));
        // A built-in font is registered before it is returned; a failed cast gives null and
        // registers nothing.
        if (font) platform::Font::registerFont(font);
        return font;
    }
    return fontFromFile(filePath(id));
}

Ref<platform::Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
    if (className.count(id)) return castInstance<platform::Sound>(instantiate(id));
    std::optional<std::string> file = filePath(id);
    // A music file always gets true as the second argument, the value getSound passes for a MUSIC
    // entry, whatever the id's type entry says.
    return file ? soundFromFile(file, true) : nullptr;
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) {
    return filePath(id);
}

Ref<platform::Sound> DefaultAssetLibrary::getSound(const std::string& id) {
    if (className.count(id)) return castInstance<platform::Sound>(instantiate(id));
    std::optional<std::string> file = filePath(id);
    if (!file) return nullptr;
    auto entry = type.find(id);
    // A manifest SOUND entry passes false and a MUSIC entry passes true; built-ins return earlier
    // and never reach this choice.
    bool stream = entry != type.end() && entry->second == AssetType::MUSIC;
    return soundFromFile(file, stream);
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
    return bytesToText(getBytes(id));
}

// Answers true for any id and kind, even an id the catalogue does not know.
bool DefaultAssetLibrary::isLocal(const std::string&, OptionalAssetType) { return true; }

std::vector<std::string> DefaultAssetLibrary::list(OptionalAssetType asked) {
    std::vector<std::string> ids;
    for (const std::string& id : _order) {
        // With a kind asked, filtering goes through exists(), so the sound family and BINARY match
        // as they do there.
        if (!asked || exists(id, asked)) ids.push_back(id);
    }
    return ids;
}

void DefaultAssetLibrary::loadBitmapData(const std::string& id,
                                         const Handler<platform::BitmapData>& handler) {
    // Each load* method calls its handler before it returns, with null when the getter finds
    // nothing.
    handler(getBitmapData(id));
}

void DefaultAssetLibrary::loadBytes(const std::string& id,
                                    const Handler<platform::ByteArray>& handler) {
    handler(getBytes(id));
}

void DefaultAssetLibrary::loadFont(const std::string& id, const Handler<platform::Font>& handler) {
    handler(getFont(id));
}

void DefaultAssetLibrary::loadMusic(const std::string& id,
                                    const Handler<platform::Sound>& handler) {
    handler(getMusic(id));
}

void DefaultAssetLibrary::loadSound(const std::string& id,
                                    const Handler<platform::Sound>& handler) {
    handler(getSound(id));
}

void DefaultAssetLibrary::loadText(const std::string& id, const TextHandler& handler) {
    // Goes through the virtual loadBytes, so an override of it also shapes the text; the handler
    // gets bytesToText of whatever bytes arrive.
    loadBytes(id, [handler](Ref<platform::ByteArray> bytes) { handler(bytesToText(bytes)); });
}

void DefaultAssetLibrary::registerClass() {
    // Exposes lastModified and loadManifest by name alongside the class.
    platform::ClassInfo::define<DefaultAssetLibrary>("DefaultAssetLibrary")
        .field("lastModified", &DefaultAssetLibrary::lastModified)
        .method("loadManifest", &DefaultAssetLibrary::loadManifest);
}
