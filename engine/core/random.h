// The engine's seedable source of uniform random numbers.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 12345u) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Uniform in [0, 1], both ends included.
    float value() {
        return static_cast<float>(gen_() - std::mt19937::min()) / static_cast<float>(std::mt19937::max() - std::mt19937::min());
    }
    // Uniform in [min, max].
    float range(float min, float max) { return min + (max - min) * value(); }

private:
    std::mt19937 gen_;
};

}  // namespace engine
