#!/bin/sh
# One case of the window-manager checks: the real game under openbox on Xvfb, seen as a
# player sees it: the frame's buttons, where windows stand, what the frame offers.
# Usage: wm.sh path/to/brinova CASE
set -eu
GAME=$(realpath "$1")
CASE=$2
. "$(dirname "$0")/x11.sh"

# Level 1 is 3 x 3, level 2 the usual 10 x 10 with one mine, level 3 4 x 4.
printf 'L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 1 09999\r\n            \r\nL3\r\n3 4 4 1 09999\r\n            \r\n' \
    >"$PLAY/Levels.txt"


# Waits until `client_area $1` prints $2 (or, with a third argument "not", anything else).
wait_area() {
    for _ in $(seq 100); do
        area=$(client_area "$1")
        if [ "${3:-}" = not ]; then [ "$area" != "$2" ] && return 0; else [ "$area" = "$2" ] && return 0; fi
        sleep 0.05
    done
    fail "window $1 stands at '$area', expected ${3:-}'$2'"
}

is_maximised() {
    xprop -id "$1" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ.*_NET_WM_STATE_MAXIMIZED_VERT\|_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ'
}

wait_maximised() {  # window, yes|no
    for _ in $(seq 100); do
        if is_maximised "$1"; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
        sleep 0.05
    done
    fail "window $1: maximised should be $2"
}

# The outer frame of window $1, title bar and borders included, is centred on the
# screen (to the pixel, halves rounded either way).
expect_frame_centred() {
    set -- "$1" $(client_area "$1") $(frame_extents "$1")
    fl=$(($2 - $6)); ft=$(($3 - $8)); fw=$(($4 + $6 + $7)); fh=$(($5 + $8 + $9))
    dx=$((2 * fl + fw - SCREEN_W)); dy=$((2 * ft + fh - SCREEN_H))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
        fail "the frame of window $1 (${fw}x${fh} at $fl,$ft) is not centred on the screen"
}

allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS
}

# Presses the maximise (or restore) button in the title bar of window $1: the layout
# start_openbox sets puts it second from the right, its centre 26 pixels left of the
# frame's right edge and 10 below the frame's top.
press_maximise_button() {
    set -- $(client_area "$1") $(frame_extents "$1")
    xdotool mousemove $(($1 + $3 + $6 - 26)) $(($2 - $7 + 10)) click 1
}

# Right-presses the first cell of panel 1, which the layout puts 8 pixels inside the
# frame Bevel1 (529 x 177, centred across the client area and 8 pixels above centre),
# and expects the flag's red cloth there: the panels stand where the player sees them.
expect_flag_at_first_cell() {
    set -- $(client_area "$1")
    x=$(($1 + ($3 - 529) / 2 + 8))
    y=$(($2 + ($4 - 177) / 2 - 8 + 8))
    xdotool mousemove $((x + 8)) $((y + 8)) click 3
    xdotool mousemove $(($1 + 5)) $(($2 + $4 - 5))
    sleep 0.3
    [ "$(pixel $((x + 4)) $((y + 3)))" = ff0000 ] || fail "no flag where the first cell should be, at $x,$y"
    xdotool mousemove $((x + 8)) $((y + 8)) click 3
}

# Releases the button on the game menu's picture and expects the menu's top-left
# corner just below the picture's lower left corner (within the frame's width).
expect_menu_below_picture() {
    set -- $(client_area "$1")
    xdotool mousemove $(($1 + 20)) $(($2 + 8)) click 1
    menu=
    for _ in $(seq 100); do
        for w in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '' 2>/dev/null); do
            xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && menu=$w && break 2
        done
        sleep 0.05
    done
    [ -n "$menu" ] || fail "the game menu did not open"
    set -- "$1" "$2" $(client_area "$menu")
    xdotool key Escape
    dx=$(($3 - $1 - 16)); dy=$(($4 - $2 - 17))
    [ "$dx" -ge 0 ] && [ "$dx" -le 8 ] && [ "$dy" -ge 0 ] && [ "$dy" -le 8 ] ||
        fail "the game menu opened at $3,$4, not below its picture (client at $1,$2)"
}

start_xvfb
start_openbox
case "$CASE" in
maximise)
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    expect_frame_centred "$wid"
    allowed_actions "$wid" | grep -q _NET_WM_ACTION_MAXIMIZE_HORZ || fail "openbox offers no maximise: $(allowed_actions "$wid")"
    normal=$(client_area "$wid")
    expect_flag_at_first_cell "$wid"
    expect_menu_below_picture "$wid"

    press_maximise_button "$wid"
    wait_maximised "$wid" yes
    wait_area "$wid" "$normal" not
    sleep 0.3
    set -- $(client_area "$wid")
    [ "$3" -gt 1200 ] && [ "$4" -gt 900 ] || fail "the maximised client area is only ${3}x$4"
    expect_flag_at_first_cell "$wid"
    expect_menu_below_picture "$wid"

    press_maximise_button "$wid"
    wait_maximised "$wid" no
    wait_area "$wid" "$normal"
    sleep 0.3
    expect_flag_at_first_cell "$wid"
    ;;
level_change_while_maximised)
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    set -- $(client_area "$wid")
    corner="$1 $2"
    wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
    wait_maximised "$wid" yes
    # Game menu, Уровни, level 1.
    set -- $(client_area "$wid")
    xdotool mousemove $(($1 + 20)) $(($2 + 8)) click 1
    sleep 0.3
    xdotool key Down Down Right Return
    wait_maximised "$wid" no
    wait_area "$wid" "$corner 224 144"
    sleep 0.5
    [ "$(client_area "$wid")" = "$corner 224 144" ] || fail "the restored window moved on to $(client_area "$wid")"
    allowed_actions "$wid" | grep -q _NET_WM_ACTION_MAXIMIZE_HORZ || fail "no maximise after the change of level"
    ;;
user_resize)
    # openbox maximises only windows it may resize, so the border can be dragged:
    # the window takes its own size back.
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    normal=$(client_area "$wid")
    set -- $normal
    xdotool windowsize "$wid" $(($3 + 100)) $(($4 + 60))
    sleep 1
    [ "$(client_area "$wid")" = "$normal" ] || fail "a dragged size stayed: $(client_area "$wid")"
    ;;
secondary_windows)
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    sleep 0.5
    set -- $(client_area "$wid")
    # Game menu, Настройка: the level editor, a modal window.
    xdotool mousemove $(($1 + 20)) $(($2 + 8)) click 1
    sleep 0.3
    xdotool key Down Down Down Return
    editor=$(wait_window '^Настройка$') || fail "the level editor did not open"
    sleep 0.3
    expect_frame_centred "$editor"
    actions=$(allowed_actions "$editor")
    for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        echo "$actions" | grep -q "_NET_WM_ACTION_$action" && fail "the level editor offers $action: $actions"
    done
    # The program asks for no minimise either (openbox keeps it for every dialog).
    hints=$(xprop -id "$editor" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
    functions=$(printf '%d' "$(echo "$hints" | cut -d, -f2)")
    [ $((functions & 0x1a)) = 0 ] || fail "the level editor's hints allow resize, minimise or maximise: $hints"
    xprop -id "$editor" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$wid")" ||
        fail "the level editor does not belong to the main window: $(xprop -id "$editor" WM_TRANSIENT_FOR)"
    # A press on the main window leaves the modal window above it.
    set -- $(client_area "$wid")
    xdotool mousemove $(($1 + 5)) $(($2 + $4 - 5)) click 1
    sleep 0.3
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ' ')
    main_at=$(echo "$stacking" | tr ',' '\n' | grep -nix "$(printf '0x%x' "$wid")" | cut -d: -f1)
    editor_at=$(echo "$stacking" | tr ',' '\n' | grep -nix "$(printf '0x%x' "$editor")" | cut -d: -f1)
    [ -n "$main_at" ] && [ -n "$editor_at" ] && [ "$editor_at" -gt "$main_at" ] ||
        fail "the level editor is not above the main window: $stacking"
    ;;
error_box)
    # No levels file: the error box shows before the main window.
    rm "$PLAY/Levels.txt"
    start_game "$GAME" "$PLAY"
    box=
    for _ in $(seq 200); do
        box=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Brinova$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
        sleep 0.05
    done
    [ -n "$box" ] || fail "no error box appeared"
    sleep 0.5
    expect_frame_centred "$box"
    actions=$(allowed_actions "$box")
    for action in MAXIMIZE_HORZ RESIZE; do
        echo "$actions" | grep -q "_NET_WM_ACTION_$action" && fail "the error box offers $action: $actions"
    done
    xdotool key --window "$box" Return 2>/dev/null || true  # the release may find the box gone
    window_gone "$box" || fail "the error box stayed open"
    # The records window reports the missing file once more before the main window shows;
    # that box is answered too.
    wid=
    for _ in $(seq 100); do
        for w in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '' 2>/dev/null); do
            if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
                xdotool key --window "$w" Return 2>/dev/null || true
            elif [ "$(client_area "$w" 2>/dev/null | cut -d' ' -f3-)" = "562 256" ]; then
                wid=$w && break 2
            fi
        done
        sleep 0.1
    done
    [ -n "$wid" ] || fail "the main window did not appear"
    sleep 0.5
    expect_frame_centred "$wid"
    ;;
*)
    fail "no such case: $CASE"
    ;;
esac
game_alive || fail "the game ended"
echo "$CASE: ok"
