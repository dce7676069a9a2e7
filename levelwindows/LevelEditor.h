// The level editor "Настройка": a name and four numbers, checked and appended to the levels file.
#pragma once

#include "kit/DialogWindow.h"

#include <functional>

namespace brinova {

class NameEdit;
class TForm5;
class TSpinEdit;

class TForm4 : public DialogWindow {
    Q_OBJECT
public:
    // `addLevelMenuItem` gives the level just appended, with its number in the file, its
    // entry in the Levels submenu (the catalogue's AddAppendedLevel, which also brings
    // the submenu in line with a file changed under the game).
    TForm4(TForm5& records, std::function<void(const QString&, int)> addLevelMenuItem, QWidget* parent = nullptr);

    // N3Click shows it with exec().
    void Button2Click();
    bool ValidateLevel();

protected:
    // The fields and the button, built when the window is first shown: a text field lays out its text.
    void buildContents() override;

private:
    TForm5& m_records;
    std::function<void(const QString&, int)> m_addLevelMenuItem;
    NameEdit* m_edit1 = nullptr;
    TSpinEdit* m_spinEdit1 = nullptr;
    TSpinEdit* m_spinEdit2 = nullptr;
    TSpinEdit* m_spinEdit3 = nullptr;
    TSpinEdit* m_spinEdit4 = nullptr;
};

}  // namespace brinova
