"""The end of a won game killed at each of its system calls in turn (strace
injects SIGKILL at the call), then taken up: the win is in winners.dat
exactly once, and neither a journal nor a temporary is left behind.

A kill is aimed by counting calls of one traced run, so every run must make
the same calls: the keys come from a file, ready before the game looks, and
the fake clock's shared segment is made once, for all of them."""
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import PipeGame, data_copy, win_three_player_game  # noqa: E402

GAME = sys.argv.pop(1)
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
# A clock that stands still: the same seed, so the same game, every run.
CLOCK = "2027-03-07 12:00:00"
OLD_WINNERS = b"Old defeated 1 players May 01, 2001.\n"
# Prints the clock segment its own libfaketime made, and holds it until its
# input closes; it is removed when the process exits.
HOLD_CLOCK = ("import os, sys; print(os.environ.get('FAKETIME_SHARED', ''), flush=True); "
              "sys.stdin.read()")


def environment(shared=None):
    env = dict(os.environ, LD_PRELOAD=FAKETIME_LIB, FAKETIME=CLOCK, LC_ALL="C.UTF-8")
    env.pop("TERM", None)
    env.pop("FAKETIME_SHARED", None)
    if shared:
        env["FAKETIME_SHARED"] = shared
    return env


def shared_clock(test):
    """A clock segment for every run of the test, held by a process of its
    own. Without one, the first process under libfaketime in each run makes
    one named after its PID, and where a process killed earlier left that
    name behind, the next one down (the game) makes its own: calls that
    differ from run to run, an unlink among them. Every strace here ends
    itself with its game's SIGKILL, so each run would leave one behind."""
    for _ in range(20):
        holder = subprocess.Popen([sys.executable, "-c", HOLD_CLOCK], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, env=environment())
        shared = holder.stdout.readline().decode().strip()
        if shared:
            test.addCleanup(holder.stdout.close)
            test.addCleanup(holder.wait, 10)
            test.addCleanup(holder.stdin.close)
            return shared
        # Its PID's names were taken: another process, another PID.
        holder.stdin.close()
        holder.wait(10)
        holder.stdout.close()
    test.fail("libfaketime made no shared clock segment in 20 tries")


def fnv1a32(data):
    value = 2166136261
    for byte in data:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def lines_before_last_stop(journal):
    """How many lines a journal keeps: those before its last mark or win."""
    at, lines, kept = 0, 0, 0
    while len(journal) - at >= 9:
        kind = journal[at:at + 1]
        length = struct.unpack("<I", journal[at + 1:at + 5])[0]
        end = at + 9 + length
        if end > len(journal) or struct.unpack("<I", journal[end - 4:end])[0] != \
                fnv1a32(journal[at:end - 4]):
            break
        if kind == b"L":
            lines += 1
        elif kind in (b"M", b"W"):
            kept = lines
            if kind == b"W":
                break
        at = end
    return kept


# Calls the C library makes now and then of its own accord: mkostemp draws
# again from getrandom when its first draw falls in the uneven tail, and the
# fake clock's semaphore waits in futex while another process holds it. They
# change nothing on disk, so a kill at one is a kill at the next call; they
# are left out of the kill points and of the calls compared.
INCIDENTAL = {"getrandom", "futex"}


def syscalls(trace):
    """The calls of the traced game, in order, as names and lines."""
    names = []
    with open(trace) as f:
        for line in f:
            name = line.split("(", 1)[0].strip()
            if name and name[0].isalpha() and not line.startswith("+++") and \
                    name not in INCIDENTAL:
                names.append((name, line))
    return names


class KillAtEachCall(unittest.TestCase):
    def folder(self):
        folder = data_copy(self, "murk-kill-")
        with open(os.path.join(folder, "winners.dat"), "wb") as f:
            f.write(OLD_WINNERS)
        return folder

    def run_game(self, folder, keys, strace=()):
        # From a file, all there at the first look: on a pipe the game may
        # find it empty and show the screen so far, one write more.
        with tempfile.TemporaryFile() as typed:
            typed.write(keys)
            typed.seek(0)
            return subprocess.run(list(strace) + [GAME], stdin=typed, cwd=folder,
                                  env=environment(self.shared), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=60)

    def test_a_win_killed_anywhere_is_recorded_once(self):
        self.shared = shared_clock(self)
        # The keys of a won game, as typed when the game waited.
        folder = self.folder()
        game = PipeGame([GAME], env=environment(self.shared), cwd=folder)
        sent = []
        send = game.send
        game.send = lambda line: (sent.append(line + "\n"), send(line))
        win_three_player_game(game)
        self.assertEqual(game.finish()[0], 0)
        keys = "".join(sent).encode()
        with open(os.path.join(folder, "winners.dat"), "rb") as f:
            won = f.read()
        self.assertEqual(won.count(b"Ann defeated 2 players March 07, 2027."), 1)

        # The same keys all at once, traced: the calls from the opening of the
        # winner's picture, once the accusation is found right, to the end.
        folder = self.folder()
        trace = os.path.join(folder, "trace")
        done = self.run_game(folder, keys, ["strace", "-qq", "-o", trace])
        self.assertEqual(done.returncode, 0)
        calls = syscalls(trace)
        os.remove(trace)
        confirmed = max(i for i, (name, line) in enumerate(calls)
                        if '"graphic_winner.dat"' in line) - 1
        names = [name for name, _ in calls]
        seen = {}
        points = []
        for index, name in enumerate(names):
            seen[name] = seen.get(name, 0) + 1
            if index > confirmed and name != "exit_group":
                points.append((index, name, seen[name]))
        self.assertGreater(len(points), 20)
        print("\nsyscalls: %d kill points at the end of a won game" % len(points))

        journal_left = 0
        for index, name, nth in points:
            with self.subTest(call=name, nth=nth):
                folder = self.folder()
                killed = self.run_game(folder, keys, [
                    "strace", "-qq", "-o", trace,
                    "-e", "inject=%s:signal=KILL:when=%d" % (name, nth)])
                # Killed at the call aimed at, having come the same way.
                self.assertEqual([n for n, _ in syscalls(trace)], names[:index + 1],
                                 killed.stderr[-500:])
                os.remove(trace)
                self.assertEqual(killed.returncode, -9 if killed.returncode < 0 else 137)
                journals = glob.glob(os.path.join(folder, "unfinished-game*.dat"))
                self.assertLessEqual(len(journals), 1)
                if journals:
                    journal_left += 1
                    with open(journals[0], "rb") as f:
                        kept = lines_before_last_stop(f.read())
                    rest = b"".join(line + b"\n" for line in keys.split(b"\n")[kept:-1])
                    taken = self.run_game(folder, b"y\n" + rest)
                    self.assertEqual(taken.returncode, 0, taken.stderr[-500:])
                    self.assertIn(b"Take it up (y/n)?", taken.stdout)
                with open(os.path.join(folder, "winners.dat"), "rb") as f:
                    self.assertEqual(f.read(), won)
                self.assertEqual(glob.glob(os.path.join(folder, "unfinished-game*")), [])
                self.assertEqual(glob.glob(os.path.join(folder, "winners.dat.*")), [])
        print("syscalls: %d of them left a journal to take up" % journal_left)


if __name__ == "__main__":
    unittest.main()
