#!/usr/bin/python3
"""Under Wayland the game names itself by its desktop file, so compositors show its icon.

weston's headless back end needs no display; the game's own Wayland log says which app id
it asked for, and that must be the name of a desktop file we ship.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def wait_until(condition, timeout, message):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise SystemExit(f"FAIL: {message}")


def main():
    game, desktop_file, levels = sys.argv[1:4]
    expected = os.path.basename(desktop_file).removesuffix(".desktop")
    if not os.path.exists(desktop_file):
        raise SystemExit(f"FAIL: no desktop file {desktop_file}")
    with tempfile.TemporaryDirectory() as work:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        shutil.copy(levels, work)
        env = {"PATH": "/usr/bin:/bin", "HOME": work, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
        compositor = subprocess.Popen(
            ["weston", "--no-config", "--backend=headless-backend.so", "--socket=brinova-app-id", "--idle-time=0"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        player = None
        try:
            socket = os.path.join(runtime, "brinova-app-id")
            wait_until(lambda: os.path.exists(socket), 20, "weston did not start")
            log = os.path.join(work, "wayland.log")
            with open(log, "w") as out:
                player = subprocess.Popen(
                    [game], cwd=work, stdout=subprocess.DEVNULL, stderr=out,
                    env=dict(env, WAYLAND_DISPLAY="brinova-app-id", QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1"))

            def asked():
                with open(log, errors="replace") as text:
                    # libwayland 1.23 (Debian 13) names objects "xdg_toplevel#15", older ones "@15".
                    return re.findall(r'xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\)', text.read())

            wait_until(lambda: asked() or player.poll() is not None, 30, "the game asked for no app id")
            ids = asked()
            if not ids:
                raise SystemExit(f"FAIL: the game ended (status {player.returncode}) before it asked for an app id")
            if set(ids) != {expected}:
                raise SystemExit(f"FAIL: the game's windows call themselves {sorted(set(ids))}, not {expected!r}")
            print(f"app id {expected}: ok")
        finally:
            for process in (player, compositor):
                if process and process.poll() is None:
                    process.send_signal(signal.SIGTERM)
                    try:
                        process.wait(5)
                    except subprocess.TimeoutExpired:
                        process.kill()
                        process.wait()


if __name__ == "__main__":
    main()
