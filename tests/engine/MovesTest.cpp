// Tests of the press handler, the end of a game by a loss or a win, the record condition and the clock.
#include "tests/engine/EngineFixture.h"

namespace brinova::test {
namespace {

// Each test starts from layOut, which leaves a started game and an empty call log.
class MovesTest : public EngineTest {};

struct ButtonCase {
    int panel;
    int index;
    Cell cell;
};

// With FirstLayer 2, panel p shows layer p + 1, and an index splits by the 4 columns: panel 2,
// index 5 gives layer 3, row 5 / 4 + 1 = 2, column 5 % 4 + 1 = 2.
TEST_F(MovesTest, APressFindsItsCellFromPanelIndexAndFirstLayer)
{
    // No mines, so every hidden cell holds 0 and a flag leaves exactly CellFlagBase.
    layOut(6, 3, 4, {});
    game.FirstLayer = 2;
    const ButtonCase cases[] = {
        {1, 0, {2, 1, 1}}, {1, 4, {2, 2, 1}}, {2, 3, {3, 1, 4}}, {2, 5, {3, 2, 2}}, {3, 11, {4, 3, 4}},
    };
    for (const ButtonCase& c : cases) {
        window.calls.clear();
        // A right press flags without opening anything, so its first paint names the cell it
        // found.
        game.PressCell(c.panel, c.index, MouseButton::Right);
        ASSERT_FALSE(window.calls.empty());
        EXPECT_EQ(window.calls.front(), FakeWindow::paintText(c.cell.layer, c.cell.row, c.cell.col, pkFlag, 0));
        EXPECT_EQ(at(c.cell), CellFlagBase);
    }
}

// One mine and one safe cell: a flag adds CellFlagBase to whatever code the cell holds and a
// second right press subtracts it again.
TEST_F(MovesTest, RightPressesSetAndTakeAwayAFlag)
{
    layOut(3, 3, 3, {{1, 1, 1}});
    for (const Cell cell : {Cell{1, 1, 1}, Cell{3, 3, 3}}) {
        const CellCode code = at(cell);
        window.calls.clear();
        press(cell, MouseButton::Right);
        EXPECT_EQ(at(cell), code + CellFlagBase);
        EXPECT_EQ(game.MinesLeft, 0);
        press(cell, MouseButton::Right);
        EXPECT_EQ(at(cell), code);
        EXPECT_EQ(game.MinesLeft, 1);
        const std::string flag = FakeWindow::paintText(cell.layer, cell.row, cell.col, pkFlag, 0);
        const std::string blank = FakeWindow::paintText(cell.layer, cell.row, cell.col, pkBlank, 0);
        // Each press paints the cell before updating the counter.
        EXPECT_EQ(window.calls, (std::vector<std::string>{flag, "MineCounter Мин 0", blank, "MineCounter Мин 1"}));
    }
}

// The counter has no floor: one mine less three flags gives -2.
TEST_F(MovesTest, MoreFlagsThanMinesTakeTheCounterBelowZero)
{
    layOut(3, 3, 3, {{1, 1, 1}});
    press({2, 1, 1}, MouseButton::Right);
    press({2, 1, 2}, MouseButton::Right);
    press({2, 1, 3}, MouseButton::Right);
    EXPECT_EQ(game.MinesLeft, -2);
    EXPECT_EQ(window.calls.back(), "MineCounter Мин -2");
}

// Presses after which nothing may change: neither the board, nor the counters, nor the window.
struct NoEffectCase {
    const char* name;
    Cell cell;
    MouseButton button;
    friend void PrintTo(const NoEffectCase& c, std::ostream* os) { *os << c.name; }
};

class NoEffectTest : public EngineFixture, public testing::TestWithParam<NoEffectCase> {};

TEST_P(NoEffectTest, ChangesNothing)
{
    // Mines at (1,1,1), (3,3,3) and (1,3,3); (1,1,2) is opened with one mine around,
    // (2,3,3) opened showing 2 with one flag set, (1,3,1) opened with nothing around,
    // (3,3,3) flagged, (1,3,3) blown, (3,1,1) a flagged safe cell.
    layOut(3, 3, 3, {{1, 1, 1}, {3, 3, 3}, {1, 3, 3}});
    // (1,1,2) touches the mine at (1,1,1), so it opens showing 1.
    press({1, 1, 2}, MouseButton::Left);
    // (2,3,3) touches the mines at (3,3,3) and (1,3,3), so it shows 2 while only (3,3,3) will be
    // flagged.
    press({2, 3, 3}, MouseButton::Left);
    press({3, 3, 3}, MouseButton::Right);
    press({3, 1, 1}, MouseButton::Right);
    // Set directly because a press on this cell, which has no mine around, would flood and open
    // much of the board.
    setCode({1, 3, 1}, CellOpenBase);
    // Set directly because a left press on the mine would end the game, and every case expects the
    // game still running.
    setCode({1, 3, 3}, CellBlown);
    ASSERT_EQ(at({1, 1, 2}), CellOpenBase + 1);
    ASSERT_EQ(at({2, 3, 3}), CellOpenBase + 2);
    // The baseline is taken after all the setup, so only the tested press can change it.
    const std::vector<CellCode> before = snapshot();
    const int minesLeft = game.MinesLeft;
    const int cellsToOpen = game.CellsToOpen;
    window.calls.clear();

    press(GetParam().cell, GetParam().button);

    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(game.MinesLeft, minesLeft);
    EXPECT_EQ(game.CellsToOpen, cellsToOpen);
    EXPECT_FALSE(game.GameOver);
}

// The case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Presses, NoEffectTest,
    testing::Values(NoEffectCase{"RightOnOpened", {1, 1, 2}, MouseButton::Right},
                    NoEffectCase{"RightOnBlown", {1, 3, 3}, MouseButton::Right},
                    NoEffectCase{"LeftOnFlaggedMine", {3, 3, 3}, MouseButton::Left},
                    NoEffectCase{"LeftOnFlaggedSafe", {3, 1, 1}, MouseButton::Left},
                    NoEffectCase{"LeftOnOpenedWithNothingAround", {1, 3, 1}, MouseButton::Left},
                    NoEffectCase{"LeftOnOpenedWithTooFewFlags", {2, 3, 3}, MouseButton::Left},
                    NoEffectCase{"LeftOnBlown", {1, 3, 3}, MouseButton::Left},
                    NoEffectCase{"MiddleOnHiddenSafe", {2, 2, 2}, MouseButton::Middle},
                    NoEffectCase{"MiddleOnMine", {1, 1, 1}, MouseButton::Middle},
                    NoEffectCase{"MiddleOnFlag", {3, 3, 3}, MouseButton::Middle},
                    NoEffectCase{"MiddleOnOpened", {1, 1, 2}, MouseButton::Middle}),
    [](const testing::TestParamInfo<NoEffectCase>& info) { return std::string(info.param.name); });

TEST_F(MovesTest, ALeftPressOnAMineLosesAndLeavesTheRest)
{
    layOut(3, 3, 3, {{1, 1, 1}, {3, 3, 3}});
    // (2,2,2) touches both mines, so its flagged code is CellFlagBase + 2.
    press({2, 2, 2}, MouseButton::Right);
    window.calls.clear();
    press({1, 1, 1}, MouseButton::Left);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"PaintCell 1 1 1 pkMine 0", "Clock off", "Caption Brinova"}));
    EXPECT_EQ(at({1, 1, 1}), CellBlown);
    EXPECT_EQ(at({3, 3, 3}), CellMine) << "the other mines stay hidden";
    EXPECT_EQ(at({2, 2, 2}), CellFlagBase + 2) << "flags stay";
    // Two mines less one flag; the loss does not change the counter.
    EXPECT_EQ(game.MinesLeft, 1);
    EXPECT_TRUE(game.GameOver);
}

TEST_F(MovesTest, AfterTheEndEveryPressIsIgnored)
{
    layOut(3, 3, 3, {{1, 1, 1}});
    press({1, 1, 1}, MouseButton::Left);
    ASSERT_TRUE(game.GameOver);
    const std::vector<CellCode> before = snapshot();
    window.calls.clear();
    // Four cells times three buttons: twelve presses, none of which may log anything.
    for (const Cell cell : {Cell{1, 1, 1}, Cell{2, 2, 2}, Cell{3, 3, 3}, Cell{1, 1, 2}})
        for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
            press(cell, button);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(game.MinesLeft, 1);
}

TEST_F(MovesTest, APressWhileNoBoardIsAllocatedChangesNothing)
{
    layOut(3, 3, 3, {{1, 1, 1}});
    game.ReleaseBoard();
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        press({2, 2, 2}, button);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(game.MinesLeft, 1);
    // 27 cells less one mine; releasing the board leaves the counters as they were.
    EXPECT_EQ(game.CellsToOpen, 26);
    EXPECT_FALSE(game.GameOver);
}

TEST_F(MovesTest, TheClockShowsTheSecondsInTheCaption)
{
    layOut(3, 3, 3, {{1, 1, 1}});
    game.TickClock();
    game.TickClock();
    // Each tick adds a second and writes only the number into the caption.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"Caption 1", "Caption 2"}));
    EXPECT_EQ(game.ElapsedSeconds, 2);
}

TEST_F(MovesTest, AWinFlagsTheRemainingMinesInBoardOrderAlsoOutOfView)
{
    // Six layers: the press is in layer 1, the unflagged mines lie in layers 4 and 6.
    layOut(6, 3, 3, {{6, 3, 3}, {1, 3, 3}, {4, 1, 3}});
    // Any time below 9999 counts as a record here, so the 7 seconds below offer the entry.
    game.RecordTime = 9999;
    press({1, 3, 3}, MouseButton::Right);
    // The ticks come before the log is cleared, so their own caption lines are dropped.
    for (int i = 0; i < 7; ++i)
        game.TickClock();
    window.calls.clear();

    // (1,1,1) has no mine around, so the press floods until every safe cell is open, which wins.
    press({1, 1, 1}, MouseButton::Left);

    EXPECT_EQ(game.CellsToOpen, 0);
    EXPECT_TRUE(game.GameOver);
    const std::vector<std::string> tail(window.calls.end() - 5, window.calls.end());
    // The two unflagged mines are painted as flags in board order, layer 4 before layer 6,
    // although neither layer is in view.
    EXPECT_EQ(tail, (std::vector<std::string>{"PaintCell 4 1 3 pkFlag 0", "PaintCell 6 3 3 pkFlag 0", "Clock off",
                                              "Caption Победа за 7 секунд!", "ShowRecordEntry"}));
    EXPECT_EQ(at({4, 1, 3}), CellFlagBase + CellMine);
    EXPECT_EQ(at({6, 3, 3}), CellFlagBase + CellMine);
    EXPECT_EQ(at({1, 3, 3}), CellFlagBase + CellMine);
    EXPECT_EQ(game.MinesLeft, 2) << "a win leaves the counter as the player's flags made it";
    for (const std::string& call : window.calls)
        EXPECT_EQ(call.rfind("MineCounter", 0), std::string::npos) << call;
}

TEST_F(MovesTest, WithoutMinesTheFirstPressOpensEverythingAndWins)
{
    layOut(4, 3, 2, {});
    press({2, 2, 1}, MouseButton::Left);
    EXPECT_EQ(game.CellsToOpen, 0);
    EXPECT_EQ(snapshot(), std::vector<CellCode>(24, CellOpenBase));
    // 24 paints for the 24 cells, then the clock and the caption, so no record entry follows.
    ASSERT_EQ(window.calls.size(), 26u);
    EXPECT_EQ(window.calls[24], "Clock off");
    EXPECT_EQ(window.calls[25], "Caption Победа за 0 секунд!");
}

struct RecordCase {
    int elapsed;
    int recordTime;
    bool offersEntry;
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.elapsed << " s against " << c.recordTime; }
};

class RecordTest : public EngineFixture, public testing::TestWithParam<RecordCase> {};

// Only a strictly smaller time offers the entry: 4 against 5 does, while 5 against 5 and 9999
// against 9999 do not.
TEST_P(RecordTest, OnlyAFasterWinOffersTheRecordEntry)
{
    layOut(3, 3, 3, {{1, 1, 1}});
    game.RecordTime = GetParam().recordTime;
    game.ElapsedSeconds = GetParam().elapsed;
    // (3,3,3) is two steps from the only mine, so this press floods all 26 safe cells and wins.
    press({3, 3, 3}, MouseButton::Left);
    ASSERT_TRUE(game.GameOver);
    EXPECT_EQ(window.calls.back() == "ShowRecordEntry", GetParam().offersEntry);
    const std::string caption = "Caption Победа за " + std::to_string(GetParam().elapsed) + " секунд!";
    // The caption is the last call, or the one before ShowRecordEntry when the entry is offered.
    EXPECT_EQ(window.calls[window.calls.size() - (GetParam().offersEntry ? 2 : 1)], caption);
}

INSTANTIATE_TEST_SUITE_P(Times, RecordTest,
                         testing::Values(RecordCase{5, 5, false}, RecordCase{4, 5, true}, RecordCase{6, 5, false},
                                         RecordCase{0, 9999, true}, RecordCase{9999, 9999, false}));

}  // namespace
}  // namespace brinova::test
