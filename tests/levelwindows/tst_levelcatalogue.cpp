// The Levels submenu: order, hidden first entry, check marks, and the moves of the mark on a switch.
#include "LevelsFixture.h"

#include "levelwindows/LevelCatalogue.h"
#include "levelsfile/LevelsFile.h"
#include "kit/ClassicStyle.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

#include <stdexcept>

using namespace brinova;
using namespace brinova::test;

// Each test gets a fresh directory holding threeLevels, a game, and a "Уровни" menu whose first
// action is a hidden template. The catalogue's switch callback records the level and then defers
// to m_switchResult, which a test can replace so that switches fail or throw.
class TestLevelCatalogue : public QObject {
    Q_OBJECT

private slots:
    // The windows are drawn in the program's own style, as the player sees them.
    void initTestCase() { useClassicStyle(); }
    void init();
    void cleanup();

    void fillsSubmenuInFileOrderAfterHiddenEntry();
    void cutsLongNamesTo12Characters();
    void missingFileThrowsAndChecksNothing();
    void fileOfOneLevelChecksNothing();
    void tornAppendIsSaidOnceAndItsLevelsListed();
    void choosingEntryMovesMark_data();
    void choosingEntryMovesMark();
    void failingSwitchByExceptionShowsErrorAndRestoresMark();
    void addedLevelAppendsUncheckedChoosableEntry();
    void appendedLevelBringsInLevelsAddedByAnotherCopy_data();
    void appendedLevelBringsInLevelsAddedByAnotherCopy();
    void appendToAFileCutUnderTheGameListsWhatTheFileHolds_data();
    void appendToAFileCutUnderTheGameListsWhatTheFileHolds();
    void longFileGroupsEntriesThatOpenTheirOwnLevels();
    void submenuTallerThanTheScreenScrollsToItsLastEntry();

private:
    void choose(QAction* entry);
    // A file of `count` levels named "L1", "L2", ...
    QList<bool> marks() const;

    std::unique_ptr<LevelsDirectory> m_dir;
    std::unique_ptr<FakeWindow> m_window;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<QMenu> m_levelsMenu;
    // Tests check that this action stays first and invisible, and that the level entries follow
    // it.
    QAction* m_levelEntryTemplate = nullptr;
    std::unique_ptr<LevelCatalogue> m_catalogue;
    // Every level number passed to the switch callback, in order, whether the switch succeeded or
    // not.
    QList<int> m_switches;
    // The default set in init makes the level current and reports success. Tests replace it to
    // return false or to throw.
    std::function<bool(int)> m_switchResult;
};

void TestLevelCatalogue::init()
{
    m_dir = std::make_unique<LevelsDirectory>();
    m_dir->writeLevels(threeLevels());
    m_window = std::make_unique<FakeWindow>();
    m_game = std::make_unique<Game>(*m_window);
    m_levelsMenu = std::make_unique<QMenu>(QStringLiteral("Уровни"));
    m_levelEntryTemplate = m_levelsMenu->addAction(QStringLiteral("метододатель"));
    m_levelEntryTemplate->setVisible(false);
    m_switches.clear();
    // Like the main window's SwitchLevel: a successful switch makes the level current.
    m_switchResult = [this](int level) {
        m_game->LevelIndex = level;
        return true;
    };
    // The callback records the level before calling m_switchResult. A switch that fails or throws
    // is therefore still counted in m_switches.
    m_catalogue = std::make_unique<LevelCatalogue>(m_levelsMenu.get(), *m_game, [this](int level) {
        m_switches << level;
        return m_switchResult(level);
    });
}

void TestLevelCatalogue::cleanup()
{
    // Objects are reset in reverse order of creation: the catalogue first, since it refers to the
    // menu and the game. The directory goes last, which restores the working directory and clears
    // the message box hook.
    m_catalogue.reset();
    m_levelsMenu.reset();
    m_game.reset();
    m_window.reset();
    m_dir.reset();
}

void TestLevelCatalogue::choose(QAction* entry)
{
    // An entry's parent is the menu that shows it. In a grouped submenu that is the group's own
    // menu, so the popup and the click go there.
    auto* menu = qobject_cast<QMenu*>(entry->parent());
    QVERIFY(menu != nullptr);
    menu->popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // An entry of a long menu may lie beyond its scrolled part: bring it into view first.
    menu->setActiveAction(entry);
    const QRect place = menu->actionGeometry(entry);
    // If the active entry still lies outside the menu after scrolling, the click would miss it, so
    // the test fails here instead.
    QVERIFY(menu->rect().contains(place));
    // As a player does: the pointer comes along the entry to its middle, then clicks. A
    // menu takes no click from a pointer that has not moved since it opened (Qt 6.8 closes
    // it instead), which is where the last click left it when an entry is chosen again.
    const int steps = 8;
    for (int step = 0; step <= steps; ++step) {
        // Integer steps from two pixels inside the left edge to the centre. With place.left() 0
        // and centre x 60, step 4 gives 2 + 58 * 4 / 8 = 31.
        const int x = place.left() + 2 + (place.center().x() - place.left() - 2) * step / steps;
        QTest::mouseMove(menu, QPoint(x, place.center().y()));
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    // Polls until the menu hides, because the chosen entry closes it after the click returns.
    QTRY_VERIFY(!menu->isVisible());
}

QList<bool> TestLevelCatalogue::marks() const
{
    QList<bool> checked;
    // One flag per catalogue entry, in catalogue order: index i stands for level i + 1.
    for (QAction* entry : m_catalogue->entries()) {
        checked << entry->isChecked();
    }
    return checked;
}

void TestLevelCatalogue::fillsSubmenuInFileOrderAfterHiddenEntry()
{
    m_catalogue->LoadLevelMenu();

    const QList<QAction*> actions = m_levelsMenu->actions();
    // There are four actions: the template plus three entries. The entries have no action group,
    // so the single mark is not kept by a QActionGroup.
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions[0], m_levelEntryTemplate);
    QVERIFY(!m_levelEntryTemplate->isVisible());
    QCOMPARE(actions.mid(1), m_catalogue->entries());
    QStringList captions;
    for (QAction* entry : m_catalogue->entries()) {
        captions << entry->text();
        QVERIFY(entry->isCheckable());
        QCOMPARE(entry->parent(), m_levelsMenu.get());
        QVERIFY(entry->actionGroup() == nullptr);
    }
    QCOMPARE(captions, (QStringList{"Первый", "Второй", "Третий"}));
    // The game's level was not set here, and the mark still lands on the second entry.
    QCOMPARE(marks(), (QList<bool>{false, true, false}));
}

void TestLevelCatalogue::cutsLongNamesTo12Characters()
{
    m_dir->writeLevels(levelEntry(QStringLiteral("Очень длинное имя"), "3 3 3 1 09999", QString(12, ' '))
                       + levelEntry(QStringLiteral("Ровно12буква"), "3 3 3 1 09999", QString(12, ' ')));
    m_catalogue->LoadLevelMenu();
    // "Очень длинное имя" keeps its first 12 characters, "Очень длинно". "Ровно12буква" is exactly
    // 12 and stays whole.
    QCOMPARE(m_catalogue->entries()[0]->text(), QStringLiteral("Очень длинно"));
    QCOMPARE(m_catalogue->entries()[1]->text(), QStringLiteral("Ровно12буква"));
}

void TestLevelCatalogue::missingFileThrowsAndChecksNothing()
{
    m_dir->removeLevels();
    try {
        m_catalogue->LoadLevelMenu();
        QFAIL("a missing levels file must raise the file error");
    } catch (const IoError& error) {
        // The error text is the bare "File not found", with no full stop; the switch-failure test
        // shows one added when it is shown in a box.
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("File not found"));
    }
    // A failed load leaves no entries and the menu holds only the template.
    QVERIFY(m_catalogue->entries().isEmpty());
    QCOMPARE(m_levelsMenu->actions(), QList<QAction*>{m_levelEntryTemplate});
}

void TestLevelCatalogue::tornAppendIsSaidOnceAndItsLevelsListed()
{
    // A power cut while a level was added: the file's old bytes, then NULs where the entry should be.
    m_dir->writeLevels(threeLevels() + QByteArray(35, '\0'));
    m_catalogue->LoadLevelMenu();

    // The torn tail is reported once, in a box titled Brinova. The three whole levels are still
    // listed with the usual mark.
    QCOMPARE(m_dir->boxes.size(), 1);
    QVERIFY2(m_dir->boxes[0].startsWith(QStringLiteral("Brinova|Последний уровень, добавлявшийся в файл Levels.txt, "
                                                       "не дописан: запись оборвал сбой")),
             qPrintable(m_dir->boxes[0]));
    QStringList captions;
    for (QAction* entry : m_catalogue->entries())
        captions << entry->text();
    QCOMPARE(captions, (QStringList{"Первый", "Второй", "Третий"}));
    QCOMPARE(marks(), (QList<bool>{false, true, false}));
}

void TestLevelCatalogue::fileOfOneLevelChecksNothing()
{
    m_dir->writeLevels(levelEntry(QStringLiteral("Один"), "3 3 3 1 09999", QString(12, ' ')));
    m_catalogue->LoadLevelMenu();
    // A one-level file gets no mark, unlike the three-level file, where the second entry is
    // checked.
    QCOMPARE(marks(), QList<bool>{false});
}

void TestLevelCatalogue::choosingEntryMovesMark_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("switchSucceeds");
    QTest::addColumn<QList<bool>>("marksAfter");
    QTest::addColumn<int>("levelAfter");

    // `chosen` is a 1-based level and levelAfter is the game's LevelIndex. Triggering a checkable
    // action toggles it, so in "the checked level again" the catalogue must put the mark back.
    // Failed switches must also restore the mark on level 2.
    QTest::newRow("another level") << 3 << true << QList<bool>{false, false, true} << 3;
    QTest::newRow("the checked level again") << 2 << true << QList<bool>{false, true, false} << 2;
    QTest::newRow("failed switch keeps the previous mark") << 1 << false << QList<bool>{false, true, false} << 2;
    QTest::newRow("failed reload of the checked level") << 2 << false << QList<bool>{false, true, false} << 2;
}

void TestLevelCatalogue::choosingEntryMovesMark()
{
    QFETCH(int, chosen);
    QFETCH(bool, switchSucceeds);
    QFETCH(QList<bool>, marksAfter);
    QFETCH(int, levelAfter);

    m_catalogue->LoadLevelMenu();
    // Level 2 is made current to match the mark the load placed.
    m_game->LevelIndex = 2;
    if (!switchSucceeds) {
        m_switchResult = [](int) { return false; };
    }

    // Entries are 0-based, so level `chosen` is at chosen - 1.
    choose(m_catalogue->entries()[chosen - 1]);

    // The switch is asked for exactly once, even when it then fails.
    QCOMPARE(m_switches, QList<int>{chosen});
    QCOMPARE(marks(), marksAfter);
    QCOMPARE(m_game->LevelIndex, levelAfter);
}

void TestLevelCatalogue::failingSwitchByExceptionShowsErrorAndRestoresMark()
{
    m_catalogue->LoadLevelMenu();
    m_game->LevelIndex = 2;
    // The catalogue catches the thrown IoError instead of letting it escape the click.
    m_switchResult = [](int) -> bool { throw IoError(2, "File not found"); };

    choose(m_catalogue->entries()[0]);

    // The error text is shown with a full stop added, and the mark goes back to level 2.
    QCOMPARE(m_dir->boxes, QStringList{"Brinova|File not found."});
    QCOMPARE(marks(), (QList<bool>{false, true, false}));
}

void TestLevelCatalogue::addedLevelAppendsUncheckedChoosableEntry()
{
    m_catalogue->LoadLevelMenu();
    m_game->LevelIndex = 2;

    m_catalogue->AddLevelMenuItem(QStringLiteral("Новый"));

    // The new entry is action 4, after the template and the three levels. It starts unchecked.
    QCOMPARE(m_levelsMenu->actions().size(), 5);
    QCOMPARE(m_levelsMenu->actions()[4]->text(), QStringLiteral("Новый"));
    QCOMPARE(marks(), (QList<bool>{false, true, false, false}));

    choose(m_levelsMenu->actions()[4]);
    QCOMPARE(m_switches, QList<int>{4});
    // Choosing it switches to level 4 and moves the single mark there.
    QCOMPARE(marks(), (QList<bool>{false, false, false, true}));
}

void TestLevelCatalogue::appendedLevelBringsInLevelsAddedByAnotherCopy_data()
{
    QTest::addColumn<int>("addedByOther");
    QTest::addColumn<bool>("fileLost");
    QTest::addColumn<QStringList>("newEntries");

    // addedByOther is how many levels another copy appended before ours. fileLost removes the file
    // after our append, so the catalogue can read nothing more and adds only the entry it was
    // handed.
    QTest::newRow("alone") << 0 << false << QStringList{"L4"};
    QTest::newRow("after two levels of another copy") << 2 << false << QStringList{"L4", "L5", "L6"};
    QTest::newRow("file gone after the append") << 0 << true << QStringList{"Mine"};
}

void TestLevelCatalogue::appendedLevelBringsInLevelsAddedByAnotherCopy()
{
    QFETCH(int, addedByOther);
    QFETCH(bool, fileLost);
    QFETCH(QStringList, newEntries);

    m_dir->writeLevels(numberedLevels(3));
    m_catalogue->LoadLevelMenu();
    m_game->LevelIndex = 2;
    // The other copy's levels, then ours, the last in the file.
    m_dir->writeLevels(numberedLevels(3 + addedByOther + 1));
    if (fileLost)
        m_dir->removeLevels();

    // When the file is lost, the entry is named "Mine" and numbered 4, right after the three
    // listed levels.
    m_catalogue->AddAppendedLevel(fileLost ? QStringLiteral("Mine") : QStringLiteral("L%1").arg(4 + addedByOther),
                                  fileLost ? 4 : 4 + addedByOther);

    const QList<QAction*> entries = m_catalogue->entries();
    QCOMPARE(entries.size(), 3 + newEntries.size());
    for (int i = 0; i < newEntries.size(); ++i) {
        QAction* entry = entries[3 + i];
        QCOMPARE(entry->text(), newEntries[i]);
        QVERIFY(!entry->isChecked());
        // Each entry opens the level whose name it shows: L6 is level 6.
        m_switches.clear();
        choose(entry);
        // The new entry at position 3 + i opens level 4 + i.
        QCOMPARE(m_switches, QList<int>{4 + i});
    }
}

void TestLevelCatalogue::appendToAFileCutUnderTheGameListsWhatTheFileHolds_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // The file shrinks under the running game: 10 levels to 5, and 2500 to 1200. The second case
    // uses the grouped submenu, as in the 2500-level test.
    QTest::newRow("plain submenu") << 10 << 5;
    QTest::newRow("grouped submenu") << 2500 << 1200;
}

void TestLevelCatalogue::appendToAFileCutUnderTheGameListsWhatTheFileHolds()
{
    QFETCH(int, before);
    QFETCH(int, after);
    m_dir->writeLevels(numberedLevels(before));
    m_catalogue->LoadLevelMenu();
    m_game->LevelIndex = 2;
    m_dir->writeLevels(numberedLevels(after));

    // The file now holds `after` levels, so the append returns after + 1 however many the
    // catalogue listed.
    const int number = AppendLevel(LevelsFileName, "New", 3, 3, 3, 1, NoRecordTime);
    QCOMPARE(number, after + 1);
    m_catalogue->AddAppendedLevel(QStringLiteral("New"), number);

    const QList<QAction*> entries = m_catalogue->entries();
    // Entries past what the file holds are gone. The last entry is "New", and the mark stays on
    // level 2, the second entry.
    QCOMPARE(entries.size(), after + 1);
    QCOMPARE(entries[after - 1]->text(), QStringLiteral("L%1").arg(after));
    QCOMPARE(entries[after]->text(), QStringLiteral("New"));
    QCOMPARE(marks().count(true), 1);
    QVERIFY(entries[1]->isChecked());
    // The new level's entry opens the new level, the one named after it in the file.
    m_switches.clear();
    choose(entries[after]);
    QCOMPARE(m_switches, QList<int>{after + 1});
}

void TestLevelCatalogue::longFileGroupsEntriesThatOpenTheirOwnLevels()
{
    m_dir->writeLevels(numberedLevels(2500));
    m_catalogue->LoadLevelMenu();
    m_game->LevelIndex = 2;
    // The catalogue counts all 2500 levels even though their entries are not made yet.
    QCOMPARE(m_catalogue->levelCount(), 2500);

    // Opening the submenu makes the groups; a group's entries are made when it opens.
    m_levelsMenu->popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(m_levelsMenu.get()));
    QStringList groups;
    for (QAction* action : m_levelsMenu->actions().mid(1)) {
        QVERIFY(action->menu() != nullptr);
        QVERIFY(action->menu()->actions().isEmpty());
        groups << action->text();
    }
    // Groups hold up to 1000 levels each and are named by first and last level with an en dash.
    // The last one ends at 2500.
    QCOMPARE(groups, (QStringList{"1–1000", "1001–2000", "2001–2500"}));
    m_levelsMenu->hide();

    // The check mark waits in level 2's group until its entries are made.
    QVERIFY(m_catalogue->entryOfLevel(2)->isChecked());
    QCOMPARE(m_catalogue->menuOfLevel(2), m_levelsMenu->actions()[1]->menu());
    // These are the edges of the groups: 1 and 1000 bound the first, 1001 opens the second, and
    // 2500 closes the last.
    const int levels[] = {1, 1000, 1001, 2500};
    for (const int level : levels) {
        QAction* entry = m_catalogue->entryOfLevel(level);
        QCOMPARE(entry->text(), QStringLiteral("L%1").arg(level));
        m_switches.clear();
        choose(entry);
        QCOMPARE(m_switches, QList<int>{level});
    }
    // Reaching into all three groups has made every entry, so entries() now lists all 2500.
    QCOMPARE(m_catalogue->entries().size(), 2500);

    // A level added later joins the last group, which names it.
    m_catalogue->AddLevelMenuItem(QStringLiteral("Новый"));
    // The last group's name grows from "2001–2500" to "2001–2501".
    QCOMPARE(m_levelsMenu->actions().last()->text(), QStringLiteral("2001–2501"));
    QCOMPARE(m_catalogue->entryOfLevel(2501)->text(), QStringLiteral("Новый"));
    QCOMPARE(m_catalogue->menuOfLevel(2501), m_levelsMenu->actions().last()->menu());
}

void TestLevelCatalogue::submenuTallerThanTheScreenScrollsToItsLastEntry()
{
    m_dir->writeLevels(numberedLevels(300));
    m_catalogue->LoadLevelMenu();
    m_game->LevelIndex = 2;

    m_levelsMenu->popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(m_levelsMenu.get()));
    const QRect screen = m_levelsMenu->screen()->availableGeometry();
    // The popped-up menu fits within the screen's available area instead of running off it.
    QVERIFY(m_levelsMenu->height() <= screen.height());
    // The keyboard reaches the last entry: the menu scrolls it into view.
    QTest::keyClick(m_levelsMenu.get(), Qt::Key_End);
    QAction* last = m_catalogue->entryOfLevel(300);
    QCOMPARE(m_levelsMenu->activeAction(), last);
    const QRect lastPlace = m_levelsMenu->actionGeometry(last);
    QVERIFY(m_levelsMenu->rect().contains(lastPlace));
    // The last entry, reached by End, lies inside the menu and on the screen.
    QVERIFY(screen.contains(m_levelsMenu->mapToGlobal(lastPlace.center())));
    QTest::keyClick(m_levelsMenu.get(), Qt::Key_Return);
    QTRY_VERIFY(!m_levelsMenu->isVisible());
    // Return triggers the active entry, so level 300 is switched to and marked.
    QCOMPARE(m_switches, QList<int>{300});
    QVERIFY(last->isChecked());
}

QTEST_MAIN(TestLevelCatalogue)
#include "tst_levelcatalogue.moc"
