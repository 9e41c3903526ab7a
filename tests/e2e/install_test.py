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
TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
QUIT_AT_ONCE = b"\nn\nx\n\n"  # title, no rules, nobody registers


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
                     "share/man/man6/murk.6", "share/doc/murk/copyright"):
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

    def runners(self):
        """The two ways into the player's folder: the installed launcher with
        the installed data, and the checkout's helper with the checkout's."""
        return (("installed launcher", [self.launcher], os.path.join(self.prefix, "share", "murk")),
                ("checkout helper", [os.path.join(TOP, "scripts", "run-in-data-dir"),
                                     os.path.join(BUILD, "murk"), os.path.join(TOP, "data")],
                 os.path.join(TOP, "data")))

    def test_an_upgrade_refreshes_every_shipped_file_and_keeps_the_winners(self):
        winners = b"Old Hand defeated 5 players January 01, 2020.\nno line end after this"
        for label, command, shipped_dir in self.runners():
            with self.subTest(runner=label):
                home = tempfile.mkdtemp(prefix="murk-home-")
                self.addCleanup(shutil.rmtree, home, True)
                folder = os.path.join(home, ".local", "share", "murk")
                os.makedirs(folder)
                shipped = {name: open(os.path.join(shipped_dir, name), "rb").read()
                           for name in os.listdir(shipped_dir)}
                self.assertIn("winners.dat", shipped)
                # An older release's files, one of them already current, one
                # missing; the player's winners; a file the game never ships.
                for name in shipped:
                    if name == "graphic_murk.dat":
                        contents = shipped[name]
                    elif name == "winners.dat":
                        contents = winners
                    else:
                        contents = b"from an older release: " + name.encode()
                    if name != "graphic_winner.dat":
                        with open(os.path.join(folder, name), "wb") as f:
                            f.write(contents)
                with open(os.path.join(folder, "unfinished.game"), "wb") as f:
                    f.write(b"not the game's to touch")
                before = {name: os.stat(os.path.join(folder, name)).st_ino
                          for name in os.listdir(folder)}

                out = subprocess.run(command, input=QUIT_AT_ONCE, capture_output=True,
                                     env=dict(self.env, HOME=home), cwd=self.elsewhere,
                                     timeout=30)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertIn(b"Have a nice day", out.stdout)

                self.assertEqual(sorted(os.listdir(folder)),
                                 sorted(list(shipped) + ["unfinished.game"]))  # no temporary left
                for name, contents in shipped.items():
                    with open(os.path.join(folder, name), "rb") as f:
                        now = f.read()
                    if name == "winners.dat":
                        self.assertEqual(now, winners)
                        continue
                    self.assertEqual(now, contents, name)
                    inode = os.stat(os.path.join(folder, name)).st_ino
                    if name == "graphic_murk.dat":
                        self.assertEqual(inode, before[name], "a current file was rewritten")
                    elif name in before:
                        # Renamed into place, not rewritten where the old one was.
                        self.assertNotEqual(inode, before[name], name)
                with open(os.path.join(folder, "unfinished.game"), "rb") as f:
                    self.assertEqual(f.read(), b"not the game's to touch")

    def test_what_the_player_put_in_place_is_left_as_it_is(self):
        """A winners.dat that links to a roll elsewhere (or to where one will
        be), and a folder where a shipped file belongs."""
        roll_text = b"Ann defeated 2 players March 07, 2027.\n"
        for label, command, _ in self.runners():
            for dangling in (False, True):
                with self.subTest(runner=label, dangling=dangling):
                    home = tempfile.mkdtemp(prefix="murk-home-")
                    self.addCleanup(shutil.rmtree, home, True)
                    folder = os.path.join(home, ".local", "share", "murk")
                    os.makedirs(os.path.join(folder, "graphic_winner.dat"))
                    roll = os.path.join(home, "shared-roll.dat")
                    if not dangling:
                        with open(roll, "wb") as f:
                            f.write(roll_text)
                    os.symlink(roll, os.path.join(folder, "winners.dat"))
                    out = subprocess.run(command, input=QUIT_AT_ONCE, capture_output=True,
                                         env=dict(self.env, HOME=home), cwd=self.elsewhere,
                                         timeout=30)
                    if dangling:
                        # The game will not play towards a roll it cannot
                        # read, and says so before the first name.
                        self.assertEqual(out.returncode, 1)
                        self.assertIn(b"!receive.fail()", out.stderr)
                        self.assertNotIn(b"player's name", out.stdout)
                    else:
                        self.assertEqual((out.returncode, out.stderr), (0, b""))
                    self.assertEqual(os.readlink(os.path.join(folder, "winners.dat")), roll)
                    self.assertEqual(os.path.exists(roll), not dangling)
                    if not dangling:
                        with open(roll, "rb") as f:
                            self.assertEqual(f.read(), roll_text)
                    self.assertEqual(os.listdir(os.path.join(folder, "graphic_winner.dat")), [])

    def test_the_helper_runs_the_game_in_the_folder_with_its_arguments(self):
        """A stand-in game: asked about its arguments first (before the folder
        exists), then run in the folder with them, unless it answered."""
        stand_in = ('if [ -n "${MURK_CHECK_ARGUMENTS+set}" ]; then'
                    '  [ -e "$MURK_CHECK_ARGUMENTS" ] && echo "made too early" >&2;'
                    '  printf "checked in %s: [%s]\\n" "$MURK_CHECK_ARGUMENTS" "$*" >&2;'
                    '  exit "$ANSWER"; fi; pwd; printf "[%s]" "$@"')
        for answer, status, stdout in ((0, 0, "%s\n[--one][two words][]"), (3, 0, ""),
                                       (2, 2, ""), (1, 1, "")):
            with self.subTest(answer=answer):
                home = tempfile.mkdtemp(prefix="murk-home-")
                self.addCleanup(shutil.rmtree, home, True)
                folder = os.path.join(home, ".local", "share", "murk")
                out = subprocess.run([os.path.join(TOP, "scripts", "run-in-data-dir"), "/bin/sh",
                                      os.path.join(TOP, "data"), "-c", stand_in, "sh",
                                      "--one", "two words", ""],
                                     env=dict(self.env, HOME=home, ANSWER=str(answer)),
                                     cwd=self.elsewhere,
                                     capture_output=True, text=True, timeout=10)
                self.assertEqual(out.returncode, status, out.stderr)
                self.assertEqual(out.stderr, "checked in %s: [--one two words ]\n" % folder)
                self.assertEqual(out.stdout, stdout.replace("%s", folder))
                self.assertEqual(os.path.exists(folder), answer == 0)

    def test_help_names_the_folder_as_it_resolves(self):
        home = self.home
        cases = (({}, home + "/.local/share/murk"),
                 ({"XDG_DATA_HOME": ""}, home + "/.local/share/murk"),
                 ({"XDG_DATA_HOME": "/srv/games/"}, "/srv/games/murk"),
                 ({"XDG_DATA_HOME": "relative/path"}, home + "/.local/share/murk"))
        for extra, folder in cases:
            with self.subTest(env=extra):
                env = dict(self.env, **extra)
                out = subprocess.run([self.launcher, "--help"], env=env, capture_output=True,
                                     text=True, timeout=10)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertIn("The game runs in your folder %s\n" % folder, out.stdout)
                self.assertIn("%s/notebook.txt" % folder, out.stdout)
                where = subprocess.run([os.path.join(TOP, "scripts", "run-in-data-dir"),
                                        "--where"], env=env, capture_output=True, text=True,
                                       timeout=10)
                self.assertEqual(where.stdout, folder + "\n")
        self.assertEqual(os.listdir(home), [])  # asking makes no folder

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
        # Every heading on a line of its own, its text below it.
        for heading in ("Registration", "The deal", "A turn", "Suggestions", "Accusations"):
            self.assertRegex(out.stdout, r"(?m)^ +%s\n +\S" % heading)
        self.assertIn("/.local/share}/murk/notebook.txt", out.stdout)


if __name__ == "__main__":
    unittest.main()
