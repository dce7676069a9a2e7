// The records window: a yellow header and one row of three labels per level, growing with new levels.
#include "levelwindows/RecordsWindow.h"

#include "kit/DialogParts.h"
#include "levelsfile/IoErrors.h"
#include "levelsfile/LevelsFile.h"
#include "kit/Look.h"
#include "kit/MessageBoxes.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace brinova {

namespace {

constexpr int ClientWidth = 233;
constexpr int DesignedPanelHeight = 113;
constexpr int PanelWidth = 217;
// The client area is the panel's height plus its margins of 8 above and below.
constexpr int PanelMargins = 16;
constexpr int FirstRowTop = 19;
constexpr int RowPitch = 17;
constexpr int AddedRowPitch = 16;
// The height a row needs to be in view: the holder label's.
constexpr int RowExtent = 16;
constexpr int NameLeft = 3;
constexpr int HolderLeft = 83;
constexpr int TimeLeft = 163;
// The lines between the columns: the left edges of the two vertical bevels.
constexpr int NameColumnLine = 80;
constexpr int HolderColumnLine = 160;
// The time column ends at the panel's frame.
constexpr int TimeColumnEnd = PanelWidth - 1;
// Room kept on the screen for the window's title bar and borders before they are known.
constexpr int FrameAllowance = 40;

QLabel* makeHeaderLabel(QWidget* panel, const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, panel);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    // Only size and weight: the family comes with the window's dialog font when the
    // window is first shown, so creating the window asks no font database.
    QFont font = label->font();
    font.setPixelSize(9);
    font.setBold(true);
    label->setFont(font);
    look::fillBackground(label, look::yellow());
    return label;
}

void makeHeader(QWidget* panel)
{
    makeHeaderLabel(panel, QStringLiteral("Label1"), QStringLiteral("Игра"), QRect(0, 0, 80, 16));
    makeBevelLine(panel, QStringLiteral("Bevel1"), QRect(NameColumnLine, 0, 25, 1000), BevelEdge::Left, QFrame::Raised);
    makeHeaderLabel(panel, QStringLiteral("Label2"), QStringLiteral("Имя"), QRect(82, 0, 80, 16));
    makeBevelLine(panel, QStringLiteral("Bevel2"), QRect(HolderColumnLine, 0, 25, 1000), BevelEdge::Left,
                  QFrame::Raised);
    makeHeaderLabel(panel, QStringLiteral("Label3"), QStringLiteral("Время"), QRect(162, 0, 55, 16));
    makeBevelLine(panel, QStringLiteral("Bevel3"), QRect(0, 16, PanelWidth, 25), BevelEdge::Top, QFrame::Raised);
}

QLabel* makeRowLabel(QWidget* panel, const QString& column)
{
    auto* label = new QLabel(panel);
    label->setTextFormat(Qt::PlainText);
    // A row's labels read their own text; the column they stand in is said after it.
    label->setAccessibleDescription(column);
    return label;
}

}  // namespace

void RecordsWindow::setLabelText(QLabel* label, const QString& text, int columnEnd)
{
    label->setText(text);
    label->adjustSize();
    // A column holds 77 pixels; twelve wide letters take more in the dialog font
    // ("ЖЖЖЖЖЖЖЖЖЖЖЖ" 122 in Liberation Sans, even "Жанна Шишкин" 80): the text is cut at
    // the column's line rather than run over it into the next column.
    if (label->x() + label->width() > columnEnd)
        label->resize(columnEnd - label->x(), label->height());
}

void RecordsWindow::buildContents()
{
    makeHeader(m_panel);

    // Inside the panel, along its right edge below the header, clear of the times.
    m_scroll = new QScrollBar(Qt::Vertical, m_panel);
    m_scroll->setObjectName(QStringLiteral("RowScrollBar"));
    m_scroll->setAccessibleName(QStringLiteral("Прокрутка рекордов"));
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int first) {
        m_first = first;
        showRows();
    });
    layoutRows();
}

RecordsWindow::RecordsWindow(QWidget* parent)
    : DialogWindow(QStringLiteral("Рекорды"), QSize(ClientWidth, DesignedPanelHeight + PanelMargins), parent),
      m_designedPanelHeight(DesignedPanelHeight)
{
    setObjectName(QStringLiteral("Form5"));
    // Only the panel and the table: the header, the scroll bar and the rows' labels are
    // made when the window is first shown, so start-up builds no controls it does not show.
    m_panel = makeLoweredPanel(this, QRect(8, 8, PanelWidth, DesignedPanelHeight));
    guarded(this, [this] { LoadRecordsTable(); });
}

void RecordsWindow::addRow(int top, const QString& name, const QString& holder, std::int32_t time)
{
    m_names.append(name);
    m_holders.append(holder);
    m_times.push_back(time);
    m_tops.push_back(top);
}

void RecordsWindow::LoadRecordsTable()
{
    // The rows read before a failure are shown too, in the designed window.
    const auto show = qScopeGuard([this] { layoutRows(); });
    int rows = 0;
    try {
        ReadRecordRows(LevelsFileName, [&](const RecordRow& row) {
            addRow(FirstRowTop + RowPitch * rows, QString::fromStdString(row.name),
                   QString::fromStdString(row.holder), row.recordTime);
            ++rows;
        });
    } catch (const IoError& e) {
        // The main window has said it already, in words about the line ends: one box is enough.
        if (e.code() != ForeignLineEnds)
            throw;
        return;
    }
    m_designedPanelHeight = FirstRowTop + RowPitch * rows;
}

void RecordsWindow::addAppendedRow(const QString& name, const QString& holder, std::int32_t time)
{
    addRow(m_designedPanelHeight, name, holder, time);
    m_designedPanelHeight += AddedRowPitch;
}

void RecordsWindow::clearRows()
{
    m_names = PackedTexts{};
    m_holders = PackedTexts{};
    m_times.clear();
    m_tops.clear();
    m_first = 0;
    m_designedPanelHeight = FirstRowTop;
    if (m_scroll != nullptr) {
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setValue(0);
    }
}

void RecordsWindow::AppendRow(const QString& name, int number)
{
    const auto layout = qScopeGuard([this] { layoutRows(); });
    if (number == rowCount() + 1) {
        addAppendedRow(name.left(NameWidth), QString(NameWidth, ' '), NoRecordTime);
        return;
    }
    std::vector<RecordRow> rows;
    try {
        ReadRecordRows(LevelsFileName, [&](const RecordRow& row) { rows.push_back(row); });
    } catch (const IoError&) {
        // The level itself was written: it gets its row, the rest waits for the next start.
        addAppendedRow(name.left(NameWidth), QString(NameWidth, ' '), NoRecordTime);
        return;
    }
    const auto held = static_cast<std::size_t>(rowCount());
    bool sameStart = rows.size() >= held;
    for (std::size_t i = 0; sameStart && i < held; ++i)
        sameStart = QString::fromStdString(rows[i].name) == m_names.at(i);
    if (!sameStart) {
        clearRows();
        for (const RecordRow& row : rows)
            addRow(FirstRowTop + RowPitch * rowCount(), QString::fromStdString(row.name),
                   QString::fromStdString(row.holder), row.recordTime);
        m_designedPanelHeight = FirstRowTop + RowPitch * rowCount();
        return;
    }
    for (std::size_t i = held; i < rows.size(); ++i)
        addAppendedRow(QString::fromStdString(rows[i].name), QString::fromStdString(rows[i].holder),
                       rows[i].recordTime);
}

void RecordsWindow::SetRecord(int levelIndex, const QString& paddedHolder, int seconds)
{
    // A table that failed to load may have no row for the level.
    if (levelIndex < 1 || levelIndex > rowCount())
        return;
    const auto row = static_cast<std::size_t>(levelIndex - 1);
    m_holders.replace(row, paddedHolder);
    m_times[row] = seconds;
    showRows();
}

QStringList RecordsWindow::rowTexts(int level) const
{
    if (level < 1 || level > rowCount())
        return {};
    const auto row = static_cast<std::size_t>(level - 1);
    return {m_names.at(row), m_holders.at(row), QString::number(m_times[row])};
}

int RecordsWindow::clientHeightLimit() const
{
    // A window not yet on a screen is given the primary one.
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return QWIDGETSIZE_MAX;
    const int frame = std::max(FrameAllowance, frameGeometry().height() - height());
    return screen->availableGeometry().height() - frame;
}

void RecordsWindow::layoutRows()
{
    // However small the screen, one row stays in view.
    const int client = std::min(m_designedPanelHeight + PanelMargins,
                                std::max(clientHeightLimit(), FirstRowTop + RowExtent + PanelMargins));
    setClientSize(QSize(ClientWidth, client));
    const int panelHeight = client - PanelMargins;
    m_panel->resize(PanelWidth, panelHeight);

    // The last row from which every later row is in view; 0 when all rows fit.
    const int rows = rowCount();
    int lastFirst = 0;
    if (rows > 0 && m_tops.back() + RowExtent > panelHeight) {
        auto fitsFrom = [&](int first) {
            return m_tops.back() - (m_tops[first] - m_tops.front()) + RowExtent <= panelHeight;
        };
        lastFirst = rows - 1;
        while (lastFirst > 0 && fitsFrom(lastFirst - 1))
            --lastFirst;
    }
    // Until the window is built there is no scroll bar, and the rows in view start at the first.
    if (m_scroll != nullptr) {
        const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        m_scroll->setGeometry(PanelWidth - 1 - width, FirstRowTop - 1, width, panelHeight - FirstRowTop);
        m_scroll->setVisible(lastFirst > 0);
        const QSignalBlocker quiet(m_scroll);
        m_scroll->setRange(0, lastFirst);
        m_first = m_scroll->value();
    }
    showRows();
    if (m_scroll != nullptr)
        m_scroll->setPageStep(std::max(1, m_shownRows));
}

void RecordsWindow::showRows()
{
    const int rows = rowCount();
    const int shift = rows > 0 ? m_tops[static_cast<std::size_t>(m_first)] - m_tops.front() : 0;
    int shown = 0;
    for (int row = m_first; row < rows; ++row, ++shown) {
        const auto at = static_cast<std::size_t>(row);
        const int top = m_tops[at] - shift;
        if (top + RowExtent > m_panel->height())
            break;
        // Only counted until the window is first shown, which makes their labels: most
        // games never open the records, and start-up need not build labels for them.
        if (!isBuilt())
            continue;
        // Created in this order so that the rows' labels stand at places 3k-2, 3k-1 and 3k.
        if (m_rowLabels.size() < 3 * (shown + 1)) {
            m_rowLabels.append(makeRowLabel(m_panel, QStringLiteral("Игра")));
            m_rowLabels.append(makeRowLabel(m_panel, QStringLiteral("Имя")));
            m_rowLabels.append(makeRowLabel(m_panel, QStringLiteral("Время")));
        }
        QLabel* name = m_rowLabels[3 * shown];
        QLabel* holder = m_rowLabels[3 * shown + 1];
        QLabel* time = m_rowLabels[3 * shown + 2];
        name->move(NameLeft, top);
        setLabelText(name, m_names.at(at), NameColumnLine);
        holder->setGeometry(HolderLeft, top, holder->width(), 16);
        setLabelText(holder, m_holders.at(at), HolderColumnLine);
        time->move(TimeLeft, top);
        setLabelText(time, QString::number(m_times[at]), TimeColumnEnd);
        for (QLabel* label : {name, holder, time})
            label->show();
    }
    m_shownRows = shown;
    for (qsizetype i = 3 * shown; i < m_rowLabels.size(); ++i)
        m_rowLabels[i]->hide();
}

void RecordsWindow::wheelEvent(QWheelEvent* event)
{
    if (m_scroll != nullptr && m_scroll->isVisible())
        QCoreApplication::sendEvent(m_scroll, event);
    else
        DialogWindow::wheelEvent(event);
}

void RecordsWindow::keyPressEvent(QKeyEvent* event)
{
    static const std::pair<int, QAbstractSlider::SliderAction> keys[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},  {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub}, {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},    {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [key, action] : keys) {
        if (event->key() == key && m_scroll != nullptr && m_scroll->isVisible()) {
            m_scroll->triggerAction(action);
            return;
        }
    }
    DialogWindow::keyPressEvent(event);
}

void RecordsWindow::showRecords()
{
    show();
    raise();
    activateWindow();
}

}  // namespace brinova
