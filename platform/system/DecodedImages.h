#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/Ref.h"

namespace platform {

// Picture files decoded ahead of their first use, on a worker thread, so that a state showing a
// picture for the first time does not stall a frame reading and decoding it. A read of one of
// these files then gives a bitmap that shares the decoded pixels (it copies them only when it
// is first written: see BitmapData::sharePixels).
//
// One picture is held per file, however many paths name it ("a.png", "./a.png", "a//a.png", a
// link): the file is known by its device and inode, so another path of a file held already is
// not decoded again. The pixels held stay within BUDGET_BYTES: past it, the least recently
// decoded or read pictures are dropped (said once in the process on standard error), and their
// later reads go the ordinary way; a picture larger than the budget by itself is not held.
//
// The worker is silent otherwise: a file it cannot read or decode (no regular file, beyond the
// picture budget of PngCodec, or too large for the memory there is) is left out, and its later
// read goes the ordinary way, which tells the problem on standard error. A file changed on disk
// since it was decoded (its time or size differ) is read again the ordinary way too. When the
// system makes no thread for the worker (a process limit), that is said once on standard error
// and every picture is read the ordinary way.
class DecodedImages {
public:
    // The most bytes of decoded pixels held ahead (32 pictures of 1024 x 1024).
    static constexpr std::size_t BUDGET_BYTES = std::size_t{128} << 20;

    // Starts decoding the files, in order, on the worker; an earlier batch is stopped and dropped.
    static void decodeAhead(std::vector<std::string> paths);
    // A new bitmap showing the file's decoded pixels; null when the worker has not decoded the file
    // (not yet, or not at all) or the file has changed since.
    static Ref<BitmapData> bitmapOf(const std::string& path);
    // The same for the file as it was opened (its time and size when opened are compared).
    static Ref<BitmapData> bitmapOf(const DataFile& file);
    // Stops the worker and forgets every decoded picture.
    static void clear();
    // Waits until the worker has gone through its files (tests).
    static void waitUntilDone();
    // The bytes of the decoded pixels held now.
    static std::size_t bytesHeld();
    // Changes the budget (tests); pictures past it are dropped at once.
    static void setBudget(std::size_t bytes);
};

}  // namespace platform
