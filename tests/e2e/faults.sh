#!/bin/sh
# One case of the fault matrix: the real game, run as a player under Xvfb, meets a bad
# or unwritable Levels.txt; the error box must say why, the game must go on, and
# Levels.txt must hold exactly the bytes it should.
# Usage: faults.sh path/to/brinova CASE
set -eu
GAME=$(realpath "$1")
CASE=$2
. "$(dirname "$0")/x11.sh"

PLAY="$WORK/play"
mkdir -p "$PLAY"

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

# Wins level 2 (no mines, 3 x 3 x 3) with one press and answers the record entry.
win_and_enter_name() {
    click_at "$1" 32 47
    entry_wid=$(wait_window '^Запись рекорда$') || fail "no record entry window after a record win"
    click_at "$entry_wid" 130 24
    xdotool type --delay 20 Ivan
    click_at "$entry_wid" 220 24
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
    [ "$(xwininfo -id "$wid" | sed -n 's/^ *Width: *//p')" = 562 ] || fail "the window changed size"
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
    # new entry needs a page that is not there.
    mkdir -p "$WORK/small"
    if mount -t tmpfs -o size=16k,mode=0777 tmpfs "$WORK/small" 2>/dev/null; then
        PLAY="$WORK/small"
        limit=
    else
        limit=yes  # no mount allowed here: a file-size limit makes the write fail the same way
    fi
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; } >"$PLAY/Levels.txt"
    # Entries of 35 bytes until fewer than the 36 bytes of the new entry are left in the page.
    while [ "$(stat -c %s "$PLAY/Levels.txt")" -le $((4096 - 36)) ]; do
        entry L "3 3 3 1 09999" "$blank" >>"$PLAY/Levels.txt"
    done
    size=$(stat -c %s "$PLAY/Levels.txt")
    cp "$PLAY/Levels.txt" "$WORK/expected"
    if [ -z "$limit" ]; then
        dd if=/dev/zero of="$PLAY/filler" bs=1024 2>/dev/null || true
        start_game "$GAME" "$PLAY"
    else
        trap '' XFSZ
        PLAY_LIMIT=$size
        (cd "$PLAY" && exec prlimit --fsize="$PLAY_LIMIT" "$GAME") 2>"$WORK/game.log" &
        GAME_PID=$!
    fi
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
*)
    fail "no such case: $CASE"
    ;;
esac
echo "$CASE: ok"
