#!/bin/sh
# The Debian package carries the installed files, dependencies worked out from the binary and Qt's Wayland platform as a
# recommendation.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/*.deb)
dpkg-deb --field "$deb" Package | grep -qx brinova
dpkg-deb --field "$deb" Section | grep -qx games
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    echo "$depends" | grep -q "$lib" || { echo "Depends lacks $lib: $depends"; exit 1; }
done
dpkg-deb --field "$deb" Recommends | grep -qx qt6-wayland ||
    { echo "Recommends is not qt6-wayland: $(dpkg-deb --field "$deb" Recommends)"; exit 1; }
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/brinova ./usr/libexec/brinova/brinova ./usr/share/brinova/Levels.txt \
         ./usr/share/applications/io.github.brinova.Brinova.desktop \
         ./usr/share/metainfo/io.github.brinova.Brinova.metainfo.xml \
         ./usr/share/icons/hicolor/32x32/apps/io.github.brinova.Brinova.png; do
    echo "$contents" | grep -qx "$f" || { echo "package lacks $f"; exit 1; }
done
# Installs into and removes from a private dpkg root (its database knows no other
# packages, hence --force-depends), leaving nothing behind, not even a line in the
# machine's dpkg log. dpkg refuses to run unless ldconfig and start-stop-daemon are on
# PATH, and a normal user's PATH lacks the directories that hold them.
PATH="$PATH:/usr/sbin:/sbin"
root="$out/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
private_dpkg() {
    dpkg --root="$root" --log="$out/dpkg.log" --force-not-root --force-script-chrootless "$@"
}
private_dpkg --force-depends -i "$deb" >/dev/null 2>&1 ||
    { echo "dpkg -i failed"; private_dpkg --force-depends -i "$deb"; exit 1; }
[ -x "$root/usr/bin/brinova" ] || { echo "not installed"; exit 1; }
private_dpkg -r brinova >/dev/null
left=$(find "$root/usr" -type f 2>/dev/null | head -n 5)
[ -z "$left" ] || { echo "files left after removal: $left"; exit 1; }
echo "package: $(basename "$deb") ok; Depends: $depends"
