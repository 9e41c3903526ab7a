"""Seeded games of random keystrokes through the real game on a
pseudo-terminal, where the screen model, the painter, the line editor and the
journal all run. The games share one folder, so a game cut off is offered to
the next, which may take it up. Each game gets a terminal of a random size,
sometimes resized while it plays, and its input ends with Ctrl-D. No game may
crash or hang; each must end with status 0 and give the terminal back: its
modes as they were, the alternate screen left and the cursor shown.
MURK_PTY_SOAK_GAMES sets the number of games (60)."""
import fcntl
import glob
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

BINARY = (os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 and os.path.isfile(sys.argv[1])
          else None)
TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAMES = int(os.environ.get("MURK_PTY_SOAK_GAMES", "60"))

ANSWERS = [b"\r", b"n\r", b"y\r", b"x\r", b"Ann\r", b"Bob\r", b"R\r", b"r\r", b"U\r", b"d\r",
           b"L\r", b"uuu\r", b"ddrr\r", b"P\r", b"S\r", b"A\r", b"E\r", b"e\r", b"1\r", b"2\r",
           b"3\r", b"4\r", b"5\r", b"6\r", b"7\r", b"8\r", b"9\r", b"34\r", b"yes\r", b"  \r"]
# Keys a terminal sends: arrows, PgUp/PgDn, Home/End, Shift-Up, a function key,
# paste markers; the line editor's own erase keys.
KEYS = [b"\x1b[A", b"\x1b[B", b"\x1b[5~", b"\x1b[6~", b"\x1b[H", b"\x1b[F", b"\x1b[1;2A",
        b"\x1bOP", b"\x1b[200~", b"\x1b[201~", b"\x7f", b"\x08", b"\x17", b"\x15", b"\t", b"\x1b"]
# Bytes that would act through the terminal itself rather than the game
# (signals, flow control, end of input) are left to the test's own ending.
SPARED = {0x03, 0x04, 0x0f, 0x11, 0x13, 0x16, 0x1a, 0x1c}


def random_chunk(rng):
    kind = rng.randrange(100)
    if kind < 65:
        return rng.choice(ANSWERS)
    if kind < 80:
        return rng.choice(KEYS)
    if kind < 88:
        return bytes(rng.choice(b"abcdeprsuxyzADEPRSUXY0123456789 ") for _ in
                     range(rng.randrange(1, 12))) + b"\r" * rng.randrange(2)
    if kind < 92:
        return bytes([rng.choice(b"RUDLx1y")]) * rng.randrange(100, 400) + b"\r"
    if kind < 96:
        return "é€😀".encode() + b"\xff\xc3\x80\r"
    return bytes(b for b in (rng.randrange(256) for _ in range(8)) if b not in SPARED)


def keystrokes(rng, taking_up):
    chunks = []
    if taking_up == 1:
        chunks.append(rng.choice([b"y\r", b"n\r"]))
    elif taking_up > 1:
        chunks.append(rng.choice([b"1\r", b"%d\r" % taking_up, b"n\r"]))
    if rng.randrange(4) != 0:
        chunks += [b"\r", b"n\r"]
        for p in range(rng.randrange(1, 7)):
            chunks += [b"P%d\r" % p, b"%d\r" % rng.randrange(1, 7)]
        chunks.append(b"x\r")
    chunks += [random_chunk(rng) for _ in range(rng.randrange(10, 150))]
    return chunks


def sleeping(pid):
    """Whether the process is blocked (in a read of the keyboard, here)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    except OSError:
        return False


def set_size(fd, width, height):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))


def play(folder, seed, taking_up):
    """One game; returns its status, every byte it wrote and whether the
    terminal's modes came back as they were."""
    rng = random.Random(seed)
    master, slave = os.openpty()
    set_size(slave, rng.randrange(20, 160), rng.randrange(10, 70))
    before = termios.tcgetattr(slave)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "LANG": rng.choice(["C.UTF-8", "C"]), "HOME": folder}
    game = subprocess.Popen([BINARY], stdin=slave, stdout=slave, stderr=slave, cwd=folder,
                            env=env, start_new_session=True,
                            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    chunks = keystrokes(rng, taking_up)
    typed = sum(len(c) for c in chunks)
    resize_at = rng.randrange(len(chunks)) if rng.randrange(3) == 0 else -1
    written = bytearray()
    deadline = time.time() + 120
    quiet = 0
    ending_sent = 0.0
    try:
        while game.poll() is None:
            if time.time() > deadline:
                raise AssertionError("game %d hung; last output %r" % (seed, bytes(written[-300:])))
            readable, _, _ = select.select([master], [], [], 0.002)
            if readable:
                try:
                    written += os.read(master, 1 << 16)
                except OSError:
                    pass
                quiet = 0
                continue
            # Typed as a player would: the next keys once the game has
            # written its screen and waits for the keyboard (lines typed
            # ahead of a question are not all kept).
            quiet = quiet + 1 if sleeping(game.pid) else 0
            if quiet < 2:
                continue
            quiet = 0
            if chunks:
                if resize_at == len(chunks):
                    set_size(slave, rng.randrange(20, 160), rng.randrange(10, 70))
                try:
                    os.write(master, chunks.pop(0))
                except OSError:
                    pass
            elif time.time() - ending_sent > 0.5:
                # Empties any half-typed line, then ends the input.
                try:
                    os.write(master, b"\x15\x04")
                except OSError:
                    pass
                ending_sent = time.time()
        while True:
            readable, _, _ = select.select([master], [], [], 0.05)
            if not readable:
                break
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:
                break
            if not chunk:
                break
            written += chunk
        restored = termios.tcgetattr(slave) == before
        return game.returncode, bytes(written), restored, typed
    finally:
        if game.poll() is None:
            os.killpg(game.pid, signal.SIGKILL)
            game.wait()
        os.close(master)
        os.close(slave)


class PtySoak(unittest.TestCase):
    def test_random_keystrokes_on_a_terminal_never_break_the_game(self):
        folder = tempfile.mkdtemp(prefix="murk-pty-soak-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name in os.listdir(os.path.join(TOP, "data")):
            shutil.copy(os.path.join(TOP, "data", name), folder)
        failures = []
        typed = offered = wins = turns = 0
        for seed in range(GAMES):
            # Each game cut off leaves a journal of its own; all are offered.
            taking_up = len(glob.glob(os.path.join(folder, "unfinished-game*.dat")))
            offered += taking_up > 0
            with open(os.path.join(folder, "winners.dat"), "rb") as f:
                roll_before = f.read()
            status, out, restored, keys = play(folder, seed, taking_up)
            typed += keys
            turns += b"Selection:" in out
            with open(os.path.join(folder, "winners.dat"), "rb") as f:
                roll_after = f.read()
            added = roll_after.count(b"\n") - roll_before.count(b"\n")
            wins += added
            problems = []
            if status != 0:
                problems.append("status %d" % status)
            if not restored:
                problems.append("terminal modes not given back")
            if out.rfind(b"\x1b[?1049l") < out.rfind(b"\x1b[?1049h"):
                problems.append("alternate screen not left")
            if out.rfind(b"\x1b[?25h") < out.rfind(b"\x1b[?25l"):
                problems.append("cursor left hidden")
            if not roll_after.startswith(roll_before) or added not in (0, 1):
                problems.append("winners.dat changed by more than one record")
            if problems:
                failures.append("game %d: %s; last output %r" % (seed, ", ".join(problems),
                                                                 out[-200:]))
        print("\npty soak: %d games, %d reached a turn, %d bytes typed, %d unfinished games "
              "offered, %d games won" % (GAMES, turns, typed, offered, wins), flush=True)
        self.assertEqual(failures, [])
        self.assertGreater(offered, 0, "no game was cut off and offered again")
        self.assertGreater(turns, GAMES // 4, "too few games got as far as a turn")


if __name__ == "__main__":
    unittest.main()
