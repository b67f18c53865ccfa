#include "platform/media/DecodedSoundBudget.h"

#include <cstdio>

#include "platform/runtime/DataFile.h"

namespace platform {

namespace {

std::string inMiB(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

}  // namespace

DecodedSoundBudget& DecodedSoundBudget::instance() {
    // Never destroyed: a buffer released by a static destructor at exit still gives its bytes
    // back to it.
    static auto* budget = new DecodedSoundBudget();
    return *budget;
}

bool DecodedSoundBudget::take(std::int64_t bytes) {
    std::int64_t held = _held.load();
    do {
        if (bytes > limit() - held) return false;
    } while (!_held.compare_exchange_weak(held, held + bytes));
    return true;
}

std::string DecodedSoundBudget::refusal(std::int64_t wanted) const {
    std::string amounts = inMiB(held()) + " held";
    if (wanted >= 0) amounts += ", this one takes " + inMiB(wanted);
    return "the sounds held decoded would pass their budget of " +
           DataFile::sizeInWords(static_cast<std::uint64_t>(limit())) + " (" + amounts + ")";
}

}  // namespace platform
