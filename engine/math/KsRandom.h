#pragma once

#include <optional>
#include <vector>

#include "platform/runtime/Array.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// The engine's seeded generator: Park-Miller's minimal standard generator (multiplier 48271,
// modulus 2^31 - 1) carried in doubles, so a seed fixes the whole sequence. Every drawing
// operation takes exactly one step per draw; `u` below is the drawn state / 2147483647, in (0, 1).
class KsRandom : public platform::Object {
public:
    static constexpr double MULTIPLIER = 48271.0;
    static constexpr int MODULUS = 2147483647;
    // The weights of the last getObject call.
    static inline std::vector<double> _arrayFloatHelper;

    int initialSeed = 1;
    bool _hasFloatNormalSpare = false;
    double _floatNormalRand1 = 0;
    double _floatNormalRand2 = 0;
    double _twoPI = 0;
    double _floatNormalRho = 0;
    double internalSeed = 1;

    // Seeds with `initialSeed`, or from the process's own random source when none is given.
    explicit KsRandom(std::optional<int> initialSeed = std::nullopt);

    static void registerClass();

    static int rangeBound(int value);

    virtual int resetInitialSeed();
    virtual int int_(int min = 0, int max = 2147483647, const std::vector<int>* excludes = nullptr);
    virtual double float_(double min = 0, double max = 1,
                          const std::vector<double>* excludes = nullptr);
    virtual double floatNormal(double mean = 0, double stdDev = 1);
    virtual bool bool_(double chance = 50);
    virtual int sign(double chance = 50);
    virtual int weightedPick(const std::vector<double>& weightsArray);
    // A member of `objects` picked by weight between two indices; T{} (null) when it is empty.
    template <typename T>
    T getObject(const std::vector<T>& objects, const std::vector<double>* weightsArray = nullptr,
                int startIndex = 0, std::optional<int> endIndex = std::nullopt) {
        if (objects.empty()) return T{};
        int last = static_cast<int>(objects.size()) - 1;
        std::vector<double> evenWeights;
        if (!weightsArray) {
            evenWeights.assign(objects.size(), 1.0);
            weightsArray = &evenWeights;
        }
        int end = endIndex.value_or(last);
        int start = clampIndex(startIndex, last);
        end = clampIndex(end, last);
        if (start > end) std::swap(start, end);
        end = std::min(end, static_cast<int>(weightsArray->size()) - 1);
        _arrayFloatHelper.clear();
        for (int i = start; i <= end; ++i) _arrayFloatHelper.push_back((*weightsArray)[i]);
        return objects[start + weightedPick(_arrayFloatHelper)];
    }
    template <typename T>
    T getObject(const platform::Array<T>& objects,
                const std::vector<double>* weightsArray = nullptr, int startIndex = 0,
                std::optional<int> endIndex = std::nullopt) {
        return getObject(objects.items(), weightsArray, startIndex, endIndex);
    }
    // A random ARGB colour with channels inside the bounds' channels.
    virtual int color(std::optional<int> min = std::nullopt, std::optional<int> max = std::nullopt,
                      std::optional<int> alpha = std::nullopt, bool greyScale = false);
    // One step of the generator: the next state.
    virtual double generate();
    int get_initialSeed() const { return initialSeed; }
    virtual int set_initialSeed(int newSeed);
    virtual int get_currentSeed();
    virtual int set_currentSeed(int newSeed);

private:
    double drawUnit() { return generate() / MODULUS; }
    static int clampIndex(int index, int last) {
        if (index < 0) index = 0;
        return index > last ? last : index;
    }
    int channel(std::optional<int> min, std::optional<int> max, int shift);
};

}  // namespace kestrel
