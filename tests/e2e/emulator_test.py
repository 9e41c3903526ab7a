"""The screen model against a terminal emulator nobody here wrote (pyte): a
scripted game on a pseudo-terminal shows, at every wait, the screen that the
full redraw of every screen shows, while writing a tenth of the bytes and
never clearing or scrolling after its first frame."""
import os
import pty
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import data_copy  # noqa: E402
from emulator import (TERMINALS, full_redraw_frames, game_env, modelled_frames,  # noqa: E402
                      peak_memory, read_to_wait, set_size)

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None

# Three players: the private screens, walks of several steps, a suggestion,
# typing mistakes erased with Backspace, and wrong accusations until nobody
# is left.
ANSWERS = (["", "n", "Ann", "5", "Bob", "1", "Cy", "6", "x"] + [""] * 11 +
           ["R"] + ["u"] * 6 + ["l"] * 6 + ["E"] +
           ["R"] + ["u", "u", "r", "r", "d"] + ["l"] * 6 + ["E"] +
           ["R", "r", "r", "r", "r", "r", "r", "u", "u", "u", "u", "u", "u", "S", "2", "3", "y",
            "", "", "E"] +
           ["A", "1", "1", "1", "y", ""] + ["A", "2\x7f3", "2", "2", "y", ""] +
           ["A", "3", "3", "3", "y", ""] + [""])


class AgainstTheFullRedraw(unittest.TestCase):
    def compare(self, width, height, notice, term="xterm-256color"):
        eight = TERMINALS[term][1]
        reference, full, _ = full_redraw_frames(BINARY, data_copy(self), ANSWERS, width, height,
                                                eight)
        answers = ([""] if notice else []) + ANSWERS
        frames, written, whole_scrolls = modelled_frames(BINARY, data_copy(self), answers, width,
                                                         height, term)
        if notice:
            self.assertIn("This terminal is %d x %d; Murk needs at least 80 x 40" % (width, height),
                          frames[0][2].replace("\n", " ").replace("  ", " "))
            frames = frames[1:]
        self.assertEqual(len(frames), len(reference))
        self.assertGreater(len(frames), 60)
        for wait, (ours, theirs) in enumerate(zip(frames, reference)):
            if ours[0] != theirs[0] or ours[1] != theirs[1]:
                bad = [(y, x, ours[0][y][x], theirs[0][y][x]) for y in range(height)
                       for x in range(width) if ours[0][y][x] != theirs[0][y][x]]
                self.fail("%s: wait %d (after %r) differs at %d cells, first %r; cursor %r vs %r\n"
                          "ours:\n%s\nfull redraw:\n%s"
                          % (term, wait, (([""] if notice else []) + ANSWERS)[wait - 1:wait + 1],
                             len(bad), bad[:3], ours[1], theirs[1], ours[2], theirs[2]))
        # After the first frame nothing is cleared, and the whole screen never
        # scrolls (which would feed the scrollback); regions and lines
        # inserted or deleted move rows instead.
        first = written.index(b"\x1b[?2026l")
        rest = written[first:]
        for forbidden in (b"\x1b[2J", b"\x1b[3J", b"\x1bD", b"\x1bE"):
            self.assertNotIn(forbidden, rest)
        self.assertEqual(whole_scrolls, 0)
        return len(written), full

    def test_at_100_by_60(self):
        ours, full = self.compare(100, 60, notice=False)
        print("\nwhole game: %d bytes redrawn whole, %d bytes with the model (%.1fx fewer)"
              % (full, ours, full / ours))
        self.assertGreaterEqual(full, 10 * ours)

    def test_at_80_by_30_after_the_size_notice(self):
        self.compare(80, 30, notice=True)

    def test_other_terminal_types(self):
        # screen has no background-colour erase, so every cell the default
        # colours would show must be written; linux has it; both have eight
        # colours.
        for term in ("screen", "linux"):
            for width, height, notice in ((100, 60, False), (80, 30, True)):
                with self.subTest(term=term, size=(width, height)):
                    self.compare(width, height, notice, term)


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
