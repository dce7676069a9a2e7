// The records window: a yellow header and one row of three labels per level, growing with new levels.
#include "levels/windows/RecordsWindow.h"

#include "kit/DialogParts.h"
#include "levels/file/LevelsFile.h"
#include "kit/Look.h"
#include "kit/MessageBoxes.h"

#include <QFrame>
#include <QLabel>

namespace brinova {

namespace {

constexpr int ClientWidth = 233;
constexpr int DesignedClientHeight = 129;
constexpr int DesignedPanelHeight = 113;
constexpr int PanelWidth = 217;
constexpr int FirstRowTop = 19;
constexpr int RowPitch = 17;
constexpr int AddedRowPitch = 16;
constexpr int NameLeft = 3;
constexpr int HolderLeft = 83;
constexpr int TimeLeft = 163;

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
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, look::yellow());
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    return label;
}

}  // namespace

void TForm5::setLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    // Measuring the text starts the font engine: a window not yet shown sizes its
    // rows when it is first built.
    if (isBuilt())
        label->adjustSize();
}

void TForm5::buildContents()
{
    for (QLabel* label : std::as_const(m_rowLabels))
        label->adjustSize();
}

TForm5::TForm5(QWidget* parent)
    : DialogWindow(QStringLiteral("Рекорды"), QSize(ClientWidth, DesignedClientHeight), parent)
{
    setObjectName(QStringLiteral("Form5"));
    m_panel = makeLoweredPanel(this, QRect(8, 8, PanelWidth, DesignedPanelHeight));
    makeHeaderLabel(m_panel, QStringLiteral("Label1"), QStringLiteral("Игра"), QRect(0, 0, 80, 16));
    makeBevelLine(m_panel, QStringLiteral("Bevel1"), QRect(80, 0, 25, 1000), BevelEdge::Left, QFrame::Raised);
    makeHeaderLabel(m_panel, QStringLiteral("Label2"), QStringLiteral("Имя"), QRect(82, 0, 80, 16));
    makeBevelLine(m_panel, QStringLiteral("Bevel2"), QRect(160, 0, 25, 1000), BevelEdge::Left, QFrame::Raised);
    makeHeaderLabel(m_panel, QStringLiteral("Label3"), QStringLiteral("Время"), QRect(162, 0, 55, 16));
    makeBevelLine(m_panel, QStringLiteral("Bevel3"), QRect(0, 16, PanelWidth, 25), BevelEdge::Top, QFrame::Raised);

    guarded(this, [this] { LoadRecordsTable(); });
}

void TForm5::addRow(int top, const QString& name, const QString& holder, const QString& time)
{
    // Created in this order so that level k's labels stand at places 3k-2, 3k-1 and 3k.
    auto* nameLabel = new QLabel(m_panel);
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->move(NameLeft, top);
    setLabelText(nameLabel, name);
    m_rowLabels.append(nameLabel);

    auto* holderLabel = new QLabel(m_panel);
    holderLabel->setTextFormat(Qt::PlainText);
    holderLabel->setGeometry(HolderLeft, top, holderLabel->width(), 16);
    setLabelText(holderLabel, holder);
    m_rowLabels.append(holderLabel);

    auto* timeLabel = new QLabel(m_panel);
    timeLabel->setTextFormat(Qt::PlainText);
    timeLabel->move(TimeLeft, top);
    setLabelText(timeLabel, time);
    m_rowLabels.append(timeLabel);

    // A row's labels read their own text; the column they stand in is said after it.
    const std::pair<QLabel*, QString> columns[] = {
        {nameLabel, QStringLiteral("Игра")}, {holderLabel, QStringLiteral("Имя")}, {timeLabel, QStringLiteral("Время")}};
    for (const auto& [label, column] : columns) {
        label->setAccessibleDescription(column);
        // A window never shown shows its rows with it; showing one now would measure its text.
        if (isBuilt())
            label->show();
    }
}

void TForm5::LoadRecordsTable()
{
    int rows = 0;
    ReadRecordRows(LevelsFileName, [&](const RecordRow& row) {
        addRow(FirstRowTop + RowPitch * rows, QString::fromStdString(row.name), QString::fromStdString(row.holder),
               QString::number(row.recordTime));
        ++rows;
    });
    m_panel->resize(m_panel->width(), FirstRowTop + RowPitch * rows);
    setClientSize(QSize(ClientWidth, 35 + RowPitch * rows));
}

void TForm5::AppendRow(const QString& name)
{
    addRow(m_panel->height(), name.left(NameWidth), QString(NameWidth, QLatin1Char(' ')),
           QString::number(NoRecordTime));
    m_panel->resize(m_panel->width(), m_panel->height() + AddedRowPitch);
    setClientSize(QSize(ClientWidth, height() + AddedRowPitch));
}

void TForm5::SetRecord(int levelIndex, const QString& paddedHolder, int seconds)
{
    // A table that failed to load may have no row for the level.
    if (levelIndex < 1 || 3 * levelIndex > m_rowLabels.size()) {
        return;
    }
    setLabelText(m_rowLabels[3 * levelIndex - 2], paddedHolder);
    setLabelText(m_rowLabels[3 * levelIndex - 1], QString::number(seconds));
}

void TForm5::showRecords()
{
    show();
    raise();
    activateWindow();
}

}  // namespace brinova
