#!/bin/sh
# One row of the window-manager table: the real game under one X11 window manager on
# Xvfb, seen as a player sees it. The checks are the columns; each starts the game
# afresh, and the row prints every column's result before it fails on any.
# Usage: wm.sh path/to/brinova ENVIRONMENT   (under dbus-run-session)
set -eu
GAME=$(realpath "$1")
ENVIRONMENT=$2
. "$(dirname "$0")/x11.sh"

# Level 1 is 3 x 3, level 2 the usual 10 x 10 with one mine, level 3 30 columns wide
# (1520 pixels, wider than the screen).
LEVELS='L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 1 09999\r\n            \r\nL3\r\n3 10 30 5 09999\r\n            \r\n'

# The player's pointer and keys, and the screen's pixels: under weston they are those
# of the Xvfb display that shows weston's output.
# A move that carries the pointer into an X window under weston 14's Xwayland (24) lands
# there twice: weston sends Xwayland the pointer's entry at its place together with the
# whole move as relative motion, and Xwayland adds that motion again when the next button
# event comes, so the press lands the length of the move beyond where the player pressed
# (or on the screen's edge). A move within the window sends its place as well, which
# Xwayland takes: the player's pointer comes to rest by a last step of one pixel.
player() {
    if [ "$1" = mousemove ] && [ "$SCREEN_DISPLAY" != "$DISPLAY" ]; then
        DISPLAY=$SCREEN_DISPLAY xdotool mousemove $(($2 > 0 ? $2 - 1 : 1)) "$3" sleep 0.05
    fi
    DISPLAY=$SCREEN_DISPLAY xdotool "$@"
}
screen_pixel() { DISPLAY=$SCREEN_DISPLAY pixel "$@"; }

# Waits until `client_area $1` prints $2 (or, with a third argument "not", anything else).
wait_area() {
    for _ in $(seq 100); do
        area=$(client_area "$1")
        if [ "${3:-}" = not ]; then [ "$area" != "$2" ] && return 0; else [ "$area" = "$2" ] && return 0; fi
        sleep 0.05
    done
    fail "window $1 stands at '$area', expected ${3:-}'$2'"
}

# The window fills the screen's width, as only a maximised one does here.
is_large() {
    set -- $(client_area "$1")
    [ "$3" -gt $((SCREEN_W * 9 / 10)) ] && [ "$4" -gt $((SCREEN_H * 8 / 10)) ]
}

wait_large() {  # window, yes|no
    for _ in $(seq 100); do
        if is_large "$1"; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
        sleep 0.05
    done
    fail "window $1 ($(client_area "$1")): maximised should be $2"
}

# The outer frame of window $1, title bar and borders included: left top width height.
# Without _NET_FRAME_EXTENTS the frame is the window manager's window that holds the client.
outer_frame() {
    extents=$(frame_extents "$1")
    if [ -n "$extents" ]; then
        set -- $(client_area "$1") $extents
        echo $(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))
    else
        client_area "$(frame_window "$1")"
    fi
}

# The child of the root window that holds window $1.
frame_window() {
    w=$1
    while :; do
        parent=$(xwininfo -tree -id "$w" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        xwininfo -tree -id "$w" | grep -q 'Parent window id: .*(the root window)' && break
        w=$parent
    done
    echo "$w"
}

# The screen less the window manager's own bars (_NET_WORKAREA): left top width height.
work_area() {
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',' | cut -d' ' -f1-4)
    echo "${area:-0 0 $SCREEN_W $SCREEN_H}"
}

# The outer frame of window $1 is centred in the work area (to the pixel, halves
# rounded either way).
expect_frame_centred() {
    set -- $(outer_frame "$1") $(work_area) "$2"
    dx=$((2 * $1 + $3 - 2 * $5 - $7)); dy=$((2 * $2 + $4 - 2 * $6 - $8))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "the frame of $9 (${3}x$4 at $1,$2) is not centred in the work area ($5 $6 $7 $8)"
}

allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep '=' || true
}

# Maximises or restores window $1 as a player does under this window manager: a
# double click on the title bar, or the state request a task bar sends.
toggle_maximised() {
    if [ "$MAXIMISE_BY" = button ]; then
        # The layout start_openbox sets puts the button second from the right, its
        # centre 26 pixels left of the frame's right edge and 10 below the frame's top.
        set -- $(client_area "$1") $(frame_extents "$1")
        player mousemove $(($1 + $3 + $6 - 26)) $(($2 - $7 + 10)) click 1
    elif [ "$MAXIMISE_BY" = dblclick ]; then
        set -- $(client_area "$1") $(frame_extents "$1")
        # The title bar's height: the frame's top. weston 14's frame (weston 10 gives
        # none) holds an unseen shadow as wide as its bottom all round, where a press
        # falls through to the desktop below.
        title=${7:-20}
        [ "$SCREEN_DISPLAY" = "$DISPLAY" ] || title=$((title - ${8:-0}))
        player mousemove $(($1 + $3 / 2)) $(($2 - title / 2)) click --repeat 2 --delay 80 1
    elif is_large "$1"; then
        wmctrl -i -r "$1" -b remove,maximized_vert,maximized_horz
    else
        wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz
    fi
}

# Waits until the screen shows window $1, then checks a flag on its first cell (the
# frame Bevel1 $2 x $3, if not the default).
expect_flag_at_first_cell() {
    wait_shown "$1"
    flag_at_first_cell $(client_area "$1") ${2:+"$2" "$3"}
}

# The screen shows window $1 as the X server has it: its client area desktop-coloured
# from corner to corner, and not beyond its lower right corner (unless that lies off the
# screen). Under weston the screen shows a window only once the compositor has drawn it,
# later than the X server maps, moves or resizes it: the player presses what he sees.
wait_shown() {
    for _ in $(seq 100); do
        set -- $(client_area "$1") "$1"
        if [ "$(screen_pixel $(($1 + 1)) $(($2 + 1)))" = 008080 ] &&
            [ "$(screen_pixel $(($1 + $3 - 2)) $(($2 + $4 - 2)))" = 008080 ]; then
            [ $(($1 + $3 + 1)) -ge "$SCREEN_W" ] || [ $(($2 + $4 + 1)) -ge "$SCREEN_H" ] ||
                [ "$(screen_pixel $(($1 + $3 + 1)) $(($2 + $4 + 1)))" != 008080 ] && return 0
        fi
        set -- "$5"
        sleep 0.1
    done
    fail "the screen does not show window $1 where it stands ($(client_area "$1"))"
}

# Waits until the screen shows no game window: under weston a closed window stays on the
# screen until the compositor's next repaints, and a new game's window opened where it
# stood would seem to show before the compositor has drawn it.
wait_screen_cleared() {
    [ "$SCREEN_DISPLAY" = "$DISPLAY" ] && return 0
    for _ in $(seq 100); do
        teal=$(DISPLAY=$SCREEN_DISPLAY /usr/bin/import -window root -depth 8 rgb:- |
            /usr/bin/convert -size "${SCREEN_W}x$SCREEN_H" -depth 8 rgb:- -fill black +opaque '#008080' \
                -fill white -opaque '#008080' -format '%[fx:mean>0]' info:)
        [ "$teal" = 0 ] && return 0
        sleep 0.1
    done
    echo "a closed game's window stays on the screen" >&2
    return 1
}

# Waits until the game's menu (its one override-redirect window) shows on the screen, and
# prints it: keys pressed before it shows would go to the window below.
wait_menu() {
    for _ in $(seq 100); do
        for w in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '' 2>/dev/null); do
            xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
            set -- $(client_area "$w")
            # Its top right corner: the pointer stands near the top left one.
            [ "$(screen_pixel $(($1 + $3 - 4)) $(($2 + 4)))" = c0c0c0 ] && echo "$w" && return 0
        done
        sleep 0.05
    done
    fail "the game menu did not open"
}

# Releases the button on the game menu's picture of main window $1, once the screen shows
# the window, and prints the menu once it shows.
open_game_menu() {
    wait_shown "$1"
    set -- $(client_area "$1")
    player mousemove $(($1 + 20)) $(($2 + 8)) click 1
    wait_menu
}

# Under weston + Xwayland a press in the game's window up to about half a second after
# its menu closed is lost (weston hands it on to Xwayland, whose X server sends the game
# no ButtonPress for it): the player's next press waits that out.
after_menu() {
    [ "$SCREEN_DISPLAY" = "$DISPLAY" ] || sleep 1.5
}

# Releases the button on the game menu's picture and expects the menu's top-left
# corner just below the picture's lower left corner (within the frame's width).
expect_menu_below_picture() {
    menu=$(open_game_menu "$1")
    set -- $(client_area "$1" | cut -d" " -f1-2) $(client_area "$menu")
    player key Escape
    after_menu
    dx=$(($3 - $1 - 16)); dy=$(($4 - $2 - 17))
    [ "$dx" -ge 0 ] && [ "$dx" -le 8 ] && [ "$dy" -ge 0 ] && [ "$dy" -le 8 ] ||
        fail "the game menu opened at $3,$4, not below its picture (client at $1,$2)"
}

# Takes entry $2 of the game menu of main window $1 by keys (Down $2 times, then the
# keys in $3, Return by default).
take_game_entry() {
    open_game_menu "$1" >/dev/null
    set -- $(client_area "$1") "$2" "${3:-Return}"
    i=0
    while [ "$i" -lt "$5" ]; do player key Down; i=$((i + 1)); done
    player key $6
    after_menu
}

# How much larger than the client the window manager's own window around window $1
# is (its frame, with any invisible border for resizing): width height.
frame_slack() {
    frame=$(frame_window "$1")
    set -- $(client_area "$1") $(xwininfo -id "$frame" | awk '/Border width/ {b=$NF} /^ *Width/ {w=$NF}
                                                              /^ *Height/ {h=$NF} END {print w + 2 * b, h + 2 * b}')
    echo $(($5 - $3)) $(($6 - $4))
}

# The window manager's window around window $1 holds the client as it did when the
# window first showed ($2): no stale piece of a larger frame stands beside a window
# that shrank, nor is the client cut.
expect_whole_frame() {
    now=$(frame_slack "$1")
    [ "$now" = "$2" ] || fail "the window manager's window exceeds the client by $now, not $2 as at first"
}

press_cells_ok() { expect_flag_at_first_cell "$@"; }

# The columns. A new window may still be moved by the game up to a second after it
# shows, while the window manager settles it: it is measured after that.
check_centred() {
    wid=$(main_window)
    sleep 1.2
    expect_frame_centred "$wid" "the main window"
    # Game menu, Чемпионы: the records window; then Настройка: the level editor, modal.
    take_game_entry "$wid" 4
    records=$(wait_window '^Рекорды$') || fail "the records window did not open"
    sleep 1.2
    expect_frame_centred "$records" "the records window"
    take_game_entry "$wid" 3
    editor=$(wait_window '^Настройка$') || fail "the level editor did not open"
    sleep 1.2
    expect_frame_centred "$editor" "the level editor"
}

check_error_box() {
    # Started without a levels file: the error box shows before the main window.
    box=
    for _ in $(seq 200); do
        box=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Brinova$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
        sleep 0.05
    done
    [ -n "$box" ] || fail "no error box appeared"
    sleep 1.2
    expect_frame_centred "$box" "the error box"
    for action in MAXIMIZE_HORZ RESIZE; do
        allowed_actions "$box" | grep -q "_NET_WM_ACTION_$action" && fail "the error box offers $action: $(allowed_actions "$box")"
    done
    return 0
}

check_maximise() {
    wid=$(main_window)
    sleep 0.5
    normal=$(client_area "$wid")
    slack=$(frame_slack "$wid")
    press_cells_ok "$wid"
    expect_menu_below_picture "$wid"
    toggle_maximised "$wid"
    wait_large "$wid" yes
    sleep 0.5
    press_cells_ok "$wid"
    expect_menu_below_picture "$wid"
    toggle_maximised "$wid"
    wait_area "$wid" "$normal"
    sleep 0.5
    [ "$(client_area "$wid")" = "$normal" ] || fail "the restored window moved on to $(client_area "$wid")"
    expect_whole_frame "$wid" "$slack"
    press_cells_ok "$wid"
}

# A size given from outside, as a drag of the border gives it: the window takes it,
# or keeps its own, but is never left broken, and its layout stands centred in it.
check_drag() {
    wid=$(main_window)
    sleep 0.5
    slack=$(frame_slack "$wid")
    set -- $(client_area "$wid")
    xdotool windowsize "$wid" $(($3 + 100)) $(($4 + 60))
    sleep 1
    expect_whole_frame "$wid" "$slack"
    press_cells_ok "$wid"
    # Smaller than the design: some window managers (icewm, fluxbox) grant a size asked
    # by another program below the least size; the frame still holds the window.
    xdotool windowsize "$wid" 400 200
    sleep 1
    expect_whole_frame "$wid" "$slack"
}

check_level_change() {
    wid=$(main_window)
    sleep 0.5
    [ "$PLACED_BY_MANAGER" = yes ] || xdotool windowmove "$wid" 100 150
    sleep 0.5
    slack=$(frame_slack "$wid")
    set -- $(client_area "$wid")
    corner="$1 $2"
    toggle_maximised "$wid"
    wait_large "$wid" yes
    sleep 0.5
    # Game menu, Уровни, level 1.
    take_game_entry "$wid" 2 "Right Return"
    if [ "$PLACED_BY_MANAGER" = yes ]; then
        # Sized for the level wherever the manager keeps it, all of it on the screen.
        wait_area "$wid" "$(client_area "$wid" | cut -d' ' -f1-2) 224 144"
        set -- $(client_area "$wid")
        [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$SCREEN_W" ] && [ $(($2 + $4)) -le "$SCREEN_H" ] ||
            fail "the restored window stands at $*, not all on the screen"
    else
        wait_area "$wid" "$corner 224 144"
        sleep 0.5
        [ "$(client_area "$wid")" = "$corner 224 144" ] || fail "the restored window moved on to $(client_area "$wid")"
    fi
    expect_whole_frame "$wid" "$slack"
    press_cells_ok "$wid" 192 64
    actions=$(allowed_actions "$wid")
    [ -z "$actions" ] || echo "$actions" | grep -q _NET_WM_ACTION_MAXIMIZE_HORZ || fail "no maximise after the change of level: $actions"
    # Maximised again, a change to a level wider than the screen: the window comes back
    # at the height where it stood, its left edge on the screen's (within its border).
    # weston still holds the window maximised (it never said so), and a double click
    # restores it.
    [ "$PLACED_BY_MANAGER" = no ] || return 0
    set -- $(outer_frame "$wid")
    top=$2
    toggle_maximised "$wid"
    wait_large "$wid" yes
    sleep 0.5
    take_game_entry "$wid" 2 "Right Down Down Return"
    for _ in $(seq 100); do
        set -- $(client_area "$wid")
        [ "$3" = 1520 ] && break
        sleep 0.05
    done
    sleep 0.5
    set -- $(client_area "$wid") $(outer_frame "$wid")
    [ "$3 $4" = "1520 256" ] || fail "after the change to the wide level the window is ${3}x$4, not 1520x256"
    [ "$1" -ge 0 ] && [ "$1" -le 8 ] && [ "$2" -ge 0 ] || fail "the wide level's window stands at $1,$2: its left edge is not at the screen's"
    [ "$6" -ge $((top - 2)) ] && [ "$6" -le $((top + 2)) ] ||
        fail "the wide level's frame stands at $5,$6, not at the height $top where the window stood"
}

# Waits until the screen shows window $1's client area with colour $2 ten pixels in from
# its top-left corner.
wait_painted() {
    for _ in $(seq 100); do
        set -- $(client_area "$1") "$1" "$2"
        [ "$(screen_pixel $(($1 + 10)) $(($2 + 10)))" = "$6" ] && return 0
        set -- "$5" "$6"
        sleep 0.1
    done
    fail "the screen does not show window $1 where it stands ($(client_area "$1"))"
}

# The screen's picture of window $1's client area, saved in a file whose name it prints.
screen_area() {
    set -- $(client_area "$1") "$WORK/area.$1.$(date +%s%N).png"
    DISPLAY=$SCREEN_DISPLAY /usr/bin/import -window root -crop "${3}x$4+$1+$2" +repage "$5"
    echo "$5"
}

# Window $1 stands above window $2: as the window manager's stacking list has them or,
# where it keeps none (weston's), as the screen shows them: window $1's picture ($3, taken
# before) still there, but for a blinking text cursor.
expect_above() {
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# *//p' | tr -d ' ')
    if [ -z "$stacking" ]; then
        changed=$(/usr/bin/compare -metric AE "$3" "$(screen_area "$1")" null: 2>&1) || true
        [ "${changed%% *}" -lt 100 ] 2>/dev/null || fail "the screen no longer shows window $1 above window $2 ($changed pixels changed)"
        return 0
    fi
    upper=$(echo "$stacking" | tr ',' '\n' | grep -nix "$(printf '0x%x' "$1")" | cut -d: -f1)
    lower=$(echo "$stacking" | tr ',' '\n' | grep -nix "$(printf '0x%x' "$2")" | cut -d: -f1)
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ] ||
        fail "window $1 is not above window $2: $stacking"
}

check_secondary() {
    wid=$(main_window)
    sleep 0.5
    take_game_entry "$wid" 3
    editor=$(wait_window '^Настройка$') || fail "the level editor did not open"
    sleep 0.5
    actions=$(allowed_actions "$editor")
    for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        echo "$actions" | grep -q "_NET_WM_ACTION_$action" && fail "the level editor offers $action: $actions"
    done
    hints=$(xprop -id "$editor" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
    functions=$(printf '%d' "$(echo "$hints" | cut -d, -f2)")
    [ $((functions & 0x1a)) = 0 ] || fail "the level editor's hints allow resize, minimise or maximise: $hints"
    xprop -id "$editor" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$wid")" ||
        fail "the level editor does not belong to the main window: $(xprop -id "$editor" WM_TRANSIENT_FOR)"
    # A press on the main window leaves the modal window above it.
    wait_painted "$editor" c0c0c0
    before=$(screen_area "$editor")
    set -- $(client_area "$wid")
    player mousemove $(($1 + 5)) $(($2 + $4 - 5)) click 1
    sleep 0.5
    expect_above "$editor" "$wid" "$before"
    # Minimised by the window manager (openbox and KWin offer it), the modal window
    # comes back: with no task bar nothing else could bring the game back.
    xdotool windowminimize "$editor"
    sleep 1
    for w in "$editor" "$wid"; do
        xwininfo -id "$w" | grep -q IsViewable || fail "window $w stays hidden after the level editor was minimised"
    done
}

# Where the player's pointer stands on the screen, and where X programs under weston's
# Xwayland have it: the two part when weston loses the player's moves.
pointer_places() {
    echo "the pointer stands at $(player getmouselocation) on the screen, at $(xdotool getmouselocation) for X programs"
}

# weston hands the player's pointer to X programs through Xwayland. Where it hands them
# none, no column could pass or fail for the game's sake: a plain X program (xev) is
# pressed first, and without its press the row is skipped with what weston printed.
expect_presses_reach_x_programs() {
    xev -geometry 160x120+200+200 -name brinova-probe -event button >"$WORK/xev.log" 2>&1 &
    probe_pid=$!
    probe=
    for _ in $(seq 100); do
        probe=$(xdotool search --onlyvisible --name '^brinova-probe$' 2>/dev/null | head -n 1) && [ -n "$probe" ] && break
        sleep 0.05
    done
    [ -n "$probe" ] || fail "xev's window did not show on weston's Xwayland"
    # Shown once the screen has its white where X has it.
    for _ in $(seq 100); do
        set -- $(client_area "$probe")
        [ "$(screen_pixel $(($1 + 70)) $(($2 + 60)))" = ffffff ] && break
        sleep 0.1
    done
    for step in $(seq 20); do
        area=$(client_area "$probe")
        set -- $area
        player mousemove $(($1 + 70 + step)) $(($2 + 60)) click 1
        sleep 0.5
        if grep -q ButtonPress "$WORK/xev.log"; then
            kill "$probe_pid"
            return 0
        fi
    done
    kill "$probe_pid"
    echo "weston's Xwayland passes no press to X programs here: xev's window at $area saw none; $(pointer_places)" >&2
    tail -n 15 "$WORK/wm.log" | sed 's/^/  weston: /' >&2
    tail -n 5 "$WORK/xev.log" | sed 's/^/  xev: /' >&2
    DISPLAY=$SCREEN_DISPLAY xwininfo -root -children | sed -n 's/^ *\(0x\)/  on the screen: \1/p' >&2
    skip "weston + Xwayland passes no pointer input to X programs on this machine"
}

start_xvfb
start_window_manager "$ENVIRONMENT"

# weston's own X window manager places windows itself: the frame's top-left corner where
# the client was asked to stand (no gravity), a dialog by its
# transient parent, and no move asked after the map. It never says a window is
# maximised. There the row checks all but the places of windows.
PLACED_BY_MANAGER=no
CHECKS="centred error_box maximise drag level_change secondary"
if [ "$ENVIRONMENT" = weston_xwayland ]; then
    expect_presses_reach_x_programs
    PLACED_BY_MANAGER=yes
    CHECKS="maximise drag level_change secondary"
fi
CHECKS=${WM_CHECKS:-$CHECKS}
failed=
row="$ENVIRONMENT:"
for check in $CHECKS; do
    printf '%b' "$LEVELS" >"$PLAY/Levels.txt"
    [ "$check" = error_box ] && rm "$PLAY/Levels.txt"
    start_game "$GAME" "$PLAY"
    if ( "check_$check" && { game_alive || fail "the game ended"; } ) >"$WORK/check.log" 2>&1; then
        result=ok
    else
        result=FAIL
        failed=1
        sed "s/^/  $check: /" "$WORK/check.log" >&2
        [ "$SCREEN_DISPLAY" = "$DISPLAY" ] ||
            echo "  $check: $(pointer_places)" >&2
    fi
    row="$row $check=$result"
    stop_game
    wait_screen_cleared || failed=1
done
echo "$row"
[ -z "$failed" ]
