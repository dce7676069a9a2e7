#!/usr/bin/env python3
"""Writes the pictures that follow from rules rather than from a hand-drawn map.

N0..N26 (opened face + digit font + placement), ARROW_RIGHT (mirror of the
hand-drawn ARROW_LEFT.xpm), the three menu-bar words (letter shapes + shadow
rule), the label font's glyphs (FONT_*), MAINICON and ABOUT. Run it from any directory with python3; it rewrites
the files beside itself. The other .xpm files here are drawn by hand.
"""

import math
import sys

sys.dont_write_bytecode = True  # keep the folder holding only pictures and their scripts

import make_about
from xpm_canvas import DIGITS, Canvas, read_xpm, write_xpm


# ---------------------------------------------------------------- cell images

def opened_face():
    face = Canvas(16, 16, "S")
    for y in range(0, 13, 2):
        face.set(14, y, "K")
    for x in range(0, 15, 2):
        face.set(x, 14, "K")
    return face


def write_cells():
    write_xpm("N0", "An opened cell with no mine around it.", opened_face().rows())
    for count in range(1, 27):
        text = str(count)
        width = sum(len(DIGITS[d][0]) for d in text) + len(text) - 1
        x = 6 - (width - 1) // 2
        face = opened_face()
        for d in text:
            face.stamp(x, 3, DIGITS[d], {"#": "B"})
            x += len(DIGITS[d][0]) + 1
        what = "An opened cell with %d mine%s around it." % (count, "" if count == 1 else "s")
        write_xpm("N%d" % count, what, face.rows())


# ---------------------------------------------------------------- arrows

def write_right_arrow():
    left = read_xpm("ARROW_LEFT")
    write_xpm("ARROW_RIGHT", "The right arrow, the exact mirror of the left one.", [r[::-1] for r in left])


# ---------------------------------------------------------------- menu words

# Yellow one-pixel strokes; each glyph's rows start at its top row (capitals at
# row 0, small letters at row 3; the breve of й and the descender of р reach
# beyond the small letters' rows 3-9).
CAPITALS = {
    "И": ["#....#", "#....#", "#...##", "#...##", "#..#.#", "#..#.#", "#.#..#", "#.#..#", "##...#", "#....#"],
    "Н": ["#....#", "#....#", "#....#", "#....#", "######", "#....#", "#....#", "#....#", "#....#", "#....#"],
    "О": [".####.", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", ".####."],
}
SMALL = {
    "г": ["####", "#...", "#...", "#...", "#...", "#...", "#..."],
    "р": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####.", "#....", "#....", "#....", "#...."],
    "а": [".###.", "....#", "....#", ".####", "#...#", "#...#", ".####"],
    "с": [".###", "#...", "#...", "#...", "#...", "#...", ".###"],
    "т": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "о": [".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."],
    "и": ["#..#", "#..#", "#..#", "#.##", "##.#", "#..#", "#..#"],
    "к": ["#..#", "#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"],
    "п": ["#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#"],
    "е": [".##.", "#..#", "#..#", "####", "#...", "#..#", ".##."],
    "-": ["...", "...", "...", "###", "...", "...", "..."],
}
BREVE = ["#..#", ".##."]
LETTER_GAP = 3   # the shadow column and two of background between letters
WORD_GAP = 5     # what a space adds to the letter gap


def glyph(ch):
    """(top row, map) of one letter."""
    if ch in CAPITALS:
        return 0, CAPITALS[ch]
    if ch == "й":
        return 0, BREVE + ["...."] + SMALL["и"]
    return 3, SMALL[ch]


def add_shadows(canvas):
    for y in range(canvas.h):
        for x in range(canvas.w - 1):
            if canvas.get(x, y) == "Y" and canvas.get(x + 1, y) != "Y":
                canvas.set(x + 1, y, "K")


def write_word(name, text, width, what):
    canvas = Canvas(width, 14, "O")
    x = 0
    for i, ch in enumerate(text):
        if ch == " ":
            x += WORD_GAP
            continue
        top, pattern = glyph(ch)
        canvas.stamp(x, top, pattern, {"#": "Y"})
        x += len(pattern[0]) + LETTER_GAP
    # The last letter ends with a yellow column, whose shadow must be the last column.
    assert x - LETTER_GAP + 1 == width, (name, x - LETTER_GAP + 1)
    add_shadows(canvas)
    write_xpm(name, what, canvas.rows())


def write_words():
    write_word("MENU_GAME", "Игра", 30, "The menu-bar word for the game menu.")
    write_word("MENU_SETTINGS", "Настройки", 66, "The menu-bar word for the settings menu.")
    write_word("MENU_ABOUT", "О прог-е", 55, "The menu-bar words for the help menu.")


# ---------------------------------------------------------------- label font

# The main window's four labels (the mine counter and the layer numbers) are
# lettered from these glyphs: black on yellow, 9 rows high like a 9-pixel bold
# bitmap face. Capitals and digits stand in rows 1-7, small letters in rows 3-7;
# row 0 is the face's leading and row 8 its descent, so every glyph's bottom-left
# pixel is background and drawing skips it. The digits are the cell images' bold
# digits, so the counter and the cells read alike. No glyph carries spacing: the
# label puts one column between neighbours.
FONT_HEIGHT = 9
FONT_GLYPHS = {
    "EM": (1, ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##"]),
    "I": (3, ["##..##", "##.###", "######", "###.##", "##..##"]),
    "EN": (3, ["##..##", "##..##", "######", "##..##", "##..##"]),
    "MINUS": (4, ["####"]),
    "SPACE": (1, ["..."]),
}
FONT_GLYPHS.update({d: (1, DIGITS[d]) for d in DIGITS})


def write_font():
    for name, (top, pattern) in FONT_GLYPHS.items():
        canvas = Canvas(len(pattern[0]), FONT_HEIGHT, "Y")
        canvas.stamp(0, top, pattern, {"#": "K"})
        write_xpm("FONT_" + name, "A glyph of the main window's label font.", canvas.rows())


# ---------------------------------------------------------------- icon

def write_icon():
    icon = Canvas(32, 32, ".")
    c = 15.5
    inside = lambda x, y: 0 <= x < 32 and 0 <= y < 32 and (x - c) ** 2 + (y - c) ** 2 <= 16.0 ** 2
    for y in range(32):
        for x in range(32):
            if inside(x, y):
                edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                icon.set(x, y, "K" if edge else "Y")
    eye = [".##.", "####", "####", ".##."]
    icon.stamp(9, 9, eye, {"#": "K"})
    icon.stamp(19, 9, eye, {"#": "K"})
    for y in range(19, 26):
        for x in range(32):
            if abs(math.hypot(x - c, y - 12.5) - 12.0) <= 0.75 and 6 <= x <= 25:
                icon.set(x, y, "K")
    write_xpm("MAINICON", "The program icon: the smiley drawn large, transparent outside the disc.", icon.rows())


if __name__ == "__main__":
    write_cells()
    write_right_arrow()
    write_words()
    write_font()
    write_icon()
    make_about.write()
