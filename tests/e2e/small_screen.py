#!/usr/bin/python3
"""The shipped 20 x 20 level on a screen of 800 x 600 under openbox: the window stays on the
screen, and every cell, both arrows, the new-game picture and the menu stay within reach.

The level's window would be 1040 pixels wide: it takes the screen's width instead, and the
play area scrolls across, by the wheel, the scroll bar and the layer arrows. Each cell pressed
must open (its lit edge goes flat); the new-game picture then covers the field again.
With BRINOVA_SCREENSHOT_DIR set, the screen is saved there as small-screen-800x600.png.
Usage: small_screen.py path/to/brinova path/to/resources/Levels.txt   (under dbus-run-session)
"""

import os
import shutil
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.desktops import expect_menu_below_picture, outer_frame, start_window_manager, work_area  # noqa: E402
from harness.game import Game  # noqa: E402
from harness.session import Work, fail, wait_until  # noqa: E402
from harness.xdisplay import Point, Rect, SILVER, TEAL, Screenshot, rgb, start_xvfb  # noqa: E402

# The shipped levels file's fifth level: 100 layers of 20 x 20 cells.
LEVEL, ROWS, COLS = 5, 20, 20
# The level's design: panels of 320 pixels standing 16 apart, the first at (24, 40) in the
# client area, in a frame that scrolls with 16 pixels beside it (1040 across in all); below
# it the horizontal scroll bar of 16 pixels, then the three buttons, 8 pixels lower.
PANEL, FIRST_PANEL, CONTENT_WIDTH = 20 * 16, Point(24, 40), 20 * 48 + 80
SCROLL_BAR_TOP = 24 + ROWS * 16 + 32
BUTTON_TOP = SCROLL_BAR_TOP + 16
# A new window is settled by the window manager and the game within about a second.
SETTLE_NEW = 1.2
SETTLE = 0.5


class Field:
    """The main window's play area as the player sees it, scrolled across by `scrolled` pixels."""

    def __init__(self, game, window):
        self.game = game
        self.screen = game.display
        self.window = window
        self.area = game.rect(window)
        self.scrolled = 0

    @property
    def most(self):
        """How far the play area scrolls: its content less what the client area shows."""
        return CONTENT_WIDTH - self.area.width

    def cell(self, panel, row, col) -> Point:
        """The screen point of the top-left corner of a cell of panel 1, 2 or 3 as now shown."""
        x = FIRST_PANEL.x + (panel - 1) * (PANEL + 16) + (col - 1) * 16 - self.scrolled
        if not 0 <= x <= self.area.width - 16:
            fail(f"cell {row},{col} of panel {panel} is out of view (at {x} in a client area {self.area.width} wide)")
        return self.area.at(x, FIRST_PANEL.y + (row - 1) * 16)

    def away(self):
        """Takes the pointer off the field (hover frames), to the desktop left of the menu bar."""
        point = self.area.at(5, 20)
        self.screen.move(point.x, point.y)

    def scrolled_now(self):
        """How far the screen shows the play area scrolled: where the desktop-coloured gap of
        16 pixels between panels 1 and 2, cells on either side, stands across a row of cells."""
        y = self.area.y + FIRST_PANEL.y + 50
        row = Screenshot(self.screen, Rect(self.area.x, y, self.area.width, 1)).row(y, self.area.x, self.area.width)
        teal = rgb(TEAL)
        for x in range(1, self.area.width - 16):
            if row[x - 1] != teal and row[x + 16] != teal and row[x:x + 16].count(teal) == 16:
                return FIRST_PANEL.x + PANEL - x
        return None

    def expect_scrolled(self, scrolled, how):
        wait_until(lambda: self.scrolled_now() == scrolled, 3,
                   lambda: f"after {how} the view is scrolled {self.scrolled_now()} across, not {scrolled}")
        self.scrolled = scrolled

    def click(self, point):
        """Clicks the left button at a screen point, held a moment as a player holds it: under
        openbox the game's picture buttons (main's build too) and its scroll bar took hardly
        any click whose release came within the same millisecond as its press."""
        self.screen.click(point.x, point.y, hold=0.1)

    def click_button(self, left):
        """Clicks the button below the play area whose left edge stands at `left` in the client area."""
        self.click(self.area.at(left + 16, BUTTON_TOP + 16))

    def press_opens(self, panel, row, col, then=lambda: None):
        """Presses a cell with the left button and expects it opened; calls `then`; starts a new
        game with the new-game picture and expects the cell raised again."""
        corner = self.cell(panel, row, col)
        # An opened cell, a number or a mine, is flat: its corner pixel is the face's silver,
        # not the white of a raised cell's lit edge.
        def flat():
            return self.screen.pixel(corner.x, corner.y) == SILVER

        if flat():
            fail(f"cell {row},{col} of panel {panel} is flat before it is pressed")
        self.click(Point(corner.x + 8, corner.y + 8))
        self.away()
        wait_until(flat, 3, f"cell {row},{col} of panel {panel} at {corner.x},{corner.y} did not open")
        then()
        self.click_button((self.area.width - 33) // 2)
        self.away()
        wait_until(lambda: not flat(), 3, f"the new-game picture did not cover the cell at {corner.x},{corner.y} again")

    def wheel(self, button, notches):
        """Turns the wheel over the middle panel: button 5 towards the player, 4 away."""
        over = self.cell(2, ROWS // 2, COLS // 2)
        # A notch at a time, as a hand turns it: turned faster, some are lost.
        self.screen.click(over.x, over.y, button, repeat=notches, delay=0.05)
        self.away()


def expect_on_screen(display, window, what):
    frame, screen = outer_frame(display, window), work_area(display)
    if (frame.x < screen.x or frame.y < screen.y or frame.right > screen.right or frame.bottom > screen.bottom):
        fail(f"{what}: the window's frame ({frame}) is not all on the screen ({screen})")
    return frame, screen


# Screens on which even the designed window at start-up does not fit (at a scale of 1.5,
# drawn at 2, it is 1124 x 512): window manager, screen, QT_SCALE_FACTOR. Its frame, title
# bar included, must stand wholly in the work area from the first show on.
START_CASES = {
    "start_icewm": ("icewm", 640, 480, "1.5"),
    "start_xfwm4": ("xfwm4", 640, 480, "1.5"),
    "start_openbox": ("openbox", 800, 600, "1.5"),
}


def check_start(binary, levels, case):
    manager, width, height, scale = START_CASES[case]
    work = Work()
    display = start_xvfb(work, width, height)
    start_window_manager(work, display, manager)
    shutil.copyfile(levels, os.path.join(work.play, "Levels.txt"))
    game = Game.start(work, display, binary, work.play, extra_env={"QT_SCALE_FACTOR": scale})
    window = game.main_window()
    time.sleep(SETTLE_NEW)
    frame, screen = expect_on_screen(display, window, f"at start-up under {manager} on {width} x {height} at {scale}")
    print(f"e2e: at start-up under {manager} on {width} x {height} at scale {scale} the frame {frame} "
          f"stands in the work area {screen}")


def main():
    binary, levels = os.path.realpath(sys.argv[1]), sys.argv[2]
    if len(sys.argv) > 3:
        check_start(binary, levels, sys.argv[3])
        return
    work = Work()
    display = start_xvfb(work, 800, 600)
    start_window_manager(work, display, "openbox")
    shutil.copyfile(levels, os.path.join(work.play, "Levels.txt"))
    game = Game.start(work, display, binary, work.play)
    window = game.main_window()
    time.sleep(SETTLE_NEW)

    game.choose_level(window, LEVEL)
    wait_until(lambda: game.rect(window).height == ROWS * 16 + 96 + 16, 5,
               lambda: f"after the change of level the client area is {game.rect(window)}")
    time.sleep(SETTLE)
    frame, screen = expect_on_screen(display, window, "after the change to the 20 x 20 level")
    field = Field(game, window)
    field.expect_scrolled(0, "the change of level")
    if (frame.x, frame.width) != (screen.x, screen.width):
        fail(f"the window ({frame}) does not take the screen's width ({screen}), where the level would be wider")

    # The third panel's first column shows before any scrolling; its last does not.
    def shot():
        if os.environ.get("BRINOVA_SCREENSHOT_DIR"):
            display.save_png(os.path.join(os.environ["BRINOVA_SCREENSHOT_DIR"], "small-screen-800x600.png"))

    field.press_opens(3, ROWS, 1, shot)

    # The wheel scrolls across, to the end: the third panel's far right column.
    field.wheel(5, 8)
    field.expect_scrolled(field.most, "the wheel towards the player")
    for row in (1, ROWS // 2):
        field.press_opens(3, row, COLS)
    field.wheel(4, 8)
    field.expect_scrolled(0, "the wheel away from the player")

    # A press in the scroll bar's trough, right of its thumb, pages to the end.
    field.click(field.area.at(-24, SCROLL_BAR_TOP + 8))
    field.away()
    field.expect_scrolled(field.most, "a press in the scroll bar")
    for col in (COLS // 2, COLS):
        field.press_opens(3, ROWS, col)

    # The arrows: the nearer one shows the left panel, the deeper one the right panel again.
    field.click_button(32)
    field.expect_scrolled(0, "the nearer arrow")
    field.press_opens(1, 1, 1)
    field.click_button(field.area.width - 73)
    field.expect_scrolled(field.most, "the deeper arrow")
    field.press_opens(3, ROWS, COLS)

    # The menu bar, still at the top of the window, opens its menus below their pictures.
    def open_menu(_client):
        corner = game.rect(game.open_game_menu(window))
        game.close_menus()
        return Point(corner.x, corner.y)

    expect_menu_below_picture(game.rect(window), open_menu)
    expect_on_screen(display, window, "at the end")
    if not game.alive():
        fail("the game ended")
    print(f"e2e: the 20 x 20 level on 800 x 600 in a window of {field.area.width}x{field.area.height}, "
          f"scrolled {field.most} pixels across; every cell, arrow and menu within reach")


if __name__ == "__main__":
    main()
