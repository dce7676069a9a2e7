#!/usr/bin/python3
"""make test on Debian 13 from a fresh clone, and the package built from it installed and started there.

A minimal Debian 13 tree is made once with debootstrap and kept in a cache folder outside
the clone; every run enters it with mount and PID namespaces of its own (nothing stays
mounted, and every process it started ends with it), clones this repository afresh into
it and runs `make test` there exactly as a newcomer would, set-up included. The package
is built from that same clone. The tree keeps what set-up installed and a compiler cache,
so a second run takes minutes; a run on a fresh machine makes all of it.
"""

import argparse
import contextlib
import fcntl
import glob
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SUITE = "trixie"
# What the newcomer's tree holds before make runs: enough to clone and call make.
BASE_PACKAGES = "git,make,ca-certificates,ccache"
COMPLETE = ".brinova-tree-complete"
CLONE = "/root/brinova"
PACKAGE_DIR = "/root/package"
CHROOT_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
# Bounds far above what a run takes (make test: under 10 minutes with the cache, about
# 50 from nothing), so that a hang ends the run with a message instead of CI's limit.
MAKE_TEST_SECONDS = 75 * 60
PACKAGE_CHECK_SECONDS = 10 * 60


def say(text):
    print(f"test-debian13: {text}", flush=True)


def run_logged(args, log, what, **kwargs):
    """Runs a long, talkative step into `log`; on failure shows its end and says where the rest is."""
    with open(log, "w") as out:
        status = subprocess.run(args, stdout=out, stderr=subprocess.STDOUT, **kwargs).returncode
    if status != 0:
        with open(log, errors="replace") as text:
            tail = text.readlines()[-25:]
        sys.stdout.write("".join("    " + line for line in tail))
        raise SystemExit(f"test-debian13: {what} failed (status {status}); all it printed is in {log}")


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
    run_logged(["debootstrap", "--variant=minbase", f"--include={BASE_PACKAGES}", SUITE, partial, mirror],
               os.path.join(cache, "debootstrap.log"), "debootstrap")
    open(os.path.join(partial, COMPLETE), "w").close()
    os.rename(partial, tree)
    say(f"tree made in {time.monotonic() - started:.0f} s")
    return tree


def git(args, **kwargs):
    """git, reading a repository that may belong to another user: run as root on a normal
    user's clone (su -c), git refuses it as not its own unless a global setting allows it,
    which only a configuration file can give to the git 2.39 of Debian 12."""
    with tempfile.TemporaryDirectory() as home:
        with open(os.path.join(home, ".gitconfig"), "w") as config:
            config.write("[safe]\n\tdirectory = *\n")
        env = dict(os.environ, HOME=home)
        env.pop("XDG_CONFIG_HOME", None)
        return subprocess.run(["git", *args], env=env, **kwargs)


def fresh_clone(tree, source):
    """The clone a newcomer would make, of what this repository has committed."""
    clone = tree + CLONE
    shutil.rmtree(clone, ignore_errors=True)
    git(["clone", "--quiet", "--no-hardlinks", source, clone], check=True)
    if git(["-C", source, "status", "--porcelain"], capture_output=True, text=True).stdout.strip():
        say("note: changes not committed in the repository are not in the clone, nor in its package")
    return clone


def in_tree(tree, script, timeout):
    """Runs the shell script as root inside the tree, in namespaces of its own.

    The tree's /proc, /dev, /sys, /run and /tmp exist only in the new mount namespace, and
    the PID namespace ends whatever the script left running (Xvfb, window managers) with
    it, also when this program is stopped or the time runs out (--kill-child).
    """
    t = shlex.quote(tree)
    mounts = f"""
        set -e
        mount -t proc proc {t}/proc
        mount --rbind /dev {t}/dev
        mount --rbind /sys {t}/sys
        mount -t tmpfs tmpfs {t}/run
        mount -t tmpfs -o mode=1777 tmpfs {t}/tmp
        cp /etc/resolv.conf {t}/etc/resolv.conf
        exec chroot {t} /usr/bin/env -i HOME=/root PATH={CHROOT_PATH} LANG=C.UTF-8 TERM=dumb \\
            CCACHE_DIR=/var/cache/brinova-ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache \\
            /bin/sh -c "$1"
    """
    try:
        return subprocess.run(["unshare", "--mount", "--pid", "--fork", "--kill-child", "--propagation", "private",
                               "/bin/sh", "-c", mounts, "in-tree", script], timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        say(f"stopped after {timeout // 60} minutes")
        return 1


def make_test(tree):
    say("make test on Debian 13, from a fresh clone")
    started = time.monotonic()
    status = in_tree(tree, f"cd {CLONE} && make test", MAKE_TEST_SECONDS)
    say(f"make test took {time.monotonic() - started:.0f} s and {'passed' if status == 0 else 'FAILED'}")
    return status == 0


def built_package(clone, cache):
    """The Debian package of the optimised build of the clone that was tested, made here by make package."""
    run_logged(["make", "-C", clone, "package"], os.path.join(cache, "package.log"), "make package")
    packages = glob.glob(os.path.join(clone, "build-release", "brinova_*.deb"))
    if len(packages) != 1:
        raise SystemExit(f"test-debian13: make package made {len(packages)} packages, not one")
    return packages[0]


# Installs the package with apt as a player would, starts the installed game under Xvfb
# as a new normal user, and waits for its main window and the levels the launcher gives
# it; the package, what it brought and the user are removed again so the tree stays a
# newcomer's. The display is one Xvfb finds free: X servers share their socket names
# with the machine outside the tree.
PACKAGE_CHECK = r"""
set -eu
deb=$1
cleanup() {
    [ -z "${game:-}" ] || kill $game 2>/dev/null || true
    [ -z "${xvfb:-}" ] || kill $xvfb 2>/dev/null || true
    apt-get purge -y brinova >/dev/null 2>&1 || true
    apt-get autoremove --purge -y >/dev/null 2>&1 || true
    userdel -r player >/dev/null 2>&1 || true
}
trap cleanup EXIT
apt-get install -y --no-install-recommends "$deb" >/tmp/apt.log 2>&1 || { tail -n 20 /tmp/apt.log; exit 1; }
userdel -r player >/dev/null 2>&1 || true
useradd --create-home player
Xvfb -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 3>/tmp/display >/tmp/xvfb.log 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s /tmp/display ] && break; sleep 0.1; done
[ -s /tmp/display ] || { echo "Xvfb did not start: $(cat /tmp/xvfb.log)"; exit 1; }
export DISPLAY=:$(cat /tmp/display)
su player -s /bin/sh -c "cd && DISPLAY=$DISPLAY exec brinova" >/tmp/brinova.log 2>&1 &
game=$!
window=
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --class brinova 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 $game 2>/dev/null || break
    sleep 0.2
done
[ -n "$window" ] || { echo "the installed game showed no window"; cat /tmp/brinova.log; exit 1; }
size=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p; s/.*Height: *//p' | tr '\n' x)
sleep 1
kill -0 $game 2>/dev/null || { echo "the installed game ended"; cat /tmp/brinova.log; exit 1; }
[ -f /home/player/.local/share/brinova/Levels.txt ] || { echo "the launcher gave the player no Levels.txt"; exit 1; }
echo "the installed game shows its window (${size%x}) on Debian 13"
"""


def package_check(tree, clone, cache):
    deb = built_package(clone, cache)
    say(f"installing {os.path.basename(deb)}, built on this machine, into Debian 13")
    os.makedirs(tree + PACKAGE_DIR, exist_ok=True)
    for old in glob.glob(tree + PACKAGE_DIR + "/*.deb"):
        os.remove(old)
    shutil.copy(deb, tree + PACKAGE_DIR)
    with open(tree + PACKAGE_DIR + "/check.sh", "w") as script:
        script.write(PACKAGE_CHECK)
    status = in_tree(tree, f"sh {PACKAGE_DIR}/check.sh {PACKAGE_DIR}/{os.path.basename(deb)}", PACKAGE_CHECK_SECONDS)
    say(f"the package {'installs and starts' if status == 0 else 'FAILED'} on Debian 13")
    return status == 0


@contextlib.contextmanager
def cache_lock(cache):
    """One run at a time uses the tree; a second one says what it waits for."""
    os.makedirs(cache, exist_ok=True)
    with open(os.path.join(cache, "lock"), "w") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            say(f"waiting for another run, which holds {cache}")
            fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def cannot_run():
    """Why this machine cannot make or enter the tree, or None."""
    if os.geteuid() != 0:
        return "making and entering a Debian 13 tree (debootstrap, unshare, chroot) takes root"
    for tool in ("debootstrap", "unshare", "git", "chroot"):
        if not shutil.which(tool):
            return f"{tool} is not installed"
    # Root of a container without CAP_SYS_ADMIN may not make namespaces or mount.
    probe = subprocess.run(["unshare", "--mount", "--pid", "--fork", "true"], capture_output=True, text=True)
    if probe.returncode != 0:
        return f"namespaces cannot be made here ({probe.stderr.strip()})"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", required=True, help="where the Debian 13 tree is kept between runs")
    parser.add_argument("--mirror", default="http://deb.debian.org/debian")
    parser.add_argument("--source", default=os.getcwd(), help="the repository to clone")
    args = parser.parse_args()

    reason = cannot_run()
    if reason:
        say(f"skipped: {reason}")
        return 0
    # Stopped from outside (CI's time limit, Ctrl-C), the run in the tree ends with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("test-debian13: stopped"))

    cache = os.path.abspath(args.cache)
    with cache_lock(cache):
        tree = make_tree(cache, args.mirror)
        clone = fresh_clone(tree, args.source)
        tested = make_test(tree)
        packaged = package_check(tree, clone, cache)
    return 0 if tested and packaged else 1


if __name__ == "__main__":
    sys.exit(main())
