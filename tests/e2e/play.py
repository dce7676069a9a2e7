#!/usr/bin/python3
"""Plays the real game under Xvfb: start-up window, a flag set and taken back, a flood that wins.

Usage: play.py path/to/brinova
"""

import os
import re
import sys

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.game import Game  # noqa: E402
from harness.session import fail, wait_until  # noqa: E402
from harness.xdisplay import BLACK, RED, SILVER  # noqa: E402

# Level 2: three layers of 10 x 10 without mines, so the first left press opens the
# whole block and wins; a record time of 0 asks for no record entry.
LEVELS = b"L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 0 00000\r\n            \r\n"
WON = r"^Победа за [0-9]+ секунд!$"


def main():
    game = Game.start_alone(sys.argv[1], LEVELS)
    display = game.display
    window = game.wait_window("^Brinova$", "the game window did not appear with the caption Brinova")
    area = game.rect(window)
    if (area.width, area.height) != (562, 256):
        fail(f"client area is {area.width}x{area.height}")

    # The cells of panel 1 start at client (24, 39) after start-up, those of panel 3 at (376, 39).
    first = area.at(24, 39)
    last = area.at(376 + 9 * 16, 39 + 9 * 16)
    away = area.at(5, 250)

    display.click(first.x + 8, first.y + 8, 3)
    display.move(away.x, away.y)
    # The flag's red cloth: picture pixel (2, 1), drawn at (2, 2) on the raised cell.
    game.wait_pixel(first.x + 4, first.y + 3, RED, "no flag shown after a right press")

    display.click(first.x + 8, first.y + 8, 3)
    display.click(first.x + 8, first.y + 8, 1)
    display.move(away.x, away.y)
    wait_until(lambda: re.match(WON, game.caption(window)), 5,
               lambda: f"caption after the flood is '{game.caption(window)}'")

    # An opened cell shows N0: the dotted right edge of the picture falls on the cell's
    # last column, black on even picture rows and silver between.
    for cell in (first, last):
        at = f"{cell.x},{cell.y}"
        game.wait_pixel(cell.x + 15, cell.y + 1, BLACK, f"no dot at the top of the opened cell at {at}")
        game.wait_pixel(cell.x + 15, cell.y + 2, SILVER, f"no gap between dots of the opened cell at {at}")
        game.wait_pixel(cell.x + 15, cell.y + 3, BLACK, f"no second dot of the opened cell at {at}")
        game.wait_pixel(cell.x + 1, cell.y + 1, SILVER, f"the opened cell at {at} still has a raised edge")

    if not game.alive():
        fail("the game ended on its own")
    print("e2e: start-up, flag, flood and win as expected")


if __name__ == "__main__":
    main()
