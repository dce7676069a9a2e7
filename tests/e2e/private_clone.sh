#!/bin/sh
# The end-to-end scripts and the game as they lie in a clone under a private directory
# (mode 0700, as root's home or a mktemp -d) whose path holds a space: the play test
# must still pass, although the unprivileged player cannot enter the clone.
# Usage: private_clone.sh path/to/brinova
set -eu
GAME=$(realpath "$1")
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
chmod 0700 "$private"
clone="$private/my clone"
mkdir -p "$clone/build" "$clone/tests"
cp "$GAME" "$clone/build/brinova"
cp -r "$(dirname "$0")" "$clone/tests/e2e"
sh "$clone/tests/e2e/play.sh" "$clone/build/brinova"
