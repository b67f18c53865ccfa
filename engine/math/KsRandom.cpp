/*
 * Implements the seeded generator's state handling and its drawing operations, and registers them
 * with the runtime for by-name use. All randomness flows through generate, which advances
 * internalSeed by one multiply-and-remainder step. drawUnit divides that state by the modulus, and
 * int_, float_, floatNormal and color build on it directly or through float_. Only internalSeed
 * holds the live state; initialSeed records where the sequence started, and setting it again
 * restarts the sequence. floatNormal keeps a spare value between calls, so each result depends on
 * the call before it.
 */
#include "engine/math/KsRandom.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

namespace {

// Clamps each channel to 0..255 and packs them as 0xAARRGGBB, so an alpha of 300 is stored as 255.
// An alpha of 128 or more sets the top bit, which makes the returned int negative.
int packColor(int red, int green, int blue, int alpha) {
    auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return static_cast<int>(clamp(alpha) << 24 | clamp(red) << 16 | clamp(green) << 8 |
                            clamp(blue));
}

}  // namespace

// _twoPI is set here because floatNormal relies on it. Without a seed, the constructor falls
// through to resetInitialSeed, which takes its seed from the platform's random source.
KsRandom::KsRandom(std::optional<int> seed) {
    _twoPI = std::numbers::pi + std::numbers::pi;
    if (seed) {
        set_initialSeed(*seed);
    } else {
        resetInitialSeed();
    }
}

// Keeps seeds in 1..2147483646. A state of 0, or of the modulus itself (which reduces to 0), would
// make every later step return 0 forever.
int KsRandom::rangeBound(int value) {
    if (value < 1) return 1;
    return value > 2147483646 ? 2147483646 : value;
}

int KsRandom::resetInitialSeed() {
    // Scales the platform's random value to the seed range; rangeBound lifts a zero product to 1.
    int seed = rangeBound(platform::toInt(platform::RuntimeRandom::random() * 2147483647.0));
    internalSeed = seed;
    initialSeed = seed;
    return seed;
}

// From state 1, the first call returns 48271 and the second returns 48271² mod 2147483647 =
// 182605794. The state stays in 1..2147483646 because the modulus is prime and the multiplier is
// not a multiple of it.
double KsRandom::generate() {
    // The product stays below 2^47, so the remainder is exact.
    internalSeed = std::fmod(internalSeed * MULTIPLIER, static_cast<double>(MODULUS));
    return internalSeed;
}

// Resets both the recorded start and the live state, then returns the bounded seed; for example,
// set_initialSeed(0) restarts from 1 and returns 1.
int KsRandom::set_initialSeed(int newSeed) {
    int seed = rangeBound(newSeed);
    internalSeed = seed;
    initialSeed = seed;
    return seed;
}

int KsRandom::get_currentSeed() { return platform::toInt(internalSeed); }

// Moves only the live state and leaves initialSeed at the original start, so currentSeed can save
// a position in the sequence and later resume it.
int KsRandom::set_currentSeed(int newSeed) {
    internalSeed = rangeBound(newSeed);
    return static_cast<int>(internalSeed);
}

int KsRandom::int_(int min, int max, const std::vector<int>* excludes) {
    // With the full default range and no excludes, the raw state (1..2147483646) is returned in
    // one step instead of scaling a unit draw.
    if (min == 0 && max == 2147483647 && !excludes) return platform::toInt(generate());
    // Equal bounds return without drawing, so the sequence does not advance.
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    // The span wraps like the engine's 32-bit Int; callers keep it below 2^31 - 1.
    int span =
        static_cast<int>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u);
    // Each rejected value costs another step, and the loop ends only on a value not in excludes,
    // so at least one value in the range must stay allowed.
    while (true) {
        // With min 1 and max 6, span is 6 and the unit draw lies strictly in (0, 1), so floor(u *
        // 6 + 1) is one of 1..6 and both ends are reachable.
        int value = platform::toInt(std::floor(drawUnit() * span + min));
        if (!excludes) return value;
        bool excluded = false;
        for (int e : *excludes) {
            if (e == value) {
                excluded = true;
                break;
            }
        }
        if (!excluded) return value;
    }
}

double KsRandom::float_(double min, double max, const std::vector<double>* excludes) {
    // The unit range returns drawUnit directly; equal bounds, as in int_, return without a step.
    if (min == 0 && max == 1 && !excludes) return drawUnit();
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    while (true) {
        double value = min + drawUnit() * (max - min);
        if (!excludes) return value;
        bool excluded = false;
        for (double e : *excludes) {
            // Compares with ==, so only a draw exactly equal to an excluded value is redrawn.
            if (e == value) {
                excluded = true;
                break;
            }
        }
        if (!excluded) return value;
    }
}

// Turns two unit draws into two independent normal values: theta = 2π·u1 and rho = sqrt(-2 ln(1 -
// u2)) give rho·cos θ now and rho·sin θ on the next call. The spare is scaled by the next call's
// mean and stdDev, not by the ones passed with this call.
double KsRandom::floatNormal(double mean, double stdDev) {
    if (_hasFloatNormalSpare) {
        _hasFloatNormalSpare = false;
        return mean + stdDev * _floatNormalRho * _floatNormalRand2;
    }
    _hasFloatNormalSpare = true;
    double theta = drawUnit() * _twoPI;
    // 1 - u lies in (0, 1), so the logarithm is finite and negative and rho is real.
    _floatNormalRho = std::sqrt(-2 * std::log(1 - drawUnit()));
    _floatNormalRand1 = std::cos(theta);
    _floatNormalRand2 = std::sin(theta);
    return mean + _floatNormalRho * stdDev * _floatNormalRand1;
}

// The draw lies in (0, 100), so a chance of 100 or more is always true, 0 or less is always false,
// and 25 is true about a quarter of the time.
bool KsRandom::bool_(double chance) { return float_(0, 100) < chance; }

int KsRandom::sign(double chance) { return float_(0, 100) < chance ? 1 : -1; }

// Subtracts each weight in turn from a draw in (0, total). With weights [1, 3] and a draw of 2.5,
// index 0 fails (1 ≤ 2.5), r becomes 1.5, and index 1 wins because 3 > 1.5.
int KsRandom::weightedPick(const std::vector<double>& weightsArray) {
    double total = 0;
    for (double weight : weightsArray) total += weight;
    double r = float_(0, total);
    for (std::size_t i = 0; i < weightsArray.size(); ++i) {
        if (weightsArray[i] > r) return static_cast<int>(i);
        r -= weightsArray[i];
    }
    // Empty or all-zero weights reach here: a total of 0 makes float_(0, 0) return 0, no weight
    // exceeds it, and index 0 comes back.
    return 0;
}

// Takes one byte of each bound by shift; the & 0xFF keeps the byte correct even when an ARGB bound
// with a high alpha is a negative int. int_ swaps reversed bytes, so a channel's min byte need not
// be below its max byte.
int KsRandom::channel(std::optional<int> min, std::optional<int> max, int shift) {
    int low = min ? (*min >> shift) & 0xFF : 0;
    int high = max ? (*max >> shift) & 0xFF : 255;
    return int_(low, high);
}

int KsRandom::color(std::optional<int> min, std::optional<int> max, std::optional<int> alpha,
                    bool greyScale) {
    // Greyscale ties green and blue to red only when a bound is given; with neither bound, each
    // channel is drawn on its own.
    bool bounded = min || max;
    // Channels are drawn in red, green, blue, alpha order, which fixes what a seed produces. A
    // supplied alpha or a bounded greyscale skips draws and shifts every later value.
    int red = channel(min, max, 16);
    int green = (greyScale && bounded) ? red : channel(min, max, 8);
    int blue = (greyScale && bounded) ? red : channel(min, max, 0);
    int a = alpha ? *alpha : channel(min, max, 24);
    return packColor(red, green, blue, a);
}

}  // namespace kestrel

namespace kestrel {

void KsRandom::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsRandom>("kestrel.math.KsRandom")
        .property("initialSeed", &KsRandom::get_initialSeed, &KsRandom::set_initialSeed,
                  &KsRandom::initialSeed)
        .property("currentSeed", &KsRandom::get_currentSeed, &KsRandom::set_currentSeed)
        .field("_hasFloatNormalSpare", &KsRandom::_hasFloatNormalSpare)
        .field("_floatNormalRand1", &KsRandom::_floatNormalRand1)
        .field("_floatNormalRand2", &KsRandom::_floatNormalRand2)
        .field("_twoPI", &KsRandom::_twoPI)
        .field("_floatNormalRho", &KsRandom::_floatNormalRho)
        .field("internalSeed", &KsRandom::internalSeed)
        .method("resetInitialSeed", &KsRandom::resetInitialSeed)
        .method(
            "int",
            [](KsRandom& r, const std::vector<Dynamic>& a) {
                std::vector<int> excludes;
                bool hasExcludes = a.size() > 2 && a[2].isArray();
                if (hasExcludes) {
                    for (int i = 0; i < a[2].length(); ++i) excludes.push_back(a[2].at(i).toInt());
                }
                // Missing or null bounds become 0 and 2147483647, so a bare int() call reaches
                // int_'s raw-state path. Only an array third argument is treated as excludes.
                return Dynamic(r.int_(a.size() > 0 && !a[0].isNull() ? a[0].toInt() : 0,
                                      a.size() > 1 && !a[1].isNull() ? a[1].toInt() : 2147483647,
                                      hasExcludes ? &excludes : nullptr));
            })
        .method("float",
                [](KsRandom& r, const std::vector<Dynamic>& a) {
                    std::vector<double> excludes;
                    bool hasExcludes = a.size() > 2 && a[2].isArray();
                    if (hasExcludes) {
                        for (int i = 0; i < a[2].length(); ++i)
                            excludes.push_back(a[2].at(i).toFloat());
                    }
                    return Dynamic(r.float_(a.size() > 0 && !a[0].isNull() ? a[0].toFloat() : 0,
                                            a.size() > 1 && !a[1].isNull() ? a[1].toFloat() : 1,
                                            hasExcludes ? &excludes : nullptr));
                })
        .method("floatNormal", &KsRandom::floatNormal, {Dynamic(0.0), Dynamic(1.0)})
        .method("bool", &KsRandom::bool_, {Dynamic(50.0)})
        .method("sign", &KsRandom::sign, {Dynamic(50.0)})
        .method("weightedPick", &KsRandom::weightedPick)
        .method("generate", &KsRandom::generate)
        .staticField("MULTIPLIER", &KsRandom::MULTIPLIER)
        .staticField("MODULUS", &KsRandom::MODULUS)
        .staticMethod("rangeBound", &KsRandom::rangeBound)
        .emptyFactory([] { return platform::Ref<platform::Object>(platform::make<KsRandom>()); })
        .factory([](const std::vector<Dynamic>& a) {
            std::optional<int> seed;
            // A missing or null first argument leaves the seed empty, so the new generator seeds
            // itself from the platform source.
            if (!a.empty() && !a[0].isNull()) seed = a[0].toInt();
            return platform::Ref<platform::Object>(platform::make<KsRandom>(seed));
        });
}

}  // namespace kestrel
