"""Every data file missing, empty, cut short or holding garbage: the game
either plays on as it should or stops with a clear diagnostic and status 1.
Never a crash, a hang, or a board drawn from a bad board file."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import PipeGame, win_three_player_game  # noqa: E402

GAME = sys.argv.pop(1)
DATA = os.path.join(os.path.dirname(__file__), "..", "..", "data")

CHECKS = {"boardinfo.dat": "!info_in.fail()", "winners.dat": "!receive.fail()"}
PICTURES = ["graphic_murk.dat", "graphic_suspects.dat", "graphic_protection.dat",
            "graphic_instructions.dat", "graphic_winner.dat"]


def damages(original):
    yield "missing", None
    yield "empty", b""
    yield "cut short", original[: len(original) // 3]
    yield "cut mid-number", original[: len(original) // 2].rstrip(b"0123456789 \n") + b"1"
    yield "letters", b"abc def\nghi 12 x\n" * 40
    yield "huge numbers", b"99999999999999999999 7 " * 300
    yield "negative codes", b"-5 -300 -1 -65 7 -2147483648 " * 300
    yield "binary", bytes(range(256)) * 8


class DamagedFiles(unittest.TestCase):
    tried = 0
    normal = 0
    stopped = 0

    def run_damaged(self, name, contents):
        work = tempfile.mkdtemp(prefix="murk-damaged-")
        self.addCleanup(shutil.rmtree, work, True)
        for f in os.listdir(DATA):
            shutil.copy(os.path.join(DATA, f), work)
        path = os.path.join(work, name)
        os.remove(path)
        if contents is not None:
            with open(path, "wb") as f:
                f.write(contents)
        game = PipeGame([GAME], cwd=work, env={"PATH": os.environ["PATH"], "LANG": "C.UTF-8"})
        try:
            win_three_player_game(game)
            outcome = "won"
        except AssertionError as e:
            if "the game ended" not in str(e):
                game.proc.kill()
                raise
            outcome = "ended"
        status, err = game.finish()
        self.assertIn(status, (0, 1), "status %s; stderr %s" % (status, err))
        DamagedFiles.tried += 1
        if status == 1:
            DamagedFiles.stopped += 1
            check = CHECKS.get(name, "!fin.fail()")
            self.assertIn(check, err)
            self.assertIn("murk:", err)
            if name == "boardinfo.dat":
                self.assertNotIn("▓", game.text(), "a board was drawn from a bad file")
            # Every file is checked before anyone registers: no game is played
            # only to stop after its winner.
            self.assertNotIn("Please enter player's name", game.text(),
                             "%s stopped the game after registration" % name)
        else:
            DamagedFiles.normal += 1
            self.assertEqual(outcome, "won", err)
            self.assertEqual(err, "")
        return status, work, err

    def test_every_file_every_damage(self):
        for name in sorted(os.listdir(DATA)):
            if name == "notebook.txt":
                continue  # the game never opens it
            with open(os.path.join(DATA, name), "rb") as f:
                original = f.read()
            for damage, contents in damages(original):
                with self.subTest(file=name, damage=damage):
                    status, work, _ = self.run_damaged(name, contents)
                    if name == "boardinfo.dat":
                        self.assertEqual(status, 1)  # no damaged board is ever played on
                    if name == "winners.dat" and contents is not None:
                        self.assertEqual(status, 0)  # any text is a list of winners
                        with open(os.path.join(work, "winners.dat"), "rb") as f:
                            last = f.read().splitlines()[-1]
                        self.assertTrue(last.startswith(b"Ann defeated 2 players "), last)
                    if name in PICTURES and contents is not None:
                        self.assertEqual(status, 0)  # a damaged picture draws what it can

    def test_control_bytes_in_the_board_reach_the_error_stream_escaped(self):
        with open(os.path.join(DATA, "boardinfo.dat"), "rb") as f:
            records = f.read().splitlines(keepends=True)
        # Record 37: a change of the terminal's title, a colour change and an
        # eight-bit control introducer in place of its left character.
        values = records[36].split(b" ")
        values[2] = b"\x1b]0;title\x07\x1b[31m\x9b"
        records[36] = b" ".join(values)
        status, _, err = self.run_damaged("boardinfo.dat", b"".join(records))
        self.assertEqual(status, 1)
        self.assertEqual(err, "murk: check failed: !info_in.fail() (in murkfcts): boardinfo.dat "
                              "record 37 (x 10, y 2): left character value "
                              "\"\\x1b]0;title\\x07\\x1b[31m\\x9b\" is not a number\n")

    @classmethod
    def tearDownClass(cls):
        print("\ndamaged files: %d tried, %d played to the end, %d stopped with a diagnostic"
              % (cls.tried, cls.normal, cls.stopped))


if __name__ == "__main__":
    unittest.main()
