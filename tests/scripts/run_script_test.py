#!/usr/bin/env python3
"""scripts/run.sh as a developer uses it: started in a terminal, a bitmap copied
to the browser's file and a JPEG to Windows' copy of the desktop background that
it prints, both archived, then ended with Ctrl-C typed into that terminal, or
with SIGTERM sent to the script, or with Ctrl-C while its output goes through
tee ("scripts/run.sh 2>&1 | tee run.log"), which the Ctrl-C ends as well, so the
script's output is a pipe without a reader. Every way Tapestra must end the
orderly way and write all six keys of its settings, and the script must say so
(through the terminal when its output is gone) only when it happened.

Each case runs the script under a pseudo-terminal of its own (the script is the
terminal's foreground process group, as in a shell) on a scratch run folder
given through TAPESTRA_RUN_DIR, so a developer's build/run is left alone.

    tests/scripts/run_script_test.py [ctrl-c|sigterm|ctrl-c-tee ...]   (none: all)
"""
import contextlib
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
JPEG = os.path.join(ROOT, "tests", "win", "fixtures", "quadrants.jpg")
SETTING_KEYS = ["GrStart", "GrEnd", "FileExists", "FileAgeL", "FileAgeH", "SaveDir"]
START_TIMEOUT = 600  # set-up, build and bed on a cold machine
CAPTURE_TIMEOUT = 60
END_TIMEOUT = 60
TEARDOWN_TIMEOUT = 60  # the orderly end (20 s at most), then the bed's teardown (about 30 s at most)


class ScriptFailure(Exception):
    pass


class Terminal:
    """The script running on the slave side of a pseudo-terminal."""

    def __init__(self, argv, env):
        self.output = b""
        self.run_dir = env["TAPESTRA_RUN_DIR"]
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(ROOT)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.status = None

    def text(self):
        return self.output.decode("utf-8", "replace")

    def pump(self, seconds):
        """Reads what the script prints for up to `seconds`; False once it has ended."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return True
            ready, _, _ = select.select([self.master], [], [], min(left, 0.2))
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:  # EIO: the slave side is closed
                    chunk = b""
                if not chunk:
                    return self.reap(END_TIMEOUT)
                self.output += chunk
            elif self.reap(0) is False:
                return False

    def reap(self, seconds):
        deadline = time.monotonic() + seconds
        while self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
                break
            if time.monotonic() >= deadline:
                return True
            time.sleep(0.1)
        return False

    def wait_for(self, pattern, seconds):
        deadline = time.monotonic() + seconds
        while True:
            match = re.search(pattern, self.text())
            if match:
                return match
            left = deadline - time.monotonic()
            if left <= 0 or not self.pump(min(left, 1.0)):
                match = re.search(pattern, self.text())
                if match:
                    return match
                raise ScriptFailure(f"the script never printed /{pattern}/")

    def type_ctrl_c(self):
        # The terminal's own interrupt character: the line discipline turns it
        # into SIGINT for the whole foreground process group.
        os.write(self.master, b"\x03")

    def run_until_ended(self, seconds):
        deadline = time.monotonic() + seconds
        while self.status is None and time.monotonic() < deadline:
            self.pump(min(1.0, deadline - time.monotonic()))
        return self.status is not None

    def stop(self):
        """Ends the script without leaving its run behind. SIGTERM lets it end
        Tapestra and tear its Wine bed down; only when that takes too long is it
        killed, with what it started, and then the bed (wineserver, the Wine
        processes and Xvfb live in sessions of their own) is torn down here."""
        if self.status is not None:
            return
        os.kill(self.pid, signal.SIGTERM)
        if self.run_until_ended(TEARDOWN_TIMEOUT):
            return
        # The script leads its own session and process group (pty.fork).
        with contextlib.suppress(ProcessLookupError):
            os.killpg(self.pid, signal.SIGKILL)
        self.reap(10)
        tear_down_beds(self.run_dir)

    def finish(self, seconds):
        if not self.run_until_ended(seconds):
            self.stop()
            raise ScriptFailure(f"the script did not end within {seconds} s")
        # What the script printed after it ended.
        while True:
            try:
                ready, _, _ = select.select([self.master], [], [], 0.2)
                if not ready:
                    break
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            self.output += chunk
        os.close(self.master)
        return os.waitstatus_to_exitcode(self.status)


def tear_down_beds(run_dir):
    """Tears down the Wine bed that a killed run of the script on `run_dir`
    left, found by the environment its processes inherited from the script,
    with the bed's own teardown."""
    beds = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                env = dict(entry.decode("utf-8", "replace").partition("=")[::2]
                           for entry in environ.read().split(b"\0") if entry)
            with open(f"/proc/{pid}/comm") as comm:
                name = comm.read().strip()
        except OSError:  # ended meanwhile, or not ours
            continue
        if env.get("TAPESTRA_RUN_DIR") != run_dir or "WINE_ENV_RUN_DIR" not in env:
            continue
        # Empty unless found: never a WINEPREFIX that this test itself runs with.
        bed = beds.setdefault(env["WINE_ENV_RUN_DIR"], {"WINEPREFIX": "", "WINE_ENV_XVFB_PID": ""})
        if name == "Xvfb":
            bed["WINE_ENV_XVFB_PID"] = pid
        if "WINEPREFIX" in env:
            bed["WINEPREFIX"] = env["WINEPREFIX"]
    for bed_dir, variables in beds.items():
        subprocess.run(["bash", "-c", ". scripts/wine-env.sh && wine_env_teardown"], cwd=ROOT,
                       env=dict(os.environ, WINE_ENV_RUN_DIR=bed_dir, **variables),
                       stdin=subprocess.DEVNULL, timeout=TEARDOWN_TIMEOUT, check=False)


def bitmap(width=8, height=8):
    """A 24-bit bottom-up bitmap file with a pattern of colours."""
    stride = (width * 3 + 3) & ~3
    rows = b"".join(
        bytes(v for x in range(width) for v in ((x * 30) % 256, (y * 30) % 256, 128)).ljust(stride, b"\0")
        for y in range(height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def copy_and_wait_archived(terminal, picture, target, archive, scratch):
    """Puts `picture` at `target` in one step and waits until the archive holds it."""
    staged = os.path.join(scratch, "staged")
    with open(staged, "wb") as out:
        out.write(picture)
    os.replace(staged, target)
    deadline = time.monotonic() + CAPTURE_TIMEOUT
    while time.monotonic() < deadline:
        terminal.pump(0.5)
        for name in os.listdir(archive):
            with open(os.path.join(archive, name), "rb") as copy:
                if copy.read() == picture:
                    return
    raise ScriptFailure(f"the picture copied to {target} was never archived")


def read_settings(path):
    if not os.path.exists(path):
        return None
    settings = {}
    section = None
    with open(path, "rb") as ini:
        for raw in ini.read().decode("cp932", "replace").splitlines():
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
            elif "=" in line and section == "General":
                key, value = line.split("=", 1)
                settings[key] = value
    return settings


CASES = ("ctrl-c", "sigterm", "ctrl-c-tee")


def run_case(how, scratch):
    run_dir = os.path.join(scratch, "run")
    env = dict(os.environ)
    env["TAPESTRA_RUN_DIR"] = run_dir
    # A private display, as on a machine with no X server.
    env.pop("DISPLAY", None)
    env["TERM"] = "dumb"
    tee_log = os.path.join(scratch, "run.log")
    if how == "ctrl-c-tee":
        # One process group, as a shell without job control runs a pipeline: the
        # Ctrl-C reaches the script and tee alike.
        argv = ["bash", "-c", 'bash scripts/run.sh 2>&1 | tee "$1"', "run.sh", tee_log]
    else:
        argv = ["bash", "scripts/run.sh"]
    terminal = Terminal(argv, env)
    try:
        watched = terminal.wait_for(r"Watched file:\s+(.+?\.bmp)\r?\n", START_TIMEOUT).group(1)
        desktop = terminal.wait_for(r"Desktop copy:\s+(.+?)\r?\n", 10).group(1)
        archive = terminal.wait_for(r"Archive folder:\s+(.+?)\r?\n", 10).group(1).rstrip("/")
        terminal.wait_for(r"Ctrl-C ends Tapestra", 10)
        if os.path.realpath(archive) != os.path.realpath(os.path.join(run_dir, "archive")):
            raise ScriptFailure(f"the archive folder {archive} is not in the run folder {run_dir}")

        copy_and_wait_archived(terminal, bitmap(), watched, archive, scratch)
        with open(JPEG, "rb") as jpeg:
            copy_and_wait_archived(terminal, jpeg.read(), desktop, archive, scratch)
        # The notice is up now; give the watchers a moment to settle after their captures.
        terminal.pump(2)

        if how == "sigterm":
            os.kill(terminal.pid, signal.SIGTERM)
        else:
            terminal.type_ctrl_c()
        code = terminal.finish(END_TIMEOUT)
    except BaseException:
        terminal.stop()
        sys.stderr.write(terminal.text())
        raise

    settings = read_settings(os.path.join(run_dir, "option.ini")) or {}
    missing = [key for key in SETTING_KEYS if key not in settings]
    problems = []
    if missing:
        problems.append(f"option.ini lacks {', '.join(missing)} (it holds {sorted(settings)})")
    elif settings.get("FileExists") != "1":
        problems.append(f"option.ini says FileExists={settings.get('FileExists')} after a capture")
    if "Tapestra ended; settings written to" not in terminal.text():
        problems.append("the script did not report Tapestra ended and its settings written")
    if how == "ctrl-c-tee":
        # The pipeline's status is tee's, which the Ctrl-C ended; what tee kept
        # is what the script printed until then.
        with open(tee_log, encoding="utf-8", errors="replace") as log:
            if "Ctrl-C ends Tapestra" not in log.read():
                problems.append("tee did not get the script's output")
    elif code != 0:
        problems.append(f"the script exited with {code}")
    if problems:
        sys.stderr.write(terminal.text())
        raise ScriptFailure("; ".join(problems))


def main():
    cases = sys.argv[1:] or list(CASES)
    failed = 0
    for how in cases:
        if how not in CASES:
            print(f"run_script_test: no case called {how}", file=sys.stderr)
            return 2
        scratch = tempfile.mkdtemp(prefix="run-script-", dir=os.path.join(ROOT, "build"))
        started = time.monotonic()
        try:
            run_case(how, scratch)
            print(f"ok   run.sh ended by {how}: both pictures archived, option.ini holds the six keys "
                  f"({time.monotonic() - started:.0f} s)")
        except ScriptFailure as failure:
            failed += 1
            print(f"FAIL run.sh ended by {how}: {failure}")
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
