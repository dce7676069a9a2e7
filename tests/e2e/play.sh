#!/bin/sh
# Plays the real game under Xvfb: start-up window, a flag set and taken back, a flood that wins.
# Usage: play.sh path/to/brinova
set -eu

GAME=$(realpath "$1")
. "$(dirname "$0")/x11.sh"
start_xvfb

# Level 2: three layers of 10 x 10 without mines, so the first left press opens the
# whole block and wins; a record time of 0 asks for no record entry.
printf 'L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 10 10 0 00000\r\n            \r\n' >"$PLAY/Levels.txt"
start_game "$GAME" "$PLAY"
WID=$(wait_window '^Brinova$') || fail "the game window did not appear with the caption Brinova"

info=$(xwininfo -id "$WID")
width=$(echo "$info" | sed -n 's/^ *Width: *//p')
height=$(echo "$info" | sed -n 's/^ *Height: *//p')
left=$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')
top=$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')
[ "$width" = 562 ] && [ "$height" = 256 ] || fail "client area is ${width}x${height}"

# The cells of panel 1 start at client (24, 39) after start-up, those of panel 3 at (376, 39).
cellA_x=$((left + 24))
cellA_y=$((top + 39))
cellB_x=$((left + 376 + 9 * 16))
cellB_y=$((top + 39 + 9 * 16))
away_x=$((left + 5))
away_y=$((top + 250))

settle() {
    xdotool mousemove "$away_x" "$away_y"
    sleep 0.3
}

xdotool mousemove $((cellA_x + 8)) $((cellA_y + 8)) click 3
settle
# The flag's red cloth: picture pixel (2, 1), drawn at (2, 2) on the raised cell.
[ "$(pixel $((cellA_x + 4)) $((cellA_y + 3)))" = ff0000 ] || fail "no flag shown after a right press"

xdotool mousemove $((cellA_x + 8)) $((cellA_y + 8)) click 3
xdotool mousemove $((cellA_x + 8)) $((cellA_y + 8)) click 1
settle

caption=$(xdotool getwindowname "$WID")
echo "$caption" | grep -Eq '^Победа за [0-9]+ секунд!$' || fail "caption after the flood is '$caption'"

# An opened cell shows N0: the dotted right edge of the picture falls on the cell's
# last column, black on even picture rows and silver between.
for cell in "$cellA_x $cellA_y" "$cellB_x $cellB_y"; do
    set -- $cell
    [ "$(pixel $(($1 + 15)) $(($2 + 1)))" = 000000 ] || fail "no dot at the top of the opened cell at $1,$2"
    [ "$(pixel $(($1 + 15)) $(($2 + 2)))" = c0c0c0 ] || fail "no gap between dots of the opened cell at $1,$2"
    [ "$(pixel $(($1 + 15)) $(($2 + 3)))" = 000000 ] || fail "no second dot of the opened cell at $1,$2"
    [ "$(pixel $(($1 + 1)) $(($2 + 1)))" = c0c0c0 ] || fail "the opened cell at $1,$2 still has a raised edge"
done

game_alive || fail "the game ended on its own"
echo "e2e: start-up, flag, flood and win as expected"
