// The Levels submenu: filled from the levels file, grown by the editor, one check mark moved by hand.
#include "levels/windows/LevelCatalogue.h"

#include "engine/Game.h"
#include "levels/file/LevelsFile.h"
#include "kit/MessageBoxes.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace brinova {

LevelCatalogue::LevelCatalogue(QMenu* n2, Game& game, std::function<bool(int)> switchLevel, QObject* parent)
    : QObject(parent), m_n2(n2), m_game(game), m_switchLevel(std::move(switchLevel))
{
}

void LevelCatalogue::LoadLevelMenu()
{
    ReadLevelNames(LevelsFileName, [this](const std::string& name) {
        AddLevelMenuItem(QString::fromStdString(name).left(NameWidth));
    });
    // A file of fewer than two levels has no entry to check; start-up reports it when it loads level 2.
    if (m_entries.size() >= 2) {
        m_entries[1]->setChecked(true);
    }
}

void LevelCatalogue::AddLevelMenuItem(const QString& name)
{
    auto* entry = new QAction(name, m_n2);
    entry->setCheckable(true);
    connect(entry, &QAction::triggered, this, [this, entry] {
        guarded(m_n2, [&] { N13Click(entry); });
    });
    m_entries.append(entry);
    // Position = entries now owned: N13 holds position 0, so level k lands at position k.
    m_n2->insertAction(m_n2->actions().value(m_entries.size()), entry);
}

QAction* LevelCatalogue::entryOfLevel(int level) const { return m_entries.value(level - 1); }

void LevelCatalogue::N13Click(QAction* sender)
{
    QAction* previous = entryOfLevel(m_game.LevelIndex);
    if (previous != nullptr) {
        previous->setChecked(false);
    }
    sender->setChecked(true);

    // A switch that fails keeps the previous level, so its entry takes the mark back.
    bool switched = false;
    const auto restoreMark = qScopeGuard([&] {
        if (switched) {
            return;
        }
        sender->setChecked(false);
        if (previous != nullptr) {
            previous->setChecked(true);
        }
    });
    switched = m_switchLevel(static_cast<int>(m_n2->actions().indexOf(sender)));
}

QList<QAction*> LevelCatalogue::entries() const { return m_entries; }

}  // namespace brinova
