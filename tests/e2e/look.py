#!/usr/bin/python3
"""The game's look whatever the desktop asks: one case of the real game under Xvfb and openbox.

gtk_theme: under GTK's platform theme with a 14-point desktop font, the error box (of a missing
    levels file) and the game menu have the size and the very pixels they have with no theme.
scale_1_5: asked for a scale of 1.5, the game draws at a whole scale: its client area is twice
    the designed size, every picture pixel a 2 x 2 block (a cell's bevel lines, the mine counter's
    strokes) and only the 16 classic colours, nothing smoothed between them.

Usage: look.py path/to/brinova CASE   (under dbus-run-session)
"""

import glob
import os
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.desktops import start_window_manager  # noqa: E402
from harness.game import Game  # noqa: E402
from harness.session import Work, fail, skip, wait_until  # noqa: E402
from harness.xdisplay import Colour, Rect, Screenshot, start_xvfb  # noqa: E402

LEVELS = b"L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 25 09999\r\n            \r\n"
# The designed client area at start-up (level 2, 10 x 10) and where things stand in it.
CLIENT = (562, 256)
FIRST_CELL = (24, 39)
CELL = 16
# Every colour of the 16-colour palette the pictures are drawn in, and the desktop's teal.
PALETTE = {Colour.parse(c) for c in ("000000", "800000", "008000", "808000", "000080", "800080", "008080", "c0c0c0",
                                     "808080", "ff0000", "00ff00", "ffff00", "0000ff", "ff00ff", "00ffff", "ffffff")}
YELLOW = Colour.parse("ffff00")
# A new window may still be moved by the window manager in its first second.
SETTLE = 1.2


def as_colour(value: int) -> Colour:
    return Colour(value >> 16, (value >> 8) & 0xFF, value & 0xFF)


class Look:
    def __init__(self, binary):
        self.binary = binary
        self.work = Work()
        self.display = start_xvfb(self.work)
        start_window_manager(self.work, self.display, "openbox")
        self.levels = os.path.join(self.work.play, "Levels.txt")

    def start(self, extra_env=None):
        return Game.start(self.work, self.display, self.binary, self.work.play, extra_env)

    def shot(self, game, window):
        return Screenshot(self.display, game.rect(window))

    # gtk_theme

    def seen(self, extra_env=None):
        """The error box (of a missing levels file) and the game menu as the player sees them:
        their shots, from two runs of the game."""
        if os.path.exists(self.levels):
            os.remove(self.levels)
        game = self.start(extra_env)
        box = game.wait_window("^Brinova$", "no error box appeared for the missing levels file")
        time.sleep(SETTLE)
        box_shot = self.shot(game, box)
        with open(f"/proc/{game.pid}/maps") as maps:
            themed = any("libqgtk3" in line for line in maps)
        if themed != bool(extra_env):
            fail(f"the game {'loaded' if themed else 'did not load'} GTK's platform theme")
        game.stop()

        with open(self.levels, "wb") as out:
            out.write(LEVELS)
        game = self.start(extra_env)
        main = game.main_window()
        time.sleep(SETTLE)
        menu = game.open_game_menu(main)
        menu_shot = self.shot(game, menu)
        game.close_menus()
        game.stop()
        return box_shot, menu_shot

    def gtk_theme(self):
        if not glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"):
            skip("GTK's platform theme for Qt 6 is not installed (package qt6-gtk-platformtheme)")
        plain_box, plain_menu = self.seen()
        settings = self.work.file("config", "gtk-3.0")
        os.makedirs(settings)
        with open(os.path.join(settings, "settings.ini"), "w") as out:
            out.write("[Settings]\ngtk-font-name=Sans 14\n")
        themed_box, themed_menu = self.seen({"QT_QPA_PLATFORMTHEME": "gtk3", "XDG_CONFIG_HOME": self.work.file("config")})
        for what, plain, themed in (("error box", plain_box, themed_box), ("game menu", plain_menu, themed_menu)):
            size, themed_size = (plain.rect.width, plain.rect.height), (themed.rect.width, themed.rect.height)
            if size != themed_size:
                fail(f"the {what} is {themed_size[0]} x {themed_size[1]} under GTK's theme, {size[0]} x {size[1]} without")
            if plain.differing(themed):
                fail(f"the {what} shows {plain.differing(themed)} pixels otherwise under GTK's theme")
            print(f"e2e: the {what} is {size[0]} x {size[1]} and looks the same under GTK's theme as without")

    # scale_1_5

    def blocks_faults(self, shot, region: Rect, scale: int):
        """Where region of shot (client coordinates) is not made of scale x scale blocks of one
        colour each: a line of one device pixel, or two where there should be one, shows here."""
        faults = []
        for y in range(region.y, region.bottom, scale):
            for x in range(region.x, region.right, scale):
                corner = shot.at(shot.rect.x + x, shot.rect.y + y)
                for dy in range(scale):
                    row = shot.row(shot.rect.y + y + dy, shot.rect.x + x, scale)
                    if any(pixel != corner for pixel in row):
                        faults.append(f"({x},{y + dy})")
                        break
            if len(faults) > 8:
                break
        return faults

    def scale_1_5(self):
        with open(self.levels, "wb") as out:
            out.write(LEVELS)
        game = self.start({"QT_SCALE_FACTOR": "1.5"})
        main = game.main_window()
        time.sleep(SETTLE)
        area = game.rect(main)
        scale = area.width // CLIENT[0]
        if (area.width, area.height) != (CLIENT[0] * scale, CLIENT[1] * scale) or scale != 2:
            fail(f"the client area is {area.width} x {area.height} at 1.5, not a whole multiple (2) of "
                 f"{CLIENT[0]} x {CLIENT[1]}")
        # Paint settles after the window manager's placing.
        wait_until(lambda: self.shot(game, main).box(YELLOW) is not None, 5, "the main window was never painted")
        shot = self.shot(game, main)
        cell = Rect(FIRST_CELL[0] * scale, FIRST_CELL[1] * scale, CELL * scale, CELL * scale)
        counter = shot.box(YELLOW, Rect(area.x, area.y, area.width, area.height // 3))
        if counter is None:
            fail("no mine counter on yellow in the window's upper third")
        counter = Rect(counter.x - area.x, counter.y - area.y, counter.width, counter.height)
        for what, region in (("the first cell's bevel", cell), ("the mine counter", counter),
                             ("the client area", Rect(0, 0, area.width, area.height))):
            faults = self.blocks_faults(shot, region, scale)
            if faults:
                fail(f"{what} at {region} is not drawn in {scale} x {scale} blocks at {', '.join(faults)}")
            print(f"e2e: {what} is drawn in {scale} x {scale} blocks")
        foreign = {as_colour(pixel) for pixel in set(shot.pixels)} - PALETTE
        if foreign:
            fail(f"colours off the palette (smoothed pictures): {', '.join(sorted(map(str, foreign))[:8])}")
        print("e2e: the main window at 1.5 shows only the palette's colours")
        game.stop()


def main():
    binary, case = os.path.realpath(sys.argv[1]), sys.argv[2]
    look = Look(binary)
    cases = {"gtk_theme": look.gtk_theme, "scale_1_5": look.scale_1_5}
    if case not in cases:
        fail(f"no such case: {case}")
    cases[case]()


if __name__ == "__main__":
    main()
