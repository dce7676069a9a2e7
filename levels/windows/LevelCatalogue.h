// The Levels submenu "Уровни": one checked entry per level of the file, each switching to its level.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace brinova {

class Game;

class LevelCatalogue : public QObject {
    Q_OBJECT
public:
    // `n2` is the submenu of N2 and already holds the hidden N13 at position 0.
    // `switchLevel` is the main window's SwitchLevel; it returns false when the
    // switch failed and the previous level stays (the check mark then goes back).
    LevelCatalogue(QMenu* n2, Game& game, std::function<bool(int)> switchLevel, QObject* parent = nullptr);

    // Fills the submenu from the levels file and checks level 2's entry. Throws IoError.
    void LoadLevelMenu();
    void AddLevelMenuItem(const QString& name);
    // The click of every level entry.
    void N13Click(QAction* sender);

    // The level entries in creation order: entry k - 1 is level k.
    QList<QAction*> entries() const;

private:
    // The entry of level `level` (1-based), or nullptr.
    QAction* entryOfLevel(int level) const;

    QMenu* m_n2;
    Game& m_game;
    std::function<bool(int)> m_switchLevel;
    QList<QAction*> m_entries;
};

}  // namespace brinova
