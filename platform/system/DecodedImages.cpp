#include "platform/system/DecodedImages.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <unordered_map>

#include "platform/display/list/PngCodec.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// What identifies one version of a file: a file rewritten since has another time or size.
struct FileStamp {
    fs::file_time_type time;
    std::uintmax_t size = 0;

    bool operator==(const FileStamp&) const = default;

    static std::optional<FileStamp> of(const std::string& path) {
        std::error_code error;
        FileStamp stamp;
        stamp.time = fs::last_write_time(path, error);
        if (error) return std::nullopt;
        stamp.size = fs::file_size(path, error);
        if (error) return std::nullopt;
        return stamp;
    }
};

struct Decoded {
    FileStamp stamp;
    int width = 0;
    int height = 0;
    // Shared by every bitmap read from the file, until one of them is written.
    std::shared_ptr<const std::vector<std::uint32_t>> pixels;
    bool allOpaque = false;
};

struct Store {
    std::mutex lock;
    std::condition_variable finished;
    bool working = false;
    std::unordered_map<std::string, std::shared_ptr<const Decoded>> images;
    // Declared last: destroyed (stopped and joined) first at exit, while the rest still exists.
    std::jthread worker;

    void stop() {
        if (worker.joinable()) {
            worker.request_stop();
            worker.join();
        }
    }
};

Store& store() {
    static Store instance;
    return instance;
}

// The file's pixels, or null when it cannot be read whole or is no picture.
std::shared_ptr<Decoded> decodeFile(const std::string& path) {
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp || stamp->size == 0) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) return nullptr;
    PngCodec::Image image;
    if (!PngCodec::decode(bytes.data(), bytes.size(), image)) return nullptr;
    auto decoded = std::make_shared<Decoded>();
    decoded->stamp = *stamp;
    decoded->width = image.width;
    decoded->height = image.height;
    decoded->allOpaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                     [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
    decoded->pixels = std::make_shared<const std::vector<std::uint32_t>>(std::move(image.pixels));
    return decoded;
}

void decodeAll(const std::stop_token& stop, const std::vector<std::string>& paths) {
    Store& s = store();
    for (const std::string& path : paths) {
        if (stop.stop_requested()) break;
        std::shared_ptr<Decoded> decoded = decodeFile(path);
        if (!decoded) continue;
        std::lock_guard<std::mutex> guard(s.lock);
        s.images[path] = std::move(decoded);
    }
    std::lock_guard<std::mutex> guard(s.lock);
    s.working = false;
    s.finished.notify_all();
}

}  // namespace

void DecodedImages::decodeAhead(std::vector<std::string> paths) {
    clear();
    Store& s = store();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.working = true;
    }
    s.worker =
        std::jthread([files = std::move(paths)](std::stop_token stop) { decodeAll(stop, files); });
}

Ref<BitmapData> DecodedImages::bitmapOf(const std::string& path) {
    std::shared_ptr<const Decoded> decoded;
    {
        Store& s = store();
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.images.find(path);
        if (it == s.images.end()) return nullptr;
        decoded = it->second;
    }
    if (FileStamp::of(path) != decoded->stamp) return nullptr;
    auto bitmap = make<BitmapData>(0, 0, true, 0);
    bitmap->sharePixels(decoded->width, decoded->height, decoded->pixels, decoded->allOpaque);
    return bitmap;
}

void DecodedImages::clear() {
    Store& s = store();
    s.stop();
    std::lock_guard<std::mutex> guard(s.lock);
    s.images.clear();
    s.working = false;
}

void DecodedImages::waitUntilDone() {
    Store& s = store();
    std::unique_lock<std::mutex> guard(s.lock);
    s.finished.wait(guard, [&] { return !s.working; });
}

}  // namespace platform
