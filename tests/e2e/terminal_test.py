"""The game in a real terminal: tmux runs the README's play command with a
fixed clock, and these tests play it with keys and read the screen back."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import ROOMS, SUSPECTS, WEAPONS  # noqa: E402
from tmuxterm import Pane, cells, ansi_of_windows  # noqa: E402
from emulator import full_redraw_frames  # noqa: E402

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLAY = os.path.join(TOP, "scripts", "play")
CLOCK = "2027-03-07 12:00:00"
# The fixed clock is preloaded straight into the game, rather than through the
# faketime wrapper, so that a signal reaches the game and nothing between it
# and the shell.
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"

# Starting squares and token colours of suspects 1 to 6.
TOKENS = {1: (19, 25, 14), 2: (21, 2, 13), 3: (2, 11, 10), 4: (8, 2, 9), 5: (26, 18, 12),
          6: (2, 16, 15)}


def setUpModule():
    # Build once, outside the fixed clock; the game meets the end of its input
    # at the title and ends at once.
    env = dict(os.environ, XDG_DATA_HOME=tempfile.mkdtemp(prefix="murk-warm-"))
    subprocess.run([PLAY], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=env,
                   check=True, timeout=900)


class Game:
    def __init__(self, pane):
        self.pane = pane
        self.data = pane.env["XDG_DATA_HOME"]

    def start(self, first_screen=r"Press \[return\] when ready", args=""):
        self.pane.line("clear; echo BEFORE; cd /; LD_PRELOAD=%s FAKETIME='%s' %s %s; echo STATUS=$?"
                       % (FAKETIME_LIB, CLOCK, PLAY, args))
        self.pane.wait_for(first_screen, timeout=120)

    def finished(self, status):
        self.pane.wait_for(r"^STATUS=%d$" % status)

    def assert_restored(self, test):
        p = self.pane
        test.assertEqual(p.flag("alternate_on"), "0")
        test.assertEqual(p.flag("cursor_flag"), "1")
        screen = p.screen()
        test.assertIn("BEFORE", screen)
        p.line("printf 'Z%sZ\\n' AFTER")
        p.wait_for(r"^ZAFTERZ$")
        line = [l for l in p.screen(escapes=True).splitlines() if "ZAFTERZ" in l and "printf" not in l][0]
        for glyph, fg, bg in cells(line):
            test.assertEqual((fg, bg), (None, None), "colours left behind: %r" % line)


def see_the_game_out(pane):
    """From an accusation's result to the goodbye, RETURN on each screen."""
    screen = pane.wait_for(r"correctly guessed|accusation was incorrect")
    pane.line("")
    if "correctly guessed" in screen:
        pane.wait_for(r"List of Winners")
        pane.line("")
    pane.wait_for(r"Thanks for [Pp]laying!")
    pane.line("")


def terminal(test, width=100, height=50):
    data = tempfile.mkdtemp(prefix="murk-data-")
    pane = Pane(env={"XDG_DATA_HOME": data}, width=width, height=height)
    test.addCleanup(pane.close)
    return Game(pane)


class WholeGame(unittest.TestCase):
    def test_scripted_game_from_title_to_goodbye(self):
        game = terminal(self)
        p = game.pane
        game.start()
        self.assertEqual(p.flag("alternate_on"), "1")
        p.keys("Enter")
        p.wait_for(r"Do you need instructions")
        p.line("n")
        players = [("Ann", 5), ("Bob", 1), ("Cy", 6)]
        for name, suspect in players:
            p.wait_for(r"Please enter player's name")
            p.line(name)
            p.wait_for(r"Please enter desired character:")
            p.line(str(suspect))
        p.wait_for(r"Please enter player's name")
        p.line("x")

        held = set()
        for name, suspect in sorted(players, key=lambda pl: pl[1]):
            p.wait_for(r"Will all players but %s look away" % name)
            # Nothing of the previous player's private screens survives.
            history = p.history()
            self.assertNotIn("You were dealt", history)
            self.assertNotIn("in disproving suggestions", history)
            self.assertNotIn("--  ", history)
            # One RETURN at every look-away screen, the first or a later one.
            p.keys("Enter")
            screen = p.wait_for(r"When you are ready to copy your code")
            hand = [l.strip() for l in screen.split("You were dealt the following cards:")[1]
                    .split("When you are ready")[0].splitlines() if l.strip()]
            self.assertEqual(len(hand), 6, screen)
            held.update(hand)
            p.keys("Enter")
            sheet = p.wait_for(r"When you are finished, please press")
            numbers = re.findall(r"--  (\d+)", sheet)
            self.assertEqual(sorted(int(n) for n in numbers), list(range(1, 22)), sheet)
            p.keys("Enter")
        history = p.history()
        self.assertNotIn("You were dealt", history)

        solution = [[n for n in names if n not in held] for names in (SUSPECTS, WEAPONS, ROOMS)]
        self.assertEqual([len(s) for s in solution], [1, 1, 1], held)

        # Miss Fairfax plays first; the board shows every token in its colour,
        # on black where the aids make tokens readable.
        p.wait_for(r"Ann:\s*$|Selection:")
        lines = p.screen(escapes=True).splitlines()
        for suspect, (x, y, colour) in TOKENS.items():
            row = cells(lines[y - 1])
            glyph, fg, bg = row[7 + 2 * (x - 1) + 1]
            self.assertEqual(glyph, "☻", "suspect %d at (%d, %d)" % (suspect, x, y))
            self.assertEqual((fg, bg), (ansi_of_windows(colour), ansi_of_windows(0)),
                             "suspect %d" % suspect)
            self.assertEqual(row[7 + 2 * (x - 1)][0], "▌")

        p.line("A")
        p.wait_for(r"Enter suspect code:")
        p.line(str(SUSPECTS.index(solution[0][0]) + 1))
        p.wait_for(r"Enter weapon code:")
        p.line(str(WEAPONS.index(solution[1][0]) + 1))
        p.wait_for(r"Enter room code:")
        p.line(str(ROOMS.index(solution[2][0]) + 1))
        p.wait_for(r"\(y/n\)")
        p.line("y")
        p.wait_for(r"Ann has correctly guessed the solution!")
        p.keys("Enter")
        screen = p.wait_for(r"Ann defeated 2 players March 07, 2027\.")
        self.assertIn("List of Winners in Years Past & Present:", screen)
        self.assertIn("THE WINNER IS", screen)
        p.keys("Enter")
        p.wait_for(r"Thanks for Playing!")
        p.keys("Enter")
        game.finished(0)
        game.assert_restored(self)
        with open(os.path.join(game.data, "murk", "winners.dat")) as f:
            self.assertEqual(f.read(), "Ann defeated 2 players March 07, 2027.\n")


class WaysOut(unittest.TestCase):
    def test_quit_at_first_name(self):
        game = terminal(self)
        game.start()
        game.pane.keys("Enter")
        game.pane.wait_for(r"Do you need instructions")
        game.pane.line("n")
        game.pane.wait_for(r"Please enter player's name")
        game.pane.line("x")
        game.pane.wait_for(r"Have a nice day")
        game.pane.keys("Enter")
        game.finished(0)
        game.assert_restored(self)

    def test_end_of_input(self):
        game = terminal(self)
        game.start()
        game.pane.keys("Enter")
        game.pane.wait_for(r"Do you need instructions")
        game.pane.keys("C-d")
        game.finished(0)
        game.assert_restored(self)

    def test_ctrl_c(self):
        game = terminal(self)
        game.start()
        game.pane.keys("Enter")
        game.pane.wait_for(r"Do you need instructions")
        game.pane.keys("C-c")
        game.finished(130)
        game.assert_restored(self)

    def test_ctrl_z_gives_the_screen_back_until_fg(self):
        game = terminal(self)
        p = game.pane
        # Started on its own, so that the shell's job control takes the stop.
        p.line("clear; echo BEFORE; cd /")
        p.line("LD_PRELOAD=%s FAKETIME='%s' %s" % (FAKETIME_LIB, CLOCK, PLAY))
        p.wait_for(r"Press \[return\] when ready", timeout=120)
        p.keys("Enter")
        p.wait_for(r"Do you need instructions")
        p.keys("C-z")
        p.wait_for(r"Stopped")
        self.assertEqual(p.flag("alternate_on"), "0")
        self.assertIn("BEFORE", p.screen())
        p.line("fg")
        p.wait_for(r"Do you need instructions")
        self.assertEqual(p.flag("alternate_on"), "1")
        p.line("n")
        p.wait_for(r"Please enter player's name")
        p.line("x")
        p.wait_for(r"Have a nice day")
        p.keys("Enter")
        p.wait_for(r"^\$\s*$")
        p.line("echo STATUS=$?")
        game.finished(0)
        game.assert_restored(self)

    def test_sigterm_and_sighup(self):
        for sig, status in (("TERM", 143), ("HUP", 129)):
            with self.subTest(sig=sig):
                game = terminal(self)
                game.start()
                pid = game_pid(game.data)
                subprocess.run(["kill", "-" + sig, str(pid)], check=True)
                game.finished(status)
                game.assert_restored(self)

    def test_missing_board_file(self):
        game = terminal(self)
        os.makedirs(os.path.join(game.data, "murk"))
        # A folder in place of the board file: it cannot be read as one.
        os.makedirs(os.path.join(game.data, "murk", "boardinfo.dat"))
        game.start()
        game.pane.keys("Enter")
        screen = game.pane.wait_for(r"^STATUS=1$")
        self.assertIn("!info_in.fail()", screen)
        game.assert_restored(self)


class TakeUp(unittest.TestCase):
    def test_killed_during_a_walk_then_taken_up_at_that_turn(self):
        game = terminal(self)
        p = game.pane
        game.start()
        p.keys("Enter")
        p.wait_for(r"Do you need instructions")
        p.line("n")
        p.wait_for(r"Please enter player's name")
        p.line("Ann")
        p.wait_for(r"Please enter desired character:")
        p.line("5")
        p.wait_for(r"Please enter player's name")
        p.line("x")
        for pattern in (r"Ann may press \[RETURN\]", r"copy your code, press \[RETURN\]",
                        r"When you are finished, please press \[RETURN\]"):
            p.wait_for(pattern)
            p.keys("Enter")
        p.wait_for(r"Selection:")
        turn_start = p.screen(escapes=True)
        p.line("R")
        rolled = re.search(r"Ann has (\d) moves left", p.wait_for(r"Ann has \d moves left")).group(1)
        p.wait_for(r"Please enter direction:")
        p.line("U")
        p.wait_for(r"Ann has %d moves left" % (int(rolled) - 1))
        subprocess.run(["kill", "-KILL", str(game_pid(game.data))], check=True)
        game.finished(137)
        journals = glob.glob(os.path.join(game.data, "murk", "unfinished-game-*.dat"))
        self.assertEqual(len(journals), 1)
        journal = journals[0]
        self.assertEqual(os.stat(journal).st_mode & 0o777, 0o600)

        p.line("clear; LD_PRELOAD=%s FAKETIME='%s' %s; echo STATUS=$?"
               % (FAKETIME_LIB, CLOCK, PLAY))
        screen = p.wait_for(r"Take it up \(y/n\)\?", timeout=120)
        self.assertIn("An unfinished game from March 07, 2027, 12:00,", screen)
        self.assertIn("Ann (Miss Fairfax)", screen)
        self.assertIn("at the start of Ann's turn.", screen)
        p.line("y")
        screen = p.wait_for(r"Selection:")
        self.assertNotIn("Take it up", screen)
        self.assertIn("[R]oll the die", screen)
        # The board of the turn's start: Miss Fairfax back on her square
        # before the walk, every token in its colours.
        lines = p.screen(escapes=True).splitlines()
        for suspect, (x, y, colour) in TOKENS.items():
            row = cells(lines[y - 1])
            glyph, fg, bg = row[7 + 2 * (x - 1) + 1]
            self.assertEqual(glyph, "☻", "suspect %d at (%d, %d)" % (suspect, x, y))
            self.assertEqual((fg, bg), (ansi_of_windows(colour), ansi_of_windows(0)))
        # Glyph for glyph and colour for colour (blanks by their background),
        # the screen it showed then, but that the cards key's line offers
        # the cards again, the game being taken up.
        offer = ": yours again, now the game is taken up"
        self.assertIn("[C]ards and code sheet" + offer, p.screen())
        self.assertEqual(shown(p.screen(escapes=True).replace(offer, ""), 100, 50),
                         shown(turn_start, 100, 50))
        # The same die as before the kill.
        p.line("R")
        self.assertIn("Ann has %s moves left" % rolled, p.wait_for(r"Please enter direction:"))
        # Up into the corridor, then along it: the wall at (21, 18) is out
        # of reach.
        for step in "U" + "L" * (int(rolled) - 1):
            p.line(step)
        p.wait_for(r"Selection:")
        p.line("A")
        for prompt in (r"Enter suspect code:", r"Enter weapon code:", r"Enter room code:"):
            p.wait_for(prompt)
            p.line("1")
        p.wait_for(r"\(y/n\)")
        p.line("y")
        see_the_game_out(p)
        game.finished(0)
        self.assertFalse(os.path.exists(journal))


class Syscalls(unittest.TestCase):
    """A whole game with one answer a line, each typed when the game waits:
    one write(2) to the terminal per read(2) of the keyboard, and no other
    process ever started."""

    def test_one_write_per_read_and_no_child(self):
        work = tempfile.mkdtemp(prefix="murk-strace-")
        for f in os.listdir(os.path.join(TOP, "data")):
            shutil.copy(os.path.join(TOP, "data", f), work)
        log = os.path.join(work, "trace")
        pane = Pane()
        self.addCleanup(pane.close)
        pane.line("clear; cd %s && strace -f -o %s -e trace=read,write,writev,execve,clone,"
                  "clone3,fork,vfork %s; echo STATUS=$?"
                  % (work, log, os.path.join(TOP, "build-play", "murk")))
        answers = [(r"Press \[return\] when ready", ""), (r"default yes\):", "n"),
                   (r"no spaces\):", "Ann"), (r"desired character:", "5"),
                   (r"no spaces\):", "x"), (r"Ann may press \[RETURN\]", ""),
                   (r"copy your code, press \[RETURN\]", ""),
                   (r"When you are finished, please press \[RETURN\]", ""),
                   (r"Selection:", "A"), (r"Enter suspect code:", "1"),
                   (r"Enter weapon code:", "1"), (r"Enter room code:", "1"), (r"\(y/n\)", "y")]
        for pattern, answer in answers:
            pane.wait_for(pattern)
            pane.line(answer)
        see_the_game_out(pane)
        pane.wait_for(r"^STATUS=0$")
        with open(log) as f:
            trace = f.read().splitlines()
        reads = [l for l in trace if re.search(r"\bread\(0,", l)]
        writes = [l for l in trace if re.search(r"\b(write|writev)\(1,", l)]
        spawns = [l for l in trace if re.search(r"\b(clone3?|v?fork)\(", l)]
        execs = [l for l in trace if re.search(r"\bexecve\(", l)]
        print("\nsyscalls: %d keyboard reads, %d terminal writes, %d processes started"
              % (len(reads), len(writes), len(spawns)))
        self.assertEqual(spawns, [])
        self.assertEqual(len(execs), 1, execs)  # strace starting the game itself
        # One write before each wait for the keyboard, and the last one that
        # gives the terminal back.
        self.assertEqual(len(writes), len(reads) + 1, "\n".join(writes[:5]))


def settle(pane):
    """Waits until the pane has stopped changing."""
    last = None
    same = 0
    while same < 4:
        time.sleep(0.1)
        now = pane.screen(escapes=True)
        same = same + 1 if now == last else 0
        last = now
    return last


def shown(capture, width, height):
    """A captured pane as rows of (glyph, fg, bg); blanks by their background
    alone, the default background as black. tmux states colours only where
    they change, so they carry over from one line to the next."""
    rows = [[]]
    for g, fg, bg in cells(capture):
        if g == "\n":
            rows.append([])
        else:
            rows[-1].append((g, fg if g not in (" ", "\xa0") else None, 0 if bg is None else bg))
    rows = (rows + [[]] * height)[:height]
    return [row + [(" ", None, 0)] * (width - len(row)) for row in rows]


class ScreenModel(unittest.TestCase):
    """The game writes only what changed; tmux shows what the full redraw of
    every screen shows, in a pane of the same size, after a walk and after each
    resize."""

    ANSWERS = ["", "n", "Ann", "5", "x", "", "", "", "R", "u", "u", "u"]

    def assert_as_full_redraw(self, pane, stream, width, height):
        with tempfile.NamedTemporaryFile(suffix=".out", delete=False) as f:
            f.write(stream)
        self.addCleanup(os.unlink, f.name)
        reference = Pane(width=width, height=height)
        try:
            reference.line("cat %s; sleep 600" % f.name)
            theirs = shown(settle(reference), width, height)
        finally:
            reference.close()
        ours = shown(settle(pane), width, height)
        for y in range(height):
            self.assertEqual(ours[y], theirs[y], "row %d at %d x %d:\n%s"
                             % (y, width, height, pane.screen()))

    def test_a_walk_and_two_resizes_show_what_a_full_redraw_shows(self):
        data = tempfile.mkdtemp(prefix="murk-ref-")
        self.addCleanup(shutil.rmtree, data, True)
        for f in os.listdir(os.path.join(TOP, "data")):
            shutil.copy(os.path.join(TOP, "data", f), data)
        _, _, stream = full_redraw_frames(os.path.join(TOP, "build-play", "murk"), data,
                                          self.ANSWERS, 100, 50)
        game = terminal(self)
        p = game.pane
        # Classic: the reference is the pipe's screens, which have no panel
        # beside the board as a terminal 100 columns wide has with the aids.
        game.start(args="--classic")
        for answer in self.ANSWERS:
            settle(p)
            p.line(answer)
        self.assertIn("moves left", settle(p))
        self.assert_as_full_redraw(p, stream, 100, 50)
        for width, height in ((120, 50), (90, 46)):
            # The pane is wiped behind the game's back, as some emulators do on
            # a resize: only a repaint of every cell brings the screen back.
            with open(p.flag("pane_tty"), "wb", buffering=0) as tty:
                tty.write(b"\x1b[H\x1b[2J")
            p.wait_for(r"\A\s*\Z")
            p._tmux("resize-window", "-t", "t", "-x", str(width), "-y", str(height))
            self.assert_as_full_redraw(p, stream, width, height)
        # Nothing of the game ever reached the scrollback.
        p.keys("C-d")
        game.finished(0)
        self.assertNotIn("moves left", p.history())
        game.assert_restored(self)

    def test_a_small_terminal_is_told_and_the_game_goes_on_by_itself(self):
        game = terminal(self, 80, 24)
        p = game.pane
        game.start(r"This terminal is 80 x 24; Murk needs at least 80 x 40")
        screen = p.screen()
        self.assertIn("Enlarge the window and the game goes on by itself,", screen)
        self.assertIn("press RETURN to play at this size.", screen)
        self.assertIn("PgUp", screen)
        p._tmux("resize-window", "-t", "t", "-x", "90", "-y", "30")
        p.wait_for(r"This terminal is 90 x 30")
        p._tmux("resize-window", "-t", "t", "-x", "100", "-y", "45")
        p.wait_for(r"Press \[return\] when ready")
        self.assertNotIn("This terminal is", p.screen())
        p.keys("Enter")
        p.wait_for(r"Do you need instructions")
        p.keys("C-d")
        game.finished(0)
        game.assert_restored(self)


def settle_text(pane):
    settle(pane)
    return pane.screen()


class TallScreen(unittest.TestCase):
    """At 80 x 30 the board with its menu is taller than the terminal: the
    last row says so, and the view keys bring every row into view."""

    def test_pgup_shows_the_boards_top_row_and_end_returns(self):
        # The menu's cards and log keys take two more rows: five of the
        # board's rows are above the view, and its first row is the rooms'
        # third, with the Drawing Room's door.
        self.view_keys("", {"above": " more above: PgUp, Shift-Up, Home",
                            "below": " more below: PgDn, Shift-Down, End",
                            "both": " more above: PgUp, Shift-Up   more below: PgDn, Shift-Down, End"},
                       "▓↑██")

    def test_classic_hints_read_as_they_always_did(self):
        self.view_keys("--classic", {"above": " more above: PgUp, Home",
                                     "below": " more below: PgDn, End",
                                     "both": " more above: PgUp   more below: PgDn, End"},
                       "DRAWING")

    def view_keys(self, args, hints, first_row):
        game = terminal(self, 80, 30)
        p = game.pane
        game.start(r"This terminal is 80 x 30", args)
        p.keys("Enter")
        p.wait_for(r"Press \[return\] when ready")
        for answer in ["", "n", "Ann", "5", "x", "", "", ""]:
            settle(p)
            p.line(answer)
        p.wait_for(r"Selection:")
        bottom = settle_text(p)
        self.assertEqual(bottom.splitlines()[-1].rstrip(), hints["above"])
        # The board's top rows are above the view.
        self.assertIn(first_row, bottom.splitlines()[0])

        def wall(row):
            # The board's top row: one glyph, the width of the board.
            return len(row.strip()) > 40 and len(set(row.strip())) == 1

        self.assertFalse(wall(bottom.splitlines()[0]))
        for key in ("PPage", "Home"):
            p.keys(key)
            top = p.wait_for("^" + re.escape(hints["below"]))
            self.assertTrue(wall(top.splitlines()[0]), top)
            self.assertIn("DRAWING", top.splitlines()[3])
            self.assertNotIn("Selection:", top)
            p.keys("End")
            self.assertEqual(p.wait_for("^" + re.escape(hints["above"])), bottom)
        # A row at a time, and any other key goes back down and is typed.
        p.keys("S-Up")
        p.wait_for("^" + re.escape(hints["both"]))
        p.keys("PPage")
        p.wait_for("^" + re.escape(hints["below"]))
        p.line("R")
        screen = p.wait_for(r"moves left")
        # The walk's screen fits: no row says anything of the view.
        self.assertNotIn("more above", screen)
        self.assertNotIn("more below", screen)
        p.keys("C-d")
        game.finished(0)
        game.assert_restored(self)


def game_pid(data):
    """The game process whose working folder is this test's data folder."""
    folder = os.path.realpath(os.path.join(data, "murk"))
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if (os.path.realpath("/proc/%s/cwd" % entry) == folder
                        and os.path.basename(os.readlink("/proc/%s/exe" % entry)) == "murk"):
                    return int(entry)
            except OSError:
                pass
    raise AssertionError("no game process found")


if __name__ == "__main__":
    unittest.main()
