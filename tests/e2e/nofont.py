#!/usr/bin/python3
"""Start-up and a game of presses on the main window open no font: the window is drawn from
pictures only. Watches the game's mapped files and open descriptors after every step; then
opens the game menu, whose text must bring the first font in, to show the watch sees fonts at all.

Usage: nofont.py path/to/brinova
"""

import os
import re
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.game import Game  # noqa: E402
from harness.session import fail, wait_until  # noqa: E402
from harness.xdisplay import RED  # noqa: E402

# Level 2: 10 x 10 with mines, and a record of 0 seconds, so no win asks for a name.
LEVELS = b"L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n4 10 10 25 00000\r\n            \r\n"
# Font files by their endings, and fontconfig's configuration and caches, which Qt's font
# database reads before it opens any face.
FONT_FILES = re.compile(r"\.(ttf|otf|ttc|pfb|pfa|pcf|pcf\.gz|woff2?)$|/fontconfig/|fonts\.conf")
FACES = re.compile(r"\.(ttf|otf|ttc|pfb|pcf)")
# The start-up layout: panel 1 at (24, 39), panel 2 at (200, 39); the arrows at (32, 216) and (488, 216).
PRESSES = [(3, 32, 47), (3, 32, 47), (3, 48, 47), (3, 64, 47), (3, 80, 47), (3, 96, 47), (3, 112, 47),
           (1, 216, 143), (1, 232, 47), (3, 376, 100), (1, 392, 150)]
HOVERED = [(100, 100), (280, 30), (40, 10), (280, 240), (280, 205)]
# What the watch samples comes after the game has handled a press or a move, which for most
# of them (a press on an opened cell, a hover) shows nothing on the screen to wait for: each
# step is given this long.
STEP_TIME = 0.2


def opened_files(pid):
    """The files the process maps and holds open, by path."""
    paths = []
    try:
        with open(f"/proc/{pid}/maps") as maps:
            paths += [fields[5] for fields in (line.split() for line in maps) if len(fields) > 5]
        for descriptor in os.listdir(f"/proc/{pid}/fd"):
            try:
                paths.append(os.readlink(f"/proc/{pid}/fd/{descriptor}"))
            except OSError:
                pass  # closed while we looked
    except OSError:
        pass  # the game is gone; the check of its life says so
    return paths


def main():
    game = Game.start_alone(sys.argv[1], LEVELS)
    display = game.display
    window = game.wait_window("^Brinova$", "the game window did not appear")
    seen = []

    def watch_fonts(what):
        seen.extend(f"{what}: {path}" for path in opened_files(game.pid) if FONT_FILES.search(path))

    watch_fonts("start-up")
    for button, x, y in PRESSES:
        game.click_at(window, x, y, button)
        time.sleep(STEP_TIME)
        watch_fonts(f"press {button}:{x}:{y}")
    # The presses landed: the second cell of panel 1 carries a flag (red cloth at picture (2, 1), drawn at (2, 2)).
    flag = game.rect(window).at(44, 42)
    wait_until(lambda: display.pixel(flag.x, flag.y) == RED, 3,
               lambda: f"no flag after the right presses (pixel {display.pixel(flag.x, flag.y)})")
    # Deeper and back: the layer numbers change; hovering moves the frames and lights the picture buttons.
    game.click_at(window, 508, 232)
    time.sleep(STEP_TIME)
    watch_fonts("right arrow")
    game.click_at(window, 52, 232)
    time.sleep(STEP_TIME)
    watch_fonts("left arrow")
    for x, y in HOVERED:
        point = game.rect(window).at(x, y)
        display.move(point.x, point.y)
        time.sleep(STEP_TIME)
    watch_fonts("hover")
    if not game.alive():
        fail("the game ended")
    caption = game.caption(window)
    if not re.match(r"^([0-9]+|Brinova|Победа за [0-9]+ секунд!)$", caption):
        fail(f"the caption is '{caption}'")
    if seen:
        print("\n".join(sorted(set(seen))), file=sys.stderr)
        fail("the main window opened font files")

    # The game menu's entries are the first text drawn: now a font must show up.
    game.open_game_menu(window)

    def faces_seen():
        watch_fonts("menu")
        return any(FACES.search(line) for line in seen)

    wait_until(faces_seen, 4, "the open menu showed no font either: the watch sees nothing", interval=0.1)
    print(f"no font until the first menu: ok ({sum(1 for line in seen if FACES.search(line))} font mappings after it)")


if __name__ == "__main__":
    main()
