// Tests of opening: one cell, floods across layers and around flags, the flag count and the chord.
#include "tests/engine/EngineFixture.h"

#include <algorithm>

namespace brinova::test {
namespace {

class OpeningTest : public EngineTest {};

// Counts exact matches of one call string, so a test can check that a flood painted a cell once
// and did not paint it again.
int countOf(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

TEST_F(OpeningTest, ACellWithMinesAroundOpensAlone)
{
    // The three mines all lie on layer 1, row 1, and every one of them is a neighbour of (2,2,2),
    // which therefore shows 3. Of the 24 safe cells, one is opened, so 23 remain.
    layOut(3, 3, 3, {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}});
    press({2, 2, 2}, MouseButton::Left);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"PaintCell 2 2 2 pkNumber 3"}));
    EXPECT_EQ(at({2, 2, 2}), CellOpenBase + 3);
    EXPECT_EQ(game.CellsToOpen, 23);
}

TEST_F(OpeningTest, AnEmptyCornerFloodsTheWholeBoardPassingOverPositionsOffIt)
{
    // With the only mine in the far corner, the flood starts from a zero at (1,1,1) and reaches
    // all 26 safe cells, painting each of them exactly once. Neighbour positions off the board,
    // such as layer 0, are skipped rather than failing.
    layOut(3, 3, 3, {{3, 3, 3}});
    game.OpenCell(1, 1, 1);
    ASSERT_EQ(window.calls.size(), 26u);
    EXPECT_EQ(window.calls.front(), "PaintCell 1 1 1 pkNumber 0");
    EXPECT_EQ(countOf(window.calls, "PaintCell 2 2 2 pkNumber 1"), 1);
    EXPECT_EQ(game.CellsToOpen, 0);
    EXPECT_EQ(at({3, 3, 3}), CellMine);
    EXPECT_EQ(at({3, 3, 2}), CellOpenBase + 1);
    EXPECT_EQ(at({1, 1, 3}), CellOpenBase + 0);
}

TEST_F(OpeningTest, AFloodReachesLayersOutOfView)
{
    // On a 6-layer board the flood does not stop at the layers shown. All 53 safe cells open,
    // including those on layers 4 to 6.
    layOut(6, 3, 3, {{6, 3, 3}});
    game.OpenCell(1, 1, 1);
    EXPECT_EQ(game.CellsToOpen, 0);
    EXPECT_EQ(countOf(window.calls, "PaintCell 6 1 1 pkNumber 0"), 1);
    EXPECT_EQ(countOf(window.calls, "PaintCell 5 2 2 pkNumber 1"), 1);
    EXPECT_EQ(at({6, 3, 2}), CellOpenBase + 1);
    EXPECT_EQ(at({4, 1, 1}), CellOpenBase + 0);
}

TEST_F(OpeningTest, AWallOfFlagsStopsTheFlood)
{
    // With no mines, a full layer of flags on layer 3 splits the 5-layer board. In board order the
    // codes read 18 opened zeros (layers 1 and 2), then 9 flags (whose count part is 0), then 18
    // hidden zeros. That leaves 45 - 18 = 27 to open.
    layOut(5, 3, 3, {});
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            press({3, r, c}, MouseButton::Right);
    window.calls.clear();

    press({1, 1, 1}, MouseButton::Left);

    EXPECT_EQ(window.calls.size(), 18u);
    EXPECT_EQ(game.CellsToOpen, 27);
    EXPECT_FALSE(game.GameOver);
    const std::vector<CellCode> codes = snapshot();
    EXPECT_EQ(std::vector<CellCode>(codes.begin(), codes.begin() + 18), std::vector<CellCode>(18, CellOpenBase));
    EXPECT_EQ(std::vector<CellCode>(codes.begin() + 18, codes.begin() + 27), std::vector<CellCode>(9, CellFlagBase));
    EXPECT_EQ(std::vector<CellCode>(codes.begin() + 27, codes.end()), std::vector<CellCode>(18, 0));
}

TEST_F(OpeningTest, AFlagInsideAnEmptyRegionStaysAndTheFloodGoesAroundIt)
{
    // The flagged cell is the only one of the 45 that stays closed. Opening is stopped only at
    // that cell, so its neighbours, and the cells past it, are still reached.
    layOut(3, 3, 5, {});
    press({2, 2, 3}, MouseButton::Right);
    press({1, 1, 1}, MouseButton::Left);
    EXPECT_EQ(at({2, 2, 3}), CellFlagBase);
    EXPECT_EQ(game.CellsToOpen, 1);
    EXPECT_EQ(at({3, 3, 5}), CellOpenBase);
    EXPECT_FALSE(game.GameOver);
}

TEST_F(OpeningTest, OpeningAnythingButAHiddenSafeCellChangesNothing)
{
    // (1,1,2) touches only the mine at (2,2,2), so it shows 1. The setCode lines then add a
    // flagged safe cell, a flagged mine and a blown mine.
    layOut(3, 3, 3, {{2, 2, 2}, {3, 3, 3}, {3, 1, 1}});
    game.OpenCell(1, 1, 2);  // opened, one mine around
    setCode({1, 1, 1}, CellFlagBase + 1);
    setCode({3, 1, 1}, CellFlagBase + CellMine);
    setCode({3, 3, 3}, CellBlown);
    const std::vector<CellCode> before = snapshot();
    const int cellsToOpen = game.CellsToOpen;
    window.calls.clear();

    // These are the hidden mine, the flagged safe cell, the flagged mine, the opened cell and the
    // blown mine, followed by positions just past each edge and a far-out one. Each must leave the
    // board, the counter and the window untouched.
    const Cell untouched[] = {
        {2, 2, 2}, {1, 1, 1}, {3, 1, 1}, {1, 1, 2}, {3, 3, 3}, {0, 1, 1}, {4, 1, 1}, {1, 0, 2}, {1, 1, 4}, {255, 255, 255},
    };
    for (const Cell& cell : untouched) {
        SCOPED_TRACE(testing::Message() << cell.layer << " " << cell.row << " " << cell.col);
        game.OpenCell(cell.layer, cell.row, cell.col);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(game.CellsToOpen, cellsToOpen);
        EXPECT_TRUE(window.calls.empty());
    }
}

TEST_F(OpeningTest, CountFlagsAroundCountsEveryFlagOfTheCube)
{
    // Flags are written straight into the codes, whatever count or mine they hide.
    layOut(3, 3, 3, {});
    setCode({1, 1, 1}, CellFlagBase);
    setCode({2, 2, 2}, CellFlagBase + CellMine);
    setCode({3, 3, 3}, CellFlagBase + 26);
    setCode({1, 3, 1}, CellFlagBase + 3);
    setCode({3, 1, 3}, CellOpenBase + 26);
    setCode({3, 1, 2}, CellBlown);
    // The cell itself is counted when it is flagged. For example, (1,1,1) sees itself and (2,2,2),
    // giving 2. Opened and blown cells are never counted: (3,1,3) and (3,1,1) each see only
    // (2,2,2).
    const std::pair<Cell, int> cases[] = {
        {{2, 2, 2}, 4}, {{1, 1, 1}, 2}, {{3, 3, 3}, 2}, {{1, 2, 1}, 3}, {{3, 1, 3}, 1}, {{3, 1, 1}, 1},
    };
    for (const auto& [cell, flags] : cases)
        EXPECT_EQ(game.CountFlagsAround(cell.layer, cell.row, cell.col), flags)
            << cell.layer << " " << cell.row << " " << cell.col;
}

// Mines at (1,1,1) and (3,3,3) of a 3 x 3 x 6 board; (2,2,2) shows 2.
const Cell MineA{1, 1, 1};
const Cell MineB{3, 3, 3};
const Cell Pressed{2, 2, 2};

// flags are the cells right-clicked before the chord. blown are the cells expected to end blown.
struct ChordCase {
    const char* name;
    std::vector<Cell> flags;
    std::vector<Cell> blown;
    // The calls of the chord press other than the opening paints; empty when nothing happens.
    std::vector<std::string> otherCalls;
    friend void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.name; }
};

class ChordTest : public EngineFixture, public testing::TestWithParam<ChordCase> {};

TEST_P(ChordTest, OpensTheCubeOnlyWithAsManyFlagsAsTheNumber)
{
    const ChordCase& param = GetParam();
    layOut(3, 3, 6, {MineA, MineB});
    // The first press opens the pressed cell, and the second press on the same opened cell is the
    // chord.
    press(Pressed, MouseButton::Left);
    ASSERT_EQ(at(Pressed), CellOpenBase + 2);
    for (const Cell& flag : param.flags)
        press(flag, MouseButton::Right);
    const std::vector<CellCode> before = snapshot();
    window.calls.clear();

    press(Pressed, MouseButton::Left);

    std::vector<std::string> otherCalls;
    for (const std::string& call : window.calls)
        if (call.find("pkNumber") == std::string::npos)
            otherCalls.push_back(call);
    EXPECT_EQ(otherCalls, param.otherCalls);
    // A chord whose flag count differs from the number does nothing at all.
    if (param.otherCalls.empty()) {
        EXPECT_TRUE(window.calls.empty());
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(game.GameOver);
        return;
    }
    // Only the 3 x 3 x 3 cube around (2,2,2) is checked. Flags stay flagged, the expected mines
    // blow, and every other cell ends opened.
    for (int l = 1; l <= 3; ++l)
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                const Cell cell{l, r, c};
                SCOPED_TRACE(testing::Message() << l << " " << r << " " << c);
                const CellCode code = at(cell);
                if (std::find(param.flags.begin(), param.flags.end(), cell) != param.flags.end())
                    EXPECT_GE(code, CellFlagBase);
                else if (std::find(param.blown.begin(), param.blown.end(), cell) != param.blown.end())
                    EXPECT_EQ(code, CellBlown);
                else
                    EXPECT_TRUE(code >= CellOpenBase && code < CellBlown);
            }
    EXPECT_TRUE(game.GameOver);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ChordTest,
    testing::Values(
        // Every safe cell of this board is reached from the cube, so the right chord wins.
        ChordCase{"Right", {MineA, MineB}, {}, {"Clock off", "Caption Победа за 0 секунд!"}},
        ChordCase{"TooFew", {MineA}, {}, {}},
        ChordCase{"TooMany", {MineA, MineB, {1, 1, 2}}, {}, {}},
        ChordCase{"OneWrong", {MineA, {1, 1, 2}}, {MineB}, {"PaintCell 3 3 3 pkMine 0", "Clock off", "Caption Brinova"}},
        ChordCase{"TwoWrong",
                  {{1, 1, 2}, {1, 2, 1}},
                  {MineA, MineB},
                  {"PaintCell 1 1 1 pkMine 0", "Clock off", "Caption Brinova", "PaintCell 3 3 3 pkMine 0", "Clock off",
                   "Caption Brinova"}}),
    [](const testing::TestParamInfo<ChordCase>& info) { return std::string(info.param.name); });

TEST_F(OpeningTest, AChordThatBlowsAMineAndOpensTheLastSafeCellIsALoss)
{
    // Here the whole board is the cube around (2,2,2). After the first press 24 cells remain. The
    // chord opens the 23 other unflagged safe cells and blows MineB.
    layOut(3, 3, 3, {MineA, MineB});
    game.RecordTime = 9999;
    press(Pressed, MouseButton::Left);
    press(MineA, MouseButton::Right);
    press({1, 1, 2}, MouseButton::Right);
    // Only the wrongly flagged cell would stay hidden; count it as already open so the
    // chord opens the last cell still to open.
    game.CellsToOpen -= 1;
    window.calls.clear();

    // Reaching zero cells to open in the same chord that blows a mine must still end as a loss,
    // with no win caption and no record entry.
    press(Pressed, MouseButton::Left);

    EXPECT_EQ(game.CellsToOpen, 0);
    EXPECT_TRUE(game.GameOver);
    EXPECT_EQ(window.calls.back(), "Caption Brinova");
    EXPECT_EQ(countOf(window.calls, "ShowRecordEntry"), 0);
    EXPECT_EQ(countOf(window.calls, "Caption Победа за 0 секунд!"), 0);
}

}  // namespace
}  // namespace brinova::test
