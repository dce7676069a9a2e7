// LayerPanel: one layer panel, a painted grid of 16 x 16 cell buttons and one hover frame.
#pragma once

#include "kit/ButtonFace.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QImage;

namespace brinova {

class LayerPanel;

// An owned item of a panel: a cell button (index < RowCount * ColCount) or the
// hover frame (the last index). Items are light values, not widgets.
struct PanelItem {
    LayerPanel* panel = nullptr;
    std::int32_t index = -1;
};

class LayerPanel : public QWidget {
    Q_OBJECT
public:
    using DownHandler = std::function<void(PanelItem item, Qt::MouseButton button)>;
    using MoveHandler = std::function<void(PanelItem item)>;

    static constexpr int CellSize = 16;
    static constexpr int FrameSize = 15;

    explicit LayerPanel(QWidget* parent = nullptr);

    std::int32_t RowCount = 0;
    std::int32_t ColCount = 0;

    void CreateButtons(std::int32_t rows, std::int32_t cols, DownHandler onDown, MoveHandler onMove);
    void ClearButtons();

    // Items in creation order: the cells row by row, then the frame; 0 when never built.
    std::int32_t itemCount() const;
    std::int32_t cellCount() const { return static_cast<std::int32_t>(m_cells.size()); }
    PanelItem item(std::int32_t index) const;
    bool isFrame(std::int32_t index) const { return !m_cells.empty() && index == cellCount(); }
    // Left/top of an item within the panel.
    QPoint itemPos(std::int32_t index) const;
    // The item under a point of the panel: the frame when shown there (it lies
    // above the cells), else the cell, else -1.
    std::int32_t itemAt(QPoint pos) const;
    // The cell under a point, whatever lies above it; -1 off the grid.
    std::int32_t cellAt(QPoint pos) const;
    QRect cellRect(std::int32_t index) const;

    // The layer the panel shows, for the words assistive technology reads out.
    void setShownLayer(std::int32_t layer);
    std::int32_t shownLayer() const { return m_shownLayer; }

    // A cell's look; the image is shared, not owned. Unchanged looks cause no repaint.
    void setCellLook(std::int32_t index, ButtonStyle style, const QImage* image, const QString& imageName);
    ButtonStyle cellStyle(std::int32_t index) const { return m_cells.at(index).style; }
    // The name of the image the cell shows, empty for none.
    QString cellImageName(std::int32_t index) const { return m_cells.at(index).imageName; }

    void showFrameAt(QPoint pos);
    void hideFrame();
    bool frameVisible() const { return m_frameVisible; }
    QPoint framePos() const { return m_framePos; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Cell {
        ButtonStyle style = ButtonStyle::Raised;
        const QImage* image = nullptr;
        QString imageName;
    };

    QRect frameRect() const { return QRect(m_framePos, QSize(FrameSize, FrameSize)); }
    // After a build or teardown: no frame, hover or press survives it.
    void gridChanged();
    ButtonState cellState(std::int32_t index) const;
    void setHover(std::int32_t index);
    // Asks for the cell to be painted again; past ManyCellUpdates cells before the next
    // paint, the whole panel is asked for once instead.
    void updateCell(std::int32_t index);
    void paintUnbuilt(QPainter& painter);

    std::vector<Cell> m_cells;
    DownHandler m_onDown;
    MoveHandler m_onMove;
    QPoint m_framePos;
    bool m_frameVisible = false;
    std::int32_t m_hover = -1;
    // The cell the left button went down on; it keeps the mouse until the release.
    std::int32_t m_pressed = -1;
    bool m_pressedInside = false;
    std::int32_t m_shownLayer = 0;
    // Cells asked for since the last paint. A flood changes tens of thousands of cells
    // at once, and a region of that many pieces costs more to build than the panel
    // costs to paint.
    static constexpr int ManyCellUpdates = 64;
    // Up to this many cells in a paint's bounds (the four a moved frame can touch) are
    // drawn one by one; more are laid on one fill of the hidden look.
    static constexpr int FewCells = 4;
    int m_cellUpdates = 0;
};

}  // namespace brinova
