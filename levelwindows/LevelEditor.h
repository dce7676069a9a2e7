// The level editor "Настройка": a name and four numbers, checked and appended to the levels file.
#pragma once

#include "kit/DialogWindow.h"

#include <functional>

namespace brinova {

class NameEdit;
class RecordsWindow;
class SpinEdit;

class LevelEditor : public DialogWindow {
    Q_OBJECT
public:
    // `addLevelMenuItem` gives the level just appended, with its number in the file, its
    // entry in the Levels submenu (the catalogue's AddAppendedLevel, which also brings
    // the submenu in line with a file changed under the game).
    LevelEditor(RecordsWindow& records, std::function<void(const QString&, int)> addLevelMenuItem, QWidget* parent = nullptr);

    // The Game menu's settings entry shows it with exec(); the add button calls addLevel.
    void addLevel();
    bool ValidateLevel();

protected:
    // The fields and the button, built when the window is first shown: a text field lays out its text.
    void buildContents() override;

private:
    RecordsWindow& m_records;
    std::function<void(const QString&, int)> m_addLevelMenuItem;
    NameEdit* m_nameField = nullptr;
    SpinEdit* m_depthField = nullptr;
    SpinEdit* m_rowsField = nullptr;
    SpinEdit* m_colsField = nullptr;
    SpinEdit* m_minesField = nullptr;
};

}  // namespace brinova
