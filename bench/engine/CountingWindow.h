// A window that only counts the engine's calls, so a figure taken with it is the engine's own.
#pragma once

#include "engine/Game.h"

#include <cstdint>
#include <string>

namespace brinova::bench {

class CountingWindow final : public WindowOps {
public:
    long calls = 0;
    void PaintCell(std::uint8_t, std::uint8_t, std::uint8_t, PaintKind, std::int32_t) override { ++calls; }
    void RepaintLayers() override { ++calls; }
    void SetCaption(const std::string&) override { ++calls; }
    void SetMineCounter(const std::string&) override { ++calls; }
    void SetClock(bool) override { ++calls; }
    void ShowRecordEntry() override { ++calls; }
};

}  // namespace brinova::bench
