// The layer view: cells to buttons and back, painting from cell codes, scrolling and the hover frames.
#pragma once

#include "engine/CellCodes.h"
#include "window/LayerPanel.h"

#include <array>
#include <cstdint>

namespace brinova {

class Game;
class PixelLabel;

PaintKind CellImageKind(CellCode code);
CellCode CellImageNumber(CellCode code);
std::int32_t RowOfButton(std::int32_t index, std::int32_t cols);
std::int32_t ColOfButton(std::int32_t index, std::int32_t cols);

class LayerView {
public:
    // Panels and labels are those of panel 1, 2 and 3, left to right.
    LayerView(Game& game, std::array<LayerPanel*, 3> panels, std::array<PixelLabel*, 3> layerLabels);

    void PaintCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col, PaintKind kind, std::int32_t number);
    void RepaintLayers();
    // The left and right arrows.
    void showNearerLayers();
    void showDeeperLayers();
    void showNeighbourFrames(PanelItem sender);

    // 1..3 for the view's panels, 0 for any other.
    int panelNumber(const LayerPanel* panel) const;

private:
    // Tells the panels and the number labels which layers are shown, for assistive technology.
    void nameShownLayers();

    Game& m_game;
    std::array<LayerPanel*, 3> m_panels;
    std::array<PixelLabel*, 3> m_labels;
};

}  // namespace brinova
