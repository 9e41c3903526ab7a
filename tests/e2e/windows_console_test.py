"""murk.exe on a terminal under Wine: one game in a tmux pane through the
console's own paths. The size comes from the screen buffer's window and a
resize goes on from the size notice; the title and the board reach the pane
with their colours and their code page 437 glyphs as UTF-8; the keys, read
as console events, make the same journal as the Linux game's from the same
keys; and Ctrl-C gives the console and the pane back: the modes and code
pages as they were, the main screen, the cursor, no colour, typed text
echoed.

Wine 8's console keeps cells, not escape sequences: it passes them on to
the pane cell by cell and takes them for text itself, so the pictures reach
the pane out of place. What is looked at here is what reaches it whole.

Usage: MURK_LINUX_GAME=PATH windows_console_test.py ZIP HELPER. The Wine
prefix is the caller's (WINEPREFIX, made once per run by tests/windows/run.sh)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

ZIP = os.path.abspath(sys.argv.pop(1))
HELPER = os.path.abspath(sys.argv.pop(1))
LINUX_GAME = os.path.abspath(os.environ.get("MURK_LINUX_GAME", ""))
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
CLOCK = "2027-03-07 12:00:00"
TMUX = ["tmux", "-L", "murk-console-%d" % os.getpid(), "-f", "/dev/null"]
# Title, no rules, Ann and two computers, up to Ann's first turn.
KEYS = [["Enter"], ["n", "Enter"], ["-l", "Ann"], ["Enter"], ["5", "Enter"], ["x", "Enter"],
        ["Enter"], ["Enter"], ["Enter"]]
BOARD_GLYPHS = ["\u2593", "\u2588", "\u263b"]  # code page 437's 0xB2, 0xDB, 0x02
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def frozen():
    """The clock frozen, and only the clock, as for the whole games."""
    return dict(os.environ, LD_PRELOAD=FAKETIME_LIB, FAKETIME=CLOCK, NO_FAKE_STAT="1",
                LANG="C.UTF-8", LC_ALL="C.UTF-8", WINEDEBUG="-all")


def setUpModule():
    # One Wine server on the games' frozen clock (see windows_games_test.py).
    subprocess.run(["wineserver", "-k"], env=frozen(), capture_output=True)
    subprocess.run(["wineserver", "-w"], env=frozen(), capture_output=True)
    subprocess.run(["wineserver", "-p"], env=frozen(), check=True)
    subprocess.run(["wine", "cmd", "/c", "exit"], env=frozen(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)


def tearDownModule():
    subprocess.run(["wineserver", "-k"], env=frozen(), capture_output=True)


def tmux(*args):
    return subprocess.run(TMUX + list(args), capture_output=True, text=True, check=True).stdout


def pane(colours=False):
    return tmux("capture-pane", "-p", "-t", "game", *(["-e"] if colours else []))


def pane_flags():
    return tmux("display", "-p", "-t", "game", "#{alternate_on} #{cursor_flag}").split()


def wait_for(what, test, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if test():
            return
        time.sleep(0.2)
    raise AssertionError("%s never came; the pane:\n%s" % (what, pane()))


def settle(quiet=0.6, timeout=30):
    """Waits until the pane has not changed for `quiet` seconds."""
    end = time.monotonic() + timeout
    last, since = pane(colours=True), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.1)
        now = pane(colours=True)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
    raise AssertionError("the pane never settled:\n" + last)


def shown(text):
    return lambda: text in pane()


def default_colours_at(line, at):
    """Whether the cell at `at` of a line captured with -e has the default
    foreground and background."""
    fg = bg = None
    for match in SGR.finditer(line[:at]):
        for p in (match.group(1) or "0").split(";"):
            n = int(p or "0")
            if n == 0:
                fg = bg = None
            elif 30 <= n <= 38 or 90 <= n <= 97:
                fg = n
            elif n == 39:
                fg = None
            elif 40 <= n <= 48 or 100 <= n <= 107:
                bg = n
            elif n == 49:
                bg = None
    return fg is None and bg is None


def text_of(path):
    with open(path) as f:
        return f.read()


def journal_in(folder):
    names = [n for n in os.listdir(folder) if n.startswith("unfinished-game")]
    if len(names) != 1:
        raise AssertionError("journals in %s: %r" % (folder, names))
    with open(os.path.join(folder, names[0]), "rb") as f:
        return f.read()


def freeze(command):
    env = frozen()
    return ["env"] + ["%s=%s" % (k, env[k]) for k in ("LD_PRELOAD", "FAKETIME", "NO_FAKE_STAT",
                                                       "LANG", "LC_ALL", "WINEDEBUG",
                                                       "WINEPREFIX")] + command


class WindowsConsole(unittest.TestCase):
    def setUp(self):
        if not os.access(LINUX_GAME, os.X_OK):
            raise AssertionError("MURK_LINUX_GAME names no Linux build of the game")
        work = tempfile.mkdtemp(prefix="murk-console-")
        self.addCleanup(shutil.rmtree, work, True)
        with zipfile.ZipFile(ZIP) as z:
            z.extractall(work)
        self.folder = os.path.join(work, os.path.basename(ZIP)[:-len(".zip")])
        self.addCleanup(subprocess.run, TMUX + ["kill-server"], capture_output=True)

    def start(self, command, width, height, folder):
        tmux("new-session", "-d", "-s", "game", "-x", str(width), "-y", str(height), "-c",
             folder, *freeze(command))
        tmux("set-option", "-t", "game", "remain-on-exit", "on")

    def play_to_the_board(self):
        wait_for("the title", shown("M  U  R  K"))
        # A key at a time, as a player types them: each once the screen its
        # key before brought has come and settled. A pane that only stays
        # still may be a game held up on the way (a journal's sync on a busy
        # disk), which would take the key for one typed ahead and drop it.
        before = None
        for keys in KEYS:
            if before is not None:
                wait_for("the screen after %r" % (keys,), lambda: pane() != before)
            settle()
            before = pane()
            tmux("send-keys", "-t", "game", *keys)
        wait_for("Ann's turn on the board", shown("Selection:"))

    def linux_journal(self):
        """The Linux game's journal for the same keys, on a pane of its own."""
        folder = tempfile.mkdtemp(prefix="murk-console-linux-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name in os.listdir(self.folder):
            if name.endswith((".dat", ".txt")) and not name.startswith(("unfinished-game",
                                                                       "report", "README")):
                shutil.copy(os.path.join(self.folder, name), folder)
        self.start([LINUX_GAME, "--computer", "2", "--pace", "0"], 100, 45, folder)
        self.play_to_the_board()
        tmux("send-keys", "-t", "game", "C-c")
        wait_for("the Linux game's end", lambda: tmux(
            "display", "-p", "-t", "game", "#{pane_dead}").strip() == "1")
        tmux("kill-server")
        return journal_in(folder)

    def test_one_game_resized_played_and_given_back_by_ctrl_c(self):
        report = os.path.join(self.folder, "report.txt")
        self.start(["wine", HELPER, "run", "Z:" + report.replace("/", "\\"), "murk.exe",
                    "--computer", "2", "--pace", "0"], 80, 25, self.folder)
        # The size is the screen buffer's window's, and a resize goes on.
        wait_for("the size notice", shown("This terminal is 80 x 25"))
        tmux("resize-window", "-t", "game", "-x", "100", "-y", "45")
        subprocess.run(["wine", HELPER, "resize", "100", "45"], env=frozen(), check=True,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        self.play_to_the_board()

        # The board on the alternate screen, in colour, its glyphs as UTF-8.
        board = pane(colours=True)
        for glyph in BOARD_GLYPHS:
            self.assertIn(glyph, board)
        self.assertTrue(any(not default_colours_at(board, m.end()) for m in SGR.finditer(board)),
                        "the board has no colour")
        self.assertEqual(pane_flags()[0], "1", "the game is not on the alternate screen")

        tmux("send-keys", "-t", "game", "C-c")
        wait_for("the game's end", lambda: os.path.exists(report))
        wait_for("the report", lambda: "after" in text_of(report))
        lines = dict(line.split(" ", 1) for line in text_of(report).splitlines())
        self.assertEqual(lines["status"], "130")
        self.assertEqual(lines["after"], lines["before"])

        # The pane given back: the main screen, the cursor, typed text echoed
        # in no colour.
        wait_for("the main screen and the cursor", lambda: pane_flags() == ["0", "1"])
        tmux("send-keys", "-t", "game", "-l", "typed-after")
        wait_for("typed text echoed", shown("typed-after"))
        line = next(l for l in pane(colours=True).splitlines() if "typed-after" in l)
        self.assertTrue(default_colours_at(line, line.index("typed-after")), repr(line))
        tmux("send-keys", "-t", "game", "Enter")
        wait_for("the line read", lambda: "read" in text_of(report))
        self.assertIn("read typed-after\n", text_of(report))

        # The keys, read as console events, made the Linux game's journal.
        windows = journal_in(self.folder)
        tmux("kill-server")
        self.assertEqual(windows, self.linux_journal())


if __name__ == "__main__":
    unittest.main()
