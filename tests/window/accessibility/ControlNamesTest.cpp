// Names of every control, menu entry and window part as assistive technology reads them.
#include "AllWindows.h"
#include "Tree.h"

#include "dialogs/Contact.h"
#include "window/MenuBar.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace brinova {
namespace {

// Borders, bevels and bare drawing areas: nothing a reader stops at.
bool isDecoration(QAccessibleInterface* node)
{
    // A node counts as decoration by its role alone, but the walk below skips it only when it also
    // has no name, so a named client area such as the about box's picture is still checked for a
    // Russian name.
    return node->role() == QAccessible::Border || node->role() == QAccessible::Client;
}

// One control to check: the objectName it is found by, the exact accessible name expected and the
// role a reader announces.
struct Named {
    const char* object;
    const char* name;
    QAccessible::Role role;
};

// One window's case: the test's printed name, a function that picks the window out of the fixture,
// and the controls whose names are checked exactly.
struct WindowCase {
    const char* name;
    QWidget* (*window)(AllWindows& all);
    std::vector<Named> controls;
};

// Lets gtest print a failing parameter as its name rather than as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowNames : public AllWindows, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowNames, EveryVisibleControlHasARussianName)
{
    const WindowCase& c = GetParam();
    QWidget* window = c.window(*this);
    // The fixture builds each window unshown; showing it here makes its nodes visible, so the walk
    // below reaches them.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    for (const Named& n : c.controls) {
        // The search is recursive but stays inside this one window, so the editor's Edit1 and the
        // record entry's Edit1 never meet.
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(n.object));
        ASSERT_NE(control, nullptr) << n.object;
        QAccessibleInterface* node = testing::accessibleOf(control);
        EXPECT_EQ(node->text(QAccessible::Name).toStdString(), n.name) << n.object;
        EXPECT_EQ(node->role(), n.role) << n.object;
    }
    // Counts the nodes whose names were checked; the last expectation makes sure the walk reached
    // at least as many nodes as there are named controls, so an empty walk cannot pass.
    int read = 0;
    for (QAccessibleInterface* node : testing::visibleNodes(testing::accessibleOf(window))) {
        if (isDecoration(node) && node->text(QAccessible::Name).isEmpty())
            continue;
        ++read;
        EXPECT_TRUE(testing::isRussian(node->text(QAccessible::Name))) << testing::describe(node);
    }
    EXPECT_GE(read, static_cast<int>(c.controls.size()));
}

// The name lambda turns each case's name into the test's suffix, so each name must be unique and
// use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowNames,
    ::testing::Values(
        WindowCase{"MainWindow", [](AllWindows& a) -> QWidget* { return a.main.get(); },
                   {{"SpeedButton1", "Новая игра", QAccessible::Button},
                    {"SpeedButton2", "Слои ближе", QAccessible::Button},
                    {"SpeedButton3", "Слои глубже", QAccessible::Button},
                    {"SpeedButton5", "Меню Игра", QAccessible::Button},
                    {"SpeedButton4", "Меню Настройки", QAccessible::Button},
                    {"SpeedButton6", "Меню О программе", QAccessible::Button},
                    {"Label1", "Мин 1", QAccessible::StaticText},
                    {"Label3", "Номер слоя 1", QAccessible::StaticText},
                    {"Label4", "Номер слоя 2", QAccessible::StaticText},
                    {"Label5", "Номер слоя 3", QAccessible::StaticText},
                    {"MultiBtn1", "Слой 1", QAccessible::Grouping},
                    {"MultiBtn2", "Слой 2", QAccessible::Grouping},
                    {"MultiBtn3", "Слой 3", QAccessible::Grouping}}},
        WindowCase{"LevelEditor", [](AllWindows& a) -> QWidget* { return a.editor.get(); },
                   {{"SpinEdit1", "Глубина", QAccessible::SpinBox},
                    {"SpinEdit2", "Высота", QAccessible::SpinBox},
                    {"SpinEdit3", "Ширина", QAccessible::SpinBox},
                    {"Edit1", "Имя", QAccessible::EditableText},
                    {"SpinEdit4", "Мины", QAccessible::SpinBox},
                    {"Button2", "Добавить уровень", QAccessible::Button}}},
        WindowCase{"RecordEntry", [](AllWindows& a) -> QWidget* { return a.entry.get(); },
                   {{"Edit1", "Ваше имя", QAccessible::EditableText},
                    {"SpeedButton1", "OK, сохранить рекорд", QAccessible::Button}}},
        WindowCase{"RulesWindow", [](AllWindows& a) -> QWidget* { return a.rules.get(); },
                   {{"Memo1", "Правила игры", QAccessible::EditableText}}},
        WindowCase{"AboutBox", [](AllWindows& a) -> QWidget* { return a.about.get(); },
                   {{"Image1", "Картинка игры", QAccessible::Client},
                    {"SpeedButton1", "OK, закрыть окно", QAccessible::Button},
                    {"URLLink1", "Написать автору: mail@brinova.test", QAccessible::StaticText}}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The description stays fixed while the name follows the shown text: the levels file's first level
// has one mine, and one flag on the centre cell of panel 2 takes the count from 1 to 0.
TEST_F(AllWindows, TheMineCounterReadsItsTextAndSaysWhatItCounts)
{
    QAccessibleInterface* counter = testing::accessibleOf(main->findChild<QWidget*>(QStringLiteral("Label1")));
    EXPECT_EQ(counter->text(QAccessible::Description), QStringLiteral("Счётчик мин"));
    QTest::mouseClick(main->panel(2), Qt::RightButton, {}, testing::cellCentre(*main->panel(2), 4));
    EXPECT_EQ(counter->text(QAccessible::Name), QStringLiteral("Мин 0"));
}

// Only nodes with a description are kept, pairing each cell's text with the column it sits in; two
// levels give two rows of three cells, each with a twelve-space name and a time of 9999.
TEST_F(AllWindows, RecordRowsReadTheirTextAndTheirColumn)
{
    records->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(records.get()));
    std::vector<std::pair<QString, QString>> row;
    for (QAccessibleInterface* node : testing::visibleNodes(testing::accessibleOf(records.get()))) {
        if (!node->text(QAccessible::Description).isEmpty())
            row.emplace_back(node->text(QAccessible::Name), node->text(QAccessible::Description));
    }
    const std::vector<std::pair<QString, QString>> expected{
        {"L1", "Игра"}, {QString(12, ' '), "Имя"}, {"9999", "Время"},
        {"L2", "Игра"}, {QString(12, ' '), "Имя"}, {"9999", "Время"}};
    EXPECT_EQ(row, expected);
}

TEST_F(AllWindows, MenuEntriesReadTheirCaptionsAndTheHiddenEntryIsNotShown)
{
    MenuBar& bar = main->menuBar();
    struct MenuCase {
        QMenu* menu;
        QStringList shown;
    };
    // The captions a reader should find in each menu, in order; the levels menu lists one entry
    // per level of the two-level file.
    const MenuCase menus[] = {
        {bar.gameMenu, {"Новая", "Уровни", "Настройка", "Чемпионы", "Выход"}},
        {bar.levelsMenu, {"L1", "L2"}},
        {bar.settingsMenu, {"Звук", "Цвет"}},
        {bar.aboutMenu, {"Правила", "Автор"}},
    };
    for (const MenuCase& m : menus) {
        // Each menu pops up at the window's top-left and is hidden again before the next opens, so
        // only one menu is on screen at a time.
        m.menu->popup(main->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m.menu));
        QStringList shown;
        QAccessibleInterface* menu = testing::accessibleOf(m.menu);
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* entry = menu->child(i);
            // Entries marked invisible are left out, as a reader skips them.
            if (!entry->state().invisible)
                shown.append(entry->text(QAccessible::Name));
        }
        EXPECT_EQ(shown, m.shown) << m.menu->objectName().toStdString();
        m.menu->hide();
    }
    // The entry that only lends its handler stays out of sight of a reader.
    QAccessibleInterface* levels = testing::accessibleOf(bar.levelsMenu);
    ASSERT_GE(levels->childCount(), 1);
    EXPECT_EQ(levels->child(0)->object(), bar.levelEntryTemplate);
    EXPECT_TRUE(levels->child(0)->state().invisible);
}

}  // namespace
}  // namespace brinova
