"""The game and the terminal it is started on: a TERM that cannot show it, and
the locale's character set, checked from outside on pseudo-terminals."""
import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import ROOMS, SUSPECTS, WEAPONS, data_copy  # noqa: E402
from tmuxterm import Pane, cells  # noqa: E402

GAME = os.path.abspath(sys.argv.pop(1))
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
CLOCK = "2027-03-07 12:00:00"
PLAYERS = [("Ann", 5), ("Bob", 1), ("Cy", 6)]


def environment(**changes):
    env = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "TERM": "xterm-256color"}
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_on_pty(cwd, env, typed=b""):
    """Runs the game with its keyboard and screen on a new pseudo-terminal and
    its error stream on a pipe; returns (status, screen bytes, error text)."""
    master, slave = os.openpty()
    # Large enough for the board and its menus, so no size notice comes first.
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 100, 0, 0))
    proc = subprocess.Popen([GAME], stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                            cwd=cwd, env=env, close_fds=True)
    os.close(slave)
    screen = b""
    for chunk in typed:
        time.sleep(0.3)
        os.write(master, bytes([chunk]))
    deadline = time.time() + 20
    while time.time() < deadline:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            try:
                data = os.read(master, 65536)
            except OSError:  # the game has ended and closed its side
                break
            if not data:
                break
            screen += data
        elif proc.poll() is not None:
            break
    os.close(master)
    status = proc.wait(timeout=20)
    with proc.stderr:
        err = proc.stderr.read().decode("utf-8", "replace")
    return status, screen, err


class TermCheck(unittest.TestCase):
    def test_unset_empty_or_dumb_on_a_terminal_exits_with_a_reason(self):
        work = data_copy(self)
        for term in (None, "", "dumb"):
            with self.subTest(term=term):
                status, screen, err = run_on_pty(work, environment(TERM=term))
                self.assertEqual(status, 1)
                self.assertEqual(screen, b"", "nothing is drawn")
                lines = err.splitlines()
                self.assertEqual(len(lines), 1, err)
                self.assertRegex(lines[0], r"^murk: TERM .*cannot run here")

    def test_a_real_term_on_a_terminal_plays(self):
        work = data_copy(self)
        # RETURN at the title, then the end of input (Ctrl-D) at the next prompt.
        status, screen, err = run_on_pty(work, environment(), typed=b"\n\x04")
        self.assertEqual(status, 0, err)
        self.assertIn(b"\x1b[?1049h", screen)
        self.assertIn(b"Do you need instructions", screen)
        self.assertEqual(err, "")

    def test_a_pipe_needs_no_term(self):
        work = data_copy(self)
        for term in (None, "", "dumb"):
            with self.subTest(term=term):
                out = subprocess.run([GAME], input=b"\n", capture_output=True, cwd=work,
                                     env=environment(TERM=term), timeout=20)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertIn(b"M  U  R  K", out.stdout)
                self.assertIn(b"Do you need instructions", out.stdout)
                self.assertEqual(out.stderr, b"")

    def test_a_pipe_gets_the_same_bytes_in_any_locale(self):
        # To the title picture and the rules offer, whose blocks are glyphs.
        work = data_copy(self)
        outs = {}
        for locale in ("C.UTF-8", "C"):
            out = subprocess.run([GAME], input=b"\n", capture_output=True, cwd=work,
                                 env=environment(LANG=locale, LC_ALL=locale), timeout=20)
            self.assertEqual(out.returncode, 0, out.stderr)
            outs[locale] = out.stdout
        self.assertIn("\u2588".encode(), outs["C.UTF-8"])
        # Where the output was cut into writes depends on when the input came
        # (the screen leaves when the game would wait for it): only the
        # bytes count, not where one synchronized write ends and the next
        # begins.
        joint = b"\x1b[?2026l\x1b[?2026h"
        self.assertEqual(outs["C"].replace(joint, b""), outs["C.UTF-8"].replace(joint, b""))

    def test_unknown_argument_exits_2_with_one_line(self):
        out = subprocess.run([GAME, "--letters", "--bogus"], input=b"", capture_output=True,
                             env=environment(), timeout=20)
        self.assertEqual(out.returncode, 2)
        self.assertEqual(out.stdout, b"")
        self.assertEqual(out.stderr.decode().splitlines(),
                         ["murk: unknown argument '--bogus' (try 'murk --help')"])

    def test_bad_computers_or_pace_exit_2_with_one_line_before_anything_is_drawn(self):
        for arguments in (["--computer", "7"], ["--computer", "sharp,clever"],
                          ["--computer"], ["--pace", "soon"], ["--computer", "2", "--pace", "-5"]):
            out = subprocess.run([GAME] + arguments, input=b"", capture_output=True,
                                 env=environment(), timeout=20)
            self.assertEqual(out.returncode, 2, arguments)
            self.assertEqual(out.stdout, b"", arguments)
            lines = out.stderr.decode().splitlines()
            self.assertEqual(len(lines), 1, arguments)
            self.assertTrue(lines[0].startswith("murk: '--"), lines)


def stable_screen(pane, previous, timeout=20.0):
    """The screen once it has changed from `previous` and stopped changing."""
    deadline = time.time() + timeout
    last = None
    while time.time() < deadline:
        now = pane.screen(escapes=True)
        if now != previous and now == last:
            return now
        last = now
        time.sleep(0.15)
    raise AssertionError("the screen did not settle:\n" + (last or ""))


def play_game(locale, work, raw_log):
    """Plays the same game as far as the goodbye: three players, the rules read
    page by page, the first player accusing the solution. Returns the screen, with its colours,
    at every wait for the keyboard."""
    screens = []
    with Pane() as pane:
        pane.line("clear")
        pane.wait_for(r"^\$\s*$")
        pane._tmux("pipe-pane", "-t", "t", "-o", "cat >> '%s'" % raw_log)
        # The same clock, so the same deal, in both runs. A sanitizer build
        # accepts the preloaded clock only when told to.
        pane.line("cd %s && LC_ALL=%s LANG=%s ASAN_OPTIONS=verify_asan_link_order=0 "
                  "LD_PRELOAD=%s FAKETIME='%s' %s; echo STATUS=$?"
                  % (work, locale, locale, FAKETIME_LIB, CLOCK, GAME))

        def at(pattern):
            pane.wait_for(pattern)
            screen = stable_screen(pane, None)
            screens.append(screen)
            return pane.screen()

        at(r"Press \[return\] when ready")
        pane.keys("Enter")
        at(r"Do you need instructions")
        pane.line("y")
        shown = stable_screen(pane, screens[-1])
        while "Please enter player's name" not in shown:
            screens.append(shown)
            pane.keys("Enter")
            shown = stable_screen(pane, shown)
        held = set()
        for name, suspect in PLAYERS:
            at(r"Please enter player's name")
            pane.line(name)
            at(r"Please enter desired character:")
            pane.line(str(suspect))
        at(r"Please enter player's name")
        pane.line("x")
        for name, _ in sorted(PLAYERS, key=lambda p: p[1]):
            at(r"%s may press \[RETURN\]" % name)
            # A RETURN, and a second one if the screen still waits for it.
            pane.keys("Enter")
            try:
                pane.wait_for(r"When you are ready to copy your code", timeout=2)
            except AssertionError:
                pane.keys("Enter")
            hand = at(r"When you are ready to copy your code")
            held.update(l.strip() for l in hand.splitlines())
            pane.keys("Enter")
            at(r"When you are finished, please press")
            pane.keys("Enter")
        at(r"Ann:\s*$|Selection:")
        solution = [[n for n in names if n not in held][0] for names in (SUSPECTS, WEAPONS, ROOMS)]
        pane.line("A")
        for pattern, names, name in zip(
                (r"Enter suspect code:", r"Enter weapon code:", r"Enter room code:"),
                (SUSPECTS, WEAPONS, ROOMS), solution):
            at(pattern)
            pane.line(str(names.index(name) + 1))
        at(r"\(y/n\)")
        pane.line("y")
        at(r"Ann has correctly guessed the solution!")
        pane.keys("Enter")
        at(r"Ann defeated 2 players March 07, 2027\.")
        pane.keys("Enter")
        at(r"Thanks for Playing!")
        pane.keys("Enter")
        pane.wait_for(r"^STATUS=0$")
        pane._tmux("pipe-pane", "-t", "t")
    return screens


class AsciiLocale(unittest.TestCase):
    def test_c_locale_writes_only_ascii_in_the_same_colours_on_the_same_cells(self):
        runs = {}
        raw = {}
        for locale in ("C.UTF-8", "C"):
            work = data_copy(self)
            log = os.path.join(work, "pane-output")
            runs[locale] = play_game(locale, work, log)
            with open(log, "rb") as f:
                raw[locale] = f.read()

        self.assertTrue(any(b >= 0x80 for b in raw["C.UTF-8"]), "UTF-8 glyphs are drawn")
        strays = sorted(set(b for b in raw["C"] if b >= 0x80))
        self.assertEqual(strays, [], "bytes outside ASCII in the C locale")

        utf8, ascii_ = runs["C.UTF-8"], runs["C"]
        self.assertEqual(len(utf8), len(ascii_))
        self.assertGreater(len(utf8), 15)
        glyphs_replaced = set()
        for number, (u_screen, a_screen) in enumerate(zip(utf8, ascii_)):
            u_rows, a_rows = u_screen.splitlines(), a_screen.splitlines()
            self.assertEqual(len(u_rows), len(a_rows), "screen %d" % number)
            for y, (u_line, a_line) in enumerate(zip(u_rows, a_rows)):
                u_cells, a_cells = cells(u_line), cells(a_line)
                where = "screen %d, row %d:\n%s\n%s" % (
                    number, y, "".join(c[0] for c in u_cells), "".join(c[0] for c in a_cells))
                self.assertEqual(len(u_cells), len(a_cells), where)
                for x, ((u, u_fg, u_bg), (a, a_fg, a_bg)) in enumerate(zip(u_cells, a_cells)):
                    self.assertEqual((a_fg, a_bg), (u_fg, u_bg), "%s\ncolumn %d" % (where, x))
                    self.assertTrue(" " <= a <= "~", "%s\ncolumn %d: %r" % (where, x, a))
                    if u < "\x80":
                        self.assertEqual(a, u, "%s\ncolumn %d" % (where, x))
                    else:
                        # A blank stays blank, and only a blank.
                        self.assertEqual(a == " ", u.isspace(), "%s\ncolumn %d" % (where, x))
                        glyphs_replaced.add(u)
        # The board, the pictures and the rules were all on show.
        self.assertTrue({"☻", "▌", "▓", "↑", "▀", "▄", "█"} <= glyphs_replaced, glyphs_replaced)


if __name__ == "__main__":
    unittest.main()
