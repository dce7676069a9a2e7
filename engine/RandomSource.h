// The random source of mine placement, replaceable so a test can lay out a known board.
#pragma once

#include <cstdint>

namespace brinova {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Called at every NewBoard, before the mines are drawn.
    virtual void Reseed() = 0;
    // A uniformly distributed whole number in 0 .. n - 1, n >= 1.
    virtual std::int32_t Below(std::int32_t n) = 0;
};

}  // namespace brinova
