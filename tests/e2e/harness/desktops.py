"""The desktops the window-manager rows run the game under: each manager or compositor started, and what it says of windows."""

import os
import shutil
import signal
import subprocess
import time
from dataclasses import dataclass
from typing import Callable, NamedTuple, Optional

from Xlib import X
from Xlib.protocol import display as xprotocol
from Xlib.protocol import event as xevent

from harness.game import give_to_player
from harness.session import fail, is_root, wait_until
from harness.xdisplay import Point, Rect, XDisplay


class Extents(NamedTuple):
    """The frame a window manager draws around a client, in pixels on each side."""
    left: int
    right: int
    top: int
    bottom: int


@dataclass(frozen=True)
class Desktop:
    """One X11 row's window manager: how it starts and how a player works its windows."""
    name: str
    argv: tuple
    # How a player maximises there: "button" (the title bar's), "dblclick" (on the title
    # bar), or "state" (the request a task bar sends).
    maximise_by: str = "dblclick"
    # Whether the manager, not the game, decides where windows stand.
    placed_by_manager: bool = False
    checks: tuple = ("centred", "error_box", "maximise", "drag", "level_change", "secondary")
    # Whether the game runs on the manager's own X server (Xwayland), not on the Xvfb
    # display the player sees.
    through_compositor: bool = False


DESKTOPS = {desktop.name: desktop for desktop in (
    Desktop("openbox", ("openbox", "--sm-disable"), maximise_by="button"),
    Desktop("icewm", ("icewm",)),
    # A double click on fluxbox's title bar shades the window.
    Desktop("fluxbox", ("fluxbox",), maximise_by="state"),
    Desktop("metacity", ("metacity",)),
    Desktop("xfwm4", ("xfwm4", "--compositor=off")),
    Desktop("kwin_x11", ("kwin_x11",)),
    Desktop("mutter", ("mutter", "--x11")),
    # No idle lock (weston's fades the screen and takes presses after 300 s without input,
    # a row's length on a slow machine) and no settings of the machine's own.
    # weston's own X window manager places windows itself: the frame's top-left corner
    # where the client was asked to stand (no gravity), a dialog by its transient parent,
    # and no move asked after the map. It never says a window is maximised. There the row
    # checks all but the places of windows.
    Desktop("weston_xwayland", ("weston", "--no-config", "--idle-time=0", "--backend=x11-backend.so", "--xwayland"),
            placed_by_manager=True, checks=("maximise", "drag", "level_change", "secondary"),
            through_compositor=True),
)}

# openbox's own settings fix the theme and the title bar's buttons (icon, title, minimise,
# maximise, close), whatever the machine's openbox settings say.
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout><keepBorder>yes</keepBorder></theme>
</openbox_config>
"""

# Where the title bar's maximise button stands under that layout: its centre 26 pixels left
# of the frame's right edge and 10 below the frame's top.
OPENBOX_MAXIMISE_BUTTON = Point(-26, 10)


def holds_within(predicate, timeout: float, interval: float = 0.05) -> bool:
    """Whether predicate comes to hold within timeout seconds: the one wait, for a state whose
    absence is no failure by itself (the caller says what it means)."""
    give_up = time.monotonic() + timeout
    outcome = wait_until(lambda: "held" if predicate() else time.monotonic() >= give_up and "gave up",
                         timeout + 60, "a wait outlived its own end", interval)
    return outcome == "held"


# What the window manager says of windows.

def atom_names(display: XDisplay, window, name: str) -> Optional[list]:
    """The atoms property `name` of window holds, by name; None when it has none."""
    atoms = display.property(window, name)
    if atoms is None:
        return None
    return [display.connection.get_atom_name(atom) for atom in atoms]


def allowed_actions(display: XDisplay, window) -> Optional[list]:
    """The actions the window manager offers on window; None when it says nothing."""
    return atom_names(display, window, "_NET_WM_ALLOWED_ACTIONS")


def frame_extents(display: XDisplay, window) -> Optional[Extents]:
    """The frame the window manager drew around window, if it says (_NET_FRAME_EXTENTS)."""
    extents = display.property(window, "_NET_FRAME_EXTENTS")
    return Extents(*extents) if extents and len(extents) == 4 else None


def frame_window(display: XDisplay, window: int) -> int:
    """The child of the root window that holds window: the window manager's frame."""
    while True:
        parent = display.window(window).query_tree().parent
        if parent.id == display.root.id:
            return window
        window = parent.id


def outer_frame(display: XDisplay, window) -> Rect:
    """The frame around window, title bar and borders included. Without _NET_FRAME_EXTENTS
    it is the window manager's window that holds the client."""
    extents = frame_extents(display, window)
    if extents is None:
        return display.client_rect(frame_window(display, window))
    client = display.client_rect(window)
    return Rect(client.x - extents.left, client.y - extents.top,
                client.width + extents.left + extents.right, client.height + extents.top + extents.bottom)


def frame_slack(display: XDisplay, window) -> tuple:
    """How much larger than the client the window manager's own window around window is (its
    frame, with any invisible border for resizing): width, height."""
    frame = display.window(frame_window(display, window)).get_geometry()
    client = display.client_rect(window)
    return frame.width + 2 * frame.border_width - client.width, frame.height + 2 * frame.border_width - client.height


def work_area(display: XDisplay) -> Rect:
    """The screen less the window manager's own bars (_NET_WORKAREA)."""
    area = display.property(display.root.id, "_NET_WORKAREA")
    return Rect(*area[:4]) if area and len(area) >= 4 else Rect(0, 0, display.width, display.height)


def stacking(display: XDisplay) -> list:
    """The managed windows, bottom first, as the window manager stacks them; empty where it keeps no list."""
    return display.property(display.root.id, "_NET_CLIENT_LIST_STACKING") or []


def has_window_manager(display: XDisplay) -> bool:
    return bool(display.property(display.root.id, "_NET_SUPPORTING_WM_CHECK"))


# What a pager or task bar asks of the window manager.

def send_to_root(display: XDisplay, window, message: str, data: list):
    event = xevent.ClientMessage(window=display.window(window), client_type=display.atom(message),
                                 data=(32, (data + [0] * 5)[:5]))
    display.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    display.sync()


def request_maximised(display: XDisplay, window, maximised: bool):
    """Asks for window maximised or restored, as wmctrl -b add|remove,maximized_vert,maximized_horz asks."""
    send_to_root(display, window, "_NET_WM_STATE", [1 if maximised else 0, display.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                                    display.atom("_NET_WM_STATE_MAXIMIZED_HORZ")])


def activate(display: XDisplay, window):
    """Asks the window manager to bring window forward, as a task bar's entry asks (source 2: a pager)."""
    send_to_root(display, window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])


def minimise(display: XDisplay, window):
    """Asks the window manager to minimise window, as XIconifyWindow asks."""
    iconic_state = 3
    send_to_root(display, window, "WM_CHANGE_STATE", [iconic_state])


# Starting them.

def log_tail(path: str, lines: int) -> list:
    try:
        with open(path, errors="replace") as log:
            return log.read().splitlines()[-lines:]
    except OSError:
        return []


def wait_window_manager(display: XDisplay, name: str, log: str):
    """Waits until a window manager has taken the display (its check window is set)."""
    wait_until(lambda: has_window_manager(display), 10.0, lambda: f"{name} did not start: {' '.join(log_tail(log, 5))}")
    # The check window comes before the manager has set up all it manages windows with, and
    # nothing on the display marks when it has.
    time.sleep(0.5)


class XwaylandScreen(XDisplay):
    """The Xvfb display that shows weston's output and takes the player's pointer and keys,
    while the game runs on weston's Xwayland.

    A move that carries the pointer into an X window under weston 14's Xwayland (24) lands
    there twice: weston sends Xwayland the pointer's entry at its place together with the
    whole move as relative motion, and Xwayland adds that motion again when the next button
    event comes, so the press lands the length of the move beyond where the player pressed
    (or on the screen's edge). A move within the window sends its place as well, which
    Xwayland takes: the player's pointer comes to rest by a last step of one pixel."""

    def move(self, x, y):
        super().move(x - 1 if x > 0 else 1, y)
        # weston takes two moves in one go as one; nothing on either display shows when it
        # has handled the first.
        time.sleep(0.05)
        super().move(x, y)


def align_compositor_pointer(screen: XDisplay):
    """weston's X11 backend follows the pointer by its moves alone, counted from where the
    pointer entered weston's window. When weston handles that entry before its screen is up,
    its pointer stays off the player's by a fixed amount for the whole session: on a loaded
    machine every press landed 280 px up and left of where the player pressed (on weston's
    panel, starting a terminal each time). weston keeps its pointer on its screen, so
    pressing the pointer into two opposite corners of the display brings both to one place.
    The top right and bottom left ones: weston's top left corner holds its panel's launcher,
    whose tooltip, navy like a caption, would stay on the screen."""
    for x, y in ((screen.width - 1, 0), (0, screen.height - 1)):
        XDisplay.move(screen, x, y)
        # Each corner must reach weston as a move of its own, and weston shows nowhere that
        # it has taken one.
        time.sleep(0.1)


@dataclass
class WindowManager:
    """A running X11 window manager: the display the game's windows are on and the screen
    the player sees and works them on (the same display but under weston's Xwayland)."""
    desktop: Desktop
    process: object
    display: XDisplay
    screen: XDisplay
    log: str


def start_window_manager(work, display: XDisplay, name: str) -> WindowManager:
    """Starts window manager `name` on the Xvfb display, with its default settings in a home
    of its own, and waits until it manages windows. Run inside a D-Bus session
    (dbus-run-session): the desktops' managers read their settings through it. Under
    weston_xwayland the game's display is weston's Xwayland."""
    desktop = DESKTOPS.get(name) or fail(f"no such window manager: {name}")
    os.makedirs(work.file("home"), exist_ok=True)
    env = dict(os.environ, HOME=work.file("home"), DISPLAY=display.name)
    # Services the session starts for the manager (KDE's shortcuts) draw on this display.
    subprocess.run(["dbus-update-activation-environment", f"DISPLAY={display.name}"], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    argv = list(desktop.argv)
    log = work.file("wm.log")
    if name == "openbox":
        with open(work.file("openbox.xml"), "w") as config:
            config.write(OPENBOX_CONFIG)
        argv += ["--config-file", work.file("openbox.xml")]
        env["HOME"] = work.path
    elif name == "metacity":
        # Its own default shows only a close button.
        subprocess.run(["gsettings", "set", "org.gnome.desktop.wm.preferences", "button-layout",
                        "menu:minimize,maximize,close"], env=env, check=False)
    elif name == "weston_xwayland":
        os.makedirs(work.file("runtime"), mode=0o700, exist_ok=True)
        env["XDG_RUNTIME_DIR"] = work.file("runtime")
        argv += [f"--width={display.width}", f"--height={display.height}"]
    with open(log, "w") as out:
        process = work.start(argv, env=env, stdout=out, stderr=subprocess.STDOUT)
    if not desktop.through_compositor:
        if name == "openbox":
            wait_until(lambda: has_window_manager(display), 5.0, "openbox did not start")
        else:
            wait_window_manager(display, name, log)
        return WindowManager(desktop, process, display, display, log)
    xwayland = wait_until(lambda: xwayland_display(log), 10.0,
                          lambda: f"weston started no Xwayland: {' '.join(log_tail(log, 5))}")
    game_display = connect_other_server(xwayland)
    wait_window_manager(game_display, "weston", log)
    screen = XwaylandScreen.connect(display.name)
    align_compositor_pointer(screen)
    # Xwayland admits only its own user; the game plays as another.
    subprocess.run(["xhost", "+local:"], env=dict(env, DISPLAY=xwayland), stdout=subprocess.DEVNULL, check=True)
    return WindowManager(desktop, process, game_display, screen, log)


def connect_other_server(name: str) -> XDisplay:
    """Connects to a second X server. python-xlib 0.33 keeps the event types that extensions
    add in one table for all connections (a class attribute), numbered as the first server
    numbers them: Xwayland numbers its extensions' events otherwise, and the connection failed
    ("'type' object does not support item assignment"). This one gets a table of its own."""
    shared = xprotocol.Display.event_classes
    xprotocol.Display.event_classes = xevent.event_class.copy()
    try:
        other = XDisplay.connect(name)
        other.connection.display.event_classes = xprotocol.Display.event_classes
    finally:
        xprotocol.Display.event_classes = shared
    return other


def xwayland_display(log: str) -> Optional[str]:
    """The display weston's Xwayland listens on, as weston's log says."""
    marker = "xserver listening on display "
    for line in log_tail(log, 400):
        if marker in line:
            return line.split(marker, 1)[1].split()[0]
    return None


# Native Wayland compositors on the Xvfb display.

WAYLAND_SOCKET = "brinova-wayland"
COMPOSITORS = ("weston", "kwin_wayland")


def player_prefix() -> list:
    """Run as root, the test runs the compositor and the game as the unprivileged player."""
    return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if is_root() else []


@dataclass
class Compositor:
    """A running Wayland compositor: its process, and KWin's own below the session bus it runs in."""
    name: str
    process: object
    kwin_pid: Optional[int] = None

    def end(self):
        """Ends the compositor before its display. KWin outlives the session bus that started
        it, and spins once its display is gone: it is ended by its own id first."""
        if self.kwin_pid:
            try:
                os.kill(self.kwin_pid, signal.SIGTERM)
            except OSError:
                pass  # gone already
            # Once KWin is gone, dbus-run-session ends the session bus it made and then
            # itself; killed before that, it would leave the bus running for good.
            try:
                self.process.popen.wait(3)
            except subprocess.TimeoutExpired:
                pass  # ended below
        self.process.end(hard=True)


def start_compositor(work, display: XDisplay, name: str) -> Compositor:
    """Starts compositor `name` on the Xvfb display, run as the player, its socket in a
    runtime directory of the player's own, and waits until it takes clients."""
    runtime, home = work.file("runtime"), work.file("home")
    for directory in (runtime, home):
        os.makedirs(directory, mode=0o700, exist_ok=True)
        if is_root():
            give_to_player(directory)
    env = ["env", f"HOME={home}", f"XDG_RUNTIME_DIR={runtime}", f"DISPLAY={display.name}"]
    kwin = work.file("kwin", "kwin_wayland")
    if name == "weston":
        argv = ["weston", "--no-config", "--backend=x11-backend.so", f"--width={display.width}",
                f"--height={display.height}", "--idle-time=0", f"--socket={WAYLAND_SOCKET}"]
    elif name == "kwin_wayland":
        # Debian's kwin_wayland carries a file capability (to raise its scheduling priority)
        # that a process without it may not take on: it ends at once with "Operation not
        # permitted". A copy has none.
        os.makedirs(os.path.dirname(kwin), mode=0o755)
        shutil.copy("/usr/bin/kwin_wayland", kwin)
        # Its OpenGL compositing needs what Xvfb lacks; QPainter draws as well.
        env.append("KWIN_COMPOSE=Q")
        argv = ["dbus-run-session", "--", kwin, "--x11-display", display.name, "--width", str(display.width),
                "--height", str(display.height), "--socket", WAYLAND_SOCKET]
    else:
        fail(f"no such compositor: {name}")
    log = work.file("compositor.log")
    with open(log, "w") as out:
        compositor = Compositor(name, work.start([*player_prefix(), *env, *argv], stdout=out, stderr=subprocess.STDOUT))
    socket = os.path.join(runtime, WAYLAND_SOCKET)
    wait_until(lambda: os.path.exists(socket), 10.0, lambda: f"{name} did not start: {' '.join(log_tail(log, 5))}")
    if name == "kwin_wayland":
        compositor.kwin_pid = next((pid for pid in descendants(compositor.process.pid) if executable(pid) == kwin), None)
    # The socket comes before the compositor's output and input are set up, and nothing on
    # the Xvfb display marks when they are.
    time.sleep(1)
    return compositor


def executable(pid: int) -> Optional[str]:
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def descendants(parent: int) -> list:
    """The ids of the processes below process parent."""
    found, pending = [], [parent]
    while pending:
        pid = pending.pop()
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as children:
                below = [int(child) for child in children.read().split()]
        except OSError:
            below = []
        found += below
        pending += below
    return found


# The one rule both kinds of row hold the game menu to.

def expect_menu_below_picture(client: Rect, open_menu: Callable[[Rect], Point]):
    """Releases the button on the game menu's picture of the main window with client area
    `client` (open_menu does, and says where the menu's top-left corner then shows) and
    expects that corner just below the picture's lower left corner (within the frame's width)."""
    corner = open_menu(client)
    dx, dy = corner.x - client.x - 16, corner.y - client.y - 17
    if not (0 <= dx <= 8 and 0 <= dy <= 8):
        fail(f"the game menu opened at {corner.x},{corner.y}, not below its picture (client at {client.x},{client.y})")
