#!/usr/bin/python3
"""The game on a desktop of two monitors side by side, under openbox, at a whole scale.

One 3200 x 1200 screen is split into two monitors of 1600 x 1200 (RandR monitors, as a
desktop with two displays has them). The player's pointer stands on the right monitor when
the game starts. The main window opens centred on that monitor; its menu opens under its
picture; the records window, the level editor and a box open centred on it; a change of level
keeps the window where it stood; after the window is moved to the left monitor, the next
secondary window opens there.
With LAYOUT "unequal" the screen is 2944 x 1080, a 1920 x 1080 monitor left of a 1024 x 768
one: at a scale of 1.5 (drawn at 2) the designed window fits only the left one, and opening on
the right one it takes that monitor's width and scrolls.
Usage: two_monitors.py path/to/brinova SCALE [LAYOUT]   (SCALE: the QT_SCALE_FACTOR the player set)
"""

import os
import subprocess
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.desktops import outer_frame, start_window_manager  # noqa: E402
from harness.game import Game  # noqa: E402
from harness.session import Work, fail, wait_until  # noqa: E402
from harness.xdisplay import SILVER, Rect, start_xvfb  # noqa: E402

# Level 1 is 3 x 3, level 2 the usual 10 x 10.
LEVELS = (b"L1\r\n3 3 3 1 09999\r\n            \r\n"
          b"L2\r\n3 10 10 1 09999\r\n            \r\n")
LAYOUTS = {
    "equal": (Rect(0, 0, 1600, 1200), Rect(1600, 0, 1600, 1200)),
    "unequal": (Rect(0, 0, 1920, 1080), Rect(1920, 0, 1024, 768)),
}
LEFT, RIGHT = LAYOUTS["equal"]
# The time a window manager and the game take to settle a new window; nothing says when
# they are done.
SETTLE = 1.2


def split_screen(display):
    """Two RandR monitors on the one screen, as xrandr --setmonitor makes them."""
    env = dict(os.environ, DISPLAY=display.name)
    for name, rect in (("LEFT", LEFT), ("RIGHT", RIGHT)):
        geometry = f"{rect.width}/423x{rect.height}/318+{rect.x}+{rect.y}"
        subprocess.run(["xrandr", "--setmonitor", name, geometry, "none"], env=env, check=True)


def monitor_of(frame: Rect) -> str:
    for name, monitor in (("left", LEFT), ("right", RIGHT)):
        if (monitor.x <= frame.x and frame.x + frame.width <= monitor.x + monitor.width
                and monitor.y <= frame.y and frame.y + frame.height <= monitor.y + monitor.height):
            return name
    return "across both"


def expect_centred(display, window, monitor: Rect, scale: int, what: str):
    """The outer frame of window is centred on monitor, to the game's pixel: the game places
    its windows by whole pixels of its own, each `scale` pixels of the screen, and the window
    manager's frame need not be as many (a half rounded either way)."""
    def centred():
        frame = outer_frame(display, window)
        dx = 2 * frame.x + frame.width - 2 * monitor.x - monitor.width
        dy = 2 * frame.y + frame.height - 2 * monitor.y - monitor.height
        return abs(dx) <= 2 * scale - 1 and abs(dy) <= 2 * scale - 1
    wait_until(centred, 5, lambda: f"{what} stands at {outer_frame(display, window)} ({monitor_of(outer_frame(display, window))} "
                                   f"monitor), not centred on the monitor at {monitor}")


class Row:
    def __init__(self, binary, scale):
        # The game draws at the whole scale nearest to what the player asks.
        self.scale = max(1, int(float(scale) + 0.5))
        self.work = Work()
        self.display = start_xvfb(self.work, RIGHT.x + RIGHT.width, max(LEFT.height, RIGHT.height))
        split_screen(self.display)
        start_window_manager(self.work, self.display, "openbox")
        with open(os.path.join(self.work.play, "Levels.txt"), "wb") as out:
            out.write(LEVELS)
        # Where the player looks when the game starts.
        self.display.move(RIGHT.x + RIGHT.width // 2, RIGHT.height // 2)
        self.game = Game.start(self.work, self.display, os.path.realpath(binary), self.work.play,
                               extra_env={"QT_SCALE_FACTOR": str(scale)})
        self.main = self.game.main_window()
        time.sleep(SETTLE)

    def click(self, window, x, y):
        """Clicks at a point of window's client area given in the game's own pixels."""
        self.game.click_at(window, x * self.scale, y * self.scale)

    def open_game_menu(self):
        """Opens the game menu and waits until it shows: keys pressed sooner go elsewhere."""
        return self.game.open_game_menu(self.main, self.scale)

    def take_game_entry(self, downs):
        self.open_game_menu()
        self.display.key(*["Down"] * downs, "Return")
        wait_until(lambda: not self.game.menus(), 5, "the game menu stayed open")

    def check_start(self):
        frame = outer_frame(self.display, self.main)
        if monitor_of(frame) != "right":
            fail(f"the main window stands at {frame}, not wholly on the right monitor at {RIGHT}")
        expect_centred(self.display, self.main, RIGHT, self.scale, "the main window")

    def check_menu(self):
        """The game menu opens just below its picture, on the main window's monitor."""
        client = self.game.rect(self.main)
        corner = self.game.rect(self.open_game_menu())
        self.game.close_menus()
        dx = corner.x - client.x - 16 * self.scale
        dy = corner.y - client.y - 17 * self.scale
        if not (0 <= dx <= 8 * self.scale and 0 <= dy <= 8 * self.scale):
            fail(f"the game menu opened at {corner.x},{corner.y}, not below its picture "
                 f"(client at {client.x},{client.y}, scale {self.scale})")

    def check_secondary(self, monitor: Rect, where: str):
        """The records window, the level editor and the editor's box open centred on the
        main window's monitor."""
        self.take_game_entry(4)
        records = self.game.wait_window("^Рекорды$", "the records window did not open")
        expect_centred(self.display, records, monitor, self.scale, f"the records window ({where})")
        self.display.focus(records)
        self.display.key("Escape")
        self.game.window_gone(records, "the records window stayed open after Escape")

        self.take_game_entry(3)
        editor = self.game.wait_window("^Настройка$", "the level editor did not open")
        expect_centred(self.display, editor, monitor, self.scale, f"the level editor ({where})")
        # Added without a name: the editor says so in a box of its own. Pressed once the
        # editor shows its button (its face silver).
        button = self.game.rect(editor).at(28 * self.scale, 196 * self.scale)  # left of its words
        self.game.wait_pixel(button.x, button.y, SILVER, "the level editor's button did not show", timeout=10)
        self.click(editor, 88, 196)
        box = self.game.wait_window("^Information$", "the level editor's box did not open")
        expect_centred(self.display, box, monitor, self.scale, f"the level editor's box ({where})")
        self.display.focus(box)
        self.display.key("Return")
        self.game.window_gone(box, "the box stayed open after Return")
        self.display.focus(editor)
        self.display.key("Escape")
        self.game.window_gone(editor, "the level editor stayed open after Escape")

    def check_level_change(self):
        """A change to a smaller level keeps the window's top-left corner where it stood."""
        before = self.game.rect(self.main)
        self.open_game_menu()
        # Off the menus, so that only the keys choose: the levels menu opened by a key has
        # its first entry, level 1, chosen.
        self.display.move(RIGHT.x + RIGHT.width - 2, RIGHT.y + RIGHT.height - 2)
        self.display.key("Down", "Down", "Right")
        wait_until(lambda: len(self.game.menus()) >= 2, 5, "the levels menu did not open")
        self.display.key("Return")
        wait_until(lambda: not self.game.menus(), 5, "the levels menu stayed open")
        wait_until(lambda: self.game.rect(self.main).width < before.width, 5,
                   lambda: f"the window kept its size {self.game.rect(self.main)} after the change to a 3 x 3 level")
        time.sleep(0.5)
        after = self.game.rect(self.main)
        if (after.x, after.y) != (before.x, before.y):
            fail(f"the change of level moved the window from {before.x},{before.y} to {after.x},{after.y}")

    def move_to_left_monitor(self):
        subprocess.run(["wmctrl", "-i", "-r", str(self.main), "-e", "0,200,300,-1,-1"],
                       env=dict(os.environ, DISPLAY=self.display.name), check=True)
        wait_until(lambda: monitor_of(outer_frame(self.display, self.main)) == "left", 5,
                   lambda: f"the main window did not go to the left monitor: {outer_frame(self.display, self.main)}")
        time.sleep(0.5)


def main():
    if len(sys.argv) not in (3, 4):
        fail("usage: two_monitors.py path/to/brinova SCALE [LAYOUT]")
    global LEFT, RIGHT
    LEFT, RIGHT = LAYOUTS[sys.argv[3] if len(sys.argv) == 4 else "equal"]
    row = Row(sys.argv[1], sys.argv[2])
    try:
        row.check_start()
        row.check_menu()
        row.check_secondary(RIGHT, "main window on the right monitor")
        row.check_level_change()
        row.move_to_left_monitor()
        row.check_menu()
        row.check_secondary(LEFT, "main window moved to the left monitor")
    finally:
        row.game.stop()
        row.work.close()
    print("two monitors: every window opened on the main window's monitor")


if __name__ == "__main__":
    main()
