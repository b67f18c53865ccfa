#include "platform/system/AssetLibrary.h"

namespace platform {

bool AssetLibrary::exists(const std::string&, OptionalAssetType) { return false; }
Ref<BitmapData> AssetLibrary::getBitmapData(const std::string&) { return nullptr; }
Ref<ByteArray> AssetLibrary::getBytes(const std::string&) { return nullptr; }
Ref<Font> AssetLibrary::getFont(const std::string&) { return nullptr; }
Ref<Sprite> AssetLibrary::getMovieClip(const std::string&) { return nullptr; }
Ref<Sound> AssetLibrary::getMusic(const std::string&) { return nullptr; }
std::optional<std::string> AssetLibrary::getPath(const std::string&) { return std::nullopt; }
Ref<Sound> AssetLibrary::getSound(const std::string&) { return nullptr; }

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
    return bytesToText(getBytes(id));
}

bool AssetLibrary::isLocal(const std::string&, OptionalAssetType) { return true; }
std::vector<std::string> AssetLibrary::list(OptionalAssetType) { return {}; }

void AssetLibrary::load(const LibraryHandler& handler) { handler(Ref<AssetLibrary>(this)); }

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

Ref<BitmapData> AssetLibrary::bitmapDataFromFile(const std::optional<std::string>& path) {
    return path ? BitmapData::fromFile(*path) : nullptr;
}

Ref<ByteArray> AssetLibrary::bytesFromFile(const std::optional<std::string>& path) {
    return path ? ByteArray::readFile(*path) : nullptr;
}

Ref<Font> AssetLibrary::fontFromFile(const std::optional<std::string>& path) {
    return path ? Font::fromFile(*path) : nullptr;
}

Ref<Sound> AssetLibrary::soundFromFile(const std::optional<std::string>& path, bool stream) {
    return path ? make<Sound>(*path, nullptr, stream) : nullptr;
}

std::optional<std::string> AssetLibrary::bytesToText(const Ref<ByteArray>& bytes) {
    if (!bytes) return std::nullopt;
    const auto& raw = bytes->bytes();
    return std::string(raw.begin(), raw.end());
}

}  // namespace platform
