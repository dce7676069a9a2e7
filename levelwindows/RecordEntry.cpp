// The record entry window: the winner's name, written into the levels file before anything shows it.
#include "levelwindows/RecordEntry.h"

#include "engine/Game.h"
#include "kit/DialogParts.h"
#include "levelsfile/IoErrors.h"
#include "levelsfile/LevelsFile.h"
#include "kit/NameEdit.h"
#include "levelwindows/RecordsWindow.h"
#include "kit/CaptionButton.h"
#include "kit/MessageBoxes.h"

namespace brinova {

TForm6::TForm6(Game& game, TForm5& records, QWidget* parent)
    : DialogWindow(QStringLiteral("Запись рекорда"), QSize(256, 49), parent), m_game(game), m_records(records)
{
    setObjectName(QStringLiteral("Form6"));
    // The name is confirmed only with OK; no key closes the window, as closing it
    // throws the new record away.
    setClosesOnEscape(false);
}

void TForm6::buildContents()
{
    QFrame* panel = makeLoweredPanel(this, QRect(8, 8, 241, 33));

    makeLabel(panel, QStringLiteral("Label1"), QStringLiteral("Ваше имя:"), QRect(12, 8, 53, 13));

    m_edit1 = new NameEdit(panel);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setGeometry(72, 6, 113, 21);
    m_edit1->setAccessibleName(QStringLiteral("Ваше имя"));

    auto* speedButton1 = new CaptionButton(QStringLiteral("OK"), panel);
    speedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1->setGeometry(192, 8, 41, 17);
    speedButton1->setAccessibleName(QStringLiteral("OK, сохранить рекорд"));
    connect(speedButton1, &QAbstractButton::clicked, this, [this] { guarded(this, [this] { SpeedButton1Click(); }); });
}

void TForm6::setPlayedLevel(const LevelPlace& place)
{
    m_played = place;
    m_lastFailure.clear();
}

void TForm6::SpeedButton1Click()
{
    try {
        SaveRecord();
    } catch (const IoError& e) {
        // The played level is gone from the file: another OK could only fail the same
        // way, and the box already says the record is not written.
        if (e.code() == LevelMoved) {
            m_lastFailure.clear();
            close();
            throw;
        }
        const bool again = e.what() == m_lastFailure;
        m_lastFailure = e.what();
        if (!again)
            throw IoError(e.code(), m_lastFailure + ". Рекорд пока не записан. Нажмите OK ещё раз, чтобы попробовать "
                                                    "снова; если не выйдет и тогда, окно закроется без записи");
        m_lastFailure.clear();
        close();
        throw IoError(e.code(), std::string(e.what()) + ". Рекорд не записан и потерян");
    }
    m_lastFailure.clear();
    close();
}

void TForm6::SaveRecord()
{
    // An entry never shown holds an empty name.
    ensureBuilt();
    const QString name = m_edit1->text();
    // The file first: the table and RecordTime show what the file holds afterwards,
    // which is the stored record when another copy of the game saved a better one.
    const RecordSave stored =
        m_played ? brinova::SaveRecord(LevelsFileName, *m_played, m_game.ElapsedSeconds, name.toStdString())
                 : brinova::SaveRecord(LevelsFileName, m_game.LevelIndex, m_game.ElapsedSeconds, name.toStdString());
    m_records.SetRecord(m_game.LevelIndex, QString::fromStdString(stored.holder), stored.recordTime);
    m_game.RecordTime = stored.recordTime;
}

}  // namespace brinova
