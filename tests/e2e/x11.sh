# Shell helpers for driving the real game under Xvfb: source this file.
# Sets WORK (a temporary directory, removed on exit), PLAY (the player's directory in it) and DISPLAY.

# In a POSIX locale Qt sets a window's WM_NAME, which xdotool searches, to Latin-1 text
# made of the caption's UTF-8 bytes, and no Russian caption is found. The game (see
# start_game) and the tools here run in one UTF-8 locale whoever starts them.
export LC_ALL=C.UTF-8

# Under /tmp, not $TMPDIR: the unprivileged player must be able to reach it.
WORK=$(mktemp -d /tmp/brinova-e2e.XXXXXX)
chmod 0755 "$WORK"
# The player's working directory, where each script writes its Levels.txt.
PLAY="$WORK/play"
mkdir -p "$PLAY"
XVFB_PID=
GAME_PID=

# Ends process $1 (if any) and waits up to two seconds for it to go; with "hard" as $2,
# kills it outright if it is still there then.
end_process() {
    [ -n "$1" ] && kill "$1" 2>/dev/null || return 0
    for _ in $(seq 40); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    if [ "${2:-}" = hard ]; then kill -9 "$1" 2>/dev/null || true; fi
}

cleanup() {
    end_process "$GAME_PID"
    # Ended before its display, and killed if it lingers: weston, slow to end on a loaded
    # machine, went on running for minutes, busy, once the display it drew on was gone,
    # and fluxbox now and then hangs on its way out.
    end_process "${WM_PID:-}" hard
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    # The game may still hold a file on the small disk for a moment after it is killed.
    if mountpoint -q "$WORK/small" 2>/dev/null; then
        as_root umount "$WORK/small" 2>/dev/null || as_root umount -l "$WORK/small" || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Ends a case that cannot run here; ctest counts the exit code 77 as skipped.
skip() {
    echo "SKIP: $*"
    exit 77
}

# Runs a command as root: directly when the tests run as root, else through sudo as
# make setup does, without a prompt (nobody could answer one under ctest).
as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi
}

SCREEN_W=1280
SCREEN_H=1024

# Xvfb picks a free display itself and tells us which.
start_xvfb() {
    Xvfb -displayfd 5 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset 5>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$WORK/display")"
}

# Copies the game into the work directory and prints the copy's path. The clone the
# game was built in may lie under a private directory (root's home, a mktemp -d),
# which the unprivileged player cannot enter; the work directory is open to all.
place_game() {
    mkdir -p "$WORK/bin"
    cp "$1" "$WORK/bin/brinova"
    chmod 0755 "$WORK/bin" "$WORK/bin/brinova"
    echo "$WORK/bin/brinova"
}

# Runs the game in directory $2 as a player would: as root, drop to an unprivileged
# user so file modes hold; as anyone else, play as that user. Either way the game sees
# the same environment: a home and runtime directory of its own in the work directory,
# the test's X display and locale, and nothing of the caller's desktop (a Wayland
# display, a session bus, Qt's scaling, style or platform theme).
start_game() {
    game=$(place_game "$1")
    dir=$2
    mkdir -p "$WORK/home" "$WORK/runtime"
    chmod 0700 "$WORK/home" "$WORK/runtime"
    player=
    if [ "$(id -u)" = 0 ]; then
        chown -R 65534:65534 "$dir" "$WORK/home" "$WORK/runtime"
        player="setpriv --reuid=65534 --regid=65534 --clear-groups"
    fi
    (cd "$dir" && exec $player env -i PATH=/usr/bin:/bin HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" \
        DISPLAY="$DISPLAY" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$game") 2>"$WORK/game.log" &
    GAME_PID=$!
}

# How many times of 50 ms the waits below try; a case whose start-up is slow raises it.
WAIT_TRIES=${WAIT_TRIES:-200}

# Waits for a visible window of the game whose name matches the regular expression $1; prints its id.
wait_window() {
    for _ in $(seq "$WAIT_TRIES"); do
        for w in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name "$1" 2>/dev/null); do
            echo "$w"
            return 0
        done
        sleep 0.05
    done
    return 1
}

window_gone() {
    for _ in $(seq 100); do
        xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 0
        sleep 0.05
    done
    return 1
}

game_alive() {
    kill -0 "$GAME_PID" 2>/dev/null
}

# Clicks at client point ($2, $3) of window $1.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
    sleep 0.2
}

# Waits for the error box (a window called Brinova other than window $1, if given),
# reads its text through the clipboard (Ctrl+C copies a message box's text), closes
# it and prints the text.
read_error_box() {
    box=
    for _ in $(seq "$WAIT_TRIES"); do
        for w in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Brinova$' 2>/dev/null); do
            [ "$w" != "${1:-}" ] && box=$w && break 2
        done
        sleep 0.05
    done
    [ -n "$box" ] || return 1
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --window "$box" ctrl+c
    sleep 0.2
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    xdotool key --window "$box" Return 2>/dev/null || true  # the release may find the box gone
    window_gone "$box" || return 1
    echo "$text"
}

# Starts openbox on the display and waits until it manages windows. Its own settings
# fix the theme and the title bar's buttons (icon, title, minimise, maximise, close),
# whatever the machine's openbox settings say.
start_openbox() {
    cat >"$WORK/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout><keepBorder>yes</keepBorder></theme>
</openbox_config>
XML
    HOME="$WORK" openbox --sm-disable --config-file "$WORK/openbox.xml" >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# Prints the client area of window $1 as: left top width height.
client_area() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# Fails unless window $1 lies within the screen's height; $2 names it in the message.
expect_on_screen() {
    set -- $(client_area "$1") "$2"
    [ "$2" -ge 0 ] && [ $(($2 + $4)) -le "$SCREEN_H" ] || fail "$5 reaches past the screen ($2 + $4)"
}

# Colour of one screen pixel as six hex digits.
pixel() {
    /usr/bin/import -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tx1 | tr -d ' \n'
}

# The player's pointer and keys, and the screen's pixels. Under weston's Xwayland the
# game's display is not the one the player sees (wm.sh says which).
player() { xdotool "$@"; }
screen_pixel() { pixel "$@"; }

# Right-presses the first cell of panel 1 of the main window with client area $1 $2 $3 $4,
# which the layout puts 8 pixels inside the frame Bevel1 ($5 x $6, 529 x 177 by default,
# centred across the client area and 8 pixels above centre), and expects the flag's red
# cloth there: the panels stand where the player sees them, in whatever size the window
# has. Takes the flag off again.
flag_at_first_cell() {
    x=$(($1 + ($3 - ${5:-529}) / 2 + 8))
    y=$(($2 + ($4 - ${6:-177}) / 2 - 8 + 8))
    player mousemove $((x + 8)) $((y + 8)) click 3
    player mousemove $(($1 + 5)) $(($2 + $4 - 5))
    for _ in $(seq 30); do
        [ "$(screen_pixel $((x + 4)) $((y + 3)))" = ff0000 ] && break
        sleep 0.1
    done
    [ "$(screen_pixel $((x + 4)) $((y + 3)))" = ff0000 ] || fail "no flag where the first cell should be, at $x,$y"
    player mousemove $((x + 8)) $((y + 8)) click 3
}

main_window() {
    wait_window '^(Brinova|[0-9]+)$' || fail "the main window did not appear"
}

# Opens the game menu and takes entry $2 (1-based) of it, in main window $1.
game_menu() {
    click_at "$1" 40 10
    i=0
    while [ "$i" -lt "$2" ]; do
        xdotool key Down
        i=$((i + 1))
    done
}

# Prints the frame the window manager drew around window $1 as: left right top bottom.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# Waits until a window manager has taken the display (its check window is set).
wait_window_manager() {
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && sleep 0.5 && return 0
        sleep 0.05
    done
    fail "$1 did not start: $(tail -n 5 "$WORK/wm.log" 2>/dev/null)"
}

# weston's X11 backend follows the pointer by its moves alone, counted from where the
# pointer entered weston's window. When weston handles that entry before its screen is
# up, its pointer stays off the player's by a fixed amount for the whole session: on a
# loaded machine every press landed 280 px up and left of where the player pressed (on
# weston's panel, starting a terminal each time). weston keeps its pointer on its
# screen, so pressing the pointer into two opposite corners of the display $1 brings
# both to one place. The top right and bottom left ones: weston's top left corner holds
# its panel's launcher, whose tooltip, navy like a caption, would stay on the screen.
align_compositor_pointer() {
    DISPLAY=$1 xdotool mousemove $((SCREEN_W - 1)) 0 sleep 0.1 mousemove 0 $((SCREEN_H - 1)) sleep 0.1
}

# Starts window manager $1 (one of openbox icewm fluxbox metacity xfwm4 kwin_x11 mutter
# weston_xwayland) on the display, with its default settings in a home of its own, and
# waits until it manages windows. Run inside a D-Bus session (dbus-run-session): the
# desktops' managers read their settings through it. Sets MAXIMISE_BY: how a player
# maximises there (the title bar's button, a double click on the title bar, or the
# state request of a task bar).
# weston_xwayland: weston runs on the Xvfb display and the game on weston's Xwayland,
# whose display DISPLAY then names; SCREEN_DISPLAY keeps the Xvfb display, where
# weston's output shows and its input arrives.
start_window_manager() {
    SCREEN_DISPLAY=$DISPLAY
    MAXIMISE_BY=dblclick
    mkdir -p "$WORK/home"
    # Services the session starts for the manager (KDE's shortcuts) draw on this display.
    dbus-update-activation-environment DISPLAY 2>/dev/null || true
    case "$1" in
    openbox)
        MAXIMISE_BY=button
        start_openbox
        return
        ;;
    icewm)
        HOME="$WORK/home" icewm >"$WORK/wm.log" 2>&1 &
        ;;
    fluxbox)
        # A double click on fluxbox's title bar shades the window.
        MAXIMISE_BY=wmctrl
        HOME="$WORK/home" fluxbox >"$WORK/wm.log" 2>&1 &
        ;;
    metacity)
        # Its own default shows only a close button.
        gsettings set org.gnome.desktop.wm.preferences button-layout 'menu:minimize,maximize,close'
        HOME="$WORK/home" metacity >"$WORK/wm.log" 2>&1 &
        ;;
    xfwm4)
        HOME="$WORK/home" xfwm4 --compositor=off >"$WORK/wm.log" 2>&1 &
        ;;
    kwin_x11)
        HOME="$WORK/home" kwin_x11 >"$WORK/wm.log" 2>&1 &
        ;;
    mutter)
        HOME="$WORK/home" mutter --x11 >"$WORK/wm.log" 2>&1 &
        ;;
    weston_xwayland)
        mkdir -m 0700 "$WORK/runtime"
        # No idle lock (weston's fades the screen and takes presses after 300 s without
        # input, a row's length on a slow machine) and no settings of the machine's own.
        XDG_RUNTIME_DIR="$WORK/runtime" HOME="$WORK/home" weston --no-config --idle-time=0 --backend=x11-backend.so \
            --xwayland --width="$SCREEN_W" --height="$SCREEN_H" >"$WORK/wm.log" 2>&1 &
        WM_PID=$!
        for _ in $(seq 200); do
            xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/wm.log" | head -n 1)
            [ -n "$xwayland" ] && break
            sleep 0.05
        done
        [ -n "$xwayland" ] || fail "weston started no Xwayland: $(tail -n 5 "$WORK/wm.log")"
        export DISPLAY=$xwayland
        wait_window_manager weston
        align_compositor_pointer "$SCREEN_DISPLAY"
        # Xwayland admits only its own user; the game plays as another.
        xhost +local: >/dev/null
        return
        ;;
    *)
        fail "no such window manager: $1"
        ;;
    esac
    WM_PID=$!
    wait_window_manager "$1"
}

# Ends the game started last, so the next one starts on a clear screen.
stop_game() {
    end_process "$GAME_PID"
    GAME_PID=
}
