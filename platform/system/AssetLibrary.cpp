/*
 * Gives AssetLibrary default behaviour as a library holding nothing: its getters answer null, and
 * its load methods call their handler at once with the getter's result. It also holds helpers that
 * turn a path into a bitmap, byte run, font or sound, reporting each failure through AssetWarning
 * with the path and reason.
 */
#include "platform/system/AssetLibrary.h"

#include "platform/runtime/DataFile.h"
#include "platform/system/AssetWarning.h"
#include "platform/system/DecodedImages.h"

namespace platform {

// The base versions report no asset as present and list none, yet call every identifier local.
bool AssetLibrary::exists(const std::string&, OptionalAssetType) { return false; }
Ref<BitmapData> AssetLibrary::getBitmapData(const std::string&) { return nullptr; }
Ref<ByteArray> AssetLibrary::getBytes(const std::string&) { return nullptr; }
Ref<Font> AssetLibrary::getFont(const std::string&) { return nullptr; }
Ref<Sprite> AssetLibrary::getMovieClip(const std::string&) { return nullptr; }
Ref<Sound> AssetLibrary::getMusic(const std::string&) { return nullptr; }
std::optional<std::string> AssetLibrary::getPath(const std::string&) { return std::nullopt; }
Ref<Sound> AssetLibrary::getSound(const std::string&) { return nullptr; }

// Built on getBytes, so a library that overrides only getBytes gets text too; no bytes give no
// text.
std::optional<std::string> AssetLibrary::getText(const std::string& id) {
    return bytesToText(getBytes(id));
}

bool AssetLibrary::isLocal(const std::string&, OptionalAssetType) { return true; }
std::vector<std::string> AssetLibrary::list(OptionalAssetType) { return {}; }

// The handler receives this library and runs before load returns.
void AssetLibrary::load(const LibraryHandler& handler) { handler(Ref<AssetLibrary>(this)); }

// Every load method is synchronous: the handler gets the getter's result, null included, before
// the call returns.
void AssetLibrary::loadBitmapData(const std::string& id, const Handler<BitmapData>& handler) {
    handler(getBitmapData(id));
}
void AssetLibrary::loadBytes(const std::string& id, const Handler<ByteArray>& handler) {
    handler(getBytes(id));
}
void AssetLibrary::loadFont(const std::string& id, const Handler<Font>& handler) {
    handler(getFont(id));
}
void AssetLibrary::loadMusic(const std::string& id, const Handler<Sound>& handler) {
    handler(getMusic(id));
}
void AssetLibrary::loadSound(const std::string& id, const Handler<Sound>& handler) {
    handler(getSound(id));
}
void AssetLibrary::loadMovieClip(const std::string& id, const Handler<Sprite>& handler) {
    handler(getMovieClip(id));
}
void AssetLibrary::loadText(const std::string& id, const TextHandler& handler) {
    handler(getText(id));
}

void AssetLibrary::notify(const std::string& type) {
    if (eventCallback) eventCallback(this, type);
}

namespace {

// The file opened for reading; nothing when it cannot be, and the reason is on standard error.
// An empty file is no picture, sound or font (but it is a valid, empty, run of bytes).
std::optional<DataFile> openOrWarn(const std::string& path) {
    DataFile file(path);
    std::string problem = file.problem();
    // An open but zero-length file is given the EMPTY problem, so it is reported like a file that
    // cannot be read.
    if (file.isOpen() && file.size() == 0) problem = DataFile::EMPTY;
    if (problem.empty()) return file;
    AssetWarning::report(path, problem);
    return std::nullopt;
}

}  // namespace

Ref<BitmapData> AssetLibrary::bitmapDataFromFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    std::optional<DataFile> file = openOrWarn(*path);
    if (!file) return nullptr;
    // When DecodedImages yields a bitmap for this file, that bitmap is returned and
    // BitmapData::fromFile is not called.
    if (Ref<BitmapData> decodedAhead = DecodedImages::bitmapOf(*file)) return decodedAhead;
    std::string problem;
    Ref<BitmapData> bitmap = BitmapData::fromFile(*file, &problem);
    if (!bitmap) AssetWarning::report(*path, problem);
    return bitmap;
}

Ref<ByteArray> AssetLibrary::bytesFromFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    std::string problem;
    // Bytes do not pass through openOrWarn, so an empty file is not turned into the EMPTY problem
    // here.
    Ref<ByteArray> bytes = ByteArray::readFile(*path, &problem);
    if (!bytes) AssetWarning::report(*path, problem);
    return bytes;
}

Ref<Font> AssetLibrary::fontFromFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    std::string problem;
    Ref<Font> font = Font::fromFile(*path, &problem);
    if (!font) AssetWarning::report(*path, problem);
    return font;
}

Ref<Sound> AssetLibrary::soundFromFile(const std::optional<std::string>& path, bool stream) {
    if (!path) return nullptr;
    // Only to name what is wrong: the sound opens the file itself, in the same careful way.
    const bool found = openOrWarn(*path).has_value();
    // The sound is made even when the file could not be opened; in that case openOrWarn has
    // already reported the problem, so nothing more is reported.
    Ref<Sound> sound = make<Sound>(*path, nullptr, stream);
    if (!found) return sound;
    // At most one warning is reported for each sound: a load error first, otherwise damage,
    // otherwise a notice.
    if (!sound->loadError().empty()) AssetWarning::report(*path, sound->loadError());
    else if (!sound->damage().empty()) AssetWarning::reportDamaged(*path, sound->damage());
    else if (!sound->notice().empty()) AssetWarning::reportNotice(*path, sound->notice());
    return sound;
}

std::optional<std::string> AssetLibrary::bytesToText(const Ref<ByteArray>& bytes) {
    if (!bytes) return std::nullopt;
    const auto& raw = bytes->bytes();
    // Each byte becomes one char without decoding, so text in any encoding passes through
    // unchanged.
    return std::string(raw.begin(), raw.end());
}

}  // namespace platform
