#!/bin/sh
# The game under native Wayland: a compositor (weston, or KDE's kwin_wayland), drawing into
# a window of its X11 backend on Xvfb, runs the game as a Wayland client (Qt's wayland
# platform). Read back from screenshots of the Xvfb display, driven with xdotool, whose
# pointer the compositor turns into Wayland input.
# A compositor tells a client nothing of where its windows stand, so windows are found on
# the screen by their colours: the desktop-coloured client area of the main window, the
# navy caption of the active secondary window.
# Usage: wayland.sh path/to/brinova [weston|kwin_wayland]
set -eu
GAME=$(realpath "$1")
COMPOSITOR=${2:-weston}
. "$(dirname "$0")/x11.sh"

# Level 1 is 3 x 3, level 2 the usual 10 x 10 with one mine.
printf 'L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 1 09999\r\n            \r\n' >"$PLAY/Levels.txt"

TEAL='#008080'
NAVY='#000080'
SILVER='#C0C0C0'

# Run as root, the test runs the compositor and the game as the unprivileged player.
PLAYER=
[ "$(id -u)" = 0 ] && PLAYER="setpriv --reuid=65534 --regid=65534 --clear-groups"

# The compositor on the Xvfb display, run as the player, its socket in a runtime directory
# of the player's own.
start_compositor() {
    RUNTIME="$WORK/runtime"
    mkdir -m 0700 "$RUNTIME"
    [ -z "$PLAYER" ] || chown 65534:65534 "$RUNTIME" "$WORK"
    case "$COMPOSITOR" in
    weston)
        $PLAYER env HOME="$WORK" XDG_RUNTIME_DIR="$RUNTIME" weston --no-config --backend=x11-backend.so \
            --width="$SCREEN_W" --height="$SCREEN_H" --idle-time=0 --socket=brinova-wayland >"$WORK/compositor.log" 2>&1 &
        ;;
    kwin_wayland)
        # Debian's kwin_wayland carries a file capability (to raise its scheduling
        # priority) that a process without it may not take on: it ends at once with
        # "Operation not permitted". A copy has none, and KWin runs under its own name only.
        mkdir -m 0755 "$WORK/kwin"
        cp /usr/bin/kwin_wayland "$WORK/kwin/kwin_wayland"
        # Its OpenGL compositing needs what Xvfb lacks; QPainter draws as well.
        $PLAYER env HOME="$WORK" XDG_RUNTIME_DIR="$RUNTIME" DISPLAY="$DISPLAY" KWIN_COMPOSE=Q \
            dbus-run-session -- "$WORK/kwin/kwin_wayland" --x11-display "$DISPLAY" --width "$SCREEN_W" \
            --height "$SCREEN_H" --socket brinova-wayland >"$WORK/compositor.log" 2>&1 &
        ;;
    *) fail "no such compositor: $COMPOSITOR" ;;
    esac
    WM_PID=$!
    # KWin outlives the session bus that started it, and spins once its display is gone.
    trap 'pkill -f "^$WORK/kwin/" || true; cleanup' EXIT
    for _ in $(seq 200); do
        [ -S "$RUNTIME/brinova-wayland" ] && sleep 1 && return 0
        sleep 0.05
    done
    fail "$COMPOSITOR did not start: $(tail -n 5 "$WORK/compositor.log")"
}

start_wayland_game() {
    game=$(place_game "$GAME")
    [ -z "$PLAYER" ] || chown -R 65534:65534 "$PLAY"
    (cd "$PLAY" && exec env -u DISPLAY XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY=brinova-wayland \
        QT_QPA_PLATFORM=wayland $PLAYER env HOME="$WORK" "$game") 2>"$WORK/game.log" &
    GAME_PID=$!
}

# The pointer out of the way of the pictures read back.
park_pointer() {
    xdotool mousemove $((SCREEN_W - 2)) $((SCREEN_H - 2))
}

shot() {
    /usr/bin/import -window root "$WORK/shot.png"
}

# The box around the pixels of colour $1 in the last shot, within the region $2 (WxH+X+Y)
# if given: left top width height in screen pixels, or nothing when there are none.
colour_box() {
    region=${2:-${SCREEN_W}x${SCREEN_H}+0+0}
    box=$(/usr/bin/convert "$WORK/shot.png" -crop "$region" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
        -bordercolor black -border 1 -format '%@' info: 2>/dev/null) || return 0
    set -- $(echo "$box" | tr 'x+' '  ') $(echo "$region" | tr 'x+' '  ')
    [ "$1" -gt 0 ] && [ "$1" -lt $((SCREEN_W + 2)) ] || return 0
    echo $(($3 - 1 + $7)) $(($4 - 1 + $8)) "$1" "$2"
}

# The main window's client area, the one desktop-coloured rectangle: left top width height.
main_client() {
    shot
    colour_box "$TEAL"
}

# Waits until no main window shows. weston takes a closed window off the screen only
# with its next repaints (it fades it out), late on a loaded machine; until then the old
# picture would pass for the next game's window, which weston opens elsewhere.
wait_main_gone() {
    for _ in $(seq 100); do
        [ -z "$(main_client)" ] && return 0
        sleep 0.1
    done
    fail "the closed game's window still shows at $(main_client)"
}

# Waits until the main window's client area is $1 x $2 (or, with "not", any other size); prints it.
wait_main_size() {
    for _ in $(seq 60); do
        set -- "$1" "$2" "${3:-}" $(main_client)
        if [ "$3" = not ]; then
            [ $# -eq 7 ] && { [ "$6" != "$1" ] || [ "$7" != "$2" ]; } && echo "$4 $5 $6 $7" && return 0
        else
            [ $# -eq 7 ] && [ "$6" = "$1" ] && [ "$7" = "$2" ] && echo "$4 $5 $6 $7" && return 0
        fi
        sleep 0.1
    done
    fail "the main window's client area is '$(main_client)', expected ${3:-}$1x$2"
}

# The caption of the active secondary window (the top of the navy it holds): left top width.
wait_caption() {
    for _ in $(seq 60); do
        park_pointer
        shot
        set -- $(colour_box "$NAVY")
        [ $# -eq 4 ] && [ "$4" -ge 18 ] && echo "$1 $2 $3" && return 0
        sleep 0.1
    done
    fail "no secondary window with its caption appeared"
}

# The window with caption $1 $2 $3 (left top width) draws its own frame: only a close box
# at the caption's right end, the rest of the caption right of its text plain navy, and it
# is $4 pixels wide outside (the client width and two borders of 3).
expect_own_frame() {
    [ "$3" -eq $(($4 - 6)) ] || fail "a caption of $3 pixels on a window of client width $(($4 - 6))"
    set -- $(colour_box "$NAVY" "$(($3 / 2 - 20))x14+$(($1 + $3 / 2))+$(($2 + 2))") "$@"
    [ $# -eq 8 ] && [ "$3" -eq $(($7 / 2 - 20)) ] && [ "$4" -eq 14 ] ||
        fail "the caption at $5,$6 holds more than a close box"
    [ "$(pixel $(($5 + $7 - 10)) $(($6 + 4)))" = c0c0c0 ] || fail "no close box at the caption's right end"
}

# Drags the caption whose left top stands at $1 $2 so that it stands at $3 $4, as a
# player drags: the button held until the screen shows the caption there. weston moves
# a window only while the press the game asks to move it by is held, and from the
# pointer's next motion on, late on a loaded machine.
drag_caption() {
    xdotool mousemove $(($1 + 30)) $(($2 + 9)) mousedown 1 sleep 0.1 mousemove $((($1 + $3) / 2 + 30)) $((($2 + $4) / 2 + 9))
    for _ in $(seq 40); do
        xdotool mousemove $(($3 + 31)) $(($4 + 9)) mousemove $(($3 + 30)) $(($4 + 9))
        shot
        [ "$(colour_box "$NAVY" | cut -d' ' -f1-2)" = "$3 $4" ] && break
        sleep 0.1
    done
    xdotool mouseup 1
}

# Presses the close box of the window whose caption is $1 $2 $3.
press_close_box() {
    xdotool mousemove $(($1 + $3 - 10)) $(($2 + 9)) click 1
    sleep 0.3
}

# Whether the last shot shows the top edge of the silver box $1 $2 $3 (left top width) whole:
# its left top pixel silver, and the row above it, as wide, all of the window's teal.
# weston draws the pointer into its picture itself, where it last handled the pointer: on
# a loaded machine a shot taken after the pointer was parked may still show it on the
# picture just pressed, its arrow over the menu's upper left rows, so that the first
# silver seen there lies some rows below the menu's top, with the arrow above it.
silver_top_whole() {
    [ -n "$(colour_box "$SILVER" "1x1+$1+$2")" ] && [ -n "$(colour_box "$TEAL" "1x1+$1+$(($2 - 1))")" ] &&
        [ "$(/usr/bin/convert "$WORK/shot.png" -crop "${3}x1+$1+$(($2 - 1))" +repage -format %k info:)" = 1 ]
}

# Releases the button on the game menu's picture of the main window with client area
# $1 $2 and expects the menu's top-left corner just below the picture's lower left corner
# (within the frame's width); leaves the menu open. The corner is read once the screen
# shows it whole, with nothing over it.
expect_menu_below_picture() {
    xdotool mousemove $(($1 + 20)) $(($2 + 8)) click 1
    seen=
    for _ in $(seq 40); do
        sleep 0.1
        park_pointer
        shot
        set -- "$1" "$2" $(colour_box "$SILVER" "16x24+$(($1 + 8))+$(($2 + 14))")
        [ $# -eq 6 ] && seen="$3,$4" && silver_top_whole "$3" "$4" "$5" && break
        set -- "$1" "$2"
    done
    [ $# -eq 6 ] || fail "the game menu did not open below its picture (client at $1,$2${seen:+; silver seen at $seen, not whole})"
    dx=$(($3 - $1 - 16)); dy=$(($4 - $2 - 17))
    [ "$dx" -ge 0 ] && [ "$dx" -le 8 ] && [ "$dy" -ge 0 ] && [ "$dy" -le 8 ] ||
        fail "the game menu opened at $3,$4, not below its picture (client at $1,$2)"
    MENU_REGION="160x120+$3+$4"
}

# Moves the open game menu's highlight down $1 entries, a key at a time, as a player
# does, who sees each step before the next key.
menu_down() {
    highlight=
    for _ in $(seq "$1"); do
        xdotool key Down
        for _ in $(seq 40); do
            shot
            now=$(colour_box "$NAVY" "$MENU_REGION")
            [ -n "$now" ] && [ "$now" != "$highlight" ] && break
            sleep 0.1
        done
        [ -n "$now" ] && [ "$now" != "$highlight" ] || fail "the game menu's highlight did not move down from '$highlight'"
        highlight=$now
    done
}

# Opens the submenu of the open game menu's highlighted entry by the Right key, held as a
# player holds it until the submenu shows its first entry highlighted beside that entry:
# weston lets a menu open for the latest key event only, and a key let go before the game
# asked for the submenu closes the submenu at once.
open_submenu() {
    for _ in $(seq 40); do
        shot
        set -- $(colour_box "$NAVY")
        [ $# -eq 4 ] && break
        sleep 0.1
    done
    [ $# -eq 4 ] || fail "no entry of the game menu is highlighted"
    beside="200x120+$(($1 + $3 + 1))+$(($2 - 40))"
    xdotool keydown Right
    for _ in $(seq 40); do
        shot
        set -- $(colour_box "$NAVY" "$beside")
        [ $# -eq 4 ] && break
        sleep 0.1
    done
    xdotool keyup Right
    [ $# -eq 4 ] || fail "the submenu did not open beside the game menu's entry"
}


# Qt draws the main window's title bar under Wayland; its maximise (or restore) button
# stands 37 pixels left of the client area's right end, 15 above its top.
press_maximise_button() {
    xdotool mousemove $(($1 + $3 - 37)) $(($2 - 15)) click 1
}

# The title bar above the main window with client area $1 $2 $3 $4, less its buttons, as a checksum.
title_bar() {
    park_pointer
    /usr/bin/import -window root -crop "$(($3 - 120))x20+$(($1 + 60))+$(($2 - 25))" +repage rgb:- | md5sum
}

start_xvfb
start_compositor
[ "$COMPOSITOR" != weston ] || align_compositor_pointer "$DISPLAY"

# The error box of a missing levels file, before the main window.
mv "$PLAY/Levels.txt" "$PLAY/Levels.kept"
start_wayland_game
set -- $(wait_caption)
expect_own_frame "$@" "$(($3 + 6))"
[ "$3" -lt 400 ] || fail "the error box is $3 pixels wide"
xdotool key Return
sleep 0.5
# The records window reports the missing file once more; then the main window shows.
for _ in $(seq 40); do
    shot
    [ -n "$(colour_box "$TEAL")" ] && break
    [ -n "$(colour_box "$NAVY")" ] && xdotool key Return
    sleep 0.2
done
wait_main_size 562 256 >/dev/null
game_alive || fail "the game ended after the error boxes"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
wait_main_gone
mv "$PLAY/Levels.kept" "$PLAY/Levels.txt"

start_wayland_game
set -- $(wait_main_size 562 256)
normal="$1 $2 $3 $4"
flag_at_first_cell "$@"
expect_menu_below_picture "$@"

# Чемпионы: the records window, not modal, framed by the program with a close box only.
# It stays open, moved aside by its caption, while the level editor opens.
menu_down 4
xdotool key Return
set -- $(wait_caption)
expect_own_frame "$@" 239
drag_caption "$1" "$2" $((SCREEN_W - 300)) $((SCREEN_H - 229))
set -- $(wait_caption)
records="$*"
[ "$1 $2" = "$((SCREEN_W - 300)) $((SCREEN_H - 229))" ] || fail "the records window's caption stands at $1,$2 after the move"


# Настройка: the level editor, modal, framed by the program with a close box only.
set -- $normal
expect_menu_below_picture "$@"
menu_down 3
xdotool key Return
# The records window's caption turns grey, so the only navy caption is the editor's.
set -- $records
for _ in $(seq 60); do
    park_pointer
    shot
    [ -z "$(colour_box "$NAVY" "${3}x18+$1+$2")" ] && break
    sleep 0.1
done
set -- $(wait_caption)
expect_own_frame "$@" 182
# Moved by its caption onto the main window's client area, it shows no frame of Qt's around
# its own (that frame's grey would lie where the main window shows through), and it stays
# above the main window, active with the keyboard, when the main window is pressed.
set -- "$@" $normal
drag_caption "$1" "$2" $(($4 + 270)) $(($5 + 21))
set -- $(wait_caption)
moved="$1 $2"
set -- $normal
[ "$moved" = "$(($1 + 270)) $(($2 + 21))" ] || fail "the level editor's caption stands at $moved after the move"
left=$(($1 + 267)); top=$(($2 + 18))
[ "$(pixel $((left + 50)) $((top - 2)))" = 008080 ] && [ "$(pixel $((left - 2)) $((top + 6)))" = 008080 ] ||
    fail "the level editor has a frame around its own"
xdotool mousemove $(($1 + 5)) $(($2 + $4 - 5)) click 1
caption=$(wait_caption) || fail "after a press on the main window the level editor is not the active window"
set -- $caption
[ "$1 $2" = "$moved" ] || fail "the level editor went below the main window: its caption shows at $1,$2"
press_close_box "$1" "$2" "$3"
# Where its caption stood, only the main window shows; the records window, which belongs to
# the main window too, may take the keyboard (and a navy caption) once the editor is gone.
editor_caption="${3}x18+$1+$2"
for _ in $(seq 40); do
    park_pointer
    shot
    [ -z "$(colour_box "$NAVY" "$editor_caption")" ] && break
    sleep 0.1
done
[ -z "$(colour_box "$NAVY" "$editor_caption")" ] || fail "the level editor's close box left it open"
game_alive || fail "the game ended when the level editor closed"

# The records window, still open, belongs to the main window and stays above it, also when
# the main window is maximised over it (a compositor stacks a window without a parent as it
# likes: KWin buried it). Then it is closed by its close box.
set -- $normal
press_maximise_button "$@"
set -- $(wait_main_size "$3" "$4" not)
maximised="$*"
set -- $records
park_pointer
shot
[ -n "$(colour_box "$SILVER" "${3}x30+$1+$(($2 + 18))")" ] || fail "the records window went behind the maximised main window"
set -- $records
press_close_box "$@"
park_pointer
shot
[ -z "$(colour_box "$SILVER" "239x30+$1+$2")" ] || fail "the records window's close box left it open"
set -- $maximised
press_maximise_button "$@"
[ "$(wait_main_size 562 256)" = "$normal" ] || fail "the main window came back at $(main_client), not at $normal"

# Maximised from Qt's title bar: the layout centred, the menus below their pictures.
set -- $normal
press_maximise_button "$@"
set -- $(wait_main_size "$3" "$4" not)
[ "$3" -gt 1200 ] && [ "$4" -gt 900 ] || fail "the maximised client area is only ${3}x$4"
flag_at_first_cell "$@"
expect_menu_below_picture "$@"
xdotool key Escape
sleep 0.3
press_maximise_button "$@"
set -- $(wait_main_size 562 256)
flag_at_first_cell "$@"

# A change of level while maximised restores the window and sizes it for the level.
set -- $normal
press_maximise_button "$@"
set -- $(wait_main_size 562 256 not)
expect_menu_below_picture "$@"
menu_down 2
open_submenu
xdotool key Return
restored=$(wait_main_size 224 144) || exit 1
game_alive || fail "the game ended"
set -- $restored
# The caption counts the seconds, and the title bar shows each, also where Qt draws it.
before=$(title_bar "$@")
sleep 1.5
[ "$(title_bar "$@")" != "$before" ] || fail "the title bar shows the same caption 1.5 s later"
echo "${COMPOSITOR%_wayland}_wayland: ok"
