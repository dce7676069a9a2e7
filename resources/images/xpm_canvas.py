"""The drawing pieces both picture scripts use: the palette, the canvas, the bold digits
and the reading and writing of text pixel maps beside this file."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard 16-colour palette, one letter each.
PALETTE = {
    "K": "#000000", "M": "#800000", "E": "#008000", "O": "#808000",
    "N": "#000080", "P": "#800080", "T": "#008080", "G": "#808080",
    "S": "#C0C0C0", "R": "#FF0000", "L": "#00FF00", "Y": "#FFFF00",
    "B": "#0000FF", "F": "#FF00FF", "A": "#00FFFF", "W": "#FFFFFF",
    ".": "None",
}


def write_xpm(name, what, rows):
    width, height = len(rows[0]), len(rows)
    assert all(len(r) == width for r in rows), name
    used = [k for k in PALETTE if any(k in r for r in rows)]
    lines = ["/* XPM */",
             "/* %s Written by make_images.py: change the script, not this file. */" % what,
             "static const char *const %s[] = {" % name,
             '"%d %d %d 1",' % (width, height, len(used))]
    lines += ['"%s c %s",' % (k, PALETTE[k]) for k in used]
    lines += ['"%s"%s' % (r, "," if i + 1 < height else "") for i, r in enumerate(rows)]
    lines.append("};")
    with open(os.path.join(HERE, name + ".xpm"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def read_xpm(name):
    with open(os.path.join(HERE, name + ".xpm"), encoding="ascii") as f:
        strings = [l.strip().rstrip(",").strip('"') for l in f if l.strip().startswith('"')]
    width, height, colours, _ = map(int, strings[0].split())
    return strings[1 + colours:1 + colours + height]


class Canvas:
    def __init__(self, width, height, fill):
        self.w, self.h = width, height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def stamp(self, x, y, pattern, colours):
        """Draws a text map; each character is looked up in `colours`, missing ones are skipped."""
        for dy, row in enumerate(pattern):
            for dx, ch in enumerate(row):
                if ch in colours:
                    self.set(x + dx, y + dy, colours[ch])

    def rows(self):
        return ["".join(r) for r in self.px]


# The bold digits of the opened cells, also lettered by the label font and the about picture.
DIGITS = {
    "0": [".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."],
    "1": [".##", "###", ".##", ".##", ".##", ".##", ".##"],
    "2": [".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"],
    "3": [".###.", "##.##", "...##", "..##.", "...##", "##.##", ".###."],
    "4": ["..##.", ".###.", ".###.", "####.", "#####", "..##.", "..##."],
    "5": ["#####", "##...", "####.", "##.##", "...##", "##.##", ".###."],
    "6": [".###.", "##.##", "##...", "####.", "##.##", "##.##", ".###."],
    "7": ["#####", "...##", "..##.", "..##.", ".##..", ".##..", ".##.."],
    "8": [".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."],
    "9": [".###.", "##.##", "##.##", ".####", "...##", "##.##", ".###."],
}
