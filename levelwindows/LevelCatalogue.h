// The Levels submenu "Уровни": one checked entry per level of the file, each switching to its level.
#pragma once

#include "levelwindows/PackedTexts.h"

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
    // At most this many level entries stand in the submenu itself; a file with more
    // levels at start-up has them in submenus of consecutive levels ("1–1000"), each
    // filled when first opened, so that no menu grows beyond what a menu can hold.
    static constexpr int GroupSize = 1000;

    // `levelsMenu` is the Levels submenu and already holds the hidden template entry at position 0.
    // `switchLevel` is the main window's SwitchLevel; it returns false when the
    // switch failed and the previous level stays (the check mark then goes back).
    LevelCatalogue(QMenu* levelsMenu, Game& game, std::function<bool(int)> switchLevel, QObject* parent = nullptr);

    // Fills the submenu from the levels file and checks level 2's entry. Throws IoError.
    void LoadLevelMenu();
    void AddLevelMenuItem(const QString& name);
    // After the level editor appended the level `name` as level `number`. When that is
    // the level after the submenu's last, it gets its entry. Otherwise the file changed
    // under the game (another copy added levels, or the file was cut or replaced): the
    // names are read again and the submenu lists every level the file holds, in file
    // order. If the file cannot be read again, `name` alone is added.
    void AddAppendedLevel(const QString& name, int number);
    // The click of every level entry.
    void chooseLevel(QAction* sender);

    int levelCount() const { return static_cast<int>(m_names.size()); }
    QString levelName(int level) const { return m_names.at(static_cast<std::size_t>(level - 1)); }
    // The entry of level `level` (1-based), made now if its group was never opened; nullptr beyond the last.
    QAction* entryOfLevel(int level);
    // The menu holding level `level`'s entry: the submenu itself or the level's group.
    QMenu* menuOfLevel(int level);
    // Every level's entry in level order (each group is filled).
    QList<QAction*> entries();

private:
    bool grouped() const { return m_groupSize > 0; }
    // The group of level `level` (1-based), in a grouped catalogue.
    int groupOf(int level) const { return (level - 1) / m_groupSize; }
    // The group's submenu, made now with every group before it; nullptr beyond the last level.
    QMenu* groupMenu(int group);
    QString groupTitle(int group) const;
    // Makes the entries of the group's levels not yet in it.
    void fillGroup(int group);
    QAction* makeEntry(QMenu* menu, int level);
    // The entry of `level` if it exists already.
    QAction* madeEntry(int level) const;
    void setMark(int level, bool checked);
    // Makes the entries of the names held: in the submenu itself, or in groups.
    void makeEntries();
    // Lists `names` instead of the names held, keeping the entries of those that stay.
    void relist(const PackedTexts& names);

    QMenu* m_levelsMenu;
    Game& m_game;
    std::function<bool(int)> m_switchLevel;
    PackedTexts m_names;
    // Levels per group; 0 while the entries stand in the submenu itself.
    int m_groupSize = 0;
    QList<QMenu*> m_groups;
    // The level whose entry carries the check mark, 0 for none; an entry made later takes it then.
    int m_checked = 0;
};

}  // namespace brinova
