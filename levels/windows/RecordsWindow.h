// The records window "Рекорды": one row of name, holder and time per level.
#pragma once

#include "kit/DialogWindow.h"

#include <QList>

class QFrame;
class QLabel;

namespace brinova {

class TForm5 : public DialogWindow {
    Q_OBJECT
public:
    // Reads the table from the levels file while it is created (FormCreate); a file
    // error there is shown in the error box and the rows read so far stay.
    explicit TForm5(QWidget* parent = nullptr);

    void LoadRecordsTable();
    // The second half of AppendLevel: the row of the level just appended.
    void AppendRow(const QString& name);
    // The record of level `levelIndex` changed (after the file was written).
    void SetRecord(int levelIndex, const QString& paddedHolder, int seconds);
    // N16Click: modeless, brought forward when already open; nothing is read again.
    void showRecords();

    QFrame* panel() const { return m_panel; }
    // The row labels in creation order: place 3k-2, 3k-1, 3k for level k (1-based).
    const QList<QLabel*>& rowLabels() const { return m_rowLabels; }

protected:
    // Fits the rows to their texts in the dialog font, which the window has from now on.
    void buildContents() override;

private:
    void setLabelText(QLabel* label, const QString& text);
    void addRow(int top, const QString& name, const QString& holder, const QString& time);

    QFrame* m_panel = nullptr;
    QList<QLabel*> m_rowLabels;
};

}  // namespace brinova
