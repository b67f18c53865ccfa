#include "platform/system/DecodedImages.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <stop_token>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/display/list/PngCodec.h"
#include "platform/runtime/DataFile.h"

namespace platform {

namespace {

// What identifies one version of a file: a file rewritten since has another time or size.
struct FileStamp {
    std::int64_t modified = 0;
    std::int64_t size = 0;

    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const DataFile& file) { return {file.modified(), file.size()}; }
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
    DataFile file(path);
    if (!file.isOpen() || file.size() == 0) return nullptr;
    PngCodec::Image image;
    if (!PngCodec::decodeFile(file, image)) return nullptr;
    auto decoded = std::make_shared<Decoded>();
    decoded->stamp = FileStamp::of(file);
    decoded->width = image.width;
    decoded->height = image.height;
    decoded->allOpaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                     [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
    decoded->pixels = std::make_shared<const std::vector<std::uint32_t>>(std::move(image.pixels));
    return decoded;
}

// Decodes one file; a picture whose memory cannot be had is left to its ordinary read, which
// names the problem (an exception must not end the worker: that would end the program).
std::shared_ptr<Decoded> decodeOrSkip(const std::string& path) {
    try {
        return decodeFile(path);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void decodeAll(const std::stop_token& stop, const std::vector<std::string>& paths) {
    Store& s = store();
    for (const std::string& path : paths) {
        if (stop.stop_requested()) break;
        std::shared_ptr<Decoded> decoded = decodeOrSkip(path);
        if (!decoded) continue;
        std::lock_guard<std::mutex> guard(s.lock);
        s.images[path] = std::move(decoded);
    }
    std::lock_guard<std::mutex> guard(s.lock);
    s.working = false;
    s.finished.notify_all();
}

// Said once in the process: a later batch meets the same limit.
void reportNoWorker(const std::string& refusal) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr,
                 "Warning: cannot start a thread to decode pictures ahead (%s); each picture is "
                 "decoded when it is first shown\n",
                 refusal.c_str());
}

}  // namespace

void DecodedImages::decodeAhead(std::vector<std::string> paths) {
    clear();
    Store& s = store();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.working = true;
    }
    std::string refusal;
    try {
        s.worker = std::jthread(
            [files = std::move(paths)](std::stop_token stop) { decodeAll(stop, files); });
        return;
    } catch (const std::system_error& refused) {
        refusal = refused.code().message();
    } catch (const std::bad_alloc&) {
        refusal = "not enough memory to start a thread";
    }
    // The system makes no thread (a process limit): every picture is read when first used,
    // as a picture the worker skipped is.
    reportNoWorker(refusal);
    std::lock_guard<std::mutex> guard(s.lock);
    s.working = false;
    s.finished.notify_all();
}

Ref<BitmapData> DecodedImages::bitmapOf(const std::string& path) {
    const DataFile file(path);
    return file.isOpen() ? bitmapOf(path, file) : nullptr;
}

Ref<BitmapData> DecodedImages::bitmapOf(const std::string& path, const DataFile& file) {
    std::shared_ptr<const Decoded> decoded;
    {
        Store& s = store();
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.images.find(path);
        if (it == s.images.end()) return nullptr;
        decoded = it->second;
    }
    if (FileStamp::of(file) != decoded->stamp) return nullptr;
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
