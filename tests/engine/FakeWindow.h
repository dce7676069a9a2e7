// A window that records every operation the engine calls, as one line of text each.
#pragma once

#include "engine/WindowOps.h"

#include <string>
#include <vector>

namespace brinova::test {

// Turns the paint kind into its enumerator's name for the recorded line.
inline const char* paintKindName(PaintKind kind)
{
    switch (kind) {
    case pkBlank: return "pkBlank";
    case pkFlag: return "pkFlag";
    case pkNumber: return "pkNumber";
    case pkMine: return "pkMine";
    }
    // Reached for any value outside the four listed kinds.
    return "?";
}

class FakeWindow : public WindowOps {
public:
    // One line per engine call, in call order; tests clear or swap it out between steps.
    std::vector<std::string> calls;

    // The byte-sized coordinates are widened to int by passing them to paintText.
    void PaintCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col, PaintKind kind,
                   std::int32_t number) override
    {
        calls.push_back(paintText(layer, row, col, kind, number));
    }
    void RepaintLayers() override { calls.push_back("RepaintLayers"); }
    void SetCaption(const std::string& text) override { calls.push_back("Caption " + text); }
    void SetMineCounter(const std::string& text) override { calls.push_back("MineCounter " + text); }
    void SetClock(bool on) override { calls.push_back(on ? "Clock on" : "Clock off"); }
    void ShowRecordEntry() override { calls.push_back("ShowRecordEntry"); }

    // Static, so tests and the flood reference build expected lines in exactly this form, e.g.
    // "PaintCell 1 1 1 pkMine 0".
    static std::string paintText(int layer, int row, int col, PaintKind kind, int number)
    {
        return "PaintCell " + std::to_string(layer) + " " + std::to_string(row) + " " + std::to_string(col) + " "
             + paintKindName(kind) + " " + std::to_string(number);
    }
};

}  // namespace brinova::test
