"""Installs the game into a temporary prefix and plays it from elsewhere."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import ESCAPE, PipeGame, win_three_player_game  # noqa: E402

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 and os.path.isdir(sys.argv[1]) else None


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="murk-prefix-")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)
        cls.launcher = os.path.join(cls.prefix, "bin", "murk")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="murk-home-")
        self.elsewhere = tempfile.mkdtemp(prefix="murk-cwd-")
        self.addCleanup(shutil.rmtree, self.home, True)
        self.addCleanup(shutil.rmtree, self.elsewhere, True)
        self.env = {"HOME": self.home, "PATH": os.environ["PATH"], "LANG": "C.UTF-8"}

    def test_layout(self):
        for path in ("bin/murk", "libexec/murk/murk", "share/murk/boardinfo.dat",
                     "share/murk/winners.dat", "share/murk/notebook.txt",
                     "share/man/man6/murk.6"):
            self.assertTrue(os.path.exists(os.path.join(self.prefix, path)), path)

    def test_two_wins_are_both_kept(self):
        for round_ in range(2):
            game = PipeGame([self.launcher], env=self.env, cwd=self.elsewhere)
            _, listing = win_three_player_game(game, names=("Win%d" % round_, "Bob", "Cy"))
            status, err = game.finish()
            self.assertEqual(status, 0, err)
            if round_ == 1:
                self.assertIn("Win0 defeated 2 players", listing)
        with open(os.path.join(self.home, ".local", "share", "murk", "winners.dat")) as f:
            records = f.read().splitlines()
        self.assertEqual(len(records), 2)
        self.assertTrue(records[0].startswith("Win0 defeated 2 players "))
        self.assertTrue(records[1].startswith("Win1 defeated 2 players "))
        self.assertEqual(os.listdir(self.elsewhere), [])  # nothing written where it was run

    def test_xdg_data_home_is_honoured(self):
        data = os.path.join(self.home, "xdg")
        env = dict(self.env, XDG_DATA_HOME=data)
        game = PipeGame([self.launcher], env=env, cwd=self.elsewhere)
        status, _ = game.finish()
        self.assertEqual(status, 0)
        self.assertTrue(os.path.exists(os.path.join(data, "murk", "boardinfo.dat")))

    def test_help_and_version_are_answered_by_the_launcher(self):
        for flag, text in (("--help", "Usage: murk"), ("--version", "murk 1.0.0"),
                           ("--help", "--letters"), ("--help", "--ascii"), ("-h", "--utf8")):
            out = subprocess.run([self.launcher, flag], env=self.env, capture_output=True,
                                 text=True, timeout=10)
            self.assertEqual(out.returncode, 0)
            self.assertIn(text, out.stdout)
        out = subprocess.run([self.launcher, "--bogus"], env=self.env, capture_output=True,
                             text=True, timeout=10)
        self.assertEqual(out.returncode, 2)
        self.assertFalse(os.path.exists(os.path.join(self.home, ".local")))

    def test_options_reach_the_game(self):
        # Up to the first turn: the board, with every token on it.
        keys = b"\nn\nAnn\n5\nBob\n1\nx\n" + b"\n" * 7
        runs = {}
        for locale, flags in (("C.UTF-8", ["--ascii", "--letters"]), ("C", ["--utf8"]),
                              ("C.UTF-8", [])):
            out = subprocess.run([self.launcher, *flags], input=keys, capture_output=True,
                                 env=dict(self.env, LANG=locale), cwd=self.elsewhere, timeout=20)
            self.assertEqual(out.returncode, 0, out.stderr)
            runs[" ".join(flags)] = out.stdout
        self.assertTrue(all(b < 0x80 for b in runs["--ascii --letters"]))
        # The last screen, Ann's first turn: Miss Fairfax at (26, 18), Col. Bramley at (19, 25).
        screen = ESCAPE.sub("", runs["--ascii --letters"].decode("ascii").split("\x1b[2J")[-1])
        self.assertIn("Selection:", screen)
        board = screen.splitlines()[:26]
        self.assertEqual(board[18 - 1][7 + 2 * (26 - 1) + 1], "F", "\n".join(board))
        self.assertEqual(board[25 - 1][7 + 2 * (19 - 1) + 1], "B", "\n".join(board))
        self.assertIn("☻".encode(), runs["--utf8"])
        self.assertIn("☻".encode(), runs[""])
        self.assertNotIn("☻".encode(), runs["--ascii --letters"])

    def test_manual_page_renders_without_warnings(self):
        page = os.path.join(self.prefix, "share", "man", "man6", "murk.6")
        out = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                             env=dict(self.env, MANWIDTH="80", MANPAGER="cat", PAGER="cat"))
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stderr, "")
        self.assertIn("HOW TO PLAY", out.stdout)
        self.assertIn("EXIT STATUS", out.stdout)


if __name__ == "__main__":
    unittest.main()
