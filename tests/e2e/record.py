#!/usr/bin/python3
"""Wins a level that cannot be lost, types a Russian name into the record entry, presses OK,
and compares Levels.txt byte for byte: only the level's time and holder change.

Usage: record.py path/to/brinova
"""

import os
import re
import sys

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.game import Game  # noqa: E402
from harness.session import fail  # noqa: E402

LEVELS = "L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 3 3 0 {time}\r\n{holder}\r\nL3\r\n3 3 3 1 00042\r\nAnna        \r\n"
# Typed on keys the keyboard map lacks, and kept in the file's code page.
NAME = "Иван"


def levels(time, holder):
    return LEVELS.format(time=time, holder=holder.ljust(12)).encode("cp1251")


def main():
    game = Game.start_alone(sys.argv[1], levels("09999", ""))
    work, display = game.work, game.display
    path = os.path.join(work.play, "Levels.txt")
    window = game.wait_window("^Brinova$", "the game window did not appear")

    # One press on a board without mines opens every cell and wins at once.
    game.click_at(window, 32, 47)
    entry = game.wait_window("^Запись рекорда$", "no record entry after a win faster than the record")
    caption = game.caption(window)
    won = re.match(r"^Победа за ([0-9]+) секунд!$", caption)
    if not won:
        fail(f"caption after the win is '{caption}'")

    game.wait_focus(entry)
    game.click_at(entry, 130, 24)
    display.type_text(NAME)
    game.click_at(entry, 220, 24)
    game.window_gone(entry, "the record entry stayed open after OK")

    with open(path, "rb") as file:
        if file.read() != levels(f"{int(won[1]):05d}", NAME):
            fail("Levels.txt is not as expected after the record")
    if not game.alive():
        fail("the game ended")
    print("record saved: ok")


if __name__ == "__main__":
    main()
