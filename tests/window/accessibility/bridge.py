#!/usr/bin/python3
"""Runs the accessibility bridge test as on a desktop with a screen reader: under Xvfb, on a
private session bus whose accessibility bus is started and switched on the way a screen reader
does it.

Usage: bridge.py path/to/tst_accessibility_bridge
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from harness.session import Work, fail  # noqa: E402
from harness.xdisplay import start_xvfb  # noqa: E402

ON_THE_BUS = "--on-the-bus"


def switch_on_and_run(test):
    """Inside the private session bus: switches the accessibility bus on, then becomes the test."""
    switched = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
         "variant:boolean:true"], stdout=subprocess.DEVNULL)
    if switched.returncode != 0:
        fail("no accessibility bus (at-spi2-core)")
    os.execv(test, [test])


def main():
    if sys.argv[1] == ON_THE_BUS:
        switch_on_and_run(sys.argv[2])
    work = Work()
    display = start_xvfb(work)
    environment = dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM="xcb")
    test = work.start(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), ON_THE_BUS,
                       sys.argv[1]], env=environment)
    sys.exit(test.popen.wait())


if __name__ == "__main__":
    main()
