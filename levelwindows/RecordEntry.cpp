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

#include <algorithm>

namespace brinova {

RecordEntry::RecordEntry(Game& game, RecordsWindow& records, QWidget* parent)
    : DialogWindow(QStringLiteral("Запись рекорда"), QSize(256, 49), parent), m_game(game), m_records(records)
{
    setObjectName(QStringLiteral("Form6"));
    // The name is confirmed only with OK; no key closes the window, as closing it
    // throws the new record away.
    setClosesOnEscape(false);
}

void RecordEntry::buildContents()
{
    QFrame* panel = makeLoweredPanel(this, QRect(8, 8, 241, 33));

    makeLabel(panel, QStringLiteral("Label1"), QStringLiteral("Ваше имя:"), QRect(12, 8, 53, 13));

    m_nameField = new NameEdit(panel);
    m_nameField->setObjectName(QStringLiteral("Edit1"));
    m_nameField->setGeometry(72, 6, 113, 21);
    m_nameField->setAccessibleName(QStringLiteral("Ваше имя"));

    auto* okButton = new CaptionButton(QStringLiteral("OK"), panel);
    okButton->setObjectName(QStringLiteral("SpeedButton1"));
    okButton->setGeometry(192, 8, 41, 17);
    okButton->setAccessibleName(QStringLiteral("OK, сохранить рекорд"));
    connect(okButton, &QAbstractButton::clicked, this, [this] { guarded(this, [this] { acceptRecord(); }); });
}

void RecordEntry::setPlayedLevel(const LevelPlace& place)
{
    m_played = place;
    m_lastFailure.clear();
}

void RecordEntry::acceptRecord()
{
    // Stored, such a name would read as no holder at all: refused like a character the file cannot hold.
    ensureBuilt();
    const QString name = m_nameField->text();
    // A non-breaking space shows as blank as a space does.
    if (!name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); })) {
        m_nameField->showRefusal(QStringLiteral("Имя из одних пробелов в таблице рекордов не отличить от пустого: "
                                                "введите имя или сотрите пробелы"));
        return;
    }
    try {
        SaveRecord();
    } catch (const IoError& e) {
        // No call told whether the record reached the file: the next OK reads it there
        // first, so the window stays open for it however often this happens.
        if (e.outcomeUnknown()) {
            m_lastFailure.clear();
            throw IoError(e.code(), std::string(e.what()) + ". Записан ли рекорд, неизвестно: система не подтвердила "
                                                            "запись и не дала её отменить. Нажмите OK ещё раз: игра "
                                                            "прочтёт файл и запишет рекорд, только если его там нет");
        }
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

void RecordEntry::SaveRecord()
{
    // An entry never shown holds an empty name.
    ensureBuilt();
    const QString name = m_nameField->text();
    // The file first: the table and RecordTime show what the file holds afterwards,
    // which is the stored record when another copy of the game saved a better one.
    const RecordSave stored =
        m_played ? brinova::SaveRecord(LevelsFileName, *m_played, m_game.ElapsedSeconds, name.toStdString())
                 : brinova::SaveRecord(LevelsFileName, m_game.LevelIndex, m_game.ElapsedSeconds, name.toStdString());
    m_records.SetRecord(m_game.LevelIndex, QString::fromStdString(stored.holder), stored.recordTime);
    m_game.RecordTime = stored.recordTime;
}

}  // namespace brinova
