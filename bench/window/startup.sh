#!/bin/sh
# Start-up of the game against a bare Qt window of the same size, under Xvfb, runs alternating:
# time from exec until the window is mapped and painted, the processor time the program's main
# thread used until then (steadier than the times when the machine is busy), and peak memory
# (/usr/bin/time -v).
# Usage: startup.sh [build-dir] [runs]   (a Release build with -DBRINOVA_BUILD_BENCH=ON)
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(realpath "${1:-$ROOT/build-release}")
RUNS=${2:-15}
GAME=$BUILD/brinova
MINIMAL=$BUILD/bench/window/minimal_window
PROBE=$BUILD/bench/window/startup_probe
for f in "$GAME" "$MINIMAL" "$PROBE"; do
    [ -x "$f" ] || { echo "missing $f: build with -DBRINOVA_BUILD_BENCH=ON" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$WORK/display")"
cp "$ROOT/resources/Levels.txt" "$WORK/Levels.txt"
cd "$WORK"

# Both windows are painted once the first cell's lit corner is white and the
# background below the grids is the desktop colour.
PIXELS="24 39 ffffff 5 250 008080"

measure() {  # name program
    # shellcheck disable=SC2086
    line=$("$PROBE" $PIXELS -- /usr/bin/time -v -o "$WORK/time.txt" "$2" 2>/dev/null) || { echo "$1: not painted" >&2; exit 1; }
    rss=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$WORK/time.txt")
    echo "$1 $(echo "$line" | awk '{print $2, $4}') $rss $(echo "$line" | awk '{print $6}')" >>"$WORK/results"
}

measure warmup-game "$GAME"
measure warmup-minimal "$MINIMAL"
: >"$WORK/results"
for _ in $(seq "$RUNS"); do
    measure game "$GAME"
    measure minimal "$MINIMAL"
done

median() {  # name column
    awk -v n="$1" -v c="$2" '$1 == n {print $c}' "$WORK/results" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

gm=$(median game 2); gp=$(median game 3); gr=$(median game 4); gc=$(median game 5)
mm=$(median minimal 2); mp=$(median minimal 3); mr=$(median minimal 4); mc=$(median minimal 5)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v gm="$gm" -v gp="$gp" -v gr="$gr" -v gc="$gc" -v mm="$mm" -v mp="$mp" -v mr="$mr" -v mc="$mc" \
    -v runs="$RUNS" 'BEGIN {
    printf "medians of %d alternating runs    game   minimal  ratio\n", runs
    printf "mapped (ms)                   %7.1f  %7.1f  %5.2f\n", gm, mm, gm / mm
    printf "mapped and painted (ms)       %7.1f  %7.1f  %5.2f\n", gp, mp, gp / mp
    printf "processor until painted (ms)  %7.1f  %7.1f  %5.2f\n", gc, mc, gc / mc
    printf "peak RSS (MiB)                %7.1f  %7.1f  %5.2f\n", gr / 1024, mr / 1024, gr / mr
    ok = (gp / mp <= 1.10) && (gr / mr <= 1.10)
    printf "goal (within 1.10x on painted time and peak memory): %s\n", ok ? "met" : "NOT met"
}'
