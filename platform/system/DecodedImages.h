#pragma once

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
// The worker is silent: a file it cannot read or decode (no regular file, beyond the picture
// budget of PngCodec, or too large for the memory there is) is left out, and its later read goes
// the ordinary way, which tells the problem on standard error. A file changed on disk since it
// was decoded (its time or size differ) is read again the ordinary way too. When the system
// makes no thread for the worker (a process limit), that is said once on standard error and
// every picture is read the ordinary way.
class DecodedImages {
public:
    // Starts decoding the files, in order, on the worker; an earlier batch is stopped and dropped.
    static void decodeAhead(std::vector<std::string> paths);
    // A new bitmap showing the file's decoded pixels; null when the worker has not decoded the file
    // (not yet, or not at all) or the file has changed since.
    static Ref<BitmapData> bitmapOf(const std::string& path);
    // The same for the file as it was opened (its time and size when opened are compared).
    static Ref<BitmapData> bitmapOf(const std::string& path, const DataFile& file);
    // Stops the worker and forgets every decoded picture.
    static void clear();
    // Waits until the worker has gone through its files (tests).
    static void waitUntilDone();
};

}  // namespace platform
