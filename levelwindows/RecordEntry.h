// The record entry window "Запись рекорда": the winner's name, saved into the levels file.
#pragma once

#include "kit/DialogWindow.h"
#include "levelsfile/LevelsFile.h"

#include <optional>

namespace brinova {

class Game;
class NameEdit;
class RecordsWindow;

class RecordEntry : public DialogWindow {
    Q_OBJECT
public:
    RecordEntry(Game& game, RecordsWindow& records, QWidget* parent = nullptr);

    // The level being played, as it was loaded: the record is written only there.
    // Also starts a new record's entry: earlier failures are forgotten.
    void setPlayedLevel(const LevelPlace& place);
    // ShowRecordEntry runs exec(); OK calls acceptRecord. When the record cannot
    // be saved, the window stays open for another try; when that try fails the same
    // way, the window closes and the box says the record is lost, so a player is never
    // trapped in a window that Esc does not close and that may have no close box.
    void acceptRecord();
    // Writes the file first, then sets the table row and RecordTime to the record the
    // file holds (a better one saved meanwhile is kept). Throws IoError.
    void SaveRecord();

protected:
    // The name field and OK, built when the window is first shown: a text field lays out its text.
    void buildContents() override;

private:
    Game& m_game;
    RecordsWindow& m_records;
    NameEdit* m_nameField = nullptr;
    std::optional<LevelPlace> m_played;
    // What the last failed save said, empty after a success.
    std::string m_lastFailure;
};

}  // namespace brinova
