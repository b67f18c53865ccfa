#include "platform/media/SoftLimiter.h"

#include <cmath>

namespace platform {

float SoftLimiter::apply(float sample) {
    const float magnitude = std::fabs(sample);
    if (magnitude <= THRESHOLD) return sample;
    if (std::isnan(sample)) return 0.0f;
    // In double, so the bend is smooth even for huge sums; the result may round up to 1 in
    // float only for sums far beyond any mix, hence the ceiling.
    const double room = 1.0 - THRESHOLD;
    const double over = (static_cast<double>(magnitude) - THRESHOLD) / room;
    const double bent = THRESHOLD + room * over / (1.0 + over);
    const float limited = std::fmin(static_cast<float>(bent), CEILING);
    return std::signbit(sample) ? -limited : limited;
}

void SoftLimiter::apply(float* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = apply(samples[i]);
}

}  // namespace platform
