#!/bin/sh
# The launcher seeds the play directory once, never overwrites a player's records, and starts the game there.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# An installed tree: the launcher in bin, the game in libexec, the levels in share.
prefix="$work/prefix"
mkdir -p "$prefix/bin" "$prefix/libexec/brinova" "$prefix/share/brinova" "$work/home"
printf 'shipped\r\n' >"$prefix/share/brinova/Levels.txt"
chmod 0444 "$prefix/share/brinova/Levels.txt"
# A stand-in for the game that reports where it ran and what it found there.
cat >"$prefix/libexec/brinova/brinova" <<'GAME'
#!/bin/sh
pwd >"$OUT/cwd"
cat Levels.txt >"$OUT/levels"
GAME
chmod +x "$prefix/libexec/brinova/brinova"
sed -e "s|@BRINOVA_DATA_SUBDIR@|share/brinova|" -e "s|@BRINOVA_GAME_SUBPATH@|libexec/brinova/brinova|" \
    "$(dirname "$0")/../../resources/desktop/brinova.in" >"$prefix/bin/brinova"
chmod +x "$prefix/bin/brinova"
# Started through a symbolic link, as a menu or PATH entry may do.
ln -s "$prefix/bin/brinova" "$work/brinova"
export OUT="$work" HOME="$work/home" XDG_DATA_HOME="$work/xdg"
"$work/brinova"
[ "$(cat "$work/cwd")" = "$work/xdg/brinova" ] || { echo "game did not start in the play directory"; exit 1; }
[ "$(cat "$work/levels")" = "$(printf 'shipped\r')" ] || { echo "play directory not seeded"; exit 1; }
[ -w "$work/xdg/brinova/Levels.txt" ] || { echo "seeded Levels.txt is not writable"; exit 1; }
# A player's own file is kept as it is.
printf 'mine\r\n' >"$work/xdg/brinova/Levels.txt"
"$work/brinova"
[ "$(cat "$work/levels")" = "$(printf 'mine\r')" ] || { echo "launcher overwrote the player's Levels.txt"; exit 1; }
# Without XDG_DATA_HOME the default is ~/.local/share.
unset XDG_DATA_HOME
"$work/brinova"
[ "$(cat "$work/cwd")" = "$work/home/.local/share/brinova" ] || { echo "wrong default play directory"; exit 1; }
echo "launcher: ok"
