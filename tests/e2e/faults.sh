#!/bin/sh
# One case of the fault matrix: the real game, run as a player under Xvfb, meets a bad
# or unwritable Levels.txt; the error box must say why, the game must go on, and
# Levels.txt must hold exactly the bytes it should.
# Usage: faults.sh path/to/brinova CASE
set -eu
GAME=$(realpath "$1")
CASE=$2
. "$(dirname "$0")/x11.sh"


entry() {  # name, numbers line, holder line (12 bytes)
    printf '%s\r\n%s\r\n%s\r\n' "$1" "$2" "$3"
}
blank='            '

expect_error() {  # expected text, [window to pass over]
    text=$(read_error_box "${2:-}") || fail "no error box appeared"
    echo "$text" | grep -qF "$1" || fail "error box says '$text', expected '$1'"
    game_alive || fail "the game ended after the error"
}

expect_file() {  # expected bytes file
    cmp "$1" "$PLAY/Levels.txt" || fail "Levels.txt changed"
}

# Keeps the bytes of the levels file just written as the expected ones and starts the game.
start_with() {
    cp "$PLAY/Levels.txt" "$WORK/expected"
    start_game "$GAME" "$PLAY"
}

# After a refused command: the box says $1, the window called $2 is still open, the file is as it was.
expect_refused() {
    expect_error "$1" "$wid"
    wait_window "$2" >/dev/null || fail "the window $2 closed although nothing was written"
    expect_file "$WORK/expected"
}

# Wins level 2 (no mines, 3 x 3 x 3) with one press and answers the record entry.
win_and_enter_name() {
    click_at "$1" 32 47
    entry_wid=$(wait_window '^Запись рекорда$') || fail "no record entry window after a record win"
    click_at "$entry_wid" 130 24
    xdotool type --delay 20 Ivan
    click_at "$entry_wid" 220 24
}

# $1 levels named L1, L2, ...: 3 x 9 x 9 with 10 mines, but level 2, 3 x 10 x 10 without
# mines (play_and_win wins it with one press), and the last, 3 x 5 x 5 with one mine
# (320 pixels wide, as expect_width looks for).
numbered_levels() {
    awk -v n="$1" 'BEGIN {
        for (i = 1; i <= n; i++)
            printf "L%d\r\n%s\r\n            \r\n", i, (i == 2 ? "3 10 10 0 00000" : (i == n ? "3 5 5 1 09999" : "3 9 9 10 09999"))
    }'
}

# Plays level 2 of 3 x 10 x 10 without mines (record time 0, so no record entry): one press wins.
play_and_win() {
    click_at "$1" 32 47
    caption=$(xdotool getwindowname "$1")
    echo "$caption" | grep -Eq '^Победа за [0-9]+ секунд!$' || fail "caption after the press is '$caption'"
}

# The client width of window $1.
client_width() {
    set -- $(client_area "$1")
    echo "$3"
}

# Waits until window $1 is $2 pixels wide: the level of that width was opened.
expect_width() {
    for _ in $(seq "$WAIT_TRIES"); do
        [ "$(client_width "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    fail "the level did not open: the window is $(client_width "$1") wide, not $2"
}

# Opens the level editor, types a name and presses "Добавить уровень".
add_level() {
    game_menu "$1" 3
    xdotool key Return
    editor=$(wait_window '^Настройка$') || fail "the level editor did not open"
    click_at "$editor" 108 26
    xdotool type --delay 20 Test
    click_at "$editor" 88 196
}

# Start-up refuses the file with box $1; then the main window appears and the game goes on.
expect_refused_at_start() {
    expect_error "$1"
    main_window >/dev/null
    game_alive || fail "the game ended"
}

# Adds level "Test" (3 3 3 1) and expects exactly the bytes of file $1 afterwards.
expect_level_added() {
    wid=$(main_window)
    add_level "$wid"
    window_gone "$editor" || fail "the level editor stayed open"
    game_alive || fail "the game ended"
    cmp "$1" "$PLAY/Levels.txt" || fail "Levels.txt is not as expected after adding a level"
}
new_level() { entry Test "3 3 3 1 09999" "$blank"; }

start_xvfb
case "$CASE" in
missing_file)
    start_game "$GAME" "$PLAY"
    expect_error "File not found."
    main_window >/dev/null
    [ ! -e "$PLAY/Levels.txt" ] || fail "the game created Levels.txt"
    ;;
too_few_levels)
    entry L1 "3 3 3 1 09999" "$blank" >"$PLAY/Levels.txt"
    start_with
    expect_error "Слоёв"
    main_window >/dev/null
    expect_file "$WORK/expected"
    ;;
refused_level_at_start)
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "2 10 10 5 09999" "$blank"; } >"$PLAY/Levels.txt"
    start_with
    expect_error "Слоёв"
    main_window >/dev/null
    expect_file "$WORK/expected"
    ;;
refused_level_at_switch)
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; entry L3 "3 10 10 300 09999" "$blank"; } \
        >"$PLAY/Levels.txt"
    start_with
    wid=$(main_window)
    game_menu "$wid" 2
    xdotool key Right Down Down Return
    expect_error "Мин" "$wid"
    # The previous level stays: the window keeps its size.
    [ "$(client_width "$wid")" = 562 ] || fail "the window changed size"
    expect_file "$WORK/expected"
    ;;
readonly_record)
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 3 3 0 09999" "$blank"; } >"$PLAY/Levels.txt"
    start_with
    chmod 0444 "$PLAY/Levels.txt"
    wid=$(main_window)
    win_and_enter_name "$wid"
    expect_refused "File access denied." '^Запись рекорда$'
    ;;
readonly_add_level)
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; } >"$PLAY/Levels.txt"
    start_with
    chmod 0444 "$PLAY/Levels.txt"
    wid=$(main_window)
    add_level "$wid"
    expect_refused "File access denied." '^Настройка$'
    ;;
broken_record_layout)
    # Level 2's holder line is one byte short: a record written by counting would land on level 3.
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 3 3 0 09999" "           "; entry L3 "3 3 3 1 09999" "$blank"; } \
        >"$PLAY/Levels.txt"
    start_with
    wid=$(main_window)
    win_and_enter_name "$wid"
    expect_refused "Levels.txt" '^Запись рекорда$'
    ;;
disk_full_add_level)
    # A file system with no room left: the file ends 10 bytes short of a page, so the
    # new entry needs a page that is not there. Mounting it takes root (or sudo).
    mkdir -p "$WORK/small"
    as_root mount -t tmpfs -o size=16k,mode=0777 tmpfs "$WORK/small" 2>"$WORK/mount.log" ||
        skip "a 16 KiB file system needs root or sudo without a password to mount: $(cat "$WORK/mount.log")"
    PLAY="$WORK/small"
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; } >"$PLAY/Levels.txt"
    # Entries of 35 bytes until fewer than the 36 bytes of the new entry are left in the page.
    while [ "$(stat -c %s "$PLAY/Levels.txt")" -le $((4096 - 36)) ]; do
        entry L "3 3 3 1 09999" "$blank" >>"$PLAY/Levels.txt"
    done
    cp "$PLAY/Levels.txt" "$WORK/expected"
    dd if=/dev/zero of="$PLAY/filler" bs=1024 2>/dev/null || true
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    add_level "$wid"
    expect_refused "Disk full." '^Настройка$'
    ;;
levels_fifo)
    # A named pipe with no writer: a blocking open would hang start-up for good.
    mkfifo "$PLAY/Levels.txt"
    start_game "$GAME" "$PLAY"
    expect_refused_at_start "Levels.txt — не обычный файл, а именованный канал."
    [ -p "$PLAY/Levels.txt" ] || fail "the pipe was replaced"
    ;;
levels_dev_zero)
    # Endless NUL bytes: no line would ever end.
    ln -s /dev/zero "$PLAY/Levels.txt"
    start_game "$GAME" "$PLAY"
    expect_refused_at_start "Levels.txt — не обычный файл, а устройство."
    [ "$(readlink "$PLAY/Levels.txt")" = /dev/zero ] || fail "the link was replaced"
    ;;
nul_bytes_100mb)
    # One line of 100 MB: read with bounded memory; level 2 reads as zeros, which the level check refuses.
    head -c 100M /dev/zero >"$PLAY/Levels.txt"
    start_with
    expect_error "Слоёв"
    main_window >/dev/null
    expect_file "$WORK/expected"
    ;;
add_level_no_final_crlf)
    # The last holder line lacks its CR LF: the new level must not be glued to it.
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; printf 'L3\r\n3 3 3 1 00042\r\nIvan        '; } \
        >"$PLAY/Levels.txt"
    cp "$PLAY/Levels.txt" "$WORK/expected"
    { printf '\r\n'; new_level; } >>"$WORK/expected"
    start_game "$GAME" "$PLAY"
    expect_level_added "$WORK/expected"
    ;;
add_level_ctrl_z_tail)
    # A Ctrl-Z inside level 3's time field: the cut keeps "09" as the readers saw it,
    # ends the line, gives level 3 its missing holder line, and the new level follows.
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; printf 'L3\r\n3 3 3 1 09\032999\r\nIvan        \r\n'; } \
        >"$PLAY/Levels.txt"
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; entry L3 "3 3 3 1 09" "$blank";
      new_level; } >"$WORK/expected"
    start_game "$GAME" "$PLAY"
    expect_level_added "$WORK/expected"
    ;;
crlf_10mb)
    # 10 MB of empty lines: 1.75 million levels without numbers. Level 2 is refused,
    # the window opens with its Levels submenu, the file stays as it was.
    cr=$(printf '\r')
    yes "$cr" | head -c 10485760 >"$PLAY/Levels.txt"
    WAIT_TRIES=1200
    start_with
    expect_error "Слоёв"
    wid=$(main_window)
    game_menu "$wid" 2
    xdotool key Right
    sleep 1
    game_alive || fail "the game ended when its Levels submenu opened"
    xdotool key Escape Escape
    expect_file "$WORK/expected"
    ;;
many_levels)
    # 100 000 levels: the game starts and plays, and the last level is reached through
    # its group of the Levels submenu and played in its own size.
    numbered_levels 100000 >"$PLAY/Levels.txt"
    WAIT_TRIES=600
    start_with
    wid=$(main_window)
    play_and_win "$wid"
    game_menu "$wid" 2
    xdotool key Right End Right
    sleep 0.5
    xdotool key End Return
    expect_width "$wid" 320
    expect_file "$WORK/expected"
    ;;
tall_levels_menu)
    # 200 levels make a Levels submenu taller than the screen: it scrolls, and its last entry opens its level.
    numbered_levels 200 >"$PLAY/Levels.txt"
    start_with
    wid=$(main_window)
    game_menu "$wid" 2
    xdotool key Right
    sleep 0.5
    menu=$(xdotool search --all --onlyvisible --pid "$GAME_PID" 2>/dev/null | while read -r w; do
        set -- $(client_area "$w"); [ "$4" -gt 900 ] && echo "$w"; done | head -n 1)
    [ -n "$menu" ] || fail "no Levels submenu as tall as the screen"
    expect_on_screen "$menu" "the Levels submenu"
    xdotool key End Return
    expect_width "$wid" 320
    expect_file "$WORK/expected"
    ;;
records_100)
    # The records window of 100 levels stays on the screen and the game goes on.
    numbered_levels 100 >"$PLAY/Levels.txt"
    start_with
    wid=$(main_window)
    game_menu "$wid" 4
    xdotool key Return
    records=$(wait_window '^Рекорды$') || fail "the records window did not open"
    expect_on_screen "$records" "the records window"
    play_and_win "$wid"
    expect_file "$WORK/expected"
    ;;
libraries_in_play_dir)
    # Files named like the game's libraries beside Levels.txt are no libraries of the game's.
    for lib in libQt6Core.so.6 libQt6Widgets.so.6 libstdc++.so.6 libc.so.6 libxcb.so.1; do
        echo "not a library" >"$PLAY/$lib"
    done
    numbered_levels 3 >"$PLAY/Levels.txt"
    start_with
    wid=$(main_window)
    play_and_win "$wid"
    expect_file "$WORK/expected"
    ;;
densest_level)
    # Every cell but one a mine, on the most cells the check allows: the window appears and takes a flag.
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "100 254 254 6451599 09999" "$blank"; } >"$PLAY/Levels.txt"
    WAIT_TRIES=${DENSE_WAIT_TRIES:-9000}
    start_with
    wid=$(main_window)
    click_at "$wid" 32 47 3
    set -- $(client_area "$wid")
    xdotool mousemove "$(($1 + 5))" "$(($2 + 250))"
    sleep 0.5
    flag=$(pixel $(($1 + 24 + 4)) $(($2 + 39 + 3)))
    [ "$flag" = ff0000 ] || fail "no flag shown after a right press (pixel $flag)"
    game_alive || fail "the game ended"
    expect_file "$WORK/expected"
    ;;
*)
    fail "no such case: $CASE"
    ;;
esac
echo "$CASE: ok"
