"""The game as a player runs it under X: where it is placed and started, and its windows, menu, boxes and cells."""

import os
import shutil

from harness.session import Work, fail, is_root, wait_until
from harness.xdisplay import RED, SILVER, start_xvfb

# The unprivileged player a run as root drops to, so that file modes hold.
PLAYER_ID = 65534
# The main window's caption: the game's name, or a number while a game runs.
MAIN_WINDOW = r"^(Brinova|[0-9]+)$"
# The game menu's picture in the main window's client area.
GAME_MENU_PICTURE = (20, 8)


def place_game(work, binary):
    """Copies the game into the work directory and returns the copy's path. The clone the game
    was built in may lie under a private directory (root's home, a mktemp -d), which the
    unprivileged player cannot enter; the work directory is open to all."""
    directory = work.file("bin")
    os.makedirs(directory, exist_ok=True)
    game = os.path.join(directory, "brinova")
    shutil.copyfile(binary, game)
    os.chmod(directory, 0o755)
    os.chmod(game, 0o755)
    return game


def give_to_player(path):
    """Hands path and everything below it to the unprivileged player, links themselves and
    not what they point at (as chown -R does)."""
    os.lchown(path, PLAYER_ID, PLAYER_ID)
    for parent, directories, files in os.walk(path):
        for name in directories + files:
            os.lchown(os.path.join(parent, name), PLAYER_ID, PLAYER_ID)


class Game:
    """One run of the game on `display`; the player's pointer, keys and eyes are `screen`'s
    (the same display unless the game's X server is not the one the player sees)."""

    def __init__(self, work, display, process, screen=None, wait_timeout=10.0):
        self.work = work
        self.display = display
        self.process = process
        self.screen = screen or display
        # How long a window of the game may take to show; a case whose start-up is slow raises it.
        self.wait_timeout = wait_timeout

    @classmethod
    def start(cls, work, display, binary, play_dir, extra_env=None, screen=None, wait_timeout=10.0):
        """Runs the game in play_dir as a player would: as root, dropped to an unprivileged user
        so file modes hold; as anyone else, as that user. Either way the game sees the same
        environment: a home and runtime directory of its own in the work directory, the test's
        X display and locale, and nothing of the caller's desktop (a Wayland display, a
        session bus, Qt's scaling, style or platform theme). extra_env adds or replaces
        variables of that environment."""
        game = place_game(work, binary)
        home, runtime = work.file("home"), work.file("runtime")
        for directory in (home, runtime):
            os.makedirs(directory, exist_ok=True)
            os.chmod(directory, 0o700)
        player = []
        if is_root():
            for path in (play_dir, home, runtime):
                give_to_player(path)
            player = ["setpriv", f"--reuid={PLAYER_ID}", f"--regid={PLAYER_ID}", "--clear-groups"]
        # In a POSIX locale Qt sets a window's WM_NAME to Latin-1 text made of the caption's
        # UTF-8 bytes; the game runs in one UTF-8 locale whoever starts it.
        environment = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_RUNTIME_DIR": runtime, "DISPLAY": display.name,
                       "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "xcb", **(extra_env or {})}
        argv = [*player, "env", "-i", *(f"{name}={value}" for name, value in environment.items()), game]
        with open(work.file("game.log"), "w") as log:
            process = work.start(argv, cwd=play_dir, stderr=log)
        return cls(work, display, process, screen, wait_timeout)

    @classmethod
    def start_alone(cls, binary, levels):
        """The start of a test of one game: a work directory, an Xvfb of its own, `levels`
        (bytes) as the player's Levels.txt, and the game. Its main window is not waited for."""
        work = Work()
        display = start_xvfb(work)
        with open(os.path.join(work.play, "Levels.txt"), "wb") as out:
            out.write(levels)
        return cls.start(work, display, os.path.realpath(binary), work.play)

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process.alive()

    def stop(self):
        """Ends the game, so the next one starts on a clear screen."""
        self.process.end()

    # Windows.

    def windows(self, name_regex=None):
        """The game's visible windows whose name matches name_regex, if given."""
        return self.display.windows_of(self.pid, name_regex)

    def wait_window(self, name_regex, message=None, timeout=None):
        """Waits for a visible window of the game whose name matches name_regex; returns its id."""
        found = wait_until(lambda: self.windows(name_regex), timeout or self.wait_timeout,
                           message or f"no window called {name_regex} appeared")
        return found[0]

    def main_window(self):
        return self.wait_window(MAIN_WINDOW, "the main window did not appear")

    def rect(self, window):
        """The client area of window on the screen."""
        rect = self.display.client_rect(window)
        if rect is None:
            fail(f"window {window} is gone")
        return rect

    def caption(self, window):
        return self.display.window_name(window)

    def window_gone(self, window, message, timeout=5.0):
        """Waits until window is no longer shown; fails with message if it stays."""
        wait_until(lambda: not self.display.mapped(window), timeout, message)

    def wait_focus(self, window, message=None):
        """Waits until window has the keyboard, where the player's keys then go."""
        wait_until(lambda: self.display.input_focus() == window, self.wait_timeout,
                   message or f"window {window} ({self.caption(window)}) did not get the keyboard")

    # The player's pointer and keys.

    def click_at(self, window, x, y, button=1):
        """Clicks at client point x, y of window."""
        point = self.rect(window).at(x, y)
        self.screen.click(point.x, point.y, button)

    def wait_pixel(self, x, y, colour, message, timeout=3.0):
        """Waits until the screen shows colour at x, y (the game paints after the event it
        handled); fails with message if it does not."""
        wait_until(lambda: self.screen.pixel(x, y) == colour, timeout, message)

    def keys(self, *names):
        self.screen.key(*names)

    def menus(self):
        """The game's visible menus (its override-redirect windows)."""
        return [window for window in self.windows() if self.display.override_redirect(window)]

    def wait_menus(self, count, message):
        """Waits until count menus of the game show (a submenu the keys opened); returns them."""
        return wait_until(lambda: len(self.menus()) >= count and self.menus(), self.wait_timeout, message)

    def open_game_menu(self, main, scale=1):
        """Clicks the game menu's picture in main window `main` (drawn at a whole `scale`) and
        waits until the menu shows on the screen (keys pressed before that would go to the
        window below); returns the menu."""
        self.click_at(main, GAME_MENU_PICTURE[0] * scale, GAME_MENU_PICTURE[1] * scale)

        def shown():
            for menu in self.menus():
                rect = self.display.client_rect(menu)
                # Its top right corner: the pointer stands near the top left one.
                if rect and self.screen.pixel(rect.right - 4, rect.y + 4) == SILVER:
                    return menu
            return None

        return wait_until(shown, self.wait_timeout, "the game menu did not open")

    def choose_level(self, main, number):
        """Chooses level `number` of the Levels submenu of main window `main`'s game menu by
        keys, and waits until the menus have gone."""
        self.open_game_menu(main)
        # The first Down marks "Новая", the second "Уровни"; Right opens the levels at the first.
        self.keys("Down", "Down", "Right", *["Down"] * (number - 1), "Return")
        wait_until(lambda: not self.menus(), self.wait_timeout, "the game menu stayed open after a level was chosen")

    def close_menus(self):
        """Closes the game's open menus with Escape, one press each, and waits until none shows:
        a press that comes while a menu still holds the pointer only closes the menu."""
        self.keys(*["Escape"] * len(self.menus()))
        wait_until(lambda: not self.menus(), self.wait_timeout, "the game menu stayed open after Escape")

    def read_error_box(self, other_than=None):
        """Waits for the error box (a window called Brinova other than window other_than),
        reads its text through the clipboard (Ctrl+C copies a message box's text), closes it
        with Return and returns the text."""
        message = "no error box appeared"
        box = wait_until(lambda: next((w for w in self.windows("^Brinova$") if w != other_than), None),
                         self.wait_timeout, message)
        self.display.focus(box)
        # Owned by us until the box copies: a text still there from an earlier box is not read.
        ours = self.display.take_clipboard()
        self.keys("ctrl+c")
        wait_until(lambda: self.display.clipboard_owner() not in (ours, 0), 5, "the error box copied no text")
        text = self.display.clipboard_text() or ""
        self.keys("Return")
        self.window_gone(box, message)
        return text

    def flag_at_first_cell(self, window, bevel_width=529, bevel_height=177):
        """Right-presses the first cell of panel 1 of main window `window`, which the layout puts
        8 pixels inside the frame Bevel1 (bevel_width x bevel_height, centred across the client
        area and 8 pixels above centre), and expects the flag's red cloth there: the panels stand
        where the player sees them, in whatever size the window has. Takes the flag off again."""
        area = self.rect(window)
        x = area.x + (area.width - bevel_width) // 2 + 8
        y = area.y + (area.height - bevel_height) // 2 - 8 + 8
        self.screen.click(x + 8, y + 8, 3)
        away = area.at(5, -5)
        self.screen.move(away.x, away.y)
        self.wait_pixel(x + 4, y + 3, RED, f"no flag where the first cell should be, at {x},{y}")
        self.screen.click(x + 8, y + 8, 3)
