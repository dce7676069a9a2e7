#!/usr/bin/python3
"""The game under native Wayland: a compositor (weston, or KDE's kwin_wayland) on Xvfb runs it as a Wayland client.

The compositor draws into a window of its X11 backend on Xvfb and turns the Xvfb pointer
and keys the test works into Wayland input; the game runs on Qt's wayland platform. A
compositor tells a client nothing of where its windows stand, so windows are found on the
screen by their colours: the desktop-coloured client area of the main window, the navy
caption of the active secondary window.
Usage: wayland.py path/to/brinova [weston|kwin_wayland]
"""

import hashlib
import os
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.desktops import (COMPOSITORS, WAYLAND_SOCKET, align_compositor_pointer,  # noqa: E402
                              expect_menu_below_picture, holds_within, start_compositor)
from harness.game import GAME_MENU_PICTURE, Game  # noqa: E402
from harness.session import Work, fail, wait_until  # noqa: E402
from harness.xdisplay import Colour, Point, Rect, SILVER, TEAL, Screenshot, rgb, start_xvfb  # noqa: E402

# Level 1 is 3 x 3, level 2 the usual 10 x 10 with one mine.
LEVELS = "L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 1 09999\r\n            \r\n"

NAVY = Colour.parse("000080")
NORMAL = (562, 256)
CAPTION_HEIGHT = 18


class WaylandGame(Game):
    """The game as a Wayland client: its windows are known by where the screen shows them."""

    def rect(self, window: Rect) -> Rect:
        return window


class Row:
    """The game under one compositor, read back from the Xvfb display that shows its output."""

    def __init__(self, work, binary, display):
        self.work = work
        self.binary = binary
        self.display = display
        self.game = None
        self.last = None          # the last shot of the screen
        self.menu_region = None   # where the open game menu shows
        self.highlight = None     # where its highlighted entry shows
        self.menu_corner = None   # the silver of its top-left corner

    def start_game(self):
        self.game = WaylandGame.start(self.work, self.display, self.binary, self.work.play, extra_env={
            "DISPLAY": "", "QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": WAYLAND_SOCKET})

    def expect_alive(self, message):
        if not self.game.alive():
            fail(message)

    # The screen.

    def park_pointer(self):
        """The pointer out of the way of the pictures read back."""
        self.display.move(self.display.width - 2, self.display.height - 2)

    def shot(self) -> Screenshot:
        self.last = Screenshot(self.display)
        return self.last

    def main_client(self):
        """The main window's client area, the one desktop-coloured rectangle."""
        return self.shot().box(TEAL)

    def wait_main_gone(self):
        """Waits until no main window shows. weston takes a closed window off the screen only
        with its next repaints (it fades it out), late on a loaded machine; until then the old
        picture would pass for the next game's window, which weston opens elsewhere."""
        wait_until(lambda: self.main_client() is None, 10,
                   lambda: f"the closed game's window still shows at {self.main_client()}", interval=0.1)

    def wait_main_size(self, width, height, other=False) -> Rect:
        """Waits until the main window's client area is width x height (or, with other, any other
        size, once the screen has shown it unchanged for half a second: a compositor shows a
        window growing to its maximised size in steps, each held while the game draws into it
        (weston held one for 0.2 s on a loaded machine), and nothing but the picture standing
        still says the last has come)."""
        since = {}

        def sized():
            client = self.main_client()
            if not client or ((client.width, client.height) != (width, height)) != other:
                return None
            if not other:
                return client
            first = since.setdefault(client, time.monotonic())
            return client if time.monotonic() - first >= 0.5 else None

        return wait_until(sized, 6, lambda: f"the main window's client area is '{self.main_client() or ''}', "
                                            f"expected {'not ' if other else ''}{width}x{height}", interval=0.1)

    def wait_caption(self, message="no secondary window with its caption appeared") -> Rect:
        """The caption of the active secondary window: the top of the navy it holds."""
        def caption():
            self.park_pointer()
            navy = self.shot().box(NAVY)
            return navy if navy and navy.height >= CAPTION_HEIGHT else None

        navy = wait_until(caption, 6, message, interval=0.1)
        return Rect(navy.x, navy.y, navy.width, CAPTION_HEIGHT)

    def expect_own_frame(self, caption: Rect, outer_width: int):
        """The window with caption draws its own frame: only a close box at the caption's
        right end, the rest of the caption right of its text plain navy, and it is
        outer_width pixels wide outside (the client width and two borders of 3)."""
        if caption.width != outer_width - 6:
            fail(f"a caption of {caption.width} pixels on a window of client width {outer_width - 6}")
        right_half = Rect(caption.x + caption.width // 2, caption.y + 2, caption.width // 2 - 20, 14)
        if self.last.box(NAVY, right_half) != right_half:
            fail(f"the caption at {caption.x},{caption.y} holds more than a close box")
        if self.display.pixel(caption.right - 10, caption.y + 4) != SILVER:
            fail("no close box at the caption's right end")

    def drag_caption(self, caption: Rect, to: Point):
        """Drags caption so that it stands at `to`, as a player drags: the button held until
        the screen shows the caption there. weston moves a window only while the press the
        game asks to move it by is held, and from the pointer's next motion on, late on a
        loaded machine."""
        self.display.move(caption.x + 30, caption.y + 9)
        self.display.press(1)
        # The game must have had the press and asked the compositor for the move before the
        # pointer moves; nothing on the screen shows when it has.
        time.sleep(0.1)
        self.display.move((caption.x + to.x) // 2 + 30, (caption.y + to.y) // 2 + 9)

        held_there = []

        def there():
            navy = self.shot().box(NAVY)
            if navy is not None and (navy.x, navy.y) == (to.x, to.y):
                # Shown there twice with no motion between: the compositor has handled the
                # last motion, and the release finds the window where the player sees it.
                held_there.append(True)
                return len(held_there) >= 2
            held_there.clear()
            self.display.move(to.x + 31, to.y + 9)
            self.display.move(to.x + 30, to.y + 9)
            return False

        holds_within(there, 4, interval=0.1)
        self.display.release(1)

    def press_close_box(self, caption: Rect):
        self.display.click(caption.right - 10, caption.y + 9)

    def press_maximise_button(self, client: Rect):
        """Qt draws the main window's title bar under Wayland; its maximise (or restore)
        button stands 37 pixels left of the client area's right end, 15 above its top."""
        self.display.click(client.right - 37, client.y - 15)

    def title_bar(self, client: Rect) -> str:
        """The title bar above the main window with client area `client`, less its buttons, as a checksum."""
        self.park_pointer()
        bar = Screenshot(self.display, Rect(client.x + 60, client.y - 25, client.width - 120, 20))
        return hashlib.md5(bar.pixels.tobytes()).hexdigest()

    # The game menu.

    def silver_top_whole(self, corner: Rect) -> bool:
        """Whether the last shot shows the top edge of the silver box `corner` whole: its left
        top pixel silver, and the row above it, as wide, all of the window's teal. weston draws
        the pointer into its picture itself, where it last handled the pointer: on a loaded
        machine a shot taken after the pointer was parked may still show it on the picture just
        pressed, its arrow over the menu's upper left rows, so that the first silver seen there
        lies some rows below the menu's top, with the arrow above it."""
        return (self.last.at(corner.x, corner.y) == rgb(SILVER)
                and self.last.all(TEAL, Rect(corner.x, corner.y - 1, corner.width, 1)))

    def open_menu_below_picture(self, client: Rect) -> Point:
        """Releases the button on the game menu's picture and returns the menu's top-left
        corner, read once the screen shows it whole, with nothing over it; leaves the menu open."""
        self.game.click_at(client, *GAME_MENU_PICTURE)
        seen = []
        parked = []

        def whole():
            silver = self.shot().box(SILVER, Rect(client.x + 8, client.y + 14, 16, 24))
            if silver is None:
                return None
            if not parked:
                # Only once the menu shows: a pointer that left the picture before then left
                # KWin's game the picture raised as under the pointer, its edge on the menu's top.
                self.park_pointer()
                parked.append(True)
                return None
            seen.append(f"{silver.x},{silver.y}")
            return silver if self.silver_top_whole(silver) else None

        corner = wait_until(whole, 4, lambda: f"the game menu did not open below its picture (client at "
                                              f"{client.x},{client.y}{'; silver seen at ' + seen[-1] + ', not whole' if seen else ''})",
                            interval=0.1)
        self.menu_corner = corner
        self.menu_region = Rect(corner.x, corner.y, 160, 120)
        return Point(corner.x, corner.y)

    def expect_menu_below_picture(self, client: Rect):
        expect_menu_below_picture(client, self.open_menu_below_picture)

    def close_menu(self):
        """Closes the open game menu by Escape and waits until the screen no longer shows it
        (the window's teal where its corner stood): a press on the title bar before then would
        only close it."""
        self.display.key("Escape")
        corner = self.menu_corner

        def gone():
            self.park_pointer()
            self.shot()
            return not self.silver_top_whole(corner)

        holds_within(gone, 4, interval=0.05)

    def menu_down(self, entries: int):
        """Moves the open game menu's highlight down, a key at a time, as a player does, who
        sees each step before the next key."""
        highlight = None
        for _ in range(entries):
            self.display.key("Down")
            before = highlight

            def moved():
                now = self.shot().box(NAVY, self.menu_region)
                return now if now is not None and now != before else None

            highlight = wait_until(moved, 4, lambda: f"the game menu's highlight did not move down from "
                                                     f"'{before or ''}'", interval=0.1)
        self.highlight = highlight

    def take_highlighted_entry(self):
        """Takes the open game menu's highlighted entry by Return, and waits until the screen no
        longer shows the highlight: the menu, late to leave the screen under a loaded compositor,
        would show the only navy a caption is looked for by."""
        self.display.key("Return")
        holds_within(lambda: self.shot().box(NAVY, self.menu_region) != self.highlight, 4, interval=0.05)

    def open_submenu(self):
        """Opens the submenu of the open game menu's highlighted entry by the Right key, held as
        a player holds it until the submenu shows its first entry highlighted beside that entry:
        weston lets a menu open for the latest key event only, and a key let go before the game
        asked for the submenu closes the submenu at once."""
        entry = wait_until(lambda: self.shot().box(NAVY), 4, "no entry of the game menu is highlighted", interval=0.1)
        beside = Rect(entry.right + 1, entry.y - 40, 200, 120)
        self.display.key_down("Right")
        opened = holds_within(lambda: self.shot().box(NAVY, beside) is not None, 4, interval=0.1)
        self.display.key_up("Right")
        if not opened:
            fail("the submenu did not open beside the game menu's entry")

    def wait_navy_gone(self, region: Rect, timeout: float) -> bool:
        def gone():
            self.park_pointer()
            return self.shot().box(NAVY, region) is None

        return holds_within(gone, timeout, interval=0.1)

    # The row.

    def check_error_box(self):
        """The error box of a missing levels file, before the main window."""
        self.start_game()
        caption = self.wait_caption()
        self.expect_own_frame(caption, caption.width + 6)
        if caption.width >= 400:
            fail(f"the error box is {caption.width} pixels wide")
        self.display.key("Return")
        # weston takes the closed box off the screen with its next repaints: a Return for the
        # box still seen would go to the window after it.
        time.sleep(0.5)

        # The records window reports the missing file once more; then the main window shows.
        def main_shown():
            shot = self.shot()
            if shot.box(TEAL):
                return True
            if shot.box(NAVY):
                self.display.key("Return")
            return False

        holds_within(main_shown, 8, interval=0.2)
        self.wait_main_size(*NORMAL)
        self.expect_alive("the game ended after the error boxes")
        self.game.stop()
        self.wait_main_gone()

    def check_windows(self):
        with open(os.path.join(self.work.play, "Levels.txt"), "w", newline="") as levels:
            levels.write(LEVELS)
        self.start_game()
        normal = self.wait_main_size(*NORMAL)
        self.game.flag_at_first_cell(normal)
        self.expect_menu_below_picture(normal)

        # Чемпионы: the records window, not modal, framed by the program with a close box only.
        # It stays open, moved aside by its caption, while the level editor opens.
        self.menu_down(4)
        self.take_highlighted_entry()
        caption = self.wait_caption()
        self.expect_own_frame(caption, 239)
        aside = Point(self.display.width - 300, self.display.height - 229)
        self.drag_caption(caption, aside)
        records = self.wait_caption()
        if (records.x, records.y) != (aside.x, aside.y):
            fail(f"the records window's caption stands at {records.x},{records.y} after the move")

        # Настройка: the level editor, modal, framed by the program with a close box only.
        self.expect_menu_below_picture(normal)
        self.menu_down(3)
        self.take_highlighted_entry()
        # The records window's caption turns grey, so the only navy caption is the editor's.
        self.wait_navy_gone(records, 6)
        caption = self.wait_caption()
        self.expect_own_frame(caption, 182)
        # Moved by its caption onto the main window's client area, it shows no frame of Qt's
        # around its own (that frame's grey would lie where the main window shows through), and
        # it stays above the main window, active with the keyboard, when the main window is pressed.
        onto = Point(normal.x + 270, normal.y + 21)
        self.drag_caption(caption, onto)
        moved = self.wait_caption()
        if (moved.x, moved.y) != (onto.x, onto.y):
            fail(f"the level editor's caption stands at {moved.x} {moved.y} after the move")
        left, top = normal.x + 267, normal.y + 18
        if self.display.pixel(left + 50, top - 2) != TEAL or self.display.pixel(left - 2, top + 6) != TEAL:
            fail("the level editor has a frame around its own")
        corner = normal.at(5, -5)
        self.display.click(corner.x, corner.y)
        caption = self.wait_caption("after a press on the main window the level editor is not the active window")
        if (caption.x, caption.y) != (moved.x, moved.y):
            fail(f"the level editor went below the main window: its caption shows at {caption.x},{caption.y}")
        self.press_close_box(caption)
        # Where its caption stood, only the main window shows; the records window, which belongs
        # to the main window too, may take the keyboard (and a navy caption) once the editor is gone.
        if not self.wait_navy_gone(caption, 4):
            fail("the level editor's close box left it open")
        self.expect_alive("the game ended when the level editor closed")

        # The records window, still open, belongs to the main window and stays above it, also
        # when the main window is maximised over it (a compositor stacks a window without a
        # parent as it likes: KWin buried it). Then it is closed by its close box.
        self.press_maximise_button(normal)
        maximised = self.wait_main_size(normal.width, normal.height, other=True)
        self.park_pointer()
        if self.shot().box(SILVER, Rect(records.x, records.y + CAPTION_HEIGHT, records.width, 30)) is None:
            fail("the records window went behind the maximised main window")
        self.press_close_box(records)

        def records_closed():
            self.park_pointer()
            return self.shot().box(SILVER, Rect(records.x, records.y, 239, 30)) is None

        if not holds_within(records_closed, 2, interval=0.1):
            fail("the records window's close box left it open")
        self.press_maximise_button(maximised)
        if self.wait_main_size(*NORMAL) != normal:
            fail(f"the main window came back at {self.main_client()}, not at {normal}")

        # Maximised from Qt's title bar: the layout centred, the menus below their pictures.
        self.press_maximise_button(normal)
        large = self.wait_main_size(normal.width, normal.height, other=True)
        if large.width <= 1200 or large.height <= 900:
            fail(f"the maximised client area is only {large.width}x{large.height}")
        self.game.flag_at_first_cell(large)
        self.expect_menu_below_picture(large)
        self.close_menu()
        self.press_maximise_button(large)
        self.game.flag_at_first_cell(self.wait_main_size(*NORMAL))

        # A change of level while maximised restores the window and sizes it for the level.
        self.press_maximise_button(normal)
        large = self.wait_main_size(*NORMAL, other=True)
        self.expect_menu_below_picture(large)
        self.menu_down(2)
        self.open_submenu()
        self.display.key("Return")
        restored = self.wait_main_size(224, 144)
        self.expect_alive("the game ended")
        # The caption counts the seconds, and the title bar shows each, also where Qt draws it.
        before = self.title_bar(restored)
        wait_until(lambda: self.title_bar(restored) != before, 1.5,
                   "the title bar shows the same caption 1.5 s later", interval=0.1)


def main():
    binary = os.path.realpath(sys.argv[1])
    name = sys.argv[2] if len(sys.argv) > 2 else "weston"
    if name not in COMPOSITORS:
        fail(f"no such compositor: {name}")
    work = Work()
    display = start_xvfb(work)
    compositor = start_compositor(work, display, name)
    try:
        if name == "weston":
            align_compositor_pointer(display)
        row = Row(work, binary, display)
        row.check_error_box()
        row.check_windows()
        print(f"{name.removesuffix('_wayland')}_wayland: ok")
    finally:
        compositor.end()


if __name__ == "__main__":
    main()
