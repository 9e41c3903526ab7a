"""The screen model against a terminal emulator nobody here wrote (pyte): a
scripted game on a pseudo-terminal shows, at every wait, the screen that the
full redraw of every screen shows, while writing a tenth of the bytes and
never clearing or scrolling after its first frame."""
import os
import pty
import resource
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import data_copy  # noqa: E402
from emulator import (TERMINALS, full_redraw_frames, game_env, modelled_frames,  # noqa: E402
                      peak_memory, read_to_wait, set_size)

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None

# A RETURN only a pipe waits for: at a look-away screen after the first, the
# game's two reads each wait for a line from a pipe, where on a terminal one
# RETURN goes on.
PIPE_ONLY = "\0pipe only"

# Three players: the private screens, walks of several steps, a suggestion,
# typing mistakes erased with Backspace, and wrong accusations until nobody
# is left.
ANSWERS = (["", "n", "Ann", "5", "Bob", "1", "Cy", "6", "x"] + [""] * 3 +
           ([PIPE_ONLY] + [""] * 3) * 2 +
           ["R"] + ["u"] * 6 + ["l"] * 6 + ["E"] +
           ["R"] + ["u", "u", "r", "r", "d"] + ["l"] * 6 + ["E"] +
           ["R", "r", "r", "r", "r", "r", "r", "u", "u", "u", "u", "u", "u", "S", "2", "3", "y",
            "", "", "E"] +
           ["A", "1", "1", "1", "y", ""] + ["A", "2\x7f3", "2", "2", "y", ""] +
           ["A", "3", "3", "3", "y", ""] + [""])


# The last row of a screen taller than the terminal, at the bottom; with
# --classic as it always read.
HINT = " more above: PgUp, Shift-Up, Home"
CLASSIC_HINT = " more above: PgUp, Home"


class AgainstTheFullRedraw(unittest.TestCase):
    def compare(self, width, height, notice, term="xterm-256color", classic=False):
        eight = TERMINALS[term][1]
        piped = ["" if a == PIPE_ONLY else a for a in ANSWERS]
        reference, full, _ = full_redraw_frames(BINARY, data_copy(self), piped, width, height,
                                                eight)
        # The pipe's wait for its second line, which a terminal does not make.
        reference = [frame for wait, frame in enumerate(reference)
                     if wait == 0 or ANSWERS[wait - 1] != PIPE_ONLY]
        typed = [a for a in ANSWERS if a != PIPE_ONLY]
        answers = ([""] if notice else []) + typed
        frames, written, whole_scrolls = modelled_frames(
            BINARY, data_copy(self), answers, width, height, term,
            ["--classic"] if classic else [])
        hint = CLASSIC_HINT if classic else HINT
        if notice:
            self.assertIn("This terminal is %d x %d; Murk needs at least 80 x 40" % (width, height),
                          frames[0][2].replace("\n", " ").replace("  ", " "))
            frames = frames[1:]
        self.assertEqual(len(frames), len(reference))
        self.assertGreater(len(frames), 60)
        hinted = 0
        for wait, (ours, theirs) in enumerate(zip(frames, reference)):
            last = "".join(c[0] for c in ours[0][-1])
            # Only the hint of its kind: one that names other keys fails below.
            if last.startswith(hint):
                # A screen taller than the terminal: its last rows but one,
                # and the last row says more is above.
                hinted += 1
                ours = (ours[0][:-1], (ours[1][0], ours[1][1] + 1), ours[2])
                theirs = (theirs[0][1:], theirs[1], theirs[2])
            if ours[0] != theirs[0] or ours[1] != theirs[1]:
                bad = [(y, x, ours[0][y][x], theirs[0][y][x]) for y in range(height)
                       for x in range(width) if ours[0][y][x] != theirs[0][y][x]]
                self.fail("%s: wait %d (after %r) differs at %d cells, first %r; cursor %r vs %r\n"
                          "ours:\n%s\nfull redraw:\n%s"
                          % (term, wait, typed[max(wait - 1, 0):wait + 1],
                             len(bad), bad[:3], ours[1], theirs[1], ours[2], theirs[2]))
        # After the first frame nothing is cleared, and the whole screen never
        # scrolls (which would feed the scrollback); regions and lines
        # inserted or deleted move rows instead.
        first = written.index(b"\x1b[?2026l")
        rest = written[first:]
        for forbidden in (b"\x1b[2J", b"\x1b[3J", b"\x1bD", b"\x1bE"):
            self.assertNotIn(forbidden, rest)
        self.assertEqual(whole_scrolls, 0)
        return len(written), full, hinted

    # The pipe's screens are the classic ones: with the aids the turn menu
    # also offers the cards key, which a pipe never shows, so the terminal
    # is compared under --classic.
    def test_at_100_by_60(self):
        # Classic: the pipe's screens, the reference, have no panel beside
        # the board, which a terminal this wide shows with the aids.
        ours, full, hinted = self.compare(100, 60, notice=False, classic=True)
        # Every screen fits: no row is given to the hint.
        self.assertEqual(hinted, 0)
        print("\nwhole game: %d bytes redrawn whole, %d bytes with the model (%.1fx fewer)"
              % (full, ours, full / ours))
        self.assertGreaterEqual(full, 10 * ours)

    def test_at_80_by_30_after_the_size_notice(self):
        # Classic: at every wait the bottom of the full redraw, as it always
        # was. With the aids a walk taller than the terminal rests its view on
        # the token instead (the terminal layer's tests see that).
        _, _, hinted = self.compare(80, 30, notice=True, classic=True)
        # The board and the code list are taller than 30 rows.
        self.assertGreater(hinted, 10)

    def test_other_terminal_types(self):
        # screen has no background-colour erase, so every cell the default
        # colours would show must be written; linux has it; both have eight
        # colours.
        for term in ("screen", "linux"):
            for width, height, notice in ((100, 60, False), (80, 30, True)):
                with self.subTest(term=term, size=(width, height)):
                    self.compare(width, height, notice, term, classic=True)


class BoundedMemory(unittest.TestCase):
    """A megabyte of junk typed at the accusation's suspect prompt costs a
    redraw a character; the output is handed on or applied to the screen model
    as it comes, so memory stays bounded."""

    def check(self, on_terminal, junk):
        answers = ["", "n", "Ann", "5", "x", "", "", "", "A"]
        peak, status = peak_memory(BINARY, data_copy(self), answers, b"q" * junk, on_terminal)
        print("\npeak memory %s: %.1f MB" % ("on a terminal" if on_terminal else "on pipes",
                                            peak / 1e6))
        self.assertEqual(status, 0)
        self.assertLess(peak, 64 << 20)

    def test_on_a_terminal(self):
        self.check(True, 1 << 20)

    def test_on_pipes(self):
        # A pipe takes every redraw: 128 KB of junk is 256 MB of output, all
        # of it held until the next wait if nothing were handed on early, and
        # this test reads it all.
        self.check(False, 1 << 17)


class AbsurdSize(unittest.TestCase):
    """A terminal of 65535 x 65535 under a memory limit: the game is laid out
    on as many cells as its model keeps, plays on and ends as usual."""

    def test_65535_by_65535_under_a_memory_limit(self):
        data = data_copy(self)
        pid, fd = pty.fork()
        if pid == 0:
            set_size(0, 65535, 65535)
            limit = 1 << 30
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
            os.chdir(data)
            os.execve(BINARY, [BINARY], game_env())
        try:
            shown = b""
            for answer in (b"\r", b"n\r", None):
                out, ended = read_to_wait(fd, pid, timeout=60)
                self.assertFalse(ended, shown[-300:])
                shown += out
                if answer is not None:
                    os.write(fd, answer)
            self.assertIn(b"Press [return] when ready", shown)
            self.assertIn(b"instructions", shown)
            with open("/proc/%d/status" % pid) as f:
                peak = [int(l.split()[1]) * 1024 for l in f if l.startswith("VmHWM:")][0]
            print("\npeak memory at 65535 x 65535: %.1f MB" % (peak / 1e6))
            self.assertLess(peak, 256 << 20)
            os.write(fd, b"\x04")
            while True:
                try:
                    if not os.read(fd, 1 << 16):
                        break
                except OSError:
                    break
            _, status = os.waitpid(pid, 0)
            self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        finally:
            try:
                os.kill(pid, 9)
            except OSError:
                pass
            os.close(fd)


class Signals(unittest.TestCase):
    def test_sigterm_ends_a_game_whose_terminal_is_not_read(self):
        pid, fd = pty.fork()
        if pid == 0:
            set_size(0, 100, 50)
            os.chdir(data_copy(self))
            os.execve(BINARY, [BINARY], game_env())
        try:
            read_to_wait(fd, pid)
            # Ctrl-S: the terminal takes no more output, so the echo of the
            # next key blocks the game in write(2).
            os.write(fd, b"\x13")
            time.sleep(0.2)
            os.write(fd, b"x")
            time.sleep(0.3)
            os.kill(pid, signal.SIGTERM)
            deadline = time.time() + 5
            status = None
            while time.time() < deadline and status is None:
                done, status_word = os.waitpid(pid, os.WNOHANG)
                if done:
                    status = os.waitstatus_to_exitcode(status_word)
                time.sleep(0.05)
            self.assertEqual(status, 143)
        finally:
            try:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            except OSError:
                pass
            os.close(fd)


if __name__ == "__main__":
    unittest.main()
