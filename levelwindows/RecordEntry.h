// The record entry window "Запись рекорда": the winner's name, saved into the levels file.
#pragma once

#include "kit/DialogWindow.h"

namespace brinova {

class Game;
class NameEdit;
class TForm5;

class TForm6 : public DialogWindow {
    Q_OBJECT
public:
    TForm6(Game& game, TForm5& records, QWidget* parent = nullptr);

    // ShowRecordEntry runs exec(); OK calls SpeedButton1Click.
    void SpeedButton1Click();
    // Writes the file first, then sets the table row and RecordTime to the record the
    // file holds (a better one saved meanwhile is kept). Throws IoError.
    void SaveRecord();

protected:
    // The name field and OK, built when the window is first shown: a text field lays out its text.
    void buildContents() override;

private:
    Game& m_game;
    TForm5& m_records;
    NameEdit* m_edit1 = nullptr;
};

}  // namespace brinova
