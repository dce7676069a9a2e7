// The picture menu bar: where each menu opens, the menu tree, the check-mark pairs and the commands.
#include "Support.h"

#include "kit/ImageButton.h"
#include "window/MenuBar.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brinova {
namespace {

using testing::child;

// Shows a two-level window and replaces the popup call with a recorder, so each menu's opening is
// captured instead of shown.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.writeLevels({{3, 3, 3, 1}, {3, 10, 10, 5}});
        window = testing::makeWindow();
        testing::showWindow(*window);
        // The seam receives the menu and the global point it would open at.
        window->menuBar().setPopupSeam([this](QMenu* menu, QPoint point) {
            opened.push_back(menu);
            points.push_back(point);
        });
    }
    MenuBar& bar() { return window->menuBar(); }

    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    std::unique_ptr<MainWindow> window;
    std::vector<QMenu*> opened;
    std::vector<QPoint> points;
};

TEST_F(MenuTest, AnyReleasedMouseButtonOpensTheMenuBelowItsPicture)
{
    // Offscreen windows have a two-pixel frame and no title bar; the window's outer
    // corner stands at (100, 50), so its client area starts at (102, 52).
    ASSERT_EQ(window->frameGeometry(), window->geometry().adjusted(-2, -2, 2, 2));
    ASSERT_EQ(window->frameGeometry().topLeft(), QPoint(100, 50));
    struct Case {
        const char* button;
        const char* menu;
        int x;
    };
    // The outer rectangle less the client area adds both frame sides: 100 + 4 + left, 50 + 4 + 13 + 4.
    const Case cases[] = {{"SpeedButton5", "PopupMenu1", 120}, {"SpeedButton4", "PopupMenu2", 168},
                          {"SpeedButton6", "PopupMenu3", 248}};
    // The picture lefts 16, 64 and 144 give x values of 120, 168 and 248, the same for every mouse
    // button.
    for (const Case& c : cases) {
        for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            opened.clear();
            points.clear();
            // The click lands at (5, 5) inside the picture; the expected point follows the
            // picture's place, not the click's.
            QTest::mouseClick(child<ImageButton>(*window, c.button), mouse, {}, QPoint(5, 5));
            ASSERT_EQ(opened.size(), 1u) << c.button;
            EXPECT_EQ(opened.front()->objectName().toStdString(), c.menu);
            EXPECT_EQ(points.front(), QPoint(c.x, 71)) << c.button;
        }
    }
}

TEST_F(MenuTest, AMenuOpensEvenWhenTheButtonIsReleasedAwayFromItsPicture)
{
    auto* game = child<ImageButton>(*window, "SpeedButton5");
    QTest::mousePress(game, Qt::LeftButton, {}, QPoint(5, 5));
    // The release at (300, 120) falls well outside the picture, yet the game menu opens.
    QTest::mouseRelease(game, Qt::LeftButton, {}, QPoint(300, 120));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), bar().gameMenu);
}

TEST_F(MenuTest, TheMenuOpensBelowThePictureOfAMaximisedWindow)
{
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() > 562; }, 2000));
    QTest::mouseClick(child<ImageButton>(*window, "SpeedButton4"), Qt::LeftButton);
    ASSERT_EQ(points.size(), 1u);
    const QPoint outer = window->frameGeometry().topLeft();
    // From the outer corner: 4 for the two frame sides, then SpeedButton4's left of 64, and 13 + 4
    // for its height and top.
    EXPECT_EQ(points.front(), outer + QPoint(4 + 64, 4 + 13 + 4));
}

TEST_F(MenuTest, TheMenuTreeHasItsCaptionsInOrder)
{
    // Renders each entry as objectName=text, marking hidden ones, and joins them with spaces.
    auto captions = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            texts.append(a->objectName() + '=' + a->text() + (a->isVisible() ? "" : "(hidden)"));
        return texts.join(' ');
    };
    EXPECT_EQ(captions(bar().gameMenu), QStringLiteral("N1=Новая N2=Уровни N3=Настройка N16=Чемпионы N4=Выход"));
    // Only the hidden first entry of the Levels menu is fixed; the entries after it are not
    // checked.
    EXPECT_TRUE(captions(bar().levelsMenu).startsWith(QStringLiteral("N13=метододатель(hidden) ")));
    EXPECT_EQ(captions(bar().settingsMenu), QStringLiteral("N5=Звук N6=Цвет"));
    EXPECT_EQ(captions(bar().soundAction->menu()), QStringLiteral("N11=Вкл N12=Выкл"));
    EXPECT_EQ(captions(bar().colourAction->menu()), QStringLiteral("N7=Вкл N8=Выкл"));
    EXPECT_EQ(captions(bar().aboutMenu), QStringLiteral("N9=Правила N10=Автор"));
}

// Both pairs start with the on entry checked; triggering either entry, even one already checked,
// leaves exactly one of the two checked.
TEST_F(MenuTest, EachSettingsPairKeepsExactlyOneMark)
{
    struct Pair {
        QAction* on;
        QAction* off;
    };
    for (const Pair& pair : {Pair{bar().soundOnAction, bar().soundOffAction}, Pair{bar().colourOnAction, bar().colourOffAction}}) {
        EXPECT_TRUE(pair.on->isChecked());
        EXPECT_FALSE(pair.off->isChecked());
        // Clicking the checked entry again leaves it checked.
        const std::vector<std::pair<QAction*, bool>> clicks{{pair.on, true}, {pair.off, false}, {pair.off, false},
                                                            {pair.on, true}};
        for (const auto& [entry, onChecked] : clicks) {
            entry->trigger();
            EXPECT_EQ(pair.on->isChecked(), onChecked) << entry->objectName().toStdString();
            EXPECT_EQ(pair.off->isChecked(), !onChecked) << entry->objectName().toStdString();
        }
    }
}

TEST_F(MenuTest, ExitClosesTheWindowDuringAGame)
{
    // The spy counts emissions of the window's closed signal.
    QSignalSpy closed(window.get(), &MainWindow::closed);
    bar().quitAction->trigger();
    // Exit hides the window and emits closed exactly once while a game is under way.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1);
}

}  // namespace
}  // namespace brinova
