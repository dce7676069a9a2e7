#!/usr/bin/python3
"""make test on Debian 13 from a fresh clone, and the package built here installed and started there.

A minimal Debian 13 tree is made once with debootstrap and kept in a cache folder outside
the clone; every run enters it with mount and PID namespaces of its own (nothing stays
mounted, and every process it started ends with it), clones this repository afresh into
it and runs `make test` there exactly as a newcomer would, set-up included. The tree keeps
what set-up installed and a compiler cache, so a second run takes minutes; a run on a
fresh machine makes all of it.
"""

import argparse
import contextlib
import fcntl
import glob
import os
import shutil
import subprocess
import sys
import time

SUITE = "trixie"
# What the newcomer's tree holds before make runs: enough to clone and call make.
BASE_PACKAGES = "git,make,ca-certificates,ccache"
COMPLETE = ".brinova-tree-complete"
CLONE = "/root/brinova"
PACKAGE_DIR = "/root/package"
CHROOT_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"


def say(text):
    print(f"test-debian13: {text}", flush=True)


def run(args, **kwargs):
    subprocess.run(args, check=True, **kwargs)


def make_tree(cache, mirror):
    """The debootstrapped tree, made once: a half-made one is thrown away and made again."""
    tree = os.path.join(cache, "tree")
    if os.path.exists(os.path.join(tree, COMPLETE)):
        say(f"reusing the Debian 13 tree in {tree}")
        return tree
    partial = tree + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    shutil.rmtree(tree, ignore_errors=True)
    say(f"making a minimal Debian 13 tree in {tree} from {mirror}")
    started = time.monotonic()
    run(["debootstrap", "--variant=minbase", f"--include={BASE_PACKAGES}", SUITE, partial, mirror],
        stdout=subprocess.DEVNULL)
    open(os.path.join(partial, COMPLETE), "w").close()
    os.rename(partial, tree)
    say(f"tree made in {time.monotonic() - started:.0f} s")
    return tree


def fresh_clone(tree, source):
    """The clone a newcomer would make, of what this repository has committed."""
    clone = tree + CLONE
    shutil.rmtree(clone, ignore_errors=True)
    run(["git", "clone", "--quiet", "--no-hardlinks", source, clone])
    return clone


def in_tree(tree, script):
    """Runs the shell script as root inside the tree, in namespaces of its own.

    The tree's /proc, /dev, /sys and /run exist only in the new mount namespace, and the
    PID namespace ends whatever the script left running (Xvfb, window managers) with it.
    """
    mounts = f"""
        set -e
        mount -t proc proc {tree}/proc
        mount --rbind /dev {tree}/dev
        mount --rbind /sys {tree}/sys
        mount -t tmpfs tmpfs {tree}/run
        mount -t tmpfs -o mode=1777 tmpfs {tree}/tmp
        cp /etc/resolv.conf {tree}/etc/resolv.conf
        exec chroot {tree} /usr/bin/env -i HOME=/root PATH={CHROOT_PATH} LANG=C.UTF-8 TERM=dumb \
            CCACHE_DIR=/var/cache/brinova-ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache \
            /bin/sh -c "$1"
    """
    return subprocess.run(["unshare", "--mount", "--pid", "--fork", "--propagation", "private",
                           "/bin/sh", "-c", mounts, "in-tree", script]).returncode


def make_test(tree):
    say("make test on Debian 13, from a fresh clone")
    started = time.monotonic()
    status = in_tree(tree, f"cd {CLONE} && make test")
    say(f"make test took {time.monotonic() - started:.0f} s and {'passed' if status == 0 else 'FAILED'}")
    return status == 0


def built_package(source):
    """The Debian package of this machine's optimised build, as make package makes it."""
    run(["make", "-C", source, "package"], stdout=subprocess.DEVNULL)
    packages = sorted(glob.glob(os.path.join(source, "build-release", "brinova_*.deb")), key=os.path.getmtime)
    if not packages:
        raise SystemExit("test-debian13: make package made no package")
    return packages[-1]


# Installs the package with apt as a player would, starts the installed game under Xvfb
# as a normal user in a play directory of its own, and waits for its main window; the
# package is removed again so the tree stays a newcomer's.
PACKAGE_CHECK = r"""
set -eu
deb=$1
apt-get install -y --no-install-recommends "$deb" >/dev/null
trap 'apt-get purge -y brinova >/dev/null 2>&1 || true' EXIT
id player >/dev/null 2>&1 || useradd --create-home player
Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X77 ] && break; sleep 0.1; done
su player -s /bin/sh -c 'cd && DISPLAY=:77 exec brinova' >/tmp/brinova.log 2>&1 &
game=$!
window=
for _ in $(seq 100); do
    window=$(DISPLAY=:77 xdotool search --onlyvisible --class brinova 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 $game 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "the installed game showed no window"; cat /tmp/brinova.log; exit 1
fi
size=$(DISPLAY=:77 xwininfo -id "$window" | sed -n 's/.*Width: *//p; s/.*Height: *//p' | tr '\n' x)
sleep 1
kill -0 $game 2>/dev/null || { echo "the installed game ended"; cat /tmp/brinova.log; exit 1; }
[ -f /home/player/.local/share/brinova/Levels.txt ] || { echo "the launcher made no Levels.txt to play in"; exit 1; }
echo "the installed game shows its window (${size%x}) on Debian 13"
"""


def package_check(tree, source):
    deb = built_package(source)
    say(f"installing {os.path.basename(deb)}, built on this machine, into Debian 13")
    os.makedirs(tree + PACKAGE_DIR, exist_ok=True)
    for old in glob.glob(tree + PACKAGE_DIR + "/*.deb"):
        os.remove(old)
    shutil.copy(deb, tree + PACKAGE_DIR)
    with open(tree + PACKAGE_DIR + "/check.sh", "w") as script:
        script.write(PACKAGE_CHECK)
    status = in_tree(tree, f"sh {PACKAGE_DIR}/check.sh {PACKAGE_DIR}/{os.path.basename(deb)}")
    say(f"the package {'installs and starts' if status == 0 else 'FAILED'} on Debian 13")
    return status == 0


@contextlib.contextmanager
def cache_lock(cache):
    """One run at a time uses the tree."""
    os.makedirs(cache, exist_ok=True)
    with open(os.path.join(cache, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", required=True, help="where the Debian 13 tree is kept between runs")
    parser.add_argument("--mirror", default="http://deb.debian.org/debian")
    parser.add_argument("--source", default=os.getcwd(), help="the repository to clone")
    args = parser.parse_args()

    if os.geteuid() != 0:
        say("skipped: making and entering a Debian 13 tree (debootstrap, unshare, chroot) takes root")
        return 0
    for tool in ("debootstrap", "unshare", "git"):
        if not shutil.which(tool):
            say(f"skipped: {tool} is not installed")
            return 0

    with cache_lock(args.cache):
        tree = make_tree(args.cache, args.mirror)
        fresh_clone(tree, args.source)
        tested = make_test(tree)
        packaged = package_check(tree, args.source)
    return 0 if tested and packaged else 1


if __name__ == "__main__":
    sys.exit(main())
