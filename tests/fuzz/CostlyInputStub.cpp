// A stand-in fuzz target whose inputs cost what they say, for the test of the fuzz check's
// limits: the check must count an input that runs long, one that never ends and one that asks
// for a huge block as findings. An input is one of
//   sleep <seconds>     sleeps that long;
//   allocate <MiB>      asks for one block of that size, untouched (only its size is seen);
// anything else returns at once, so the mutations the check makes of a seed cost nothing.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr std::size_t MIB = std::size_t(1) << 20;

// The number after `word ` in the input, when the input is exactly that; -1 otherwise.
long long amountAfter(const std::string& input, const std::string& word) {
    const std::string prefix = word + " ";
    if (input.compare(0, prefix.size(), prefix) != 0 || input.size() == prefix.size()) return -1;
    long long amount = 0;
    for (std::size_t i = prefix.size(); i < input.size(); ++i) {
        if (input[i] < '0' || input[i] > '9' || amount > 1000000) return -1;
        amount = amount * 10 + (input[i] - '0');
    }
    return amount;
}

void allocate(long long mebibytes) {
    void* volatile block = std::malloc(static_cast<std::size_t>(mebibytes) * MIB);
    std::free(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const long long seconds = amountAfter(input, "sleep"); seconds >= 0)
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    else if (const long long mebibytes = amountAfter(input, "allocate"); mebibytes >= 0)
        allocate(mebibytes);
    return 0;
}
