/*
 * Writes the generator's output. Images, music, sounds and fonts go under the output folder, each
 * with a manifest record, while embedded blocks go to their own folder with no record. Every
 * image, embedded or not, is also kept in _pictures even when writing is off. An empty folder path
 * turns writing off for that folder. A mutex guards _pictures and _manifest so assets can be added
 * from several threads. writeManifest writes only the records added so far.
 */
#include "tools/assetgen/AssetSink.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/assetgen/PngFile.h"
#include "tools/assetgen/WavFile.h"

namespace assetgen {

AssetSink::AssetSink(std::string outDir, std::string embeddedDir, bool withAudio)
    : _outDir(std::move(outDir)), _embeddedDir(std::move(embeddedDir)), _withAudio(withAudio) {}

void AssetSink::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path target(path);
    // Creates nested folders such as assets/sounds before writing into them.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::filesystem::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Checked inside the block so the stream is closed before the rename.
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    // On POSIX this replaces an existing file in one step, so a second run overwrites its earlier
    // output.
    std::filesystem::rename(temporary, target);
}

void AssetSink::record(const std::string& id, const std::string& path, const std::string& type) {
    std::lock_guard<std::mutex> guard(_lock);
    _manifest.add(id, path, type);
}

void AssetSink::image(const std::string& path, const Canvas& canvas) {
    {
        std::lock_guard<std::mutex> guard(_lock);
        // Kept before the empty-folder check, so pictures are collected even when nothing is
        // written.
        _pictures.emplace_back(path, canvas);
    }
    if (_outDir.empty()) return;
    writeFile(_outDir + "/" + path, PngFile::encode(canvas));
    // An image's path is its own identifier; only sounds take a separate id.
    record(path, path, "IMAGE");
}

void AssetSink::music(const std::string& path, const AudioClip& clip) {
    if (_outDir.empty()) return;
    writeFile(_outDir + "/" + path, WavFile::encode(clip));
    record(path, path, "MUSIC");
}

void AssetSink::sound(const std::string& id, const std::string& path,
                      const std::vector<std::uint8_t>& bytes) {
    if (_outDir.empty()) return;
    writeFile(_outDir + "/" + path, bytes);
    record(id, path, "SOUND");
}

void AssetSink::font(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (_outDir.empty()) return;
    writeFile(_outDir + "/" + path, bytes);
    record(path, path, "FONT");
}

void AssetSink::embedded(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    if (_embeddedDir.empty()) return;
    writeFile(_embeddedDir + "/" + fileName, bytes);
}

void AssetSink::embeddedImage(const std::string& fileName, const Canvas& canvas) {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _pictures.emplace_back(fileName, canvas);
    }
    embedded(fileName, PngFile::encode(canvas));
}

void AssetSink::writeManifest() {
    if (_outDir.empty()) return;
    // The lock is held through the write, so no record is added while the manifest is being
    // written.
    std::lock_guard<std::mutex> guard(_lock);
    const std::string text = _manifest.text();
    writeFile(_outDir + "/manifest", std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace assetgen
