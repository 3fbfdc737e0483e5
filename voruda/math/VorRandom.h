#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Object.h"
#include "voruda/util/VorColor.h"

namespace voruda::math {

// The deterministic Lehmer generator (multiplier 48271, modulus 2147483647). Every operation
// consumes a fixed number of steps, so a sequence replays from a saved seed. The draws `int`,
// `float` and `bool` are int_, float_ and bool_ here (C++ keywords) and keep their names by
// name.
class VorRandom : public runtime::Object {
    RUNTIME_CLASS(VorRandom)

public:
    static constexpr double MULTIPLIER = 48271.0;
    static constexpr int32_t MODULUS = 2147483647;

    // Without a seed, seeded from the platform's random source.
    void construct(std::optional<int32_t> initialSeed = std::nullopt);

    static int32_t rangeBound(int32_t value);
    // The weight slice of the latest getObject call, shared by every generator.
    static std::optional<std::vector<double>>& _arrayFloatHelper();
    static void reset();

    template <class T>
    T getObject(const std::vector<T>& objects, std::optional<std::vector<double>> weightsArray = std::nullopt,
                int32_t startIndex = 0, std::optional<int32_t> endIndex = std::nullopt);
    int32_t resetInitialSeed();
    // Throws when Excludes leaves no value of the range to draw.
    int32_t int_(int32_t min = 0, int32_t max = 2147483647,
                 const std::optional<std::vector<int32_t>>& excludes = std::nullopt);
    double float_(double min = 0, double max = 1, const std::optional<std::vector<double>>& excludes = std::nullopt);
    double floatNormal(double mean = 0, double stdDev = 1);
    bool bool_(double chance = 50);
    int32_t sign(double chance = 50);
    int32_t weightedPick(const std::vector<double>& weightsArray);
    util::VorColor color(std::optional<util::VorColor> min = std::nullopt,
                         std::optional<util::VorColor> max = std::nullopt,
                         std::optional<int32_t> alpha = std::nullopt, bool greyScale = false);

    int32_t getInitialSeed() const { return initialSeed; }
    int32_t set_initialSeed(int32_t newSeed);
    int32_t get_currentSeed() const;
    int32_t set_currentSeed(int32_t newSeed);

    int32_t initialSeed = 1;
    bool _hasFloatNormalSpare = false;
    double _floatNormalRand1 = 0;
    double _floatNormalRand2 = 0;
    double _twoPI = 3.141592653589793 * 2;
    double _floatNormalRho = 0;
    double internalSeed = 1;

private:
    double generate();
};

template <class T>
T VorRandom::getObject(const std::vector<T>& objects, std::optional<std::vector<double>> weightsArray,
                       int32_t startIndex, std::optional<int32_t> endIndex) {
    if (objects.empty()) return T{};
    auto last = static_cast<int32_t>(objects.size()) - 1;
    if (!weightsArray) weightsArray = std::vector<double>(objects.size(), 1.0);
    int32_t end = endIndex ? *endIndex : last;
    startIndex = startIndex < 0 ? 0 : startIndex > last ? last : startIndex;
    end = end < 0 ? 0 : end > last ? last : end;
    if (end < startIndex) std::swap(startIndex, end);
    auto lastWeight = static_cast<int32_t>(weightsArray->size()) - 1;
    if (end > lastWeight) end = lastWeight;
    auto& slice = _arrayFloatHelper();
    slice = std::vector<double>();
    for (int32_t i = startIndex; i <= end; ++i) slice->push_back((*weightsArray)[static_cast<std::size_t>(i)]);
    return objects[static_cast<std::size_t>(startIndex + weightedPick(*slice))];
}

}  // namespace voruda::math
