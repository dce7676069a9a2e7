// Where a window's outer frame is moved to stay on the screen after its size changes.
#include "kit/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QRect frame;
    QPoint expected;
};

// The free area of a 800 x 600 screen with a 24-pixel panel along its top.
const QRect area(0, 24, 800, 576);

const Case cases[] = {
    {"inside stays", QRect(100, 100, 300, 200), QPoint(100, 100)},
    {"touching the right and bottom edges stays", QRect(500, 400, 300, 200), QPoint(500, 400)},
    {"past the right edge moves left", QRect(600, 100, 300, 200), QPoint(500, 100)},
    {"past the bottom edge moves up", QRect(100, 500, 300, 200), QPoint(100, 400)},
    {"past both moves left and up", QRect(700, 550, 300, 200), QPoint(500, 400)},
    {"wider than the area keeps its left edge on", QRect(300, 100, 1052, 200), QPoint(0, 100)},
    {"taller than the area keeps its title bar below the panel", QRect(100, 300, 300, 700), QPoint(100, 24)},
    {"past the left edge comes back on", QRect(-50, 100, 300, 200), QPoint(0, 100)},
    {"above the area comes down below the panel", QRect(100, 0, 300, 200), QPoint(100, 24)},
};

TEST(FrameCornerWithin, MovesTheFrameAsLittleAsKeepsItOnTheScreen)
{
    for (const Case& c : cases)
        EXPECT_EQ(brinova::frameCornerWithin(c.frame, area), c.expected) << c.name;
}

}  // namespace
