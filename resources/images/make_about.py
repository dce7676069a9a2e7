"""The about window's picture: the game's name over an aquarium holding three layers of the mine field.

Called by make_images.py. Olive, the bottom-left colour, is the transparent
background, so the picture stands on the about window's panel.
"""

import math

from xpm_canvas import DIGITS, Canvas, write_xpm

WIDTH, HEIGHT = 189, 180
CELL = 12

# The title's letters, 7 rows high, drawn three times enlarged.
TITLE = {
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "i": ["#", ".", "#", "#", "#", "#", "#"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
}

# Each layer's cells: H hidden, F flagged, X a blown mine, a digit an opened count.
LAYERS = [
    ["HHHHH", "HHHHH", "HH1HH", "HHHHH", "HHHHH"],          # the deepest, behind
    ["HHHHH", "H211H", "H1.1H", "H211H", "HHHHH"],
    ["HHFHH", "1232H", "..1FH", "..14X", "...2H"],          # the nearest, in front
]
LAYER_ORIGINS = [(108, 42), (81, 65), (54, 88)]

SMALL_FLAG = ["..RRRR", ".RYRRM", ".RRRMM", ".K....", ".K....", "KKK..."]
SMALL_MINE = ["...K...", ".K.K.K.", "..KKK..", "KKKWKKK", "..KKK..", ".K.K.K.", "...K..."]


def draw_title(pic):
    scale = 3
    widths = [len(TITLE[ch][0]) * scale for ch in "Brinova"]
    x = (WIDTH - (sum(widths) + 4 * (len(widths) - 1))) // 2
    top = 3
    for ch, w in zip("Brinova", widths):
        for layer, colour, shift in (("shadow", "K", 2), ("face", "Y", 0)):
            for gy, row in enumerate(TITLE[ch]):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        pic.rect(x + gx * scale + shift, top + gy * scale + shift, scale, scale, colour)
        x += w + 4


def draw_water(pic, left, top, right, bottom):
    # Shallow water above, deep water below, dithered where they meet.
    for y in range(top, bottom + 1):
        depth = (y - top) / (bottom - top)
        for x in range(left, right + 1):
            if depth < 0.35:
                c = "T"
            elif depth < 0.55:
                c = "N" if (x + y) % 2 == 0 and depth > 0.45 or (x % 2 == 0 and y % 2 == 0) else "T"
            else:
                c = "N"
            pic.set(x, y, c)
    # The glass: black rim, a white gleam along the top and the left.
    for x in range(left - 1, right + 2):
        pic.set(x, top - 1, "K")
        pic.set(x, bottom + 1, "K")
    for y in range(top - 1, bottom + 2):
        pic.set(left - 1, y, "K")
        pic.set(right + 1, y, "K")
    for x in range(left + 2, right - 20):
        pic.set(x, top + 1, "A")
    for y in range(top + 2, top + 40):
        pic.set(left + 1, y, "A")
    # Sand on the bottom.
    for y in range(bottom - 6, bottom + 1):
        for x in range(left, right + 1):
            pic.set(x, y, "Y" if (x * 7 + y * 3) % 11 else "M")


def draw_weed(pic, x, bottom, height, phase):
    for i in range(height):
        y = bottom - i
        sway = int(round(2 * math.sin((i + phase) / 4.0)))
        pic.set(x + sway, y, "E")
        pic.set(x + sway + 1, y, "L" if i % 3 else "E")


def draw_bubble(pic, cx, cy, r):
    for a in range(0, 360, 10):
        pic.set(int(round(cx + r * math.cos(math.radians(a)))), int(round(cy + r * math.sin(math.radians(a)))), "W")
    pic.set(cx - r // 2, cy - r // 2, "A")


def draw_fish(pic, x, y):
    fish = [
        "....RRR.......",
        "..RRYYYRR...RR",
        ".RYYYYYYYR.RYR",
        "RYKYYYYYYYRYYR",
        ".RYYYYYYYR.RYR",
        "..RRYYYRR...RR",
        "....RRR.......",
    ]
    pic.stamp(x, y, fish, {"R": "R", "Y": "Y", "K": "K"})


def draw_cell(pic, x, y, kind):
    if kind in "HF":
        pic.rect(x, y, CELL, CELL, "S")
        pic.rect(x, y, CELL - 1, 1, "W")
        pic.rect(x, y, 1, CELL - 1, "W")
        pic.rect(x, y + CELL - 1, CELL, 1, "K")
        pic.rect(x + CELL - 1, y, 1, CELL, "K")
        pic.rect(x + 1, y + CELL - 2, CELL - 2, 1, "G")
        pic.rect(x + CELL - 2, y + 1, 1, CELL - 2, "G")
        if kind == "F":
            pic.stamp(x + 3, y + 3, SMALL_FLAG, {"R": "R", "Y": "Y", "M": "M", "K": "K"})
        return
    pic.rect(x, y, CELL, CELL, "R" if kind == "X" else "S")
    for i in range(0, CELL, 2):
        pic.set(x + CELL - 1, y + i, "G")
        pic.set(x + i, y + CELL - 1, "G")
    if kind == "X":
        pic.stamp(x + 2, y + 2, SMALL_MINE, {"K": "K", "W": "W"})
    elif kind.isdigit():
        digit = DIGITS[kind]
        pic.stamp(x + (CELL - 1 - len(digit[0]) + 1) // 2, y + 2, digit, {"#": "B"})


def draw_layers(pic):
    size = CELL * 5
    # The block's receding edges, drawn first so the layers cover them.
    back, front = LAYER_ORIGINS[0], LAYER_ORIGINS[-1]
    for cx, cy in ((0, 0), (size, 0), (0, size), (size, size)):
        x0, y0, x1, y1 = back[0] + cx, back[1] + cy, front[0] + cx, front[1] + cy
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for s in range(0, steps + 1, 2):
            pic.set(x0 + (x1 - x0) * s // steps, y0 + (y1 - y0) * s // steps, "S")
    for (ox, oy), layer in zip(LAYER_ORIGINS, LAYERS):
        pic.rect(ox - 1, oy - 1, size + 2, size + 2, "K")
        for r, row in enumerate(layer):
            for c, kind in enumerate(row):
                draw_cell(pic, ox + c * CELL, oy + r * CELL, kind)


def write():
    pic = Canvas(WIDTH, HEIGHT, "O")
    draw_title(pic)
    left, top, right, bottom = 6, 33, 182, 172
    draw_water(pic, left, top, right, bottom)
    for x, h, p in ((14, 40, 0), (24, 28, 3), (168, 46, 5), (176, 30, 1), (122, 18, 2)):
        draw_weed(pic, x, bottom - 4, h, p)
    draw_fish(pic, 18, 70)
    for cx, cy, r in ((20, 62, 2), (24, 52, 3), (19, 42, 2)):
        draw_bubble(pic, cx, cy, r)
    draw_layers(pic)
    write_xpm("ABOUT", "The about window's picture: the title over three layers of mines in an aquarium.", pic.rows())
