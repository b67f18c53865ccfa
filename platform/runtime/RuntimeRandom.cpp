#include "platform/runtime/RuntimeRandom.h"

#include <random>

namespace platform {

namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 instance{std::random_device{}()};
    return instance;
}

}  // namespace

double RuntimeRandom::random() {
    // The top 53 bits make every double in [0, 1) on the 2^-53 grid equally likely.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

int RuntimeRandom::randomInt(int max) {
    if (max <= 0) return 0;
    return static_cast<int>(generator()() % static_cast<std::uint64_t>(max));
}

void RuntimeRandom::seed(std::uint64_t value) { generator().seed(value); }

}  // namespace platform
