"""A test run's frame: failing and skipping, the one polling wait, its work directory and processes."""

import atexit
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


# ctest's timeout, Ctrl+C, a closed terminal: each ends a test, with its clean-up.
ENDING_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def fail(message):
    """Ends the test as failed: prints "FAIL: message" to stderr and exits with 1."""
    print(f"FAIL: {message}", file=sys.stderr, flush=True)
    sys.exit(1)


def skip(message):
    """Ends a test that cannot run here; ctest counts the exit code 77 as skipped."""
    print(f"SKIP: {message}", flush=True)
    sys.exit(77)


def wait_until(predicate, timeout=10.0, message="a condition never held", interval=0.05):
    """Calls predicate until it returns something truthy, and returns that.

    When timeout seconds pass first, fails the test with message (a string, or a callable
    giving one, for a message that tells what was there instead). The predicate gets one
    more call after the deadline, so a slow machine that reached the state while the last
    interval slept still passes.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            fail(message() if callable(message) else message)
        time.sleep(interval)


def is_root():
    return os.geteuid() == 0


def as_root(argv, **run_kwargs):
    """Runs argv as root: directly when the tests run as root, else through sudo as make setup
    does, without a prompt (nobody could answer one under ctest). Returns the CompletedProcess."""
    command = list(argv) if is_root() else ["sudo", "-n", *argv]
    return subprocess.run(command, **run_kwargs)


class Process:
    """A process the work directory started, known by its id alone."""

    def __init__(self, popen):
        self.popen = popen
        self.pid = popen.pid

    def alive(self):
        return self.popen.poll() is None

    def end(self, hard=False, grace=2.0):
        """Ends the process and reaps it: SIGTERM and up to `grace` seconds to go, then SIGKILL.
        With hard, SIGKILL at once (a process known to hang on its way out)."""
        if self.alive():
            if hard:
                self.popen.kill()
            else:
                self.popen.terminate()
            try:
                self.popen.wait(grace)
            except subprocess.TimeoutExpired:
                self.popen.kill()
        try:
            self.popen.wait(grace)
        except subprocess.TimeoutExpired:
            pass  # unkillable (stuck in the kernel): nothing more can be done from here


class Work:
    """The temporary work directory of one test, /tmp/brinova-e2e.XXXXXX, mode 0755.

    Under /tmp, not $TMPDIR: the unprivileged player must be able to reach it. `play` is the
    player's working directory, where a test writes its Levels.txt. On exit, on failure and
    on SIGTERM (ctest's timeout), SIGINT or SIGHUP it ends every process it started, last
    started first, runs the clean-ups registered with on_exit, and removes itself.
    """

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="brinova-e2e.", dir="/tmp")
        os.chmod(self.path, 0o755)
        self.play = os.path.join(self.path, "play")
        os.mkdir(self.play)
        self.processes = []
        self._on_exit = []
        self._closed = False
        self._starting = False
        self._deferred_signal = None
        atexit.register(self.close)
        for number in ENDING_SIGNALS:
            signal.signal(number, self._signalled)

    def _signalled(self, number, _frame):
        if self._starting:
            self._deferred_signal = number
            return
        # SystemExit unwinds the test, and atexit then runs close().
        sys.exit(128 + number)

    def file(self, *parts):
        """A path inside the work directory."""
        return os.path.join(self.path, *parts)

    def start(self, argv, **popen_kwargs):
        """Starts argv (subprocess.Popen's keywords pass through) and ends it on exit."""
        # A signal between the start and the record of the process would leave it running:
        # it waits until the process is recorded. (Blocking it instead would block it in
        # the process too, which inherits the mask.)
        self._starting = True
        try:
            process = Process(subprocess.Popen(argv, **popen_kwargs))
            self.processes.append(process)
        finally:
            self._starting = False
        if self._deferred_signal:
            sys.exit(128 + self._deferred_signal)
        return process

    def on_exit(self, cleanup):
        """Registers a callable run on exit, after the processes end, before the removal."""
        self._on_exit.append(cleanup)

    def close(self):
        if self._closed:
            return
        self._closed = True
        # A second signal (ctest's, or an impatient Ctrl+C) must not cut the clean-up short.
        for number in ENDING_SIGNALS:
            signal.signal(number, signal.SIG_IGN)
        for process in reversed(self.processes):
            process.end()
        for cleanup in reversed(self._on_exit):
            try:
                cleanup()
            except BaseException as error:  # one failed clean-up (a fail() too) must not keep the rest from running
                print(f"clean-up failed: {error!r}", file=sys.stderr)
        shutil.rmtree(self.path, ignore_errors=True)
