// The clock-seeded random source.
#include "engine/ClockSeededRandom.h"

#include <cassert>
#include <chrono>

namespace brinova {

void ClockSeededRandom::Reseed()
{
    // The high-resolution clock, so two games started within one second still differ.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    m_generator.seed(seed);
}

std::int32_t ClockSeededRandom::Below(std::int32_t n)
{
    assert(n >= 1);
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(m_generator);
}

}  // namespace brinova
