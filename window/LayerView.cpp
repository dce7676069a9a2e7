// The layer view: what each shown cell looks like, which layers are shown, where the frames stand.
#include "window/LayerView.h"

#include "engine/Game.h"
#include "kit/ImageSet.h"
#include "kit/PixelLabel.h"


namespace brinova {

namespace {

// The cell images by count, built once: a paint asks for one on every opened cell.
const QString& numberImageName(std::int32_t number)
{
    // Filled once on first call; at() throws std::out_of_range for a number outside 0 to 26.
    static const std::array<QString, 27> names = [] {
        std::array<QString, 27> n;
        for (int i = 0; i < 27; ++i)
            n[static_cast<std::size_t>(i)] = QStringLiteral("N%1").arg(i);
        return n;
    }();
    return names.at(static_cast<std::size_t>(number));
}

}  // namespace

PaintKind CellImageKind(CellCode code)
{
    // The tests run in this order, so a code at or above CellFlagBase is a flag whatever the later
    // tests would say of it.
    if (code >= CellFlagBase)
        return pkFlag;
    if (code == CellBlown)
        return pkMine;
    if (code >= CellOpenBase)
        return pkNumber;
    return pkBlank;
}

CellCode CellImageNumber(CellCode code)
{
    // Only codes from CellOpenBase up to but not including CellBlown give a count, e.g.
    // CellOpenBase + 5 gives 5; every other code gives 0.
    return code >= CellOpenBase && code < CellBlown ? static_cast<CellCode>(code - CellOpenBase) : CellCode{0};
}

// Indices run row by row from 0 and rows and columns from 1: with 9 columns, index 20 is row 3,
// column 3.
std::int32_t RowOfButton(std::int32_t index, std::int32_t cols) { return index / cols + 1; }

std::int32_t ColOfButton(std::int32_t index, std::int32_t cols) { return index % cols + 1; }

LayerView::LayerView(Game& game, std::array<LayerPanel*, 3> panels, std::array<PixelLabel*, 3> layerLabels)
    : m_game(game), m_panels(panels), m_labels(layerLabels)
{
    // Panels and labels are named for the starting layers before any repaint.
    nameShownLayers();
}

void LayerView::nameShownLayers()
{
    for (int p = 0; p < 3; ++p) {
        const std::int32_t layer = m_game.FirstLayer + p;
        m_panels[static_cast<std::size_t>(p)]->setShownLayer(layer);
        PixelLabel* label = m_labels[static_cast<std::size_t>(p)];
        const QString name = QStringLiteral("Номер слоя %1").arg(layer);
        // Each new name is announced: only a real change is.
        if (label->accessibleName() != name)
            label->setAccessibleName(name);
    }
}

int LayerView::panelNumber(const LayerPanel* panel) const
{
    for (int p = 0; p < 3; ++p) {
        if (m_panels[static_cast<std::size_t>(p)] == panel)
            return p + 1;
    }
    return 0;
}

void LayerView::PaintCell(std::uint8_t layer, std::uint8_t row, std::uint8_t col, PaintKind kind,
                          std::int32_t number)
{
    const std::int32_t first = m_game.FirstLayer;
    // Only the three shown layers, FirstLayer to FirstLayer + 2, have panels; a cell of any other
    // layer is not painted.
    if (layer < first || layer > first + 2)
        return;
    LayerPanel* panel = m_panels[static_cast<std::size_t>(layer - first)];
    // Rows and columns from 1 become a row-major index from 0: with 10 columns, row 2, column 3 is
    // index 12.
    const std::int32_t index = (row - 1) * m_game.Cols + (col - 1);
    static const QString flag = QStringLiteral("FLAG");
    static const QString mine = QStringLiteral("MINE");
    switch (kind) {
    case pkBlank:
        // Hidden and flagged cells stay raised; opened counts and the blown mine are drawn flat.
        panel->setCellLook(index, ButtonStyle::Raised, nullptr, QString());
        break;
    case pkFlag:
        panel->setCellLook(index, ButtonStyle::Raised, &images::image(flag), flag);
        break;
    case pkNumber:
        panel->setCellLook(index, ButtonStyle::Flat, &images::image(numberImageName(number)),
                           numberImageName(number));
        break;
    case pkMine:
        panel->setCellLook(index, ButtonStyle::Flat, &images::image(mine), mine);
        break;
    }
}

void LayerView::RepaintLayers()
{
    const std::int32_t first = m_game.FirstLayer;
    // The labels show their layer numbers before the cells are painted anew.
    for (int p = 0; p < 3; ++p)
        m_labels[static_cast<std::size_t>(p)]->setText(QString::number(first + p));
    nameShownLayers();
    for (int p = 1; p <= 3; ++p) {
        const std::int32_t layer = p + first - 1;
        for (std::int32_t r = 1; r <= m_game.Rows; ++r) {
            for (std::int32_t c = 1; c <= m_game.Cols; ++c) {
                const CellCode code = m_game.CellAt(layer, r, c);
                PaintCell(static_cast<std::uint8_t>(layer), static_cast<std::uint8_t>(r),
                          static_cast<std::uint8_t>(c), CellImageKind(code), CellImageNumber(code));
            }
        }
    }
}

void LayerView::showNearerLayers()
{
    // The first shown layer stops at 1; at the edge the click changes nothing and nothing is
    // repainted.
    if (m_game.FirstLayer != 1) {
        --m_game.FirstLayer;
        RepaintLayers();
    }
}

void LayerView::showDeeperLayers()
{
    // The first shown layer stops at Depth - 2, so all three panels keep a layer: with Depth 5 it
    // stops at 3, showing 3, 4 and 5.
    if (m_game.FirstLayer != m_game.Depth - 2) {
        ++m_game.FirstLayer;
        RepaintLayers();
    }
}

void LayerView::showNeighbourFrames(PanelItem sender)
{
    const int h = panelNumber(sender.panel);
    if (h == 0)
        return;
    const QPoint pos = sender.panel->itemPos(sender.index);
    auto panel = [this](int p) { return m_panels[static_cast<std::size_t>(p - 1)]; };
    // Each call sets the frame of all three panels: the hovered one hides its own, an edge panel
    // also hides the far edge panel's frame, and each neighbour shows one at the same place.
    panel(h)->hideFrame();
    if (h == 1)
        panel(3)->hideFrame();
    if (h == 3)
        panel(1)->hideFrame();
    if (h > 1)
        panel(h - 1)->showFrameAt(pos);
    if (h < 3)
        panel(h + 1)->showFrameAt(pos);
}

}  // namespace brinova
