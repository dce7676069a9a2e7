// The rules of play: a press on a cell, the end of a game by a loss or a win, the clock.
#include "engine/GameImpl.h"
#include "engine/Walks.h"

namespace brinova {

namespace {
const std::string ProgramName = "Brinova";
}

void Game::PressCell(int panel, std::int32_t index, MouseButton button)
{
    if (GameOver)
        return;
    const std::int32_t layer = FirstLayer + panel - 1;
    const std::int32_t row = index / Cols + 1;
    const std::int32_t col = index % Cols + 1;
    const CellCode code = CellAt(layer, row, col);
    // No cell there (the board was released while a game ran): the rules below would
    // take it for a flag and move the mine counter.
    if (code == CellOutside)
        return;
    WindowOps& window = m_impl->window;

    switch (button) {
    case MouseButton::Right:
        if (code < CellOpenBase) {
            window.PaintCell(layer, row, col, pkFlag, 0);
            SetCell(layer, row, col, static_cast<CellCode>(code + CellFlagBase));
            --MinesLeft;
        } else if (code >= CellFlagBase) {
            window.PaintCell(layer, row, col, pkBlank, 0);
            SetCell(layer, row, col, static_cast<CellCode>(code - CellFlagBase));
            ++MinesLeft;
        } else {
            return;
        }
        window.SetMineCounter(MineCounterText(MinesLeft));
        return;

    case MouseButton::Left:
        if (code >= CellFlagBase)
            return;
        if (code < CellMine) {
            OpenCell(layer, row, col);
        } else if (code == CellMine) {
            window.PaintCell(layer, row, col, pkMine, 0);
            SetCell(layer, row, col, CellBlown);
            LoseGame();
        } else if (code > CellOpenBase && code < CellBlown && CountFlagsAround(layer, row, col) == code - CellOpenBase) {
            ChordCell(layer, row, col);
        }
        if (CellsToOpen == 0 && !GameOver)
            WinGame();
        return;

    case MouseButton::Middle:
        return;
    }
}

void Game::LoseGame()
{
    m_impl->window.SetClock(false);
    GameOver = true;
    m_impl->window.SetCaption(ProgramName);
}

void Game::WinGame()
{
    forEachCell(Depth, Rows, Cols, [&](std::int32_t l, std::int32_t r, std::int32_t c) {
        if (CellAt(l, r, c) == CellMine) {
            SetCell(l, r, c, CellFlagBase + CellMine);
            m_impl->window.PaintCell(l, r, c, pkFlag, 0);
        }
    });
    m_impl->window.SetClock(false);
    GameOver = true;
    m_impl->window.SetCaption("Победа за " + std::to_string(ElapsedSeconds) + " секунд!");
    // An equal time is no record.
    if (ElapsedSeconds < RecordTime)
        m_impl->window.ShowRecordEntry();
}

void Game::TickClock()
{
    ++ElapsedSeconds;
    m_impl->window.SetCaption(std::to_string(ElapsedSeconds));
}

}  // namespace brinova
