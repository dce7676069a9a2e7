#!/bin/sh
# Start-up and a game of presses on the main window open no font: the window is drawn from
# pictures only. Watches the game's mapped files and open descriptors after every step; then
# opens a menu, whose text must bring the first font in, to show the watch sees fonts at all.
# Usage: nofont.sh path/to/brinova
set -eu
GAME=$(realpath "$1")
. "$(dirname "$0")/x11.sh"
start_xvfb

# Level 2: 10 x 10 with mines, and a record of 0 seconds, so no win asks for a name.
printf 'L1\r\n3 3 3 1 09999\r\n            \r\nL2\r\n4 10 10 25 00000\r\n            \r\n' >"$PLAY/Levels.txt"
start_game "$GAME" "$PLAY"
wid=$(wait_window '^Brinova$') || fail "the game window did not appear"

# Font files by their endings, and fontconfig's configuration and caches, which
# Qt's font database reads before it opens any face.
FONTS='\.(ttf|otf|ttc|pfb|pfa|pcf|pcf\.gz|woff2?)$|/fontconfig/|fonts\.conf'
SEEN="$WORK/fonts-seen"
: >"$SEEN"
watch_fonts() {  # what
    {
        awk '{print $6}' "/proc/$GAME_PID/maps" 2>/dev/null
        for fd in /proc/"$GAME_PID"/fd/*; do readlink "$fd" 2>/dev/null || true; done
    } | grep -E "$FONTS" | sed "s|^|$1: |" >>"$SEEN" || true
}

watch_fonts "start-up"
# The start-up layout: panel 1 at (24, 39), panel 2 at (200, 39); the arrows at (32, 216) and (488, 216).
steps="3:32:47 3:32:47 3:48:47 3:64:47 3:80:47 3:96:47 3:112:47 1:216:143 1:232:47 3:376:100 1:392:150"
for step in $steps; do
    button=${step%%:*}
    rest=${step#*:}
    click_at "$wid" "${rest%%:*}" "${rest#*:}" "$button"
    watch_fonts "press $step"
done
# The presses landed: the second cell of panel 1 carries a flag (red cloth at picture (2, 1), drawn at (2, 2)).
flag=$(/usr/bin/import -window "$wid" -crop 1x1+44+42 -depth 8 rgb:- | od -An -tx1 | tr -d ' \n')
[ "$flag" = ff0000 ] || fail "no flag after the right presses (pixel $flag)"
# Deeper and back: the layer numbers change; hovering moves the frames and lights the picture buttons.
click_at "$wid" 508 232
watch_fonts "right arrow"
click_at "$wid" 52 232
watch_fonts "left arrow"
for point in "100 100" "280 30" "40 10" "280 240" "280 205"; do
    xdotool mousemove --window "$wid" $point
    sleep 0.1
done
sleep 0.3
watch_fonts "hover"
game_alive || fail "the game ended"
xdotool getwindowname "$wid" | grep -Eq '^([0-9]+|Brinova|Победа за [0-9]+ секунд!)$' ||
    fail "the caption is '$(xdotool getwindowname "$wid")'"
if [ -s "$SEEN" ]; then
    sort -u "$SEEN" >&2
    fail "the main window opened font files"
fi

# The game menu's entries are the first text drawn: now a font must show up.
click_at "$wid" 40 10
for _ in $(seq 40); do
    watch_fonts "menu"
    grep -Eq '\.(ttf|otf|ttc|pfb|pcf)' "$SEEN" && break
    sleep 0.1
done
grep -Eq '\.(ttf|otf|ttc|pfb|pcf)' "$SEEN" || fail "the open menu showed no font either: the watch sees nothing"
echo "no font until the first menu: ok ($(grep -Ec '\.(ttf|otf|ttc|pfb|pcf)' "$SEEN") font mappings after it)"
