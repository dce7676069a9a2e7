// The layer panels as assistive technology sees them: names and descriptions of panels and cells through play and scrolls.
#include "Support.h"
#include "Tree.h"

#include "kit/ImageButton.h"
#include "kit/PixelLabel.h"
#include "window/LayerPanelAccessible.h"
#include "window/MenuBar.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace brinova {
namespace {

using testing::accessibleOf;
using testing::child;

// Level 2 is three layers of 3 x 3 with its mine at (3, 3, 3); level 3 is five
// layers of 4 x 4 with mines at (3, 3, 3) and (5, 4, 4).
class PanelTree : public ::testing::Test {
protected:
    // The window opens on level 2, so only other levels need a switch; the three levels written
    // here hold the grids described above.
    void start(int level = 2)
    {
        dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}, {5, 4, 4, 2}});
        window = testing::makeWindow({{3, 3, 3}, {5, 4, 4}});
        testing::showWindow(*window);
        if (level != 2) {
            ASSERT_TRUE(window->SwitchLevel(level));
        }
        // No message box may have appeared while the window opened or switched level.
        ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    // Panels are numbered 1 to 3 and cells row by row from 0: in a 3-wide grid index 7 is row 7 /
    // 3 + 1 = 3, column 7 % 3 + 1 = 2.
    LayerPanel& panel(int p) { return *window->panel(p); }
    QAccessibleInterface* panelNode(int p) { return accessibleOf(window->panel(p)); }
    QAccessibleInterface* cell(int p, int index) { return panelNode(p)->child(index); }
    std::string description(int p, int index) { return cell(p, index)->text(QAccessible::Description).toStdString(); }
    std::string name(int p, int index) { return cell(p, index)->text(QAccessible::Name).toStdString(); }
    void press(int p, int index, Qt::MouseButton button)
    {
        QTest::mouseClick(&panel(p), button, {}, testing::cellCentre(panel(p), index));
    }
    // Clicks the picture button found by its objectName, such as the scroll arrows.
    void click(const char* button) { QTest::mouseClick(child<ImageButton>(*window, button), Qt::LeftButton); }
    // The names of the panels, found by walking the window's tree as a screen reader does.
    QStringList panelNames()
    {
        QStringList names;
        for (QAccessibleInterface* node : testing::visibleNodes(accessibleOf(window.get()))) {
            // Panels are the only grouping nodes in the main window's tree, so their names come
            // out in panel order.
            if (node->role() == QAccessible::Grouping)
                names.append(node->text(QAccessible::Name));
        }
        return names;
    }

    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    std::unique_ptr<MainWindow> window;
};

// Cells are 16 x 16 from the panel's top-left, so cell 5 sits at (32, 16); x = 48 is just past the
// third column, where no cell is hit, and child(9) is one past the last cell.
TEST_F(PanelTree, NamesEveryPanelByItsLayerAndEveryCellByItsPlace)
{
    start();
    EXPECT_EQ(panelNames(), (QStringList{"Слой 1", "Слой 2", "Слой 3"}));
    EXPECT_EQ(name(2, 7), "Слой 2, ряд 3, столбец 2");
    for (int p = 1; p <= 3; ++p) {
        QAccessibleInterface* group = panelNode(p);
        ASSERT_EQ(group->childCount(), 9);
        EXPECT_EQ(group->child(9), nullptr);
        for (int i = 0; i < 9; ++i) {
            QAccessibleInterface* c = group->child(i);
            ASSERT_NE(c, nullptr);
            SCOPED_TRACE(testing::describe(c));
            EXPECT_EQ(c->text(QAccessible::Name),
                      QStringLiteral("Слой %1, ряд %2, столбец %3").arg(p).arg(i / 3 + 1).arg(i % 3 + 1));
            EXPECT_EQ(c->text(QAccessible::Description), QStringLiteral("закрыта"));
            EXPECT_EQ(c->role(), QAccessible::Button);
            EXPECT_FALSE(c->state().invisible);
            EXPECT_EQ(c->parent(), group);
            EXPECT_EQ(group->indexOfChild(c), i);
            // Asking twice must return the same pointer, or a reader would take a cell for two.
            EXPECT_EQ(group->child(i), c) << "a cell is one node however often it is asked for";
            const QRect expected(panel(p).mapToGlobal(QPoint(i % 3 * 16, i / 3 * 16)), QSize(16, 16));
            EXPECT_EQ(c->rect(), expected);
            EXPECT_EQ(group->childAt(expected.center().x(), expected.center().y()), c);
        }
        const QPoint outside = panel(p).mapToGlobal(QPoint(48, 0));
        EXPECT_EQ(group->childAt(outside.x(), outside.y()), nullptr);
    }
}

// Hit-testing a point one pixel inside the hover frame's corner must still find the cell under it,
// not the frame.
TEST_F(PanelTree, TheHoverFrameHidesNoCellFromAHitTest)
{
    start();
    // The pointer on panel 1 puts a frame over the same cell of panel 2.
    QTest::mouseMove(&panel(1), testing::cellCentre(panel(1), 4));
    ASSERT_TRUE(panel(2).frameVisible());
    const QPoint onFrame = panel(2).mapToGlobal(panel(2).framePos() + QPoint(1, 1));
    EXPECT_EQ(panelNode(2)->childAt(onFrame.x(), onFrame.y()), cell(2, 4));
}

// One click: a panel, a cell index and the button.
struct Press {
    int panel, index;
    Qt::MouseButton button;
};

// One expectation after the clicks: a cell and the description it must then have.
struct Probe {
    int panel, index;
    const char* description;
};

// A named run of clicks followed by the descriptions to check.
struct PressCase {
    const char* name;
    std::vector<Press> presses;
    std::vector<Probe> probes;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressedCells : public PanelTree, public ::testing::WithParamInterface<PressCase> {};

// All presses are made in order before any probe is read.
TEST_P(PressedCells, DescribeWhatTheCellNowShows)
{
    start();
    for (const Press& p : GetParam().presses)
        press(p.panel, p.index, p.button);
    for (const Probe& probe : GetParam().probes) {
        EXPECT_EQ(description(probe.panel, probe.index), probe.description)
            << "panel " << probe.panel << " cell " << probe.index;
        // Play never renames a cell.
        EXPECT_EQ(name(probe.panel, probe.index), QStringLiteral("Слой %1, ряд %2, столбец %3")
                                                      .arg(probe.panel)
                                                      .arg(probe.index / 3 + 1)
                                                      .arg(probe.index % 3 + 1)
                                                      .toStdString());
    }
}

// Level 2's mine at (3, 3, 3) is panel 3, cell 8; the centre of layer 2, cell 4 of panel 2,
// touches it, so it counts 1. Panel 1's cell 0 touches no mine, so its flood opens every safe cell
// and the win flags the mine.
INSTANTIATE_TEST_SUITE_P(
    Presses, PressedCells,
    ::testing::Values(
        PressCase{"RightFlags", {{2, 4, Qt::RightButton}}, {{2, 4, "флажок"}, {2, 3, "закрыта"}}},
        PressCase{"RightTwiceUnflags", {{2, 4, Qt::RightButton}, {2, 4, Qt::RightButton}}, {{2, 4, "закрыта"}}},
        PressCase{"LeftOpensACountedCell",
                  {{2, 4, Qt::LeftButton}},
                  {{2, 4, "открыта, мин вокруг: 1"}, {1, 0, "закрыта"}}},
        PressCase{"LeftOnTheMineExplodesIt",
                  {{3, 8, Qt::LeftButton}},
                  {{3, 8, "взорванная мина"}, {3, 7, "закрыта"}}},
        PressCase{"LeftOnAnEmptyCellFloodsAndWins",
                  {{1, 0, Qt::LeftButton}},
                  {{1, 0, "открыта, пусто"}, {2, 4, "открыта, мин вокруг: 1"}, {3, 7, "открыта, мин вокруг: 1"},
                   {3, 8, "флажок"}}},
        PressCase{"MiddleChangesNothing", {{2, 4, Qt::MiddleButton}}, {{2, 4, "закрыта"}}}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(PanelTree, EveryCellWhoseLookChangesAnnouncesItsNewDescription)
{
    start();
    // Before any recorder exists, nothing listens; creating one makes the panels hear a listener.
    EXPECT_FALSE(accessibilityListening()) << "offscreen nobody listens, so paints send nothing";
    testing::EventRecorder recorder;
    EXPECT_TRUE(accessibilityListening());

    press(2, 4, Qt::LeftButton);
    auto changed = recorder.ofType(QAccessible::DescriptionChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].object, &panel(2));
    EXPECT_EQ(changed[0].child, 4);
    EXPECT_EQ(changed[0].name, QStringLiteral("Слой 2, ряд 2, столбец 2"));
    EXPECT_EQ(changed[0].description, QStringLiteral("открыта, мин вокруг: 1"));

    // A press that changes no look announces nothing.
    recorder.events.clear();
    // The cell is already open, and the middle button plays nothing, so neither press may send an
    // event.
    press(2, 4, Qt::LeftButton);
    press(2, 4, Qt::MiddleButton);
    EXPECT_TRUE(recorder.events.empty());

    // The flood opens the other 25 safe cells and the win flags the mine: each once.
    press(1, 0, Qt::LeftButton);
    changed = recorder.ofType(QAccessible::DescriptionChanged);
    // The set proves each of the 26 events names a different cell: the 27 cells less the mine and
    // the cell opened above are 25, plus the mine's flag.
    std::set<std::pair<QObject*, int>> cells;
    for (const auto& e : changed) {
        cells.insert({e.object, e.child});
        // Maps the event's object back to its panel number, so the announced description can be
        // checked against the live node.
        const int p = e.object == &panel(1) ? 1 : e.object == &panel(2) ? 2 : 3;
        EXPECT_EQ(e.description, cell(p, e.child)->text(QAccessible::Description));
    }
    EXPECT_EQ(changed.size(), 26u);
    EXPECT_EQ(cells.size(), 26u);
    EXPECT_EQ(changed.back().description, QStringLiteral("флажок"));
}

TEST_F(PanelTree, ScrollingRenamesThePanelsAndTheirCells)
{
    // Level 3 has five layers, so the three panels can start at layer 1, 2 or 3 only.
    start(3);
    press(2, 0, Qt::RightButton);  // a flag on (2, 1, 1)
    struct Step {
        const char* arrow;
        int first;
    };
    // Each step is an arrow and the first layer expected after it: deeper goes to 2, then 3, then
    // stays at 3, the deepest start; closer comes back to 2.
    const Step steps[] = {{"SpeedButton3", 2}, {"SpeedButton3", 3}, {"SpeedButton3", 3}, {"SpeedButton2", 2}};
    for (const Step& step : steps) {
        click(step.arrow);
        SCOPED_TRACE(std::string(step.arrow) + " to " + std::to_string(step.first));
        EXPECT_EQ(panelNames(), (QStringList{QStringLiteral("Слой %1").arg(step.first),
                                             QStringLiteral("Слой %1").arg(step.first + 1),
                                             QStringLiteral("Слой %1").arg(step.first + 2)}));
        const char* labels[] = {"Label3", "Label4", "Label5"};
        for (int p = 1; p <= 3; ++p) {
            // In a 4-wide grid cell 5 is row 5 / 4 + 1 = 2, column 5 % 4 + 1 = 2.
            EXPECT_EQ(name(p, 5), QStringLiteral("Слой %1, ряд 2, столбец 2").arg(step.first + p - 1).toStdString());
            EXPECT_EQ(accessibleOf(child<PixelLabel>(*window, labels[p - 1]))->text(QAccessible::Name),
                      QStringLiteral("Номер слоя %1").arg(step.first + p - 1));
        }
    }
    // Layer 2 is in panel 1 now: its flag came along.
    EXPECT_EQ(description(1, 0), "флажок");
    EXPECT_EQ(description(2, 0), "закрыта");
}

TEST_F(PanelTree, AScrollAnnouncesNewNamesAndOnlyTheLooksThatChanged)
{
    start(3);
    press(2, 0, Qt::RightButton);
    testing::EventRecorder recorder;
    click("SpeedButton3");

    std::vector<QString> panels;
    int cellNames = 0;
    // Panel renames come with a child below 0, cell renames with the cell's index; one scroll
    // renames all three panels and all 16 cells of each.
    for (const auto& e : recorder.ofType(QAccessible::NameChanged)) {
        if (e.child < 0)
            panels.push_back(e.name);
        else
            ++cellNames;
    }
    EXPECT_EQ(panels, (std::vector<QString>{"Слой 2", "Слой 3", "Слой 4"}));
    EXPECT_EQ(cellNames, 3 * 16);
    // The flag moved from panel 2 to panel 1; every other cell looks as before.
    const auto changed = recorder.ofType(QAccessible::DescriptionChanged);
    // Of the 48 renamed cells only two change look: layer 2's flagged cell now in panel 1, and
    // panel 2's cell 0, now showing layer 3's closed cell.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].object, &panel(1));
    EXPECT_EQ(changed[0].description, QStringLiteral("флажок"));
    EXPECT_EQ(changed[1].object, &panel(2));
    EXPECT_EQ(changed[1].description, QStringLiteral("закрыта"));
}

TEST_F(PanelTree, AChangeOfLevelRebuildsTheCells)
{
    start(3);
    // This node is held across the switch to show what becomes of a cell the new grid lacks.
    QAccessibleInterface* last = cell(1, 15);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(QAccessible::Name), QStringLiteral("Слой 1, ряд 4, столбец 4"));

    testing::EventRecorder recorder;
    ASSERT_TRUE(window->SwitchLevel(2));
    std::set<QObject*> reordered;
    for (const auto& e : recorder.ofType(QAccessible::ObjectReorder))
        reordered.insert(e.object);
    // Each panel announces a reorder once its cells are rebuilt for the 3 x 3 grid.
    EXPECT_EQ(reordered, (std::set<QObject*>{&panel(1), &panel(2), &panel(3)}));

    EXPECT_EQ(panelNode(1)->childCount(), 9);
    EXPECT_FALSE(last->isValid()) << "a cell the smaller grid no longer has";
    EXPECT_EQ(last->text(QAccessible::Name), QString());
    EXPECT_EQ(name(1, 8), "Слой 1, ряд 3, столбец 3");
}

TEST_F(PanelTree, CellActionsPlayAsTheMouseButtonsDo)
{
    start();
    // Toggle flags and unflags as the right button does; press opens as the left button does.
    QAccessibleActionInterface* actions = cell(2, 4)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}));
    EXPECT_TRUE(testing::isRussian(actions->localizedActionName(QAccessibleActionInterface::pressAction())));

    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(description(2, 4), "флажок");
    // Level 2 has one mine, so one flag takes the counter to 0.
    EXPECT_EQ(child<PixelLabel>(*window, "Label1")->text(), QStringLiteral("Мин 0"));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(description(2, 4), "закрыта");
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(description(2, 4), "открыта, мин вокруг: 1");
}

TEST_F(PanelTree, PictureButtonsAreButtonsThatPress)
{
    start(3);
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
                             "SpeedButton6"}) {
        QAccessibleInterface* button = accessibleOf(child<ImageButton>(*window, name));
        EXPECT_EQ(button->role(), QAccessible::Button) << name;
        ASSERT_NE(button->actionInterface(), nullptr) << name;
        EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << name;
    }
    auto pressButton = [&](const char* name) {
        accessibleOf(child<ImageButton>(*window, name))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    };

    pressButton("SpeedButton3");
    EXPECT_EQ(panelNames(), (QStringList{"Слой 2", "Слой 3", "Слой 4"}));

    // The flag sits on layer 2, now in panel 1; the new game must clear it and scroll the panels
    // back to layer 1.
    press(1, 0, Qt::RightButton);
    pressButton("SpeedButton1");
    EXPECT_EQ(description(1, 0), "закрыта") << "a new game";
    EXPECT_EQ(panelNames(), (QStringList{"Слой 1", "Слой 2", "Слой 3"}));

    QMenu* opened = nullptr;
    // The seam receives the menu and point a button asks to pop up, so the test learns which menu
    // the game button opens.
    window->menuBar().setPopupSeam([&](QMenu* menu, QPoint) { opened = menu; });
    pressButton("SpeedButton5");
    EXPECT_EQ(opened, window->menuBar().gameMenu);
}

}  // namespace
}  // namespace brinova
