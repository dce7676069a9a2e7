// Random sources for tests: one that plays back a script, one with a fixed seed.
#pragma once

#include "engine/RandomSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace brinova::test {

// Answers the scripted numbers in order and notes the bound of every draw.
class ScriptedRandom : public RandomSource {
public:
    std::deque<std::int32_t> script;
    std::vector<std::int32_t> bounds;
    int reseeds = 0;

    void Reseed() override { ++reseeds; }
    std::int32_t Below(std::int32_t n) override
    {
        bounds.push_back(n);
        if (script.empty()) {
            ADD_FAILURE() << "the engine drew more numbers than scripted";
            return 0;
        }
        const std::int32_t value = script.front();
        script.pop_front();
        EXPECT_LT(value, n) << "scripted draw out of range";
        return value;
    }
};

// Reproducible boards for comparisons over many layouts.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : m_generator(seed) {}
    void Reseed() override {}
    std::int32_t Below(std::int32_t n) override
    {
        return std::uniform_int_distribution<std::int32_t>(0, n - 1)(m_generator);
    }

private:
    std::mt19937 m_generator;
};

}  // namespace brinova::test
