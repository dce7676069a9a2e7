#!/bin/sh
# Wins a level that cannot be lost, types a name into the record entry, presses OK,
# and compares Levels.txt byte for byte: only the level's time and holder change.
# Usage: record.sh path/to/brinova
set -eu
GAME=$(realpath "$1")
. "$(dirname "$0")/x11.sh"
start_xvfb

printf 'L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 3 3 0 09999\r\n            \r\nL3\r\n3 3 3 1 00042\r\nAnna        \r\n' \
    >"$PLAY/Levels.txt"
start_game "$GAME" "$PLAY"
wid=$(wait_window '^Brinova$') || fail "the game window did not appear"

# One press on a board without mines opens every cell and wins at once.
click_at "$wid" 32 47
entry=$(wait_window '^Запись рекорда$') || fail "no record entry after a win faster than the record"
caption=$(xdotool getwindowname "$wid")
case "$caption" in
"Победа за "*" секунд!") ;;
*) fail "caption after the win is '$caption'" ;;
esac
seconds=${caption#Победа за }
seconds=${seconds% секунд!}

click_at "$entry" 130 24
xdotool type --delay 20 Ivan
click_at "$entry" 220 24
window_gone "$entry" || fail "the record entry stayed open after OK"

printf 'L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n3 3 3 0 %05d\r\nIvan        \r\nL3\r\n3 3 3 1 00042\r\nAnna        \r\n' \
    "$seconds" >"$WORK/expected"
cmp "$WORK/expected" "$PLAY/Levels.txt" || fail "Levels.txt is not as expected after the record"
game_alive || fail "the game ended"
echo "record saved: ok"
