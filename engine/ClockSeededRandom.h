// The random source of real games: a uniform generator reseeded from the clock.
#pragma once

#include "engine/RandomSource.h"

#include <random>

namespace brinova {

class ClockSeededRandom final : public RandomSource {
public:
    void Reseed() override;
    std::int32_t Below(std::int32_t n) override;

private:
    std::mt19937 m_generator;
};

}  // namespace brinova
