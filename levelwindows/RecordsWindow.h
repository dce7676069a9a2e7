// The records window "Рекорды": one row of name, holder and time per level.
#pragma once

#include "kit/DialogWindow.h"
#include "levelwindows/PackedTexts.h"

#include <QList>

#include <cstdint>
#include <vector>

class QFrame;
class QLabel;
class QScrollBar;

namespace brinova {

class RecordsWindow : public DialogWindow {
    Q_OBJECT
public:
    // Reads the table from the levels file while it is created; a file
    // error there is shown in the error box and the rows read so far stay.
    explicit RecordsWindow(QWidget* parent = nullptr);

    void LoadRecordsTable();
    // The second half of AppendLevel: the row of `name`, appended as level `number`.
    // When that is the level after the table's last, its row is added. Otherwise the
    // file changed under the game: it is read again, and the table lists every level
    // it holds, in file order (rows of levels another copy added come in as rows
    // added in this run; levels gone or changed lay the table out afresh). If the file
    // cannot be read again, the row of `name` alone is added.
    void AppendRow(const QString& name, int number);
    // The record of level `levelIndex` changed (after the file was written).
    void SetRecord(int levelIndex, const QString& paddedHolder, int seconds);
    // The Game menu's records entry: modeless, brought forward when already open; nothing is read again.
    void showRecords();

    QFrame* panel() const { return m_panel; }
    int rowCount() const { return static_cast<int>(m_tops.size()); }
    // Level k's row (1-based) as the table shows it: name, holder and time.
    QStringList rowTexts(int level) const;
    // The labels of the rows in view, three a row in creation order (name, holder,
    // time), from the row of level firstShownRow() on. While every row fits in the
    // window these are all the rows: level k's labels stand at places 3k-2, 3k-1, 3k.
    // The labels are made with the window's other controls, so asking for them builds those.
    QList<QLabel*> rowLabels()
    {
        ensureBuilt();
        return m_rowLabels.mid(0, 3 * m_shownRows);
    }
    int firstShownRow() const { return m_first + 1; }
    // Shown only when the rows do not fit on the screen.
    QScrollBar* rowScrollBar()
    {
        ensureBuilt();
        return m_scroll;
    }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Makes the header, the scroll bar and the rows in view, fitted to their texts in the
    // dialog font, which the window has from now on.
    void buildContents() override;

private:
    // Sets a row label's text and fits the label to it, up to `columnEnd`, where its column ends.
    void setLabelText(QLabel* label, const QString& text, int columnEnd);
    void addRow(int top, const QString& name, const QString& holder, std::int32_t time);
    // A row added in this run: 16 pixels below the last, not the 17 of the rows made at creation.
    void addAppendedRow(const QString& name, const QString& holder, std::int32_t time);
    void clearRows();
    // Sizes the window and panel for the table, as high as designed while the screen
    // holds it and no higher than the screen allows, then shows the rows in view.
    void layoutRows();
    void showRows();
    int clientHeightLimit() const;

    QFrame* m_panel = nullptr;
    QScrollBar* m_scroll = nullptr;
    // The table: one entry per level, kept apart from the labels that show it.
    PackedTexts m_names;
    PackedTexts m_holders;
    std::vector<std::int32_t> m_times;
    std::vector<std::int32_t> m_tops;  // where each row stands on the panel, unscrolled
    // The panel's height as designed for the rows made: it sets the window's.
    int m_designedPanelHeight;
    // The first row in view (0-based) and how many are in view.
    int m_first = 0;
    int m_shownRows = 0;
    // Three labels per row in view; kept when fewer rows are in view, hidden.
    QList<QLabel*> m_rowLabels;
};

}  // namespace brinova
