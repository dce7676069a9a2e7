#!/usr/bin/python3
"""Some end-to-end cases as a newcomer runs them, so that a run as root cannot pass them by
its own privileges: makes a temporary normal user with a private home directory, sudo for
mounting (as make setup asks for sudo), and runs the cases in that user's login environment
(a normal user's PATH, no locale set) from a clone in "~/my games/brinova". Skipped unless
run as root.

Usage: as_user.py path/to/brinova
"""

import os
import pwd
import shlex
import shutil
import signal
import subprocess
import sys
import time

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.session import Work, fail, is_root, skip, wait_until  # noqa: E402

E2E = os.path.dirname(os.path.abspath(__file__))
PATH = "/usr/sbin:/usr/bin:/sbin:/bin"
# The user's name carries the id of the run that made it: one whose run was killed (by
# ctest's timeout, say) is removed by the next run.
PREFIX = "brinova-e2e-"
# The record entry, the level editor and read-only and full files, the editor under
# openbox: the cases whose windows and files a normal user once failed to reach. The
# window-manager row runs in a D-Bus session of its own, as its ctest case does.
CASES = [
    ["record.py"],
    ["faults.py", "readonly_record"],
    ["faults.py", "readonly_add_level"],
    ["faults.py", "disk_full_add_level"],
    ["wm.py", "openbox"],
]
SESSION = {"wm.py": ["dbus-run-session", "--"]}


def living_processes_of(uid):
    """The ids of the processes running as uid, zombies left out (they hold nothing)."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.stat(f"/proc/{entry}").st_uid != uid:
                    continue
                with open(f"/proc/{entry}/stat") as status:
                    if status.read().rsplit(")", 1)[1].split()[0] != "Z":
                        found.append(int(entry))
            except (OSError, IndexError):
                pass  # ended while we looked
    return found


def remove_user(user):
    """Ends the user's processes by their ids, then removes the user, its home and its sudo
    rule. A case still running (its run was ended) gets SIGTERM and a few seconds for its own
    clean-up (its display, its mount); what lingers, or a dying session starts, gets SIGKILL."""
    try:
        uid = pwd.getpwnam(user).pw_uid
    except KeyError:
        uid = None
    started = time.monotonic()
    terminated = set()

    def all_ended():
        living = living_processes_of(uid)
        late = time.monotonic() - started >= 3
        for pid in living:
            if late or pid not in terminated:
                try:
                    os.kill(pid, signal.SIGKILL if late else signal.SIGTERM)
                except ProcessLookupError:
                    pass
                terminated.add(pid)
        return not living

    if uid is not None:
        wait_until(all_ended, 10, f"the processes of {user} did not end", interval=0.1)
    subprocess.run(["userdel", "--force", "--remove", user], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        os.remove(f"/etc/sudoers.d/{user}")
    except FileNotFoundError:
        pass


def run_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def main():
    os.environ["PATH"] = PATH
    if not is_root():
        skip("making a temporary user takes root")
    if shutil.which("sudo") is None:
        fail("sudo is not installed (make setup installs it)")
    binary = os.path.realpath(sys.argv[1])
    work = Work()

    for old in (entry.pw_name for entry in pwd.getpwall()):
        number = old[len(PREFIX):]
        if old.startswith(PREFIX) and number.isdigit() and not run_alive(int(number)):
            remove_user(old)

    user = f"{PREFIX}{os.getpid()}"
    work.on_exit(lambda: remove_user(user))
    subprocess.run(["useradd", "--create-home", "--shell", "/bin/sh", user], check=True)
    home = pwd.getpwnam(user).pw_dir
    os.chmod(home, 0o700)
    rule = f"/etc/sudoers.d/{user}"
    with open(f"{rule}.new", "w") as file:
        file.write(f"{user} ALL=(root) NOPASSWD: /usr/bin/mount, /usr/bin/umount\n")
    os.chmod(f"{rule}.new", 0o440)
    if subprocess.run(["visudo", "-cqf", f"{rule}.new"]).returncode != 0:
        os.remove(f"{rule}.new")
        fail("the sudo rule does not parse")
    os.rename(f"{rule}.new", rule)

    games = os.path.join(home, "my games")
    clone = os.path.join(games, "brinova")
    os.makedirs(os.path.join(clone, "build"))
    os.makedirs(os.path.join(clone, "tests"))
    shutil.copy(binary, os.path.join(clone, "build", "brinova"))
    shutil.copytree(E2E, os.path.join(clone, "tests", "e2e"), ignore=shutil.ignore_patterns("__pycache__"))
    subprocess.run(["chown", "-R", f"{user}:", games], check=True)

    failed = False
    for script, *arguments in CASES:
        case = " ".join([script, *arguments])
        print(f"== as {user}: {case}", flush=True)
        command = [*SESSION.get(script, []), "/usr/bin/python3", f"tests/e2e/{script}", "build/brinova", *arguments]
        shell_line = "cd 'my games/brinova' && " + shlex.join(command)
        status = work.start(["runuser", "-l", user, "-c", shell_line]).popen.wait()
        # A case skipped here did not run as the user either.
        if status != 0:
            print(f"FAIL: {case} as {user} ended with {status}", flush=True)
            failed = True
    if failed:
        sys.exit(1)
    print("as a normal user: ok")


if __name__ == "__main__":
    main()
