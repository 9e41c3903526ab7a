"""murk.exe from its zip, under Wine, against the Linux game: the zip's
contents, whole games on pipes with the same keys and a frozen clock giving
the same bytes (Windows writes CRLF line ends, every other byte the same),
the same roll of winners, a game cut off by either build taken up by the
other, and the player's folder murk.exe chooses.

Usage: MURK_LINUX_GAME=PATH windows_games_test.py ZIP. The Wine prefix is the
caller's (WINEPREFIX, made once per run by tests/windows/run.sh)."""
import getpass
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ZIP = os.path.abspath(sys.argv.pop(1))
LINUX_GAME = os.path.abspath(os.environ.get("MURK_LINUX_GAME", ""))
TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(TOP, "data")
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
CLOCK = "2027-03-07 12:00:00"
SHIPPED = ["boardinfo.dat", "graphic_murk.dat", "graphic_suspects.dat",
           "graphic_protection.dat", "graphic_instructions.dat", "graphic_winner.dat",
           "winners.dat", "notebook.txt"]

# Title, no rules, nobody registers: the computers play alone to the end.
COMPUTERS_ALONE = b"\nn\nx\n" + b"\n" * 30
# Ann and two computers; the keys end at Ann's first turn.
CUT_OFF = b"\nn\nAnn\n5\nx\n" + b"\n" * 6
# Taken up; Ann ends every turn until a computer wins.
TAKEN_UP = b"y\n" + b"E\n" * 300


def unpack(test):
    """The zip's folder, unpacked afresh."""
    work = tempfile.mkdtemp(prefix="murk-zip-")
    test.addCleanup(shutil.rmtree, work, True)
    with zipfile.ZipFile(ZIP) as z:
        z.extractall(work)
    return os.path.join(work, os.path.basename(ZIP)[:-len(".zip")])


def data_folder(test):
    folder = tempfile.mkdtemp(prefix="murk-folder-")
    test.addCleanup(shutil.rmtree, folder, True)
    for name in SHIPPED:
        shutil.copy(os.path.join(DATA, name), folder)
    return folder


def frozen():
    """The environment of every program here: the clock frozen, and only the
    clock (with the files' times faked too, Wine takes its prefix for out of
    date and updates it in the middle of a game)."""
    return dict(os.environ, LD_PRELOAD=FAKETIME_LIB, FAKETIME=CLOCK, NO_FAKE_STAT="1",
                LANG="C.UTF-8", LC_ALL="C.UTF-8", WINEDEBUG="-all")


def setUpModule():
    # One Wine server for every start of murk.exe, on the same frozen clock
    # as they are: a server on the real clock would have the game's timed
    # waits end two months on. The one the unit tests left is stopped first.
    subprocess.run(["wineserver", "-k"], env=frozen(), capture_output=True)
    subprocess.run(["wineserver", "-w"], env=frozen(), capture_output=True)
    subprocess.run(["wineserver", "-p"], env=frozen(), check=True)
    # The first program started brings up the prefix's own (services,
    # explorer), which outlive it holding its standard streams: a test that
    # reads a game's output to its end would wait for them.
    subprocess.run(["wine", "cmd", "/c", "exit"], env=frozen(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)


def tearDownModule():
    subprocess.run(["wineserver", "-k"], env=frozen(), capture_output=True)


def run(command, folder, keys, args=("--computer", "2", "--pace", "0")):
    env = frozen()
    done = subprocess.run(list(command) + list(args), input=keys, capture_output=True, cwd=folder,
                          env=env, timeout=120)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def first_difference(windows, linux):
    """Where two outputs part, with a little of each, for a failure's message."""
    at = next((i for i, (a, b) in enumerate(zip(windows, linux)) if a != b),
              min(len(windows), len(linux)))
    return "the outputs part at byte %d of %d/%d: windows %r, linux %r" % (
        at, len(windows), len(linux), windows[max(0, at - 40):at + 40],
        linux[max(0, at - 40):at + 40])


def journals(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith("unfinished-game"))


def read(path):
    with open(path, "rb") as f:
        return f.read()


class WindowsGames(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(ZIP):
            raise AssertionError("%s is missing: build the windows preset's package target" % ZIP)
        if not os.access(LINUX_GAME, os.X_OK):
            raise AssertionError("MURK_LINUX_GAME names no Linux build of the game")

    def setUp(self):
        self.unpacked = unpack(self)
        self.exe = os.path.join(self.unpacked, "murk.exe")

    def windows(self, folder, keys, args=("--computer", "2", "--pace", "0")):
        status, out, err = run(["wine", self.exe], folder, keys, args)
        return status, out.replace(b"\r\n", b"\n"), err

    def linux(self, folder, keys, args=("--computer", "2", "--pace", "0")):
        return run([LINUX_GAME], folder, keys, args)

    def test_the_zip_holds_the_game_its_data_the_licence_and_the_readme(self):
        with zipfile.ZipFile(ZIP) as z:
            names = sorted(z.namelist())
            top = os.path.basename(ZIP)[:-len(".zip")] + "/"
            expected = sorted(top + n for n in SHIPPED + ["murk.exe", "LICENSE", "README.txt"])
            self.assertEqual(names, expected)
            for name, source in [(n, os.path.join(DATA, n)) for n in SHIPPED] + [
                    ("LICENSE", os.path.join(TOP, "LICENSE")),
                    ("README.txt", os.path.join(TOP, "doc", "windows-readme.txt"))]:
                self.assertEqual(z.read(top + name), read(source), name)

    def test_computers_play_the_same_game_and_the_same_roll_of_winners(self):
        folders = {"linux": data_folder(self), "windows": self.unpacked}
        results = {"linux": self.linux(folders["linux"], COMPUTERS_ALONE, ["--computer", "3",
                                                                          "--pace", "0"]),
                   "windows": self.windows(folders["windows"], COMPUTERS_ALONE,
                                           ["--computer", "3", "--pace", "0"])}
        for system, (status, out, err) in results.items():
            self.assertEqual(status, 0, system + ": " + err)
            self.assertTrue(b"has correctly guessed the solution!" in out, system)
        self.assertTrue(results["windows"][1] == results["linux"][1],
                        first_difference(results["windows"][1], results["linux"][1]))
        rolls = {s: read(os.path.join(f, "winners.dat")) for s, f in folders.items()}
        self.assertRegex(rolls["linux"].decode(), r"^Bot-\w+ defeated 2 players March 07, 2027\.\n$")
        self.assertEqual(rolls["windows"], rolls["linux"])
        # The won game's journal is removed by both.
        for system, folder in folders.items():
            self.assertEqual(journals(folder), [], system)

    def test_a_game_cut_off_by_either_build_is_taken_up_by_both_alike(self):
        for cut_by in ("linux", "windows"):
            with self.subTest(cut_by=cut_by):
                first = data_folder(self) if cut_by == "linux" else self.unpacked
                status, _, err = getattr(self, cut_by)(first, CUT_OFF)
                self.assertEqual(status, 0, err)
                left = journals(first)
                self.assertEqual(len(left), 1, os.listdir(first))
                journal = read(os.path.join(first, left[0]))
                self.assertTrue(journal.startswith(b"H") and b"murk journal" in journal)
                outputs = {}
                for system in ("linux", "windows"):
                    folder = data_folder(self)
                    shutil.copy(os.path.join(first, left[0]), folder)
                    status, out, err = getattr(self, system)(folder, TAKEN_UP)
                    self.assertEqual(status, 0, system + ": " + err)
                    for shown in (b"An unfinished game from March 07, 2027, 12:00",
                                  b"has correctly guessed the solution!"):
                        self.assertTrue(shown in out, "%s: %r not shown" % (system, shown))
                    self.assertRegex(read(os.path.join(folder, "winners.dat")).decode(),
                                     r"^Bot-\w+ defeated 2 players ")
                    self.assertEqual(journals(folder), [], system)
                    outputs[system] = out
                self.assertTrue(outputs["windows"] == outputs["linux"],
                                first_difference(outputs["windows"], outputs["linux"]))
        # Both builds cut off the same game into the same journal.
        cut = {}
        for system in ("linux", "windows"):
            folder = data_folder(self)
            getattr(self, system)(folder, CUT_OFF)
            cut[system] = read(os.path.join(folder, journals(folder)[0]))
        self.assertTrue(cut["windows"] == cut["linux"], first_difference(cut["windows"],
                                                                         cut["linux"]))


class PlayersFolder(unittest.TestCase):
    """Started where the data is, murk.exe plays there; started anywhere else,
    in %LOCALAPPDATA%\\Murk, brought up to date from the files beside it."""

    def setUp(self):
        self.unpacked = unpack(self)
        self.exe = os.path.join(self.unpacked, "murk.exe")
        self.elsewhere = tempfile.mkdtemp(prefix="murk-elsewhere-")
        self.addCleanup(shutil.rmtree, self.elsewhere, True)
        # %LOCALAPPDATA% as Wine lays out a prefix for this user.
        user = getpass.getuser()
        self.local_windows = "C:\\users\\%s\\AppData\\Local" % user
        self.folder = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", user, "AppData",
                                   "Local", "Murk")
        shutil.rmtree(self.folder, True)
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start(self, cwd, args, keys=b"\nn\nx\n\n"):
        return subprocess.run(["wine", self.exe] + args, input=keys, capture_output=True, cwd=cwd,
                              env=frozen(), timeout=120)

    def test_help_names_the_folder_it_would_play_in_and_makes_none(self):
        for cwd, named in ((self.unpacked, "Z:" + self.unpacked.replace("/", "\\")),
                           (self.elsewhere, self.local_windows + "\\Murk")):
            done = self.start(cwd, ["--help"])
            self.assertEqual(done.returncode, 0)
            self.assertTrue(done.stdout.replace(b"\r\n", b"\n").endswith(
                b"Started here, it plays in\n" + named.encode() + b"\n"), done.stdout[-300:])
        self.assertFalse(os.path.exists(self.folder))

    def test_started_elsewhere_it_plays_in_local_app_data_kept_up_to_date(self):
        done = self.start(self.elsewhere, [])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(b"Please enter player's name" in done.stdout, done.stdout[-300:])
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(SHIPPED))
        self.assertEqual(os.listdir(self.elsewhere), [])
        # A stale data file is brought up to date; the player's roll is kept.
        with open(os.path.join(self.folder, "boardinfo.dat"), "ab") as f:
            f.write(b"0 0 0 0 0 0 0 0\n")
        with open(os.path.join(self.folder, "winners.dat"), "wb") as f:
            f.write(b"Ann defeated 2 players March 07, 2027.\n")
        done = self.start(self.elsewhere, [])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(read(os.path.join(self.folder, "boardinfo.dat")),
                         read(os.path.join(DATA, "boardinfo.dat")))
        self.assertEqual(read(os.path.join(self.folder, "winners.dat")),
                         b"Ann defeated 2 players March 07, 2027.\n")

    def test_started_beside_its_data_it_plays_there(self):
        done = self.start(self.unpacked, [])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(b"Please enter player's name" in done.stdout, done.stdout[-300:])
        self.assertFalse(os.path.exists(self.folder))


if __name__ == "__main__":
    unittest.main()
