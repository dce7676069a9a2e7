// A game wired to a recording window and a scripted random source, with helpers to lay out known boards.
#pragma once

#include "engine/Game.h"
#include "tests/engine/FakeWindow.h"
#include "tests/engine/TestRandom.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace brinova::test {

struct Cell {
    int layer;
    int row;
    int col;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Cell& cell)
    {
        return os << cell.layer << "," << cell.row << "," << cell.col;
    }
};

// Every cell's code in board order.
inline std::vector<CellCode> boardCodes(const Game& game)
{
    std::vector<CellCode> codes;
    for (int l = 1; l <= game.Depth; ++l)
        for (int r = 1; r <= game.Rows; ++r)
            for (int c = 1; c <= game.Cols; ++c)
                codes.push_back(game.CellAt(l, r, c));
    return codes;
}

class EngineFixture {
public:
    EngineFixture() : random(new ScriptedRandom), game(window, std::unique_ptr<RandomSource>(random)) {}

    FakeWindow window;
    ScriptedRandom* random;  // owned by game
    Game game;

    // Scripts the draws that put mines exactly on `mines`, in that order.
    void scriptMines(const std::vector<Cell>& mines)
    {
        for (const Cell& m : mines)
            random->script.insert(random->script.end(), {m.layer - 1, m.row - 1, m.col - 1});
    }

    // A started game on a known board, with the window's log emptied.
    void layOut(int depth, int rows, int cols, const std::vector<Cell>& mines)
    {
        scriptMines(mines);
        game.AllocateBoard(depth, rows, cols);
        game.NewBoard(depth, rows, cols, static_cast<int>(mines.size()));
        game.StartGame();
        window.calls.clear();
    }

    // A press on the button showing `cell`, whose layer must be in view.
    void press(Cell cell, MouseButton button)
    {
        const int panel = cell.layer - game.FirstLayer + 1;
        ASSERT_TRUE(panel >= 1 && panel <= 3) << "layer " << cell.layer << " is not shown";
        game.PressCell(panel, (cell.row - 1) * game.Cols + (cell.col - 1), button);
    }

    CellCode at(Cell cell) const { return game.CellAt(cell.layer, cell.row, cell.col); }

    void setCode(Cell cell, CellCode code) { game.SetCell(cell.layer, cell.row, cell.col, code); }

    std::vector<CellCode> snapshot() const { return boardCodes(game); }

    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> taken;
        taken.swap(window.calls);
        return taken;
    }
};

class EngineTest : public EngineFixture, public testing::Test {};

}  // namespace brinova::test
