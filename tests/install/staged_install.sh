#!/bin/sh
# A staged install (DESTDIR) puts exactly the expected files in place.
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$stage" && find . -type f -o -type l | sed 's|^\./|/|' | sort) >"$stage.list"
expected=$(cat <<'LIST'
/usr/bin/brinova
/usr/libexec/brinova/brinova
/usr/share/applications/io.github.brinova.Brinova.desktop
/usr/share/brinova/Levels.txt
/usr/share/icons/hicolor/128x128/apps/io.github.brinova.Brinova.png
/usr/share/icons/hicolor/16x16/apps/io.github.brinova.Brinova.png
/usr/share/icons/hicolor/32x32/apps/io.github.brinova.Brinova.png
/usr/share/icons/hicolor/48x48/apps/io.github.brinova.Brinova.png
/usr/share/icons/hicolor/64x64/apps/io.github.brinova.Brinova.png
/usr/share/metainfo/io.github.brinova.Brinova.metainfo.xml
LIST
)
if [ "$(cat "$stage.list")" != "$expected" ]; then
    echo "installed files differ from the expected list:"
    echo "$expected" | diff - "$stage.list" || true
    rm -f "$stage.list"
    exit 1
fi
rm -f "$stage.list"
# The launcher finds the installed game and data beside it, not in the build tree.
grep -q '^exec "$prefix/libexec/brinova/brinova"' "$stage/usr/bin/brinova"
grep -q '"$prefix/share/brinova/Levels.txt"' "$stage/usr/bin/brinova"
[ -x "$stage/usr/bin/brinova" ] && [ -x "$stage/usr/libexec/brinova/brinova" ]
# Icons are the program icon at each size.
for s in 16 32 48 64 128; do
    file "$stage/usr/share/icons/hicolor/${s}x${s}/apps/io.github.brinova.Brinova.png" | grep -q "$s x $s"
done
cmp "$stage/usr/share/brinova/Levels.txt" "$(dirname "$0")/../../resources/Levels.txt"
echo "staged install: files as expected"
