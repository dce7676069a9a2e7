#!/usr/bin/python3
"""Under Wayland the game names itself by its desktop file, so compositors show its icon.

weston's headless back end needs no display; the game's own Wayland log says which app id
it asked for, and that must be the name of a desktop file we ship.

Usage: app_id.py path/to/brinova path/to/<app id>.desktop path/to/Levels.txt
"""

import os
import re
import shutil
import subprocess
import sys

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.session import Work, fail, wait_until  # noqa: E402

SOCKET = "brinova-app-id"


def asked_app_ids(log):
    with open(log, errors="replace") as text:
        # libwayland 1.23 (Debian 13) names objects "xdg_toplevel#15", older ones "@15".
        return re.findall(r'xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\)', text.read())


def main():
    game, desktop_file, levels = (os.path.abspath(path) for path in sys.argv[1:4])
    expected = os.path.basename(desktop_file).removesuffix(".desktop")
    if not os.path.exists(desktop_file):
        fail(f"no desktop file {desktop_file}")
    work = Work()
    runtime = work.file("runtime")
    os.mkdir(runtime, 0o700)
    shutil.copy(levels, work.play)
    env = {"PATH": "/usr/bin:/bin", "HOME": work.path, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    work.start(["weston", "--no-config", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0"],
               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(lambda: os.path.exists(os.path.join(runtime, SOCKET)), 20, "weston did not start")
    log = work.file("wayland.log")
    with open(log, "w") as out:
        player = work.start([game], cwd=work.play, stdout=subprocess.DEVNULL, stderr=out,
                            env=dict(env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1"))
    wait_until(lambda: asked_app_ids(log) or not player.alive(), 30, "the game asked for no app id")
    ids = asked_app_ids(log)
    if not ids:
        fail(f"the game ended (status {player.popen.returncode}) before it asked for an app id")
    if set(ids) != {expected}:
        fail(f"the game's windows call themselves {sorted(set(ids))}, not {expected!r}")
    print(f"app id {expected}: ok")


if __name__ == "__main__":
    main()
