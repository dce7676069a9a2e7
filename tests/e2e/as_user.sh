#!/bin/sh
# Some end-to-end cases as a newcomer runs them, so that a run as root cannot pass them
# by its own privileges: makes a temporary normal user with a private home directory,
# sudo for mounting (as make setup asks for sudo), and runs the cases in that user's
# login environment (a normal user's PATH, no locale set) from a clone in
# "~/my games/brinova". Skipped unless run as root.
# Usage: as_user.sh path/to/brinova
set -eu
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
[ "$(id -u)" = 0 ] || { echo "SKIP: making a temporary user takes root"; exit 77; }
command -v sudo >/dev/null || { echo "FAIL: sudo is not installed (make setup installs it)"; exit 1; }
GAME=$(realpath "$1")
E2E=$(cd "$(dirname "$0")" && pwd)
PREFIX=brinova-e2e-

remove_user() {
    pkill -KILL -u "$1" 2>/dev/null || true
    userdel -r "$1" 2>/dev/null || true
    rm -f "/etc/sudoers.d/$1"
}

# The user's name carries the id of the run that made it: one whose run was killed
# (by ctest's timeout, say) is removed by the next run.
for old in $(getent passwd | cut -d: -f1 | grep "^$PREFIX[0-9]*\$" || true); do
    kill -0 "${old#"$PREFIX"}" 2>/dev/null || remove_user "$old"
done

user=$PREFIX$$
trap 'remove_user "$user"' EXIT
trap 'exit 1' INT TERM HUP
useradd --create-home --shell /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
chmod 0700 "$home"
rule="/etc/sudoers.d/$user"
echo "$user ALL=(root) NOPASSWD: /usr/bin/mount, /usr/bin/umount" >"$rule.new"
chmod 0440 "$rule.new"
visudo -cqf "$rule.new" || { echo "FAIL: the sudo rule does not parse"; exit 1; }
mv "$rule.new" "$rule"

clone="$home/my games/brinova"
mkdir -p "$clone/build" "$clone/tests"
cp "$GAME" "$clone/build/brinova"
cp -r "$E2E" "$clone/tests/e2e"
chown -R "$user:" "$home/my games"

# The record entry, the level editor and read-only and full files, the editor under
# openbox: the cases whose windows and files a normal user once failed to reach.
failed=
for case in "record.sh" "faults.sh readonly_record" "faults.sh readonly_add_level" \
            "faults.sh disk_full_add_level" "wm.sh openbox"; do
    set -- $case
    echo "== as $user: $case"
    rc=0
    # The window-manager row runs in a D-Bus session of its own, as its ctest case does.
    session=; [ "$1" = wm.sh ] && session="dbus-run-session --"
    runuser -l "$user" -c "cd 'my games/brinova' && $session sh tests/e2e/$1 build/brinova ${2:-}" || rc=$?
    # A case skipped here did not run as the user either.
    [ "$rc" = 0 ] || { echo "FAIL: $case as $user ended with $rc"; failed=yes; }
done
[ -z "$failed" ] || exit 1
echo "as a normal user: ok"
