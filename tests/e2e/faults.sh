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
    won=$(xdotool getwindowname "$1")
    click_at "$entry_wid" 130 24
    xdotool type --delay 20 Ivan
    pressed=$(now)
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
    pressed=$(now)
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

# The width of the window on a level of 3 x 3 x 3.
TEST_LEVEL_WIDTH=224

# Adding level "Test" is refused with box $1: the editor stays open, the file is as it was.
expect_add_refused() {
    wid=$(main_window)
    add_level "$wid"
    expect_refused "$1" '^Настройка$'
}

# Fails if a box other than main window $1 shows within half a second.
expect_no_box() {
    sleep 0.5
    for w in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Brinova$' 2>/dev/null); do
        [ "$w" = "$1" ] || fail "a second box appeared: $(xdotool getwindowname "$w")"
    done
}

# Whether Levels.txt ends in the bytes of file $1.
expect_tail() { tail -c "$(stat -c %s "$1")" "$PLAY/Levels.txt" | cmp -s "$1" -; }

# The Return that closed an error box went to the box alone and its release was lost
# with it: the game would take the next Return, or a box's OK, as a key still held down.
release_return() { xdotool keyup Return; }

# Milliseconds since the epoch; since: milliseconds from $1 to now.
now() { date +%s%3N; }
since() { echo $(($(now) - $1)); }
# Milliseconds from $1 to the last change of Levels.txt.
written_after() { echo $(($(stat -c %.3Y "$PLAY/Levels.txt" | tr -d .) - $1)); }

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
    expect_error "В файле Levels.txt нет уровня 2."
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
    # One line of 100 MB without a line end: read with bounded memory; there is no level 2.
    head -c 100M /dev/zero >"$PLAY/Levels.txt"
    start_with
    expect_error "В файле Levels.txt нет уровня 2."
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
ctrl_z_near_end)
    # A Ctrl-Z inside level 3's time field, a few bytes before the end: the readers stop
    # there, so a level written after it would never be seen; nothing is cut or written.
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; printf 'L3\r\n3 3 3 1 09\032999\r\nIvan        \r\n'; } \
        >"$PLAY/Levels.txt"
    start_with
    expect_add_refused "В строке 8 файла Levels.txt стоит символ Ctrl-Z (байт 26)"
    ;;
ctrl_z_far)
    # The same with the Ctrl-Z in level 3's name, seven levels before the end.
    numbered_levels 10 | sed 's/^L3\r$/L3\x1a\r/' >"$PLAY/Levels.txt"
    start_with
    expect_add_refused "В строке 7 файла Levels.txt стоит символ Ctrl-Z (байт 26)"
    ;;
add_level_short_last_entry)
    # The last entry has its name and numbers but no holder line: a level appended now
    # would be read as that holder line and the lines after it; refused, nothing written.
    { entry L1 "3 3 3 1 09999" "$blank"; entry L2 "3 10 10 5 09999" "$blank"; printf 'L3\r\n3 3 3 1 00042\r\n'; } \
        >"$PLAY/Levels.txt"
    start_with
    expect_add_refused "Последний уровень файла Levels.txt (со строки 7) неполон"
    ;;
lf_line_ends|mixed_line_ends)
    # A file saved by a Linux editor (every line ends in LF), or one with a lone CR and a
    # lone LF: one box at start-up names the first such line, and nothing is ever written.
    if [ "$CASE" = lf_line_ends ]; then
        numbered_levels 3 | tr -d '\r' >"$PLAY/Levels.txt"
        said="Строка 1 файла Levels.txt кончается не на CR LF, а на один LF (так сохраняют файлы редакторы Linux)"
    else
        numbered_levels 3 | sed '7s/\r$//; 8s/\r$//' | awk 'NR == 7 { printf "%s\r", $0; next } { print }' \
            >"$PLAY/Levels.txt"
        said="Строка 7 файла Levels.txt кончается не на CR LF, а на один CR."
    fi
    start_with
    expect_error "$said"
    wid=$(main_window)
    expect_no_box "$wid"
    release_return
    game_menu "$wid" 4
    xdotool key Return
    records=$(wait_window '^Рекорды$') || fail "the records window did not open"
    expect_no_box "$wid"
    xdotool key --window "$records" Escape 2>/dev/null || true  # the release finds the window gone
    window_gone "$records" || fail "the records window stayed open"
    expect_add_refused "$said"
    ;;
replaced_file)
    # The player wins level 2 while another program puts a new Levels.txt in place, whose
    # level 2 is another level: its record must not be overwritten, and the entry closes.
    numbered_levels 10 | sed 's/^3 10 10 0 00000\r$/3 3 3 0 09999\r/' >"$PLAY/Levels.txt"
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    numbered_levels 10 | awk '$0 == "L2\r" { print "Other\r"; next } /^3 10 10 0 00000/ { print "3 3 3 0 00005\r"; skip = 1; next }
        skip { print "Zed         \r"; skip = 0; next } { print }' >"$WORK/new"
    cp "$WORK/new" "$WORK/expected"
    [ "$(id -u)" = 0 ] && chown 65534:65534 "$WORK/new"
    mv "$WORK/new" "$PLAY/Levels.txt"
    win_and_enter_name "$wid"
    expect_error "Файл Levels.txt заменён другим, пока шла игра: рекорд не записан, чтобы не попасть в чужой уровень" "$wid"
    release_return
    window_gone "$entry_wid" || fail "the record entry stayed open although no OK could write the record"
    expect_file "$WORK/expected"
    ;;
truncated_file)
    # The file loses its last five levels while the game runs; the level added then
    # follows the five left, and the Levels submenu lists those six.
    numbered_levels 10 >"$PLAY/Levels.txt"
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    head -n 15 "$PLAY/Levels.txt" >"$WORK/expected"
    truncate -s "$(stat -c %s "$WORK/expected")" "$PLAY/Levels.txt"
    new_level >>"$WORK/expected"
    expect_level_added "$WORK/expected"
    # The sixth entry and the last one (Up from the first) are both the new level.
    for keys in "Down Down Down Down Down" Up; do
        game_menu "$wid" 2
        xdotool key Right
        sleep 0.3
        xdotool key $keys Return
        expect_width "$wid" "$TEST_LEVEL_WIDTH"
        expect_no_box "$wid"
        game_menu "$wid" 2
        xdotool key Right Down Return  # back to level 2, so the next check sees the size change
        for _ in $(seq "$WAIT_TRIES"); do
            [ "$(client_width "$wid")" != "$TEST_LEVEL_WIDTH" ] && break
            sleep 0.05
        done
    done
    expect_file "$WORK/expected"
    ;;
sparse_5gb)
    # Three levels, then 5 GB of a hole: the fourth name line that never ends. Start-up
    # passes over the hole unread and opens level 2.
    # The same three levels without the hole first: what start-up costs here anyway.
    numbered_levels 3 >"$PLAY/Levels.txt"
    started=$(now)
    start_game "$GAME" "$PLAY"
    main_window >/dev/null
    plain=$(since "$started")
    kill "$GAME_PID"
    wait "$GAME_PID" || true
    cp "$PLAY/Levels.txt" "$WORK/expected"
    truncate -s 5G "$PLAY/Levels.txt"
    stamp=$(stat -c '%s %.9Y %b' "$PLAY/Levels.txt")
    started=$(now)
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    took=$(since "$started")
    echo "sparse_5gb: first window after $took ms (without the hole: $plain ms)"
    [ "$took" -lt $((plain + 1000)) ] || fail "the hole made start-up $((took - plain)) ms slower"
    expect_no_box "$wid"
    # Untouched: the same size, time and blocks (comparing 5 GB would read them all).
    [ "$(stat -c '%s %.9Y %b' "$PLAY/Levels.txt")" = "$stamp" ] || fail "Levels.txt changed"
    head -c "$(stat -c %s "$WORK/expected")" "$PLAY/Levels.txt" | cmp -s "$WORK/expected" - || fail "the levels changed"
    ;;
level_after_4gb_line)
    # Level 3's name line is 4.3 GB of a hole; level 4 after it is switched to, wins a
    # record and gets a level added after it, none of it reading the hole again.
    { numbered_levels 2; printf 'L3'; } >"$PLAY/Levels.txt"
    truncate -s +4300M "$PLAY/Levels.txt"
    { printf '\r\n3 5 5 1 09999\r\n%s\r\n' "$blank"; entry L4 "3 3 3 0 09999" "$blank"; } >>"$PLAY/Levels.txt"
    size=$(stat -c %s "$PLAY/Levels.txt")
    started=$(now)
    start_game "$GAME" "$PLAY"
    wid=$(main_window)
    echo "level_after_4gb_line: first window after $(since "$started") ms"
    game_menu "$wid" 2
    xdotool key Right
    sleep 0.3
    started=$(now)
    xdotool key End Return
    expect_width "$wid" "$TEST_LEVEL_WIDTH"
    took=$(since "$started")
    echo "level_after_4gb_line: switch to level 4 within $took ms"
    # Reading the 4.3 GB again would take seconds; the figures printed are the measure.
    [ "$took" -lt 1000 ] || fail "switching to level 4 took $took ms"
    expect_no_box "$wid"
    win_and_enter_name "$wid"
    window_gone "$entry_wid" || fail "the record entry stayed open after OK"
    took=$(written_after "$pressed")
    echo "level_after_4gb_line: record written $took ms after OK"
    [ "$took" -lt 1000 ] || fail "saving the record took $took ms"
    entry L4 "$(printf '3 3 3 0 %05d' "$(echo "$won" | grep -Eo '[0-9]+')")" "Ivan        " >"$WORK/tail"
    expect_tail "$WORK/tail" || fail "level 4's record is not as expected after '$won'"
    [ "$(stat -c %s "$PLAY/Levels.txt")" = "$size" ] || fail "the record changed the file's size"
    add_level "$wid"
    window_gone "$editor" || fail "the level editor stayed open"
    took=$(written_after "$pressed")
    echo "level_after_4gb_line: level added $took ms after the press"
    [ "$took" -lt 1000 ] || fail "adding a level took $took ms"
    new_level >>"$WORK/tail"
    expect_tail "$WORK/tail" || fail "the added level is not as expected"
    [ "$(stat -c %s "$PLAY/Levels.txt")" = $((size + 35)) ] || fail "adding a level changed more than the file's end"
    game_alive || fail "the game ended"
    ;;
busy_lock)
    # Another copy of the game holds the file's lock for 8 s while the player adds a
    # level: after a few seconds the box says the file is busy, nothing is written; once
    # the lock is let go, the same press adds the level.
    numbered_levels 3 >"$PLAY/Levels.txt"
    start_with
    wid=$(main_window)
    flock "$PLAY/Levels.txt" sleep 8 &
    holder=$!
    sleep 0.3
    add_level "$wid"
    expect_refused "Файл занят другой запущенной копией игры: она не отпускает его уже несколько секунд" '^Настройка$'
    took=$(since "$pressed")
    echo "busy_lock: the busy box closed $took ms after the press"
    # The game waited its 5 s for the lock before it gave up.
    [ "$took" -ge 5000 ] || fail "the busy box came after $took ms, before the lock was waited for"
    release_return
    wait "$holder"
    click_at "$editor" 88 196
    window_gone "$editor" || fail "the level editor stayed open after the lock was let go"
    new_level >>"$WORK/expected"
    expect_file "$WORK/expected"
    ;;
symlink_loop)
    ln -s Levels.txt "$PLAY/Levels.txt"
    start_game "$GAME" "$PLAY"
    expect_refused_at_start "I/O error 40 (Too many levels of symbolic links)."
    [ "$(readlink "$PLAY/Levels.txt")" = Levels.txt ] || fail "the link was replaced"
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
