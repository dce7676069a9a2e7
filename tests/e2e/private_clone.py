#!/usr/bin/python3
"""The end-to-end scripts and the game as they lie in a clone under a private directory
(mode 0700, as root's home or a mktemp -d) whose path holds a space: the play test must
still pass, although the unprivileged player cannot enter the clone.

Usage: private_clone.py path/to/brinova
"""

import os
import shutil
import sys

# No compiled files in the clone: it may be read-only, or another user's.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness.session import Work  # noqa: E402

E2E = os.path.dirname(os.path.abspath(__file__))


def main():
    binary = os.path.realpath(sys.argv[1])
    work = Work()
    private = work.file("private")
    os.mkdir(private, 0o700)
    clone = os.path.join(private, "my clone")
    os.makedirs(os.path.join(clone, "build"))
    os.makedirs(os.path.join(clone, "tests"))
    shutil.copy(binary, os.path.join(clone, "build", "brinova"))
    shutil.copytree(E2E, os.path.join(clone, "tests", "e2e"), ignore=shutil.ignore_patterns("__pycache__"))
    play = work.start(["/usr/bin/python3", os.path.join(clone, "tests", "e2e", "play.py"),
                       os.path.join(clone, "build", "brinova")])
    sys.exit(play.popen.wait())


if __name__ == "__main__":
    main()
