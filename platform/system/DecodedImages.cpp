#include "platform/system/DecodedImages.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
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

    std::size_t bytes() const { return pixels->size() * sizeof(std::uint32_t); }
};

struct IdentityHash {
    std::size_t operator()(const DataFile::Identity& file) const noexcept {
        return std::hash<std::uint64_t>()(file.inode * 31 + file.device);
    }
};

// The decoded pictures, one per file however many paths name it, within a budget of bytes: the
// least recently decoded or read goes first.
class HeldPictures {
public:
    std::size_t budget = DecodedImages::BUDGET_BYTES;

    std::shared_ptr<const Decoded> find(const DataFile::Identity& file) {
        auto it = _entries.find(file);
        if (it == _entries.end()) return nullptr;
        _recent.splice(_recent.begin(), _recent, it->second.recent);
        return it->second.decoded;
    }

    // False when the picture alone is larger than the budget: it is not held.
    bool hold(const DataFile::Identity& file, std::shared_ptr<const Decoded> decoded) {
        if (decoded->bytes() > budget) return false;
        drop(file);
        _recent.push_front(file);
        _bytes += decoded->bytes();
        _entries.emplace(file, Entry{std::move(decoded), _recent.begin()});
        return true;
    }

    // Drops the least recently used pictures until the held ones fit the budget; whether any
    // was dropped.
    bool fitBudget() {
        bool dropped = false;
        while (_bytes > budget && !_recent.empty()) {
            drop(_recent.back());
            dropped = true;
        }
        return dropped;
    }

    std::size_t bytes() const { return _bytes; }

    void clear() {
        _entries.clear();
        _recent.clear();
        _bytes = 0;
    }

private:
    struct Entry {
        std::shared_ptr<const Decoded> decoded;
        std::list<DataFile::Identity>::iterator recent;
    };

    void drop(const DataFile::Identity& file) {
        auto it = _entries.find(file);
        if (it == _entries.end()) return;
        _bytes -= it->second.decoded->bytes();
        _recent.erase(it->second.recent);
        _entries.erase(it);
    }

    std::unordered_map<DataFile::Identity, Entry, IdentityHash> _entries;
    std::list<DataFile::Identity> _recent;  // the most recently used first
    std::size_t _bytes = 0;
};

struct Store {
    std::mutex lock;
    std::condition_variable finished;
    bool working = false;
    HeldPictures images;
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
std::shared_ptr<Decoded> decodeFile(DataFile& file) {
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
std::shared_ptr<Decoded> decodeOrSkip(DataFile& file) {
    try {
        return decodeFile(file);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Whether the file, as it is now, is held already (named by another path earlier in the batch).
bool heldAlready(const DataFile& file) {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    std::shared_ptr<const Decoded> held = s.images.find(file.identity());
    return held && held->stamp == FileStamp::of(file);
}

// Said once in the process: the batches after meet the same budget.
void reportBudgetMet() {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr,
                 "Note: the pictures decoded ahead fill their budget of %s; the least recently "
                 "used are dropped and decoded again when they are shown\n",
                 DataFile::sizeInWords(store().images.budget).c_str());
}

void decodeAll(const std::stop_token& stop, const std::vector<std::string>& paths) {
    Store& s = store();
    for (const std::string& path : paths) {
        if (stop.stop_requested()) break;
        DataFile file(path);
        if (!file.isOpen() || file.size() == 0 || heldAlready(file)) continue;
        std::shared_ptr<Decoded> decoded = decodeOrSkip(file);
        if (!decoded) continue;
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.images.hold(file.identity(), std::move(decoded)) && s.images.fitBudget())
            reportBudgetMet();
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
    return file.isOpen() ? bitmapOf(file) : nullptr;
}

Ref<BitmapData> DecodedImages::bitmapOf(const DataFile& file) {
    std::shared_ptr<const Decoded> decoded;
    {
        Store& s = store();
        std::lock_guard<std::mutex> guard(s.lock);
        decoded = s.images.find(file.identity());
        if (!decoded) return nullptr;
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

std::size_t DecodedImages::bytesHeld() {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.images.bytes();
}

void DecodedImages::setBudget(std::size_t bytes) {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    s.images.budget = bytes;
    s.images.fitBudget();
}

}  // namespace platform
