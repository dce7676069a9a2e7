#!/bin/sh
# Runs the bridge test ($1) as on a desktop with a screen reader: under Xvfb, on a private
# session bus whose accessibility bus is started and switched on the way a screen reader does it.
set -eu
. "$(dirname "$0")/../../e2e/x11.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb
dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
        >/dev/null || { echo "FAIL: no accessibility bus (at-spi2-core)" >&2; exit 1; }
    exec "$0"' "$1"
