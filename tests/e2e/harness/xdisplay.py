"""One X display as the tests see it: windows, their geometry and properties, pixels, and XTEST input."""

import os
import re
import select
import subprocess
import time
from array import array
from dataclasses import dataclass
from typing import NamedTuple, Optional

from Xlib import X, XK, display, error
from Xlib.ext import xtest

from harness.session import fail, wait_until


@dataclass(frozen=True)
class Point:
    x: int
    y: int


@dataclass(frozen=True)
class Rect:
    """An area of the screen in absolute pixels."""
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        """The first column past the area."""
        return self.x + self.width

    @property
    def bottom(self):
        """The first row past the area."""
        return self.y + self.height

    @property
    def centre(self):
        return Point(self.x + self.width // 2, self.y + self.height // 2)

    def at(self, dx, dy):
        """The screen point dx, dy inside the area (negative: from its right or bottom edge)."""
        return Point(self.x + (dx if dx >= 0 else self.width + dx),
                     self.y + (dy if dy >= 0 else self.height + dy))

    def __str__(self):
        return f"{self.x} {self.y} {self.width} {self.height}"


class Colour(NamedTuple):
    red: int
    green: int
    blue: int

    @classmethod
    def parse(cls, hex_digits):
        """A colour from six hex digits, "ff0000"."""
        value = int(hex_digits, 16)
        return cls(value >> 16, (value >> 8) & 0xFF, value & 0xFF)

    def __str__(self):
        return f"{self.red:02x}{self.green:02x}{self.blue:02x}"


RED = Colour.parse("ff0000")
BLACK = Colour.parse("000000")
SILVER = Colour.parse("c0c0c0")
TEAL = Colour.parse("008080")
WHITE = Colour.parse("ffffff")


def rgb(colour: Colour) -> int:
    return colour.red << 16 | colour.green << 8 | colour.blue


class Screenshot:
    """The pixels of an area of the screen read at one moment, as 0xRRGGBB numbers in one
    array: whole screens are searched for colours many times a second."""

    def __init__(self, display: "XDisplay", rect: Optional[Rect] = None):
        self.rect = rect or Rect(0, 0, display.width, display.height)
        image = display.root.get_image(self.rect.x, self.rect.y, self.rect.width, self.rect.height,
                                       X.ZPixmap, 0xFFFFFFFF)
        data = bytearray(image.data)
        if len(data) != 4 * self.rect.width * self.rect.height:
            fail(f"the screen's pixels come as {len(data)} bytes for {self.rect}, not 32 bits each")
        # A 24-bit screen keeps a pixel in 32 bits, one byte of them unused and not always 0.
        if display.connection.display.info.image_byte_order == X.LSBFirst:
            data[3::4] = bytes(len(data) // 4)
        else:
            data[0::4] = bytes(len(data) // 4)
        self.pixels = array("I")
        self.pixels.frombytes(bytes(data))
        if (display.connection.display.info.image_byte_order == X.LSBFirst) != (array("I", [1]).tobytes()[0] == 1):
            self.pixels.byteswap()

    def row(self, y: int, x: int, width: int) -> array:
        start = (y - self.rect.y) * self.rect.width + x - self.rect.x
        return self.pixels[start:start + width]

    def at(self, x: int, y: int) -> int:
        return self.pixels[(y - self.rect.y) * self.rect.width + x - self.rect.x]

    def box(self, colour: Colour, region: Optional[Rect] = None) -> Optional[Rect]:
        """The smallest rectangle around the pixels of colour within region (default: all)."""
        region = self.clip(region or self.rect)
        value = rgb(colour)
        left = top = right = bottom = None
        for y in range(region.y, region.bottom):
            row = self.row(y, region.x, region.width)
            if value not in row:
                continue
            first, last = row.index(value), region.width - 1 - row[::-1].index(value)
            left = first if left is None else min(left, first)
            right = last if right is None else max(right, last)
            top = y if top is None else top
            bottom = y
        if left is None:
            return None
        return Rect(region.x + left, top, right - left + 1, bottom - top + 1)

    def all(self, colour: Colour, region: Rect) -> bool:
        """Whether every pixel of region has colour."""
        region = self.clip(region)
        value = rgb(colour)
        return all(self.row(y, region.x, region.width).count(value) == region.width
                   for y in range(region.y, region.bottom))

    def differing(self, other: "Screenshot") -> int:
        """How many pixels differ from those of another shot of the same area."""
        return sum(1 for mine, theirs in zip(self.pixels, other.pixels) if mine != theirs)

    def clip(self, region: Rect) -> Rect:
        left, top = max(region.x, self.rect.x), max(region.y, self.rect.y)
        right, bottom = min(region.right, self.rect.right), min(region.bottom, self.rect.bottom)
        return Rect(left, top, max(0, right - left), max(0, bottom - top))


# xdotool's modifier names in key combinations like ctrl+c.
MODIFIERS = {"ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}


def keysym_of(name):
    """The keysym of a key name (Return, Escape, Down, c) or of one character."""
    keysym = XK.string_to_keysym(name)
    if keysym == X.NoSymbol and len(name) == 1:
        code = ord(name)
        # Latin-1 characters are their own keysyms; the rest have Unicode keysyms.
        keysym = code if 0x20 <= code <= 0xFF else 0x01000000 | code
    if keysym == X.NoSymbol:
        raise ValueError(f"no key called {name!r}")
    return keysym


class XDisplay:
    """A python-xlib connection to one X display, and what the tests do with it."""

    def __init__(self, name):
        self.name = name
        self.connection = display.Display(name)
        self.screen = self.connection.screen()
        self.root = self.screen.root
        self.width = self.screen.width_in_pixels
        self.height = self.screen.height_in_pixels
        self._atoms = {}
        self._spare_keycodes = None
        # Keysyms bound to spare keycodes here; python-xlib's copy of the map does not see them.
        self._bound = {}
        if not self.connection.has_extension("XTEST"):
            fail(f"the X display {name} has no XTEST extension")

    @classmethod
    def connect(cls, name):
        """Connects to the existing display `name` (":3")."""
        return cls(name)

    # Windows and their properties.

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.connection.intern_atom(name)
        return self._atoms[name]

    def window(self, window_id):
        return self.connection.create_resource_object("window", window_id)

    def property(self, window, name, type=None):
        """Property `name` of window (an id): bytes for 8-bit ones, a list of numbers for others;
        None when the window lacks it or is gone. `type` names the property type to ask for."""
        wanted = X.AnyPropertyType if type is None else self.atom(type)
        try:
            reply = self.window(window).get_full_property(self.atom(name), wanted)
        except error.XError:
            return None
        if reply is None:
            return None
        return bytes(reply.value) if reply.format == 8 else list(reply.value)

    def window_name(self, window):
        """The window's name: _NET_WM_NAME (UTF-8), else WM_NAME; "" when it has none."""
        name = self.property(window, "_NET_WM_NAME", "UTF8_STRING")
        if name is None:
            name = self.property(window, "WM_NAME")
        return (name or b"").decode("utf-8", errors="replace")

    def _attributes(self, window):
        try:
            return self.window(window).get_attributes()
        except error.XError:
            return None

    def mapped(self, window):
        """Whether the window is viewable (mapped, and its ancestors too)."""
        attributes = self._attributes(window)
        return attributes is not None and attributes.map_state == X.IsViewable

    def override_redirect(self, window):
        attributes = self._attributes(window)
        return attributes is not None and bool(attributes.override_redirect)

    def all_windows(self):
        """Every window below the root, in stacking order (bottom first) within each parent."""
        found = []
        pending = [self.root]
        while pending:
            parent = pending.pop(0)
            try:
                children = parent.query_tree().children
            except error.XError:
                continue  # gone while we walked
            found.extend(child.id for child in children)
            pending.extend(children)
        return found

    def windows_of(self, pid, name_regex=None, visible=True):
        """Windows whose _NET_WM_PID is pid, whose name matches name_regex (re.search) if given,
        and that are viewable if `visible`."""
        matching = []
        for window in self.all_windows():
            if self.property(window, "_NET_WM_PID", "CARDINAL") != [pid]:
                continue
            if name_regex is not None and not re.search(name_regex, self.window_name(window)):
                continue
            if visible and not self.mapped(window):
                continue
            matching.append(window)
        return matching

    def client_rect(self, window):
        """The window's inside in absolute screen coordinates; None when it is gone."""
        try:
            geometry = self.window(window).get_geometry()
            origin = self.root.translate_coords(self.window(window), 0, 0)
        except error.XError:
            return None
        return Rect(origin.x, origin.y, geometry.width, geometry.height)

    def input_focus(self):
        """The id of the window with the keyboard focus (0 for none, 1 for PointerRoot)."""
        focus = self.connection.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def focus(self, window):
        """Gives window the keyboard focus, as xdotool windowfocus --sync does."""
        self.window(window).set_input_focus(X.RevertToParent, X.CurrentTime)
        self.sync()
        wait_until(lambda: self.input_focus() == window, 5, f"window {window} did not take the keyboard focus")

    # Pixels.

    def pixel(self, x, y):
        """The colour of one screen pixel."""
        value = Screenshot(self, Rect(x, y, 1, 1)).at(x, y)
        return Colour(value >> 16, (value >> 8) & 0xFF, value & 0xFF)

    def save_png(self, path):
        """Writes what the whole screen shows to the PNG file path (ImageMagick's import)."""
        subprocess.run(["/usr/bin/import", "-display", self.name, "-window", "root", path], check=True)

    # Input through XTEST; every call ends with a sync, so the server has the event.

    def sync(self):
        self.connection.sync()

    def move(self, x, y):
        xtest.fake_input(self.connection, X.MotionNotify, x=x, y=y)
        self.sync()

    def pointer(self):
        """Where the pointer stands: a Point."""
        reply = self.root.query_pointer()
        return Point(reply.root_x, reply.root_y)

    def press(self, button=1):
        xtest.fake_input(self.connection, X.ButtonPress, button)
        self.sync()

    def release(self, button=1):
        xtest.fake_input(self.connection, X.ButtonRelease, button)
        self.sync()

    def click(self, x, y, button=1, repeat=1, delay=0.08, hold=0.0):
        """Moves to x, y and presses and releases button, repeat times delay seconds apart,
        each press held `hold` seconds."""
        self.move(x, y)
        for number in range(repeat):
            if number:
                # A double click is two clicks within the toolkit's interval: no event to wait for.
                time.sleep(delay)
            self.press(button)
            time.sleep(hold)
            self.release(button)

    def _keycode(self, keysym):
        """A keycode and whether Shift goes with it for keysym, or None if no key carries it."""
        if keysym in self._bound:
            return self._bound[keysym], False
        for keycode, index in self.connection.keysym_to_keycodes(keysym):
            if index in (0, 1):
                return keycode, index == 1
        return None

    def _bind_spare_keycodes(self, keysyms):
        """Binds each keysym no key carries to a keycode no key symbol is bound to (xdotool's
        way to type characters of no key, Cyrillic on Xvfb's us map). The binding stays: the
        game fetches the changed keyboard map when it handles the server's notice, which may
        come after an unbinding, and would then see no such key."""
        if self._spare_keycodes is None:
            first = self.connection.display.info.min_keycode
            count = self.connection.display.info.max_keycode - first + 1
            mapping = self.connection.get_keyboard_mapping(first, count)
            self._spare_keycodes = [first + i for i, syms in enumerate(mapping) if not any(syms)]
        for keysym in keysyms:
            if self._keycode(keysym) is not None:
                continue
            if not self._spare_keycodes:
                fail("the X display has no spare keycode left to type with")
            keycode = self._spare_keycodes.pop()
            self.connection.change_keyboard_mapping(keycode, [[keysym, keysym]])
            self._bound[keysym] = keycode
        self.sync()

    def _tap(self, keycode, shift):
        shift_keycode = self.connection.keysym_to_keycode(XK.XK_Shift_L)
        if shift:
            xtest.fake_input(self.connection, X.KeyPress, shift_keycode)
        xtest.fake_input(self.connection, X.KeyPress, keycode)
        xtest.fake_input(self.connection, X.KeyRelease, keycode)
        if shift:
            xtest.fake_input(self.connection, X.KeyRelease, shift_keycode)
        self.sync()

    def _combination(self, name):
        parts = name.split("+")
        modifiers = [self.connection.keysym_to_keycode(keysym_of(MODIFIERS[part.lower()])) for part in parts[:-1]]
        found = self._keycode(keysym_of(parts[-1]))
        if found is None:
            raise ValueError(f"no key carries {parts[-1]!r}")
        return modifiers, found

    def key_down(self, name):
        """Presses key `name` (or the keys of a combination like ctrl+c) and keeps it down."""
        modifiers, (keycode, _shift) = self._combination(name)
        for modifier in modifiers:
            xtest.fake_input(self.connection, X.KeyPress, modifier)
        xtest.fake_input(self.connection, X.KeyPress, keycode)
        self.sync()

    def key_up(self, name):
        modifiers, (keycode, _shift) = self._combination(name)
        xtest.fake_input(self.connection, X.KeyRelease, keycode)
        for modifier in reversed(modifiers):
            xtest.fake_input(self.connection, X.KeyRelease, modifier)
        self.sync()

    def key(self, *names):
        """Taps each key in turn: names as xdotool knows them (Return, Escape, Down, ctrl+c)."""
        for name in names:
            self.key_down(name)
            self.key_up(name)

    def type_text(self, text):
        """Types text into the focused window, any characters (see _bind_spare_keycodes)."""
        keysyms = [keysym_of(character) for character in text]
        self._bind_spare_keycodes(keysyms)
        for keysym in keysyms:
            self._tap(*self._keycode(keysym))

    # The clipboard.

    def clipboard_text(self, timeout=5.0):
        """The clipboard's text as its owner converts it to UTF-8; None when nobody owns it."""
        clipboard = self.atom("CLIPBOARD")
        if self.connection.get_selection_owner(clipboard) == X.NONE:
            return None
        requestor = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        try:
            target = self.atom("BRINOVA_E2E_CLIPBOARD")
            requestor.convert_selection(clipboard, self.atom("UTF8_STRING"), target, X.CurrentTime)
            self.sync()

            def answered():
                while self.connection.pending_events():
                    event = self.connection.next_event()
                    if event.type == X.SelectionNotify and event.requestor.id == requestor.id:
                        return event
                return None

            event = wait_until(answered, timeout, "the clipboard's owner did not answer")
            if event.property == X.NONE:
                return None
            reply = requestor.get_full_property(target, X.AnyPropertyType)
            return bytes(reply.value).decode("utf-8", errors="replace") if reply else None
        finally:
            requestor.destroy()
            self.sync()

    def take_clipboard(self):
        """Makes this connection the clipboard's owner, so that the next copy is seen as a new owner."""
        owner = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        owner.set_selection_owner(self.atom("CLIPBOARD"), X.CurrentTime)
        self.sync()
        return owner.id

    def clipboard_owner(self):
        owner = self.connection.get_selection_owner(self.atom("CLIPBOARD"))
        return owner if isinstance(owner, int) else owner.id


def start_xvfb(work, width=1280, height=1024):
    """Starts Xvfb on a display it picks itself (-displayfd) and connects to it."""
    reader, writer = os.pipe()
    with open(work.file("xvfb.log"), "w") as log:
        work.start(["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                    "-noreset"], pass_fds=(writer,), stdout=log, stderr=log)
    os.close(writer)
    said = b""

    def number_written():
        nonlocal said
        if select.select([reader], [], [], 0)[0]:
            chunk = os.read(reader, 64)
            if not chunk:
                return "gone"  # Xvfb ended without naming a display
            said += chunk
        return said.endswith(b"\n") and said.strip().decode()

    number = wait_until(number_written, 10, "Xvfb did not start")
    os.close(reader)
    if number == "gone":
        fail("Xvfb did not start")
    return XDisplay.connect(f":{number}")
