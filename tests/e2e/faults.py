#!/usr/bin/python3
"""One case of the fault matrix: the real game, run as a player under Xvfb, meets a bad or
unwritable Levels.txt; the error box must say why, the game must go on, and Levels.txt must
hold exactly the bytes it should.

Usage: faults.py path/to/brinova CASE
"""

import fcntl
import filecmp
import os
import re
import shutil
import stat
import subprocess
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.game import PLAYER_ID, Game  # noqa: E402
from harness.session import Work, as_root, fail, is_root, skip, wait_until  # noqa: E402
from harness.xdisplay import RED, start_xvfb  # noqa: E402

BLANK = " " * 12
# The width of the window on a level of 3 x 3 x 3, and on the last of numbered_levels (3 x 5 x 5).
TEST_LEVEL_WIDTH = 224
LAST_LEVEL_WIDTH = 320
WON = r"^Победа за ([0-9]+) секунд!$"
RECORD_ENTRY = "^Запись рекорда$"
EDITOR = "^Настройка$"
RECORDS = "^Рекорды$"


def entry(name, numbers, holder=BLANK):
    """One level's three lines (the holder line 12 bytes) as the file holds them."""
    return f"{name}\r\n{numbers}\r\n{holder}\r\n".encode("latin-1")


NEW_LEVEL = entry("Test", "3 3 3 1 09999")


def numbered_levels(count, second=("L2", "3 10 10 0 00000", BLANK)):
    """count levels named L1, L2, ...: 3 x 9 x 9 with 10 mines, but level 2 (by default
    3 x 10 x 10 without mines, which play_and_win wins with one press), and the last,
    3 x 5 x 5 with one mine (LAST_LEVEL_WIDTH pixels wide)."""
    levels = []
    for number in range(1, count + 1):
        if number == 2:
            levels.append(entry(*second))
        else:
            levels.append(entry(f"L{number}", "3 5 5 1 09999" if number == count else "3 9 9 10 09999"))
    return b"".join(levels)


def now():
    """Milliseconds since the epoch."""
    return time.time_ns() // 1_000_000


def since(start):
    return now() - start


class Case:
    """The state of one case: its display, game, Levels.txt and the bytes it should keep."""

    def __init__(self, binary):
        self.binary = binary
        self.work = Work()
        self.display = start_xvfb(self.work)
        self.play = self.work.play
        self.expected = self.work.file("expected")
        self.wait_timeout = 10.0
        self.game = None
        self.pressed = None

    @property
    def levels(self):
        return os.path.join(self.play, "Levels.txt")

    def write(self, data, mode="wb"):
        with open(self.levels, mode) as file:
            file.write(data)

    def start(self):
        self.game = Game.start(self.work, self.display, self.binary, self.play, wait_timeout=self.wait_timeout)

    def start_with(self):
        """Keeps the bytes of the levels file just written as the expected ones and starts the game."""
        shutil.copyfile(self.levels, self.expected)
        self.start()

    def main_window(self):
        return self.game.main_window()

    def expect_alive(self, message="the game ended"):
        if not self.game.alive():
            fail(message)

    def expect_error(self, text, other_than=None):
        said = self.game.read_error_box(other_than)
        if text not in said:
            fail(f"error box says '{said}', expected '{text}'")
        self.expect_alive("the game ended after the error")

    def expect_file(self, message="Levels.txt changed"):
        if not filecmp.cmp(self.expected, self.levels, shallow=False):
            fail(message)

    def expect_refused(self, text, main, window_regex):
        """After a refused command: the box says text, the window called window_regex is still
        open, the file is as it was."""
        self.expect_error(text, main)
        self.game.wait_window(window_regex, f"the window {window_regex} closed although nothing was written")
        self.expect_file()

    def expect_refused_at_start(self, text):
        """Start-up refuses the file with box `text`; then the main window appears and the game goes on."""
        self.expect_error(text)
        self.main_window()
        self.expect_alive()

    def game_menu(self, main, entry_number):
        """Opens the game menu and goes down to entry entry_number (1-based)."""
        self.game.open_game_menu(main)
        self.game.keys(*["Down"] * entry_number)

    def open_levels_submenu(self, main, message="the Levels submenu did not open"):
        self.game_menu(main, 2)
        self.game.keys("Right")
        return self.game.wait_menus(2, message)

    def enter_name(self, dialog, name, field, ok):
        """Types name into the dialog's field at client point `field` and presses its button at `ok`."""
        self.game.wait_focus(dialog)
        self.game.click_at(dialog, *field)
        self.display.type_text(name)
        self.pressed = now()
        self.game.click_at(dialog, *ok)

    def win_and_enter_name(self, main):
        """Wins level 2 (no mines, 3 x 3 x 3) with one press and answers the record entry;
        returns the entry and the caption of the win."""
        self.game.click_at(main, 32, 47)
        record_entry = self.game.wait_window(RECORD_ENTRY, "no record entry window after a record win")
        won = self.game.caption(main)
        self.enter_name(record_entry, "Ivan", (130, 24), (220, 24))
        return record_entry, won

    def play_and_win(self, main):
        """Plays level 2 of 3 x 10 x 10 without mines (record time 0, so no record entry): one press wins."""
        self.game.click_at(main, 32, 47)
        wait_until(lambda: re.match(WON, self.game.caption(main)), 5,
                   lambda: f"caption after the press is '{self.game.caption(main)}'")

    def client_width(self, window):
        return self.game.rect(window).width

    def expect_width(self, window, width):
        """Waits until window is width pixels wide: the level of that width was opened."""
        wait_until(lambda: self.client_width(window) == width, self.wait_timeout,
                   lambda: f"the level did not open: the window is {self.client_width(window)} wide, not {width}")

    def add_level(self, main):
        """Opens the level editor, types a name and presses "Добавить уровень"; returns the editor."""
        self.game_menu(main, 3)
        self.game.keys("Return")
        editor = self.game.wait_window(EDITOR, "the level editor did not open")
        self.enter_name(editor, "Test", (108, 26), (88, 196))
        return editor

    def expect_level_added(self, expected):
        """Adds level "Test" (3 3 3 1) and expects exactly the bytes `expected` afterwards."""
        main = self.main_window()
        editor = self.add_level(main)
        self.game.window_gone(editor, "the level editor stayed open")
        self.expect_alive()
        with open(self.levels, "rb") as file:
            if file.read() != expected:
                fail("Levels.txt is not as expected after adding a level")
        return main

    def expect_add_refused(self, text):
        """Adding level "Test" is refused with box `text`: the editor stays open, the file is as it was."""
        main = self.main_window()
        self.add_level(main)
        self.expect_refused(text, main, EDITOR)

    def expect_no_box(self, main):
        """Fails if a box other than main window `main` shows within half a second."""
        # Waiting for something not to happen: only a fixed time can tell.
        time.sleep(0.5)
        for window in self.game.windows("^Brinova$"):
            if window != main:
                fail(f"a second box appeared: {self.game.caption(window)}")

    def expect_on_screen(self, window, what):
        """Fails unless window lies within the screen's height."""
        rect = self.game.rect(window)
        if rect.y < 0 or rect.bottom > self.display.height:
            fail(f"{what} reaches past the screen ({rect.y} + {rect.height})")

    def ends_with(self, tail):
        """Whether Levels.txt ends in the bytes tail."""
        with open(self.levels, "rb") as file:
            file.seek(-len(tail), os.SEEK_END)
            return file.read() == tail

    def written_after(self, start):
        """Milliseconds from start to the last change of Levels.txt."""
        return os.stat(self.levels).st_mtime_ns // 1_000_000 - start


# The cases, by name.

def missing_file(case):
    case.start()
    case.expect_error("File not found.")
    case.main_window()
    if os.path.lexists(case.levels):
        fail("the game created Levels.txt")


def too_few_levels(case):
    case.write(entry("L1", "3 3 3 1 09999"))
    case.start_with()
    case.expect_error("В файле Levels.txt нет уровня 2.")
    case.main_window()
    case.expect_file()


def refused_level_at_start(case):
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "2 10 10 5 09999"))
    case.start_with()
    case.expect_error("Слоёв")
    case.main_window()
    case.expect_file()


def refused_level_at_switch(case):
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "3 10 10 5 09999") + entry("L3", "3 10 10 300 09999"))
    case.start_with()
    main = case.main_window()
    case.open_levels_submenu(main)
    case.game.keys("Down", "Down", "Return")
    case.expect_error("Мин", main)
    # The previous level stays: the window keeps its size.
    if case.client_width(main) != 562:
        fail("the window changed size")
    case.expect_file()


def readonly_record(case):
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "3 3 3 0 09999"))
    case.start_with()
    os.chmod(case.levels, 0o444)
    main = case.main_window()
    case.win_and_enter_name(main)
    case.expect_refused("File access denied.", main, RECORD_ENTRY)


def readonly_add_level(case):
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "3 10 10 5 09999"))
    case.start_with()
    os.chmod(case.levels, 0o444)
    main = case.main_window()
    case.add_level(main)
    case.expect_refused("File access denied.", main, EDITOR)


def broken_record_layout(case):
    # Level 2's holder line is one byte short: a record written by counting would land on level 3.
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "3 3 3 0 09999", " " * 11) + entry("L3", "3 3 3 1 09999"))
    case.start_with()
    main = case.main_window()
    case.win_and_enter_name(main)
    case.expect_refused("Levels.txt", main, RECORD_ENTRY)


def disk_full_add_level(case):
    # A file system with no room left: the file ends 10 bytes short of a page, so the
    # new entry needs a page that is not there. Mounting it takes root (or sudo).
    small = case.work.file("small")
    os.mkdir(small)
    mounted = as_root(["mount", "-t", "tmpfs", "-o", "size=16k,mode=0777", "tmpfs", small],
                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if mounted.returncode != 0:
        skip(f"a 16 KiB file system needs root or sudo without a password to mount: {mounted.stderr.strip()}")

    def unmount():
        # The game may still hold a file there for a moment after it is killed.
        if as_root(["umount", small], stderr=subprocess.DEVNULL).returncode != 0:
            as_root(["umount", "-l", small])

    case.work.on_exit(unmount)
    case.play = small
    data = entry("L1", "3 3 3 1 09999") + entry("L2", "3 10 10 5 09999")
    # Entries of 35 bytes until fewer than the 36 bytes of the new entry are left in the page.
    while len(data) <= 4096 - 36:
        data += entry("L", "3 3 3 1 09999")
    case.write(data)
    shutil.copyfile(case.levels, case.expected)
    filler = os.open(os.path.join(small, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(filler, bytes(1024)):
            pass
    except OSError:
        pass  # the file system is full, as meant
    finally:
        os.close(filler)
    case.start()
    main = case.main_window()
    case.add_level(main)
    case.expect_refused("Disk full.", main, EDITOR)


def levels_fifo(case):
    # A named pipe with no writer: a blocking open would hang start-up for good.
    os.mkfifo(case.levels)
    case.start()
    case.expect_refused_at_start("Levels.txt — не обычный файл, а именованный канал.")
    if not stat.S_ISFIFO(os.lstat(case.levels).st_mode):
        fail("the pipe was replaced")


def levels_dev_zero(case):
    # Endless NUL bytes: no line would ever end.
    os.symlink("/dev/zero", case.levels)
    case.start()
    case.expect_refused_at_start("Levels.txt — не обычный файл, а устройство.")
    if os.readlink(case.levels) != "/dev/zero":
        fail("the link was replaced")


def nul_bytes_100mb(case):
    # One line of 100 MB without a line end: read with bounded memory; there is no level 2.
    with open(case.levels, "wb") as file:
        for _ in range(100):
            file.write(bytes(1024 * 1024))
    case.start_with()
    case.expect_error("В файле Levels.txt нет уровня 2.")
    case.main_window()
    case.expect_file()


def add_level_no_final_crlf(case):
    # The last holder line lacks its CR LF: the new level must not be glued to it.
    data = entry("L1", "3 3 3 1 09999") + entry("L2", "3 10 10 5 09999") + b"L3\r\n3 3 3 1 00042\r\nIvan        "
    case.write(data)
    case.start()
    case.expect_level_added(data + b"\r\n" + NEW_LEVEL)


def torn_append(case):
    # A power cut while a level was added: ext4 gave back the old bytes and the appended
    # length in NUL bytes. Start-up says so in one box and plays on the levels before it;
    # the level added then takes the torn one's place, and a new start says nothing more.
    data = numbered_levels(3)
    case.write(data + bytes(len(NEW_LEVEL)))
    case.start()
    case.expect_error("не дописан: запись оборвал сбой (отключение питания или отказ системы)")
    main = case.main_window()
    case.expect_no_box(main)
    case.game.flag_at_first_cell(main)
    case.expect_level_added(data + NEW_LEVEL)
    case.game.stop()
    case.start()
    case.expect_no_box(case.main_window())


def ctrl_z_near_end(case):
    # A Ctrl-Z inside level 3's time field, a few bytes before the end: the readers stop
    # there, so a level written after it would never be seen; nothing is cut or written.
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "3 10 10 5 09999") + entry("L3", "3 3 3 1 09\x1a999", "Ivan        "))
    case.start_with()
    case.expect_add_refused("В строке 8 файла Levels.txt стоит символ Ctrl-Z (байт 26)")


def ctrl_z_far(case):
    # The same with the Ctrl-Z in level 3's name, seven levels before the end.
    case.write(numbered_levels(10).replace(b"\r\nL3\r\n", b"\r\nL3\x1a\r\n"))
    case.start_with()
    case.expect_add_refused("В строке 7 файла Levels.txt стоит символ Ctrl-Z (байт 26)")


def add_level_short_last_entry(case):
    # The last entry has its name and numbers but no holder line: a level appended now
    # would be read as that holder line and the lines after it; refused, nothing written.
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "3 10 10 5 09999") + b"L3\r\n3 3 3 1 00042\r\n")
    case.start_with()
    case.expect_add_refused("Последний уровень файла Levels.txt (со строки 7) неполон")


def odd_line_ends(case, data, said):
    """A file whose line ends are not all CR LF: one box at start-up names the first such
    line, and nothing is ever written."""
    case.write(data)
    case.start_with()
    case.expect_error(said)
    main = case.main_window()
    case.expect_no_box(main)
    case.game_menu(main, 4)
    case.game.keys("Return")
    records = case.game.wait_window(RECORDS, "the records window did not open")
    case.expect_no_box(main)
    case.game.wait_focus(records)
    case.game.keys("Escape")
    case.game.window_gone(records, "the records window stayed open")
    case.expect_add_refused(said)


def lf_line_ends(case):
    # A file saved by a Linux editor: every line ends in LF.
    odd_line_ends(case, numbered_levels(3).replace(b"\r\n", b"\n"),
                  "Строка 1 файла Levels.txt кончается не на CR LF, а на один LF (так сохраняют файлы редакторы Linux)")


def mixed_line_ends(case):
    # A lone CR ends line 7 and a lone LF line 8.
    lines = numbered_levels(3).split(b"\r\n")[:-1]
    ends = {6: b"\r", 7: b"\n"}
    odd_line_ends(case, b"".join(line + ends.get(number, b"\r\n") for number, line in enumerate(lines)),
                  "Строка 7 файла Levels.txt кончается не на CR LF, а на один CR.")


def replaced_file(case):
    # The player wins level 2 while another program puts a new Levels.txt in place, whose
    # level 2 is another level: its record must not be overwritten, and the entry closes.
    case.write(numbered_levels(10, ("L2", "3 3 3 0 09999", BLANK)))
    case.start()
    main = case.main_window()
    new = case.work.file("new")
    with open(new, "wb") as file:
        file.write(numbered_levels(10, ("Other", "3 3 3 0 00005", "Zed         ")))
    shutil.copyfile(new, case.expected)
    if is_root():
        os.chown(new, PLAYER_ID, PLAYER_ID)
    os.rename(new, case.levels)
    record_entry, _won = case.win_and_enter_name(main)
    case.expect_error("Файл Levels.txt заменён другим, пока шла игра: рекорд не записан, чтобы не попасть в чужой уровень",
                      main)
    case.game.window_gone(record_entry, "the record entry stayed open although no OK could write the record")
    case.expect_file()


def truncated_file(case):
    # The file loses its last five levels while the game runs; the level added then
    # follows the five left, and the Levels submenu lists those six.
    case.write(numbered_levels(10))
    case.start()
    main = case.main_window()
    kept = b"".join(line + b"\r\n" for line in numbered_levels(10).split(b"\r\n")[:15])
    os.truncate(case.levels, len(kept))
    expected = kept + NEW_LEVEL
    case.expect_level_added(expected)
    with open(case.expected, "wb") as file:
        file.write(expected)
    # The sixth entry and the last one (Up from the first) are both the new level.
    for keys in (["Down"] * 5, ["Up"]):
        case.open_levels_submenu(main)
        case.game.keys(*keys, "Return")
        case.expect_width(main, TEST_LEVEL_WIDTH)
        case.expect_no_box(main)
        # Back to level 2, so the next check sees the size change.
        case.open_levels_submenu(main)
        case.game.keys("Down", "Return")
        wait_until(lambda: case.client_width(main) != TEST_LEVEL_WIDTH, case.wait_timeout, "level 2 did not open again")
    case.expect_file()


def sparse_5gb(case):
    # Three levels, then 5 GB of a hole: the fourth name line that never ends. Start-up
    # passes over the hole unread and opens level 2.
    # The same three levels without the hole first: what start-up costs here anyway.
    case.write(numbered_levels(3))
    started = now()
    case.start()
    case.main_window()
    plain = since(started)
    case.game.stop()
    shutil.copyfile(case.levels, case.expected)
    os.truncate(case.levels, 5 * 1024 ** 3)

    def stamp():
        status = os.stat(case.levels)
        return status.st_size, status.st_mtime_ns, status.st_blocks

    before = stamp()
    started = now()
    case.start()
    main = case.main_window()
    took = since(started)
    print(f"sparse_5gb: first window after {took} ms (without the hole: {plain} ms)")
    if took >= plain + 1000:
        fail(f"the hole made start-up {took - plain} ms slower")
    case.expect_no_box(main)
    # Untouched: the same size, time and blocks (comparing 5 GB would read them all).
    if stamp() != before:
        fail("Levels.txt changed")
    size = os.path.getsize(case.expected)
    with open(case.levels, "rb") as file, open(case.expected, "rb") as expected:
        if file.read(size) != expected.read():
            fail("the levels changed")


def level_after_4gb_line(case):
    # Level 3's name line is 4.3 GB of a hole; level 4 after it is switched to, wins a
    # record and gets a level added after it, none of it reading the hole again.
    case.write(numbered_levels(2) + b"L3")
    os.truncate(case.levels, os.path.getsize(case.levels) + 4300 * 1024 ** 2)
    case.write(b"\r\n3 5 5 1 09999\r\n" + BLANK.encode() + b"\r\n" + entry("L4", "3 3 3 0 09999"), "ab")
    size = os.path.getsize(case.levels)
    started = now()
    case.start()
    main = case.main_window()
    print(f"level_after_4gb_line: first window after {since(started)} ms")
    case.open_levels_submenu(main)
    started = now()
    case.game.keys("End", "Return")
    case.expect_width(main, TEST_LEVEL_WIDTH)
    took = since(started)
    print(f"level_after_4gb_line: switch to level 4 within {took} ms")
    # Reading the 4.3 GB again would take seconds; the figures printed are the measure.
    if took >= 1000:
        fail(f"switching to level 4 took {took} ms")
    case.expect_no_box(main)
    record_entry, won = case.win_and_enter_name(main)
    case.game.window_gone(record_entry, "the record entry stayed open after OK")
    took = case.written_after(case.pressed)
    print(f"level_after_4gb_line: record written {took} ms after OK")
    if took >= 1000:
        fail(f"saving the record took {took} ms")
    seconds = re.search(r"[0-9]+", won)
    tail = entry("L4", f"3 3 3 0 {int(seconds[0]) if seconds else 0:05d}", "Ivan        ")
    if not case.ends_with(tail):
        fail(f"level 4's record is not as expected after '{won}'")
    if os.path.getsize(case.levels) != size:
        fail("the record changed the file's size")
    editor = case.add_level(main)
    case.game.window_gone(editor, "the level editor stayed open")
    took = case.written_after(case.pressed)
    print(f"level_after_4gb_line: level added {took} ms after the press")
    if took >= 1000:
        fail(f"adding a level took {took} ms")
    if not case.ends_with(tail + NEW_LEVEL):
        fail("the added level is not as expected")
    if os.path.getsize(case.levels) != size + 35:
        fail("adding a level changed more than the file's end")
    case.expect_alive()


def busy_lock(case):
    # Another copy of the game holds the file's lock while the player adds a level: after
    # a few seconds the box says the file is busy, nothing is written; once the lock is
    # let go, the same press adds the level.
    case.write(numbered_levels(3))
    case.start_with()
    main = case.main_window()
    holder = open(case.levels, "rb")
    fcntl.flock(holder, fcntl.LOCK_EX)
    editor = case.add_level(main)
    case.expect_refused("Файл занят другой запущенной копией игры: она не отпускает его уже несколько секунд", main,
                        EDITOR)
    took = since(case.pressed)
    print(f"busy_lock: the busy box closed {took} ms after the press")
    # The game waited its 5 s for the lock before it gave up.
    if took < 5000:
        fail(f"the busy box came after {took} ms, before the lock was waited for")
    holder.close()
    case.game.click_at(editor, 88, 196)
    case.game.window_gone(editor, "the level editor stayed open after the lock was let go")
    with open(case.expected, "ab") as file:
        file.write(NEW_LEVEL)
    case.expect_file()


def symlink_loop(case):
    os.symlink("Levels.txt", case.levels)
    case.start()
    case.expect_refused_at_start("I/O error 40 (Too many levels of symbolic links).")
    if os.readlink(case.levels) != "Levels.txt":
        fail("the link was replaced")


def crlf_10mb(case):
    # 10 MB of empty lines: 1.75 million levels without numbers. Level 2 is refused,
    # the window opens with its Levels submenu, the file stays as it was.
    case.write(b"\r\n" * (10 * 1024 * 1024 // 2))
    case.wait_timeout = 60.0
    case.start_with()
    case.expect_error("Слоёв")
    main = case.main_window()
    case.game_menu(main, 2)
    case.game.keys("Right")
    wait_until(lambda: len(case.game.menus()) >= 2 or not case.game.alive(), case.wait_timeout,
               "the Levels submenu did not open")
    case.expect_alive("the game ended when its Levels submenu opened")
    case.game.close_menus()
    case.expect_file()


def many_levels(case):
    # 100 000 levels: the game starts and plays, and the last level is reached through
    # its group of the Levels submenu and played in its own size.
    case.write(numbered_levels(100000))
    case.wait_timeout = 30.0
    case.start_with()
    main = case.main_window()
    case.play_and_win(main)
    case.open_levels_submenu(main)
    case.game.keys("End", "Right")
    case.game.wait_menus(3, "the last group of the Levels submenu did not open")
    case.game.keys("End", "Return")
    case.expect_width(main, LAST_LEVEL_WIDTH)
    case.expect_file()


def tall_levels_menu(case):
    # 200 levels make a Levels submenu taller than the screen: it scrolls, and its last entry opens its level.
    case.write(numbered_levels(200))
    case.start_with()
    main = case.main_window()
    case.open_levels_submenu(main)
    tall = wait_until(lambda: [window for window in case.game.windows() if case.game.rect(window).height > 900],
                      case.wait_timeout, "no Levels submenu as tall as the screen")
    case.expect_on_screen(tall[0], "the Levels submenu")
    case.game.keys("End", "Return")
    case.expect_width(main, LAST_LEVEL_WIDTH)
    case.expect_file()


def records_100(case):
    # The records window of 100 levels stays on the screen and the game goes on.
    case.write(numbered_levels(100))
    case.start_with()
    main = case.main_window()
    case.game_menu(main, 4)
    case.game.keys("Return")
    records = case.game.wait_window(RECORDS, "the records window did not open")
    case.expect_on_screen(records, "the records window")
    case.play_and_win(main)
    case.expect_file()


def libraries_in_play_dir(case):
    # Files named like the game's libraries beside Levels.txt are no libraries of the game's.
    for library in ("libQt6Core.so.6", "libQt6Widgets.so.6", "libstdc++.so.6", "libc.so.6", "libxcb.so.1"):
        with open(os.path.join(case.play, library), "w") as file:
            file.write("not a library\n")
    case.write(numbered_levels(3))
    case.start_with()
    main = case.main_window()
    case.play_and_win(main)
    case.expect_file()


def densest_level(case):
    # Every cell but one a mine, on the most cells the check allows: the window appears and takes a flag.
    case.write(entry("L1", "3 3 3 1 09999") + entry("L2", "100 254 254 6451599 09999"))
    # The mine placement is slow in a Debug build.
    case.wait_timeout = float(os.environ.get("DENSE_WAIT_SECONDS", 450))
    case.start_with()
    main = case.main_window()
    case.game.click_at(main, 32, 47, 3)
    area = case.game.rect(main)
    away = area.at(5, 250)
    case.display.move(away.x, away.y)
    cloth = area.at(24 + 4, 39 + 3)
    wait_until(lambda: case.display.pixel(cloth.x, cloth.y) == RED, 5,
               lambda: f"no flag shown after a right press (pixel {case.display.pixel(cloth.x, cloth.y)})")
    case.expect_alive()
    case.expect_file()


CASES = {function.__name__: function for function in (
    missing_file, too_few_levels, refused_level_at_start, refused_level_at_switch, readonly_record,
    readonly_add_level, broken_record_layout, disk_full_add_level, levels_fifo, levels_dev_zero, nul_bytes_100mb,
    add_level_no_final_crlf, torn_append, ctrl_z_near_end, ctrl_z_far, add_level_short_last_entry, lf_line_ends,
    mixed_line_ends, replaced_file, truncated_file, busy_lock, symlink_loop, sparse_5gb, level_after_4gb_line,
    crlf_10mb, many_levels, tall_levels_menu, records_100, densest_level, libraries_in_play_dir)}


def main():
    binary = os.path.realpath(sys.argv[1])
    name = sys.argv[2]
    if name not in CASES:
        fail(f"no such case: {name}")
    CASES[name](Case(binary))
    print(f"{name}: ok")


if __name__ == "__main__":
    main()
