// The layer panel: builds, paints and hit-tests its grid of cell buttons and its hover frame.
#include "window/LayerPanel.h"

#include "kit/FrameBevel.h"
#include "window/LayerPanelAccessible.h"
#include "kit/Look.h"

#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace brinova {

namespace {

// Drawing cache: every look a cell can have (raised or flat; resting, under the pointer
// or held; which picture) drawn once over the panel's face and kept. A cell is then
// painted with one copy, nothing to blend, which keeps a flag's paint as cheap as the
// bare cell it stands for. The game's looks (two styles, three states, 29 pictures and
// none) make a small set; pictures made on the fly (tests) must not grow it for ever.
// The reference holds until the next call.
const QImage& cellFace(ButtonStyle style, ButtonState state, const QImage* image, qreal pixelRatio)
{
    static std::array<QHash<qint64, QImage>, 6> faces;
    static qreal facesRatio = 0;
    if (pixelRatio != facesRatio) {
        for (auto& looks : faces)
            looks.clear();
        facesRatio = pixelRatio;
    }
    auto& looks = faces[static_cast<std::size_t>(style) * 3 + static_cast<std::size_t>(state)];
    const qint64 key = image != nullptr ? image->cacheKey() : 0;
    auto found = looks.find(key);
    if (found == looks.end()) {
        if (looks.size() >= 64)
            looks.clear();
        const QSize cell(LayerPanel::CellSize, LayerPanel::CellSize);
        QImage face(cell * pixelRatio, QImage::Format_RGB32);
        face.setDevicePixelRatio(pixelRatio);
        // A flat button draws nothing behind itself: the panel's face shows through.
        face.fill(look::buttonFace());
        QPainter painter(&face);
        drawButton(painter, QRect(QPoint(0, 0), cell), style, state, image);
        painter.end();
        found = looks.insert(key, face);
    }
    return *found;
}

// The hidden look along a strip of cells, so that many hidden cells are laid down with a
// few straight copies. A fill with the face as a picture brush would do the same in one
// call, but Qt fills a large area with a picture on helper threads, and the first paint
// would pay for starting them.
constexpr int StripCells = 16;

const QImage& hiddenStrip(qreal pixelRatio)
{
    static QImage strip;
    if (strip.isNull() || strip.devicePixelRatio() != pixelRatio) {
        const QImage face = cellFace(ButtonStyle::Raised, ButtonState::Rest, nullptr, pixelRatio);
        strip = QImage(QSize(StripCells * LayerPanel::CellSize, LayerPanel::CellSize) * pixelRatio, QImage::Format_RGB32);
        strip.setDevicePixelRatio(pixelRatio);
        QPainter painter(&strip);
        for (int i = 0; i < StripCells; ++i)
            painter.drawImage(QPoint(i * LayerPanel::CellSize, 0), face);
    }
    return strip;
}

}  // namespace

LayerPanel::LayerPanel(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted here, and the pointer is followed without a button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    installLayerPanelAccessibility();
}

void LayerPanel::CreateButtons(std::int32_t rows, std::int32_t cols, DownHandler onDown, MoveHandler onMove)
{
    ColCount = cols;
    RowCount = rows;
    resize(cols * CellSize, rows * CellSize);
    m_cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Cell{});
    m_onDown = std::move(onDown);
    m_onMove = std::move(onMove);
    m_framePos = QPoint(0, 0);
    gridChanged();
}

void LayerPanel::ClearButtons()
{
    m_cells.clear();
    m_onDown = nullptr;
    m_onMove = nullptr;
    gridChanged();
}

void LayerPanel::gridChanged()
{
    m_frameVisible = false;
    m_hover = -1;
    m_pressed = -1;
    update();
    if (accessibilityListening())
        notifyGridRebuilt(*this);
}

std::int32_t LayerPanel::itemCount() const { return m_cells.empty() ? 0 : cellCount() + 1; }

PanelItem LayerPanel::item(std::int32_t index) const
{
    return PanelItem{const_cast<LayerPanel*>(this), index};
}

QPoint LayerPanel::itemPos(std::int32_t index) const
{
    if (isFrame(index))
        return m_framePos;
    return cellRect(index).topLeft();
}

QRect LayerPanel::cellRect(std::int32_t index) const
{
    return QRect((index % ColCount) * CellSize, (index / ColCount) * CellSize, CellSize, CellSize);
}

std::int32_t LayerPanel::itemAt(QPoint pos) const
{
    if (m_cells.empty())
        return -1;
    if (m_frameVisible && frameRect().contains(pos))
        return cellCount();
    return cellAt(pos);
}

std::int32_t LayerPanel::cellAt(QPoint pos) const
{
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= ColCount * CellSize || pos.y() >= RowCount * CellSize)
        return -1;
    return (pos.y() / CellSize) * ColCount + pos.x() / CellSize;
}

void LayerPanel::setCellLook(std::int32_t index, ButtonStyle style, const QImage* image, const QString& imageName)
{
    if (index < 0 || index >= cellCount())
        return;
    Cell& cell = m_cells[static_cast<std::size_t>(index)];
    if (cell.style == style && cell.image == image)
        return;
    cell.style = style;
    cell.image = image;
    cell.imageName = imageName;
    updateCell(index);
    if (accessibilityListening())
        notifyCellLookChanged(*this, index);
}

void LayerPanel::setShownLayer(std::int32_t layer)
{
    if (layer == m_shownLayer)
        return;
    m_shownLayer = layer;
    if (accessibilityListening())
        notifyShownLayerChanged(*this);
}

void LayerPanel::showFrameAt(QPoint pos)
{
    if (m_frameVisible && m_framePos == pos)
        return;
    if (m_frameVisible)
        update(frameRect());
    m_framePos = pos;
    m_frameVisible = true;
    update(frameRect());
}

void LayerPanel::hideFrame()
{
    if (!m_frameVisible)
        return;
    m_frameVisible = false;
    update(frameRect());
}

ButtonState LayerPanel::cellState(std::int32_t index) const
{
    if (index == m_pressed && m_pressedInside)
        return ButtonState::Down;
    if (index == m_hover)
        return ButtonState::Hover;
    return ButtonState::Rest;
}

void LayerPanel::updateCell(std::int32_t index)
{
    if (index < 0 || index >= cellCount() || m_cellUpdates > ManyCellUpdates)
        return;
    if (++m_cellUpdates > ManyCellUpdates)
        update();
    else
        update(cellRect(index));
}

void LayerPanel::setHover(std::int32_t index)
{
    if (index == m_hover)
        return;
    updateCell(m_hover);
    m_hover = index;
    updateCell(m_hover);
}

void LayerPanel::paintUnbuilt(QPainter& painter)
{
    // The designed empty panel: face colour inside a lowered one-pixel bevel.
    const QRect all = rect();
    painter.fillRect(all, look::buttonFace());
    painter.fillRect(QRect(0, 0, all.width(), 1), look::buttonShadow());
    painter.fillRect(QRect(0, 0, 1, all.height()), look::buttonShadow());
    painter.fillRect(QRect(0, all.height() - 1, all.width(), 1), look::buttonLight());
    painter.fillRect(QRect(all.width() - 1, 0, 1, all.height()), look::buttonLight());
}

void LayerPanel::paintEvent(QPaintEvent* event)
{
    m_cellUpdates = 0;
    QPainter painter(this);
    if (m_cells.empty()) {
        paintUnbuilt(painter);
        return;
    }
    // The panel is exactly the size of its grid, so the cells cover it.
    const QRect dirty = event->rect();
    const int firstCol = std::max(0, dirty.left() / CellSize);
    const int lastCol = std::min(ColCount - 1, dirty.right() / CellSize);
    const int firstRow = std::max(0, dirty.top() / CellSize);
    const int lastRow = std::min(RowCount - 1, dirty.bottom() / CellSize);
    const qreal pixelRatio = devicePixelRatio();
    // Hidden cells, the most of a fresh board, are laid down first, a strip of them at a
    // time, and only the other cells drawn one by one over them. A press or a move of the
    // frame asks for a few cells only: each is drawn alone, since laying the strips down
    // costs more than the copies it saves.
    const bool few = (lastCol - firstCol + 1) * (lastRow - firstRow + 1) <= FewCells;
    if (!few) {
        const QImage& strip = hiddenStrip(pixelRatio);
        for (int r = firstRow; r <= lastRow; ++r) {
            for (int c = firstCol; c <= lastCol; c += StripCells) {
                const int cells = std::min(StripCells, lastCol - c + 1);
                painter.drawImage(QPointF(c * CellSize, r * CellSize), strip,
                                  QRectF(0, 0, cells * CellSize * pixelRatio, CellSize * pixelRatio));
            }
        }
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            const std::int32_t index = r * ColCount + c;
            const Cell& cell = m_cells[static_cast<std::size_t>(index)];
            const ButtonState state = cellState(index);
            if (!few && state == ButtonState::Rest && cell.style == ButtonStyle::Raised && cell.image == nullptr)
                continue;
            painter.drawImage(QPoint(c * CellSize, r * CellSize), cellFace(cell.style, state, cell.image, pixelRatio));
        }
    }
    // Clear inside: the cell beneath shows through.
    if (m_frameVisible && dirty.intersects(frameRect()))
        drawOutline(painter, frameRect(), look::yellow());
}

void LayerPanel::mousePressEvent(QMouseEvent* event)
{
    const std::int32_t index = itemAt(event->position().toPoint());
    // The frame has no press event; a press on it does nothing.
    if (index < 0 || isFrame(index))
        return;
    if (event->button() == Qt::LeftButton) {
        m_pressed = index;
        m_pressedInside = true;
        updateCell(index);
    }
    if (m_onDown)
        m_onDown(item(index), event->button());
}

void LayerPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressed >= 0 && !(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere (a modal window opened during the press).
        updateCell(m_pressed);
        m_pressed = -1;
    }
    if (m_pressed >= 0 && m_pressed < cellCount()) {
        // The pressed cell keeps the mouse: it is the one that reports the moves.
        const bool inside = cellRect(m_pressed).contains(pos);
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            updateCell(m_pressed);
        }
        if (m_onMove)
            m_onMove(item(m_pressed));
        return;
    }
    const std::int32_t index = itemAt(pos);
    setHover(index >= 0 && !isFrame(index) ? index : -1);
    if (index >= 0 && m_onMove)
        m_onMove(item(index));
}

void LayerPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed >= 0) {
        updateCell(m_pressed);
        m_pressed = -1;
    }
}

void LayerPanel::leaveEvent(QEvent*)
{
    setHover(-1);
}

}  // namespace brinova
