#!/usr/bin/python3
"""One row of the window-manager table: the real game under one X11 window manager on Xvfb, seen as a player sees it.

The checks are the columns; each starts the game afresh, and the row prints every column's
result before it fails on any.
Usage: wm.py path/to/brinova ENVIRONMENT   (under dbus-run-session)
"""

import contextlib
import io
import os
import subprocess
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.desktops import (DESKTOPS, OPENBOX_MAXIMISE_BUTTON, activate, allowed_actions,  # noqa: E402
                              expect_menu_below_picture, frame_extents, frame_slack, holds_within, log_tail,
                              minimise,
                              outer_frame, request_maximised, stacking, start_window_manager, work_area)
from harness.game import Game  # noqa: E402
from harness.session import Work, fail, skip, wait_until  # noqa: E402
from harness.xdisplay import Point, Rect, SILVER, TEAL, WHITE, Screenshot, start_xvfb  # noqa: E402

# Level 1 is 3 x 3, level 2 the usual 10 x 10 with one mine, level 3 30 columns wide
# (1520 pixels, wider than the screen: its window takes the screen's width and scrolls).
LEVELS = ("L1\r\n3 3 3 1 09999\r\n            \r\n"
          "L2\r\n3 10 10 1 09999\r\n            \r\n"
          "L3\r\n3 10 30 5 09999\r\n            \r\n")

# A new window may still be moved by the game up to a second after it shows, while the
# window manager settles it, and nothing says when it is done: it is measured after that.
SETTLE_NEW = 1.2
# A window the checks work with from its first moments: its size and frame are read once
# the window manager and the game have had this long with it, as with a size the window
# manager granted or refused; neither says when it is done.
SETTLE = 0.5
# Under weston + Xwayland a press in the game's window up to about half a second after its
# menu closed is lost (weston hands it on to Xwayland, whose X server sends the game no
# ButtonPress for it): the player's next press waits that out, as nothing shows the loss.
AFTER_MENU_UNDER_XWAYLAND = 1.5


class Row:
    """The game under one window manager, and the columns checked on it."""

    def __init__(self, work, binary, manager):
        self.work = work
        self.binary = binary
        self.manager = manager
        self.display = manager.display
        self.screen = manager.screen
        self.desktop = manager.desktop
        self.game = None

    # The game's windows as the X server and the window manager have them.

    def rect(self, window) -> Rect:
        return self.game.rect(window)

    def is_large(self, window) -> bool:
        """The window fills the screen's width, as only a maximised one does here."""
        area = self.rect(window)
        return area.width > self.screen.width * 9 // 10 and area.height > self.screen.height * 8 // 10

    def wait_large(self, window, large: bool):
        wait_until(lambda: self.is_large(window) == large, 5,
                   lambda: f"window {window} ({self.rect(window)}): maximised should be {'yes' if large else 'no'}")

    def wait_area(self, window, area: Rect):
        wait_until(lambda: self.rect(window) == area, 5,
                   lambda: f"window {window} stands at '{self.rect(window)}', expected '{area}'")

    def expect_frame_centred(self, window, what: str):
        """The outer frame of window is centred in the work area (to the pixel, halves rounded either way)."""
        frame, area = outer_frame(self.display, window), work_area(self.display)
        dx = 2 * frame.x + frame.width - 2 * area.x - area.width
        dy = 2 * frame.y + frame.height - 2 * area.y - area.height
        if abs(dx) > 1 or abs(dy) > 1:
            fail(f"the frame of {what} ({frame.width}x{frame.height} at {frame.x},{frame.y}) "
                 f"is not centred in the work area ({area})")

    def expect_whole_frame(self, window, slack):
        """The window manager's window around window holds the client as it did when the
        window first showed (slack): no stale piece of a larger frame stands beside a window
        that shrank, nor is the client cut."""
        now = frame_slack(self.display, window)
        if now != slack:
            fail(f"the window manager's window exceeds the client by {now[0]} {now[1]}, "
                 f"not {slack[0]} {slack[1]} as at first")

    def allowed_actions_text(self, window) -> str:
        actions = allowed_actions(self.display, window)
        return "" if actions is None else f"_NET_WM_ALLOWED_ACTIONS(ATOM) = {', '.join(actions)}"

    # What the screen shows: under weston the screen shows a window only once the compositor
    # has drawn it, later than the X server maps, moves or resizes it, and the player presses
    # what he sees.

    def wait_shown(self, window):
        """Waits until the screen shows window as the X server has it: its client area
        desktop-coloured from corner to corner, and not beyond its lower right corner (unless
        that lies off the screen)."""
        def shown():
            area = self.rect(window)
            pixel = self.screen.pixel
            if pixel(area.x + 1, area.y + 1) != TEAL or pixel(area.right - 2, area.bottom - 2) != TEAL:
                return False
            return (area.right + 1 >= self.screen.width or area.bottom + 1 >= self.screen.height
                    or pixel(area.right + 1, area.bottom + 1) != TEAL)

        wait_until(shown, 10, lambda: f"the screen does not show window {window} where it stands ({self.rect(window)})",
                   interval=0.1)

    def wait_painted(self, window, colour):
        """Waits until the screen shows window's client area with colour ten pixels in from its top-left corner."""
        def painted():
            inside = self.rect(window).at(10, 10)
            return self.screen.pixel(inside.x, inside.y) == colour

        wait_until(painted, 10,
                   lambda: f"the screen does not show window {window} where it stands ({self.rect(window)})",
                   interval=0.1)

    def screen_cleared(self) -> bool:
        """Waits until the screen shows no game window: under weston a closed window stays on
        the screen until the compositor's next repaints, and a new game's window opened where
        it stood would seem to show before the compositor has drawn it."""
        if not self.desktop.through_compositor:
            return True
        if holds_within(lambda: Screenshot(self.screen).box(TEAL) is None, 10, interval=0.1):
            return True
        print("a closed game's window stays on the screen", file=sys.stderr)
        return False

    # The player.

    def after_menu(self):
        if self.desktop.through_compositor:
            time.sleep(AFTER_MENU_UNDER_XWAYLAND)

    def open_game_menu(self, main):
        """Opens the game menu once the screen shows the main window; returns the menu."""
        self.wait_shown(main)
        return self.game.open_game_menu(main)

    def take_game_entry(self, main, entry: int, keys=("Return",)):
        """Takes entry `entry` of the game menu by keys (Down that many times, then keys)."""
        self.open_game_menu(main)
        self.screen.key(*["Down"] * entry, *keys)
        # A press that comes while a menu still holds the pointer only closes the menu.
        wait_until(lambda: not self.game.menus(), self.game.wait_timeout, "the game menu stayed open")
        self.after_menu()

    def expect_menu_below_picture(self, main):
        def open_menu(_client):
            corner = self.rect(self.open_game_menu(main))
            # metacity's and mutter's double click on the title bar comes next.
            self.game.close_menus()
            self.after_menu()
            return Point(corner.x, corner.y)

        # The corner is measured against the window where it stood as the menu opened.
        expect_menu_below_picture(self.rect(main), open_menu)

    def toggle_maximised(self, window):
        """Maximises or restores window as a player does under this window manager: a click
        on the title bar's button, a double click on the title bar, or the state request a
        task bar sends."""
        area, extents = self.rect(window), frame_extents(self.display, window)
        if self.desktop.maximise_by == "button":
            button = Point(area.right + extents.right + OPENBOX_MAXIMISE_BUTTON.x,
                           area.y - extents.top + OPENBOX_MAXIMISE_BUTTON.y)
            self.screen.click(button.x, button.y)
        elif self.desktop.maximise_by == "dblclick":
            # The title bar's height: the frame's top. weston 14's frame (weston 10 gives none)
            # holds an unseen shadow as wide as its bottom all round, where a press falls
            # through to the desktop below.
            title = extents.top if extents else 20
            if self.desktop.through_compositor and extents:
                title -= extents.bottom
            self.screen.click(area.x + area.width // 2, area.y - title // 2, repeat=2, delay=0.08)
        else:
            request_maximised(self.display, window, not self.is_large(window))

    def press_cells_ok(self, window, bevel=(529, 177)):
        """Waits until the screen shows window, then checks a flag on its first cell."""
        self.wait_shown(window)
        self.game.flag_at_first_cell(window, *bevel)

    # The columns.

    def check_centred(self):
        main = self.game.main_window()
        time.sleep(SETTLE_NEW)
        self.expect_frame_centred(main, "the main window")
        # Game menu, Чемпионы: the records window; then Настройка: the level editor, modal.
        self.take_game_entry(main, 4)
        records = self.game.wait_window("^Рекорды$", "the records window did not open")
        time.sleep(SETTLE_NEW)
        self.expect_frame_centred(records, "the records window")
        self.take_game_entry(main, 3)
        editor = self.game.wait_window("^Настройка$", "the level editor did not open")
        time.sleep(SETTLE_NEW)
        self.expect_frame_centred(editor, "the level editor")

    def check_error_box(self):
        # Started without a levels file: the error box shows before the main window.
        box = self.game.wait_window("^Brinova$", "no error box appeared")
        time.sleep(SETTLE_NEW)
        self.expect_frame_centred(box, "the error box")
        actions = allowed_actions(self.display, box) or []
        for action in ("MAXIMIZE_HORZ", "RESIZE"):
            if f"_NET_WM_ACTION_{action}" in actions:
                fail(f"the error box offers {action}: {self.allowed_actions_text(box)}")

    def check_maximise(self):
        main = self.game.main_window()
        time.sleep(SETTLE)
        normal, slack = self.rect(main), frame_slack(self.display, main)
        self.press_cells_ok(main)
        self.expect_menu_below_picture(main)
        self.toggle_maximised(main)
        self.wait_large(main, True)
        time.sleep(SETTLE)
        self.press_cells_ok(main)
        self.expect_menu_below_picture(main)
        self.toggle_maximised(main)
        self.wait_area(main, normal)
        time.sleep(SETTLE)
        if self.rect(main) != normal:
            fail(f"the restored window moved on to {self.rect(main)}")
        self.expect_whole_frame(main, slack)
        self.press_cells_ok(main)

    def check_drag(self):
        """A size given from outside, as a drag of the border gives it: the window takes it, or
        keeps its own, but is never left broken, and its layout stands centred in it."""
        main = self.game.main_window()
        time.sleep(SETTLE)
        slack, area = frame_slack(self.display, main), self.rect(main)
        # The window manager grants the size or keeps the window's own, and says nothing
        # when it keeps it: the window is looked at a second later.
        self.display.window(main).configure(width=area.width + 100, height=area.height + 60)
        self.display.sync()
        time.sleep(1)
        self.expect_whole_frame(main, slack)
        self.press_cells_ok(main)
        # Smaller than the design: some window managers (icewm, fluxbox) grant a size asked by
        # another program below the least size; the frame still holds the window.
        self.display.window(main).configure(width=400, height=200)
        self.display.sync()
        time.sleep(1)
        self.expect_whole_frame(main, slack)

    def check_level_change(self):
        main = self.game.main_window()
        # Moved before the game has settled it, the window went back to the centre a second
        # after it showed (xfwm4), and came back there after the change of level.
        time.sleep(SETTLE_NEW)
        if not self.desktop.placed_by_manager:
            self.display.window(main).configure(x=100, y=150)
            self.display.sync()
        time.sleep(SETTLE)
        slack, corner = frame_slack(self.display, main), self.rect(main)
        self.toggle_maximised(main)
        self.wait_large(main, True)
        time.sleep(SETTLE)
        # Game menu, Уровни, level 1.
        self.take_game_entry(main, 2, ("Right", "Return"))
        if self.desktop.placed_by_manager:
            # Sized for the level wherever the manager keeps it, all of it on the screen.
            now = self.rect(main)
            self.wait_area(main, Rect(now.x, now.y, 224, 144))
            area = self.rect(main)
            if area.x < 0 or area.y < 0 or area.right > self.screen.width or area.bottom > self.screen.height:
                fail(f"the restored window stands at {area}, not all on the screen")
        else:
            self.wait_area(main, Rect(corner.x, corner.y, 224, 144))
            time.sleep(SETTLE)
            if self.rect(main) != Rect(corner.x, corner.y, 224, 144):
                fail(f"the restored window moved on to {self.rect(main)}")
        self.expect_whole_frame(main, slack)
        self.press_cells_ok(main, (192, 64))
        actions = allowed_actions(self.display, main)
        if actions is not None and "_NET_WM_ACTION_MAXIMIZE_HORZ" not in actions:
            fail(f"no maximise after the change of level: {self.allowed_actions_text(main)}")
        # Maximised again, a change to a level wider than the screen: the window comes back
        # at the height where it stood, as wide as the work area, frame and all, with a
        # horizontal scroll bar of 16 pixels below the play area.
        # weston still holds the window maximised (it never said so), and a double click
        # restores it.
        if self.desktop.placed_by_manager:
            return
        top = outer_frame(self.display, main).y
        self.toggle_maximised(main)
        self.wait_large(main, True)
        time.sleep(SETTLE)
        self.take_game_entry(main, 2, ("Right", "Down", "Down", "Return"))
        screen = work_area(self.display)

        def wide():
            frame = outer_frame(self.display, main)
            return (f"after the change to the wide level the window's frame is {frame} with a client area of "
                    f"{self.rect(main)}, not {screen.width} wide at {screen.x} with a client area 272 high")

        def fits():
            frame = outer_frame(self.display, main)
            return (frame.x, frame.width, self.rect(main).height) == (screen.x, screen.width, 272)

        wait_until(fits, 5, wide)
        time.sleep(SETTLE)
        frame = outer_frame(self.display, main)
        if not fits():
            fail(wide())
        if not top - 2 <= frame.y <= top + 2:
            fail(f"the wide level's frame stands at {frame.x},{frame.y}, not at the height {top} where the window stood")

    def expect_above(self, upper, lower, before: Screenshot):
        """Window upper stands above window lower: as the window manager's stacking list has
        them or, where it keeps none (weston's), as the screen shows them: upper's picture
        (before, taken earlier) still there, but for a blinking text cursor."""
        order = stacking(self.display)
        if not order:
            changed = before.differing(Screenshot(self.screen, before.rect))
            if changed >= 100:
                fail(f"the screen no longer shows window {upper} above window {lower} ({changed} pixels changed)")
            return
        if upper not in order or lower not in order or order.index(upper) < order.index(lower):
            fail(f"window {upper} is not above window {lower}: {','.join(hex(window) for window in order)}")

    def check_secondary(self):
        main = self.game.main_window()
        time.sleep(SETTLE)
        self.take_game_entry(main, 3)
        editor = self.game.wait_window("^Настройка$", "the level editor did not open")
        time.sleep(SETTLE)
        actions = allowed_actions(self.display, editor) or []
        for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
            if f"_NET_WM_ACTION_{action}" in actions:
                fail(f"the level editor offers {action}: {self.allowed_actions_text(editor)}")
        hints = self.display.property(editor, "_MOTIF_WM_HINTS") or [0, 0]
        resize, minimise_function, maximise = 0x2, 0x8, 0x10
        if hints[1] & (resize | minimise_function | maximise):
            fail(f"the level editor's hints allow resize, minimise or maximise: {','.join(hex(h) for h in hints)}")
        owner = self.display.property(editor, "WM_TRANSIENT_FOR")
        if owner != [main]:
            fail("the level editor does not belong to the main window: "
                 + (f"WM_TRANSIENT_FOR(WINDOW): window id # {hex(owner[0])}" if owner else "WM_TRANSIENT_FOR:  not found."))
        # A press on the main window leaves the modal window above it; what must not change
        # sends no event, and the window manager's restacking comes within half a second.
        self.wait_painted(editor, SILVER)
        before = Screenshot(self.screen, self.rect(editor))
        corner = self.rect(main).at(5, -5)
        self.screen.click(corner.x, corner.y)
        time.sleep(SETTLE)
        self.expect_above(editor, main, before)
        # The game is minimised as a whole or not at all: the level editor minimised (openbox
        # and KWin offer it to every dialog) or the main window minimised (a task bar's entry)
        # never leaves one shown without the other. Minimised together, what a task bar brings
        # back, the main window, brings the editor with it, above it. A window manager that
        # minimises the editor alone sees it come back within a second.
        for minimised, what in ((editor, "the level editor"), (main, "the main window")):
            minimise(self.display, minimised)
            time.sleep(1)
            shown = {window: self.display.mapped(window) for window in (editor, main)}
            if shown[editor] != shown[main]:
                alone = editor if shown[editor] else main
                fail(f"after {what} was minimised, window {alone} stays shown alone")
            if not shown[main]:
                activate(self.display, main)
                wait_until(lambda: self.display.mapped(editor) and self.display.mapped(main), 5,
                           f"the task bar's entry brought the game back without its level editor ({what} minimised)")
                time.sleep(SETTLE)
                self.expect_above(editor, main, before)

    # weston's Xwayland.

    def pointer_places(self) -> str:
        """Where the player's pointer stands on the screen, and where X programs under weston's
        Xwayland have it: the two part when weston loses the player's moves."""
        screen, x_programs = self.screen.pointer(), self.display.pointer()
        return (f"the pointer stands at x:{screen.x} y:{screen.y} on the screen, "
                f"at x:{x_programs.x} y:{x_programs.y} for X programs")

    def expect_presses_reach_x_programs(self):
        """weston hands the player's pointer to X programs through Xwayland. Where it hands
        them none, no column could pass or fail for the game's sake: a plain X program (xev)
        is pressed first, and without its press the row is skipped with what weston printed."""
        log = self.work.file("xev.log")
        with open(log, "w") as out:
            probe_process = self.work.start(["xev", "-geometry", "160x120+200+200", "-name", "brinova-probe",
                                             "-event", "button"], env=dict(os.environ, DISPLAY=self.display.name),
                                            stdout=out, stderr=subprocess.STDOUT)

        def probe_window():
            return next((window for window in self.display.all_windows()
                         if self.display.window_name(window) == "brinova-probe" and self.display.mapped(window)), None)

        probe = wait_until(probe_window, 5, "xev's window did not show on weston's Xwayland")
        def area():
            # Read afresh each time: weston's window manager places the window after it shows.
            return self.display.client_rect(probe)

        # Shown once the screen has its white where X has it.
        holds_within(lambda: self.screen.pixel(area().x + 70, area().y + 60) == WHITE, 10, interval=0.1)
        steps = iter(range(1, 21))

        def pressed():
            if any("ButtonPress" in line for line in log_tail(log, 1000)):
                return True
            step = next(steps, None)
            if step is not None:
                self.screen.click(area().x + 70 + step, area().y + 60)
            return False

        # A press each half second, each a pixel further, until xev has one.
        reached = holds_within(pressed, 10.5, interval=0.5)
        probe_process.end()
        if reached:
            return
        print(f"weston's Xwayland passes no press to X programs here: xev's window at {area()} saw none; "
              f"{self.pointer_places()}", file=sys.stderr)
        for line in log_tail(self.manager.log, 15):
            print(f"  weston: {line}", file=sys.stderr)
        for line in log_tail(log, 5):
            print(f"  xev: {line}", file=sys.stderr)
        for window in self.screen.all_windows():
            if self.screen.window(window).query_tree().parent.id == self.screen.root.id:
                print(f"  on the screen: {hex(window)} {self.screen.window_name(window)!r} "
                      f"{self.screen.client_rect(window)}", file=sys.stderr)
        skip("weston + Xwayland passes no pointer input to X programs on this machine")

    # The row.

    def run_column(self, check: str) -> bool:
        """Starts the game afresh and checks one column; its messages go to stderr, each line
        headed by the column's name."""
        levels = os.path.join(self.work.play, "Levels.txt")
        if check == "error_box":
            if os.path.exists(levels):
                os.remove(levels)
        else:
            with open(levels, "w", newline="") as out:
                out.write(LEVELS)
        self.game = Game.start(self.work, self.display, self.binary, self.work.play, screen=self.screen)
        said, passed = io.StringIO(), False
        try:
            with contextlib.redirect_stderr(said):
                getattr(self, f"check_{check}")()
                if not self.game.alive():
                    fail("the game ended")
            passed = True
        except SystemExit as ending:
            if ending.code != 1:
                raise  # not a failed check: a signal ends the row
        finally:
            for line in said.getvalue().splitlines():
                print(f"  {check}: {line}", file=sys.stderr)
        if not passed and self.desktop.through_compositor:
            print(f"  {check}: {self.pointer_places()}", file=sys.stderr)
        self.game.stop()
        return passed

    def run(self, checks) -> bool:
        results, failed = [], False
        for check in checks:
            passed = self.run_column(check)
            results.append(f"{check}={'ok' if passed else 'FAIL'}")
            failed |= not passed
            failed |= not self.screen_cleared()
        print(f"{self.desktop.name}: {' '.join(results)}", flush=True)
        return not failed


def main():
    binary, environment = os.path.realpath(sys.argv[1]), sys.argv[2]
    if environment not in DESKTOPS:
        fail(f"no such window manager: {environment}")
    work = Work()
    manager = start_window_manager(work, start_xvfb(work), environment)
    row = Row(work, binary, manager)
    if manager.desktop.through_compositor:
        row.expect_presses_reach_x_programs()
    checks = os.environ.get("WM_CHECKS", "").split() or manager.desktop.checks
    sys.exit(0 if row.run(checks) else 1)


if __name__ == "__main__":
    main()
