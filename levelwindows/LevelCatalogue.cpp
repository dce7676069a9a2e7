// The Levels submenu: filled from the levels file, grown by the editor, one check mark moved by hand.
#include "levelwindows/LevelCatalogue.h"

#include "engine/Game.h"
#include "levelsfile/LevelsFile.h"
#include "kit/MessageBoxes.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace brinova {

LevelCatalogue::LevelCatalogue(QMenu* levelsMenu, Game& game, std::function<bool(int)> switchLevel, QObject* parent)
    : QObject(parent), m_levelsMenu(levelsMenu), m_game(game), m_switchLevel(std::move(switchLevel))
{
    // The groups' own submenus are made when the Levels submenu first opens.
    connect(m_levelsMenu, &QMenu::aboutToShow, this, [this] {
        if (grouped())
            groupMenu(groupOf(levelCount()));
    });
}

void LevelCatalogue::LoadLevelMenu()
{
    // Only the names are kept while the file is read; the entries are made after it
    // (also after a failure, for the levels read), all in one go, or for a long file
    // group by group when a group is first opened.
    const auto entriesAfterAll = qScopeGuard([this] { makeEntries(); });
    ReadLevelNames(LevelsFileName, [this](const std::string& name) {
        m_names.append(QString::fromStdString(name));
    });
    // Read as it is, but before anything else happens the player learns why the
    // levels will look wrong, and that the game will write nothing into it.
    RequireCrLfLineEnds(LevelsFileName);
    // Said here once, at start-up; the game goes on with the levels before the cut-off
    // append, and the next level added takes its place.
    if (const auto notice = CutOffAppendNotice(LevelsFileName))
        showErrorBox(m_levelsMenu, QString::fromStdString(*notice));
    // A file of fewer than two levels has no entry to check; start-up reports it when it loads level 2.
    if (levelCount() >= 2)
        setMark(2, true);
}

void LevelCatalogue::makeEntries()
{
    if (levelCount() > GroupSize)
        m_groupSize = std::max(GroupSize, (levelCount() + GroupSize - 1) / GroupSize);
    else
        fillGroup(0);
}

void LevelCatalogue::AddLevelMenuItem(const QString& name)
{
    m_names.append(name.left(NameWidth));
    const int level = levelCount();
    if (!grouped()) {
        fillGroup(0);
        return;
    }
    // Groups not made yet are made when the submenu opens, and a group never opened
    // gets its entries when it is; a group already filled gets the new entry now.
    if (m_groups.isEmpty())
        return;
    const int group = groupOf(level);
    if (!groupMenu(group)->actions().isEmpty())
        fillGroup(group);
}

void LevelCatalogue::AddAppendedLevel(const QString& name, int number)
{
    if (number == levelCount() + 1) {
        AddLevelMenuItem(name);
        return;
    }
    PackedTexts names;
    try {
        ReadLevelNames(LevelsFileName, [&](const std::string& read) { names.append(QString::fromStdString(read)); });
    } catch (const IoError&) {
        // The level itself was written: it gets its entry, the rest waits for the next start.
        AddLevelMenuItem(name);
        return;
    }
    relist(names);
}

void LevelCatalogue::relist(const PackedTexts& names)
{
    const auto kept = static_cast<std::size_t>(levelCount());
    bool sameStart = names.size() >= kept;
    for (std::size_t i = 0; sameStart && i < kept; ++i)
        sameStart = names.at(i) == m_names.at(i);
    if (sameStart) {
        for (std::size_t i = kept; i < names.size(); ++i)
            AddLevelMenuItem(names.at(i));
        return;
    }
    // Levels gone or changed: the entries are made again from the file's names.
    if (grouped()) {
        for (QMenu* group : m_groups) {
            m_levelsMenu->removeAction(group->menuAction());
            delete group;
        }
        m_groups.clear();
    } else {
        for (QAction* entry : m_levelsMenu->actions().mid(1)) {
            m_levelsMenu->removeAction(entry);
            delete entry;
        }
    }
    m_groupSize = 0;
    m_names = names;
    if (m_checked > levelCount())
        m_checked = 0;
    makeEntries();
}

QString LevelCatalogue::groupTitle(int group) const
{
    const int first = group * m_groupSize + 1;
    return QStringLiteral("%1–%2").arg(first).arg(std::min(levelCount(), first + m_groupSize - 1));
}

QMenu* LevelCatalogue::groupMenu(int group)
{
    const int last = groupOf(levelCount());
    while (m_groups.size() <= std::min(group, last)) {
        const int index = static_cast<int>(m_groups.size());
        auto* menu = new QMenu(groupTitle(index), m_levelsMenu);
        connect(menu, &QMenu::aboutToShow, this, [this, index] { fillGroup(index); });
        m_levelsMenu->addMenu(menu);
        m_groups.append(menu);
    }
    // The last group's title names its last level, which moves as levels are added.
    if (!m_groups.isEmpty())
        m_groups.back()->setTitle(groupTitle(static_cast<int>(m_groups.size()) - 1));
    return m_groups.value(group);
}

void LevelCatalogue::fillGroup(int group)
{
    QMenu* menu = grouped() ? groupMenu(group) : m_levelsMenu;
    if (menu == nullptr)
        return;
    // The submenu itself holds the hidden template entry before its entries.
    const int before = grouped() ? group * m_groupSize : -1;
    const int end = grouped() ? std::min(levelCount(), (group + 1) * m_groupSize) : levelCount();
    for (int level = before + static_cast<int>(menu->actions().size()) + 1; level <= end; ++level)
        makeEntry(menu, level);
}

QAction* LevelCatalogue::makeEntry(QMenu* menu, int level)
{
    auto* entry = new QAction(levelName(level), menu);
    entry->setCheckable(true);
    entry->setChecked(level == m_checked);
    // The entry knows its level: that number, not where the entry stands, is what it opens.
    entry->setData(level);
    connect(entry, &QAction::triggered, this, [this, entry] {
        guarded(m_levelsMenu, [&] { chooseLevel(entry); });
    });
    menu->addAction(entry);
    return entry;
}

QAction* LevelCatalogue::madeEntry(int level) const
{
    if (level < 1 || level > levelCount())
        return nullptr;
    if (!grouped())
        return m_levelsMenu->actions().value(level);
    const int group = groupOf(level);
    return group < m_groups.size() ? m_groups[group]->actions().value((level - 1) % m_groupSize) : nullptr;
}

QAction* LevelCatalogue::entryOfLevel(int level)
{
    if (level < 1 || level > levelCount())
        return nullptr;
    fillGroup(grouped() ? groupOf(level) : 0);
    return madeEntry(level);
}

QMenu* LevelCatalogue::menuOfLevel(int level)
{
    QAction* entry = entryOfLevel(level);
    return entry ? qobject_cast<QMenu*>(entry->parent()) : nullptr;
}

QList<QAction*> LevelCatalogue::entries()
{
    QList<QAction*> all;
    all.reserve(levelCount());
    for (int level = 1; level <= levelCount(); ++level)
        all.append(entryOfLevel(level));
    return all;
}

void LevelCatalogue::setMark(int level, bool checked)
{
    if (checked)
        m_checked = level;
    else if (m_checked == level)
        m_checked = 0;
    if (QAction* entry = madeEntry(level))
        entry->setChecked(checked);
}

void LevelCatalogue::chooseLevel(QAction* sender)
{
    const int previous = m_game.LevelIndex;
    const int level = sender->data().toInt();
    setMark(previous, false);
    setMark(level, true);

    // A switch that fails keeps the previous level, so its entry takes the mark back.
    bool switched = false;
    const auto restoreMark = qScopeGuard([&] {
        if (switched)
            return;
        setMark(level, false);
        setMark(previous, true);
    });
    switched = m_switchLevel(level);
}

}  // namespace brinova
