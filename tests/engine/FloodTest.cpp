// Tests of the flood against a recursive reference, and of the flood over the largest board on a small stack.
#include "tests/engine/EngineFixture.h"

#include <pthread.h>

#include <algorithm>
#include <functional>

namespace brinova::test {
namespace {

// The flood as nested calls, written straight from the rules, on a copy of the board.
class ReferenceFlood {
    int m_depth, m_rows, m_cols;

public:
    ReferenceFlood(int depth, int rows, int cols, std::vector<CellCode> codes, int cellsToOpen)
        : m_depth(depth), m_rows(rows), m_cols(cols), codes(std::move(codes)), cellsToOpen(cellsToOpen)
    {
    }

    std::vector<CellCode> codes;
    int cellsToOpen;
    std::vector<std::string> paints;

    void open(int l, int r, int c)
    {
        const int code = at(l, r, c);
        if (code < CellMine) {
            codes[index(l, r, c)] = static_cast<CellCode>(code + CellOpenBase);
            paints.push_back(FakeWindow::paintText(l, r, c, pkNumber, code));
            --cellsToOpen;
        }
        if (code != 0)
            return;
        for (int dl = -1; dl <= 1; ++dl)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (at(l + dl, r + dr, c + dc) != CellOutside)
                        open(l + dl, r + dr, c + dc);
    }

private:
    int index(int l, int r, int c) const { return ((l - 1) * m_rows + (r - 1)) * m_cols + (c - 1); }
    int at(int l, int r, int c) const
    {
        if (l < 1 || l > m_depth || r < 1 || r > m_rows || c < 1 || c > m_cols)
            return CellOutside;
        return codes[index(l, r, c)];
    }
};

std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Random 8 x 8 x 8 boards with random flags, opened from every still hidden safe cell
// in turn, so floods start from empty and numbered cells, near flags and near earlier floods.
TEST(FloodTest, OpensTheSameCellsWithTheSamePaintsAsNestedCalls)
{
    constexpr int Side = 8;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 pick(seed);
        FakeWindow window;
        Game game(window, std::make_unique<SeededRandom>(seed));
        game.AllocateBoard(Side, Side, Side);
        game.NewBoard(Side, Side, Side, 10 + static_cast<int>(pick() % 40));
        game.StartGame();
        std::uniform_int_distribution<int> coordinate(1, Side);
        for (int i = 0; i < 25; ++i) {
            const int l = coordinate(pick), r = coordinate(pick), c = coordinate(pick);
            if (game.CellAt(l, r, c) < CellOpenBase)
                game.SetCell(l, r, c, static_cast<CellCode>(game.CellAt(l, r, c) + CellFlagBase));
        }

        int floods = 0;
        for (int l = 1; l <= Side; ++l)
            for (int r = 1; r <= Side; ++r)
                for (int c = 1; c <= Side; ++c) {
                    if (game.CellAt(l, r, c) >= CellMine)
                        continue;
                    floods += game.CellAt(l, r, c) == 0;
                    ReferenceFlood reference(Side, Side, Side, boardCodes(game), game.CellsToOpen);
                    reference.open(l, r, c);
                    window.calls.clear();

                    game.OpenCell(l, r, c);

                    ASSERT_EQ(sorted(window.calls), sorted(reference.paints)) << l << " " << r << " " << c;
                    ASSERT_EQ(game.CellsToOpen, reference.cellsToOpen);
                    ASSERT_EQ(boardCodes(game), reference.codes);
                }
        EXPECT_GT(floods, 0);
    }
}

// Runs `work` on a thread whose stack is far too small for a chain of nested calls
// per opened cell over the largest board.
void onSmallStack(const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(FloodTest, OnePressOpensTheLargestBoardWithoutDeepCalls)
{
    EngineFixture fixture;
    fixture.layOut(100, 20, 20, {{50, 10, 10}});
    onSmallStack([&] { fixture.press({1, 1, 1}, MouseButton::Left); });

    const Game& game = fixture.game;
    EXPECT_EQ(game.CellsToOpen, 0);
    EXPECT_TRUE(game.GameOver);
    const std::vector<std::string>& calls = fixture.window.calls;
    ASSERT_EQ(calls.size(), 39999u + 3);
    EXPECT_EQ(calls[39999], "PaintCell 50 10 10 pkFlag 0");
    EXPECT_EQ(calls.back(), "Caption Победа за 0 секунд!");
    std::vector<CellCode> expected(40000, CellOpenBase);
    for (int l = 49; l <= 51; ++l)
        for (int r = 9; r <= 11; ++r)
            for (int c = 9; c <= 11; ++c)
                expected[((l - 1) * 20 + (r - 1)) * 20 + (c - 1)] = CellOpenBase + 1;
    expected[((50 - 1) * 20 + 9) * 20 + 9] = CellFlagBase + CellMine;
    EXPECT_EQ(fixture.snapshot(), expected);
}

}  // namespace
}  // namespace brinova::test
