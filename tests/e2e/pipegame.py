"""The game on pipes: a process whose screen is read back as plain text and
whose keyboard is written line by line, each answer sent when the game waits."""
import os
import re
import select
import shutil
import subprocess
import tempfile
import time

ESCAPE = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")

SUSPECTS = ["Col. Bramley", "Prof. Vane", "Mr. Tully", "Mrs. Kendall", "Miss Fairfax",
            "Ms. Ashby"]
WEAPONS = ["Sabre", "Paperweight", "Crossbow", "Cord", "Fire Iron", "Hammer"]
ROOMS = ["Drawing Room", "Portrait Room", "Nursery", "Attic", "Game Room", "Loft", "Gallery",
         "Music Salon", "Parlor"]


class PipeGame:
    def __init__(self, command, env=None, cwd=None):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=env, cwd=cwd)
        self.raw = b""
        self.seen = 0

    def text(self):
        return ESCAPE.sub("", self.raw.decode("utf-8", "replace"))

    def expect(self, pattern, timeout=20.0):
        """Reads until the pattern shows in the output since the last expect;
        returns that output."""
        regex = re.compile(pattern, re.M)
        deadline = time.time() + timeout
        while True:
            fresh = self.text()[self.seen:]
            m = regex.search(fresh)
            if m:
                self.seen += m.end()
                return fresh[:m.end()]
            left = deadline - time.time()
            if left <= 0:
                raise AssertionError("timed out waiting for %r; last output:\n%s"
                                     % (pattern, fresh[-2000:]))
            ready, _, _ = select.select([self.proc.stdout], [], [], min(left, 0.5))
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise AssertionError("the game ended while waiting for %r:\n%s"
                                         % (pattern, fresh[-2000:]))
                self.raw += chunk

    def send(self, line):
        self.proc.stdin.write(line.encode() + b"\n")
        self.proc.stdin.flush()

    def finish(self, timeout=20.0):
        rest, err = self.proc.communicate(timeout=timeout)
        self.raw += rest
        return self.proc.returncode, err.decode("utf-8", "replace")


def win_three_player_game(game, names=("Ann", "Bob", "Cy"), suspects=(5, 1, 6)):
    """Registers three players, reads their hands off the private screens,
    and has the first player accuse the three cards nobody holds."""
    game.expect(r"Press \[return\] when ready")
    game.send("")
    game.expect(r"Do you need instructions")
    game.send("n")
    for name, suspect in zip(names, suspects):
        game.expect(r"Please enter player's name")
        game.send(name)
        game.expect(r"Please enter desired character:")
        game.send(str(suspect))
    game.expect(r"Please enter player's name")
    game.send("x")
    held = set()
    for index, (name, _) in enumerate(sorted(zip(names, suspects), key=lambda p: p[1])):
        game.expect(r"%s may press \[RETURN\]" % name)
        game.send("")
        if index > 0:
            game.send("")
        screen = game.expect(r"When you are ready to copy your code, press \[RETURN\]")
        hand = screen.split("You were dealt the following cards:")[1]
        held.update(l.strip() for l in hand.splitlines() if l.strip() in
                    SUSPECTS + WEAPONS + ROOMS)
        game.send("")
        game.expect(r"When you are finished, please press \[RETURN\]")
        game.send("")
    solution = [[n for n in kind if n not in held][0] for kind in (SUSPECTS, WEAPONS, ROOMS)]
    game.expect(r"Selection:")
    game.send("A")
    for kind, name, prompt in zip((SUSPECTS, WEAPONS, ROOMS), solution,
                                  ("suspect", "weapon", "room")):
        game.expect(r"Enter %s code:" % prompt)
        game.send(str(kind.index(name) + 1))
    game.expect(r"\(y/n\)")
    game.send("y")
    game.expect(r"has correctly guessed the solution!")
    game.send("")
    game.expect(r"List of Winners in Years Past & Present:")
    listing = game.expect(r"defeated 2 player[s]? \w+ \d\d, \d{4}\.")
    game.send("")
    game.expect(r"Thanks for Playing!")
    game.send("")
    return solution, listing


def data_copy(test, prefix="murk-data-"):
    """A scratch folder holding the checkout's data files, removed after the
    test."""
    top = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    folder = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, folder, True)
    for name in os.listdir(os.path.join(top, "data")):
        shutil.copy(os.path.join(top, "data", name), folder)
    return folder
