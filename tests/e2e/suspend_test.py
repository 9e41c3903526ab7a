"""Ctrl-Z on a pseudo-terminal, checked from outside: where the game leads its
terminal's session no shell could take it back, so the screen stays and one
line says so; with output stopped (Ctrl-S) the stop, and every signal that
ends the game, still take effect at once."""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from emulator import Screen  # noqa: E402
from pipegame import data_copy  # noqa: E402

GAME = os.path.abspath(sys.argv.pop(1))
WIDTH, HEIGHT = 100, 50
NOTICE = "Murk cannot be suspended here: no shell in this terminal would take it back."
RESTORE = b"\x1b[?1049l"


def game_env():
    # No preloaded clock: nothing here shows a date, and a sanitizer build
    # wants its runtime first.
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
            "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def set_size(fd):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", HEIGHT, WIDTH, 0, 0))


def proc_field(pid, name):
    """The process's state letter ("state") or current system call number
    ("syscall"); None when it cannot be read."""
    try:
        if name == "state":
            with open("/proc/%d/stat" % pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/syscall" % pid) as f:
            return f.read().split()[0]
    except (OSError, IndexError):
        return None


def kill_if_left(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def wait_until(condition, what, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.01)
    raise AssertionError("timed out waiting for " + what)


class Terminal:
    """The master side of the game's pseudo-terminal, read into an emulator."""

    def __init__(self, master):
        self.master = master
        self.screen = Screen(WIDTH, HEIGHT)
        self.raw = b""

    def pump(self, timeout=0.01):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                data = os.read(self.master, 1 << 16)
            except OSError:
                data = b""
            self.raw += data
            self.screen.feed(data)
            return bool(data)
        return True

    def wait_for(self, text, timeout=20.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.screen.text():
                return self.screen.text()
            if not self.pump(0.05):
                break
        raise AssertionError("timed out waiting for %r; screen:\n%s" % (text, self.screen.text()))

    def drain(self):
        """Reads to the end of what the game wrote."""
        deadline = time.time() + 20
        while self.pump(0.1) and time.time() < deadline:
            pass

    def type(self, data):
        os.write(self.master, data)

    def rows(self):
        return self.screen.text().split("\n")


def start_as_session_leader(test):
    """The game alone on a new pseudo-terminal, leading its session."""
    data = data_copy(test)
    pid, master = pty.fork()
    if pid == 0:
        try:
            set_size(0)
            os.chdir(data)
            os.execve(GAME, [GAME], game_env())
        finally:
            os._exit(127)
    test.addCleanup(os.close, master)
    test.addCleanup(kill_if_left, pid)
    return pid, Terminal(master)


def start_under_a_shell(test):
    """The game in the foreground group of a new pseudo-terminal, under a
    session leader that, as a shell would, reports on a pipe its pid, each
    stop and its end: "game PID", "stopped", "exited STATUS"."""
    data = data_copy(test)
    report_r, report_w = os.pipe()
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.close(report_r)
            set_size(0)
            game = os.fork()
            if game == 0:
                os.setpgid(0, 0)
                signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                os.tcsetpgrp(0, os.getpid())
                signal.signal(signal.SIGTTOU, signal.SIG_DFL)
                os.close(report_w)
                os.chdir(data)
                os.execve(GAME, [GAME], game_env())
            try:
                os.setpgid(game, game)
            except OSError:
                pass
            os.write(report_w, b"game %d\n" % game)
            while True:
                _, status = os.waitpid(game, os.WUNTRACED)
                if os.WIFSTOPPED(status):
                    os.write(report_w, b"stopped\n")
                    continue
                code = (os.WEXITSTATUS(status) if os.WIFEXITED(status)
                        else 128 + os.WTERMSIG(status))
                os.write(report_w, b"exited %d\n" % code)
                break
        finally:
            os._exit(0)
    os.close(report_w)
    test.addCleanup(os.close, master)
    test.addCleanup(os.close, report_r)
    reports = Reports(report_r)
    game = int(reports.next().split()[1])
    test.addCleanup(os.waitpid, pid, 0)
    test.addCleanup(kill_if_left, game)
    return game, Terminal(master), reports


class Reports:
    def __init__(self, fd):
        self.fd = fd
        self.buffer = b""

    def next(self, timeout=20.0):
        deadline = time.time() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.time()
            ready, _, _ = select.select([self.fd], [], [], max(left, 0))
            if not ready:
                raise AssertionError("no report in %.0f s" % timeout)
            chunk = os.read(self.fd, 256)
            if not chunk:
                raise AssertionError("the reporter ended")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()


class SessionLeader(unittest.TestCase):
    def test_ctrl_z_keeps_the_screen_says_why_on_one_line_and_the_game_goes_on(self):
        pid, term = start_as_session_leader(self)
        term.wait_for("Press [return] when ready")
        term.type(b"\r")
        term.wait_for("Do you need instructions")
        wait_until(lambda: proc_field(pid, "state") == "S", "the game to wait for keys")
        term.pump(0.05)
        before = term.rows()
        raw_before = len(term.raw)

        term.type(b"\x1a")
        term.wait_for(NOTICE)
        rows = term.rows()
        self.assertEqual(rows[HEIGHT - 1].rstrip(), NOTICE)
        self.assertEqual(rows[:HEIGHT - 1], before[:HEIGHT - 1])
        self.assertNotIn(RESTORE, term.raw[raw_before:], "the terminal was given back")
        self.assertNotEqual(proc_field(pid, "state"), "T")

        # The next key takes the line away and is the game's as any key is.
        term.type(b"n\r")
        term.wait_for("Please enter player's name")
        self.assertNotIn(NOTICE, term.screen.text())
        term.type(b"x\r")
        term.wait_for("Have a nice day")
        term.type(b"\r")
        term.drain()
        _, status = os.waitpid(pid, 0)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        self.assertTrue(term.raw.endswith(RESTORE))


class OutputStopped(unittest.TestCase):
    """Ctrl-S, then a key whose echo blocks the game in write(2): each way
    out still takes effect at once. A signal key typed restarts the output
    (the line discipline does that with IXON), a signal sent does not: the
    stop sent is the one that found the game's handler blocked."""

    CASES = [
        ("SIGTSTP sent, then SIGTERM", None, signal.SIGTSTP, 143),
        ("Ctrl-Z, then SIGTERM", b"\x1a", None, 143),
        ("Ctrl-C", b"\x03", None, 130),
        ("SIGTERM", None, signal.SIGTERM, 143),
        ("SIGHUP", None, signal.SIGHUP, 129),
    ]

    def test_every_way_out_takes_effect_while_output_is_stopped(self):
        for what, key, sig, status in self.CASES:
            with self.subTest(what):
                game, term, reports = start_under_a_shell(self)
                term.wait_for("Press [return] when ready")
                term.type(b"\r")
                term.wait_for("Do you need instructions")
                term.type(b"\x13")
                term.type(b"y")
                wait_until(lambda: proc_field(game, "syscall") in ("1", "20"),
                           "the game to block in write")
                if key is not None:
                    term.type(key)
                if sig is not None:
                    os.kill(game, sig)
                if sig == signal.SIGTSTP or key == b"\x1a":
                    self.assertEqual(reports.next(), "stopped")
                    os.kill(game, signal.SIGTERM)
                    os.kill(game, signal.SIGCONT)
                self.assertEqual(reports.next(), "exited %d" % status)


if __name__ == "__main__":
    unittest.main()
