"""Hosted games on pseudo-terminals, checked from outside: a host and the
seats that join it, each process on a terminal of its own size, each
terminal read through a terminal emulator. Every wait is for something seen:
text on a screen, a process asleep, a process gone."""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from emulator import Screen, set_size, sleeping  # noqa: E402
from pipegame import ROOMS, SUSPECTS, WEAPONS, data_copy  # noqa: E402

GAME = os.path.abspath(sys.argv.pop(1))
CODE_ALPHABET = "23456789ABCDEFGHJKMNPQRSTUVWXYZ"
HOST_SIZE = (100, 50)
# Each seat's terminal has a size of its own.
SEAT_SIZES = [(80, 40), (120, 45), (90, 42)]
NOBODY = 65534
NAME_PROMPT = "Please enter player's name"
HAND = "You were dealt the following cards:"
SHEET = "Please copy the following code"
TIMEOUT = 20.0


def stat_state(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def wait_until(condition, what, timeout=TIMEOUT, pump=None):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return
        if pump is not None:
            pump(0.02)
        else:
            time.sleep(0.01)
    raise AssertionError("timed out waiting for " + what)


def base_env(runtime=None):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    if runtime:
        env["XDG_RUNTIME_DIR"] = runtime
    return env


def hint_of(socket_id, code):
    """The hint a socket's name carries for a code: the top four bits of
    FNV-1a over "<id>:<code>"."""
    value = 2166136261
    for byte in ("%s:%s" % (socket_id, code)).encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value >> 28


def become_terminal_owner():
    # A new session led by the game, its terminal the controlling one.
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Term:
    """One process on a pseudo-terminal of its own size, read into an
    emulator; every byte it wrote is kept. Its error stream is a pipe."""

    def __init__(self, test, argv, size, cwd, env, user=None):
        self.width, self.height = size
        master, slave = os.openpty()
        set_size(slave, self.width, self.height)
        extra = {}
        if user is not None:
            uid, gid, groups = user
            extra = dict(user=uid, group=gid, extra_groups=groups)
        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                                     cwd=cwd, env=env, start_new_session=True,
                                     preexec_fn=become_terminal_owner, **extra)
        os.close(slave)
        self.master = master
        self.screen = Screen(self.width, self.height)
        self.raw = bytearray()
        self.closed = False
        self.err = b""
        test.addCleanup(self.cleanup)

    @property
    def pid(self):
        return self.proc.pid

    def cleanup(self):
        if self.proc.poll() is None:
            try:
                os.kill(self.proc.pid, signal.SIGCONT)
                self.proc.kill()
            except ProcessLookupError:
                pass
        self.proc.wait(10)
        self.proc.stderr.close()
        os.close(self.master)

    def read_some(self):
        try:
            data = os.read(self.master, 1 << 16)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return 0
        self.raw += data
        self.screen.feed(data)
        return len(data)

    def text(self):
        return self.screen.text()

    def rows(self):
        return self.text().split("\n")

    def bottom(self):
        return self.rows()[-1].strip()

    def type(self, data):
        os.write(self.master, data)

    def resize(self, width, height):
        set_size(self.master, width, height)
        self.width, self.height = width, height
        old = self.screen
        self.screen = Screen(width, height)
        del old

    def finish(self, timeout=TIMEOUT):
        """Waits for the process to end; its status and error stream."""
        status = self.proc.wait(timeout)
        self.err = self.proc.stderr.read()
        return status, self.err.decode("utf-8", "replace")


class Table:
    """A hosted game: the host's terminal, the seats joined to it, and the
    test's view of every screen. Terminals are all read together, so that
    none of them fills up while another is waited on; a terminal in
    `unread` is left alone."""

    def __init__(self, test, seats=2, folder=None, host_args=(), runtime=None):
        self.test = test
        self.folder = folder or data_copy(test, "murk-seats-")
        if runtime is None:
            runtime = tempfile.mkdtemp(prefix="murk-run-")
            test.addCleanup(shutil.rmtree, runtime, True)
        self.runtime = runtime
        self.terms = []
        self.unread = set()
        self.host = self.start([GAME, "--host"] + list(host_args), HOST_SIZE)
        self.wait_for(self.host, "Others join with: murk --join ")
        self.code = self.read_code()
        self.seats = []
        for index in range(seats):
            self.join()

    def read_code(self):
        m = re.search(r"Others join with: murk --join ([%s]{6})" % CODE_ALPHABET,
                      self.host.text())
        self.test.assertIsNotNone(m, self.host.text())
        return m.group(1)

    def start(self, argv, size, env=None, user=None):
        term = Term(self.test, argv, size, self.folder, env or base_env(self.runtime), user)
        self.terms.append(term)
        return term

    def client(self, code=None, size=None, args=(), env=None, user=None):
        size = size or SEAT_SIZES[len(self.seats) % len(SEAT_SIZES)]
        return self.start([GAME, "--join", code or self.code] + list(args), size, env, user)

    def join(self, size=None):
        """A new seat; it is in once its terminal shows the host's screen."""
        seat = self.client(size=size)
        self.wait_for(seat, "M  U  R  K")
        self.seats.append(seat)
        return seat

    def pump(self, timeout=0.02):
        """Reads whatever any terminal has; the number of bytes read."""
        live = [t for t in self.terms if not t.closed and t not in self.unread]
        if not live:
            time.sleep(timeout)
            return 0
        ready, _, _ = select.select([t.master for t in live], [], [], timeout)
        got = 0
        for t in live:
            if t.master in ready:
                got += t.read_some()
        return got

    def settle(self, timeout=TIMEOUT):
        """Reads until nothing more comes and every running process sleeps:
        the game waits for a key and the seats have shown what it sent."""
        deadline = time.time() + timeout
        quiet = 0
        while time.time() < deadline:
            if self.pump(0.02):
                quiet = 0
                continue
            procs = [t for t in self.terms if t.proc.poll() is None and t not in self.unread]
            if all(stat_state(t.pid) in ("S", "T", "t", None) for t in procs):
                quiet += 1
                if quiet >= 3:
                    return
            else:
                quiet = 0
        raise AssertionError("the game did not come to rest")

    def wait_for(self, term, text, timeout=TIMEOUT):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in term.text():
                return term.text()
            self.pump(0.02)
        raise AssertionError("timed out waiting for %r; screen:\n%s" % (text, term.text()))

    def answer(self, term, prompt, keys):
        """Waits for the prompt on that terminal and the game at rest, then
        types the keys there."""
        self.wait_for(term, prompt)
        self.settle()
        self.test.assertIn(prompt, term.text())
        term.type(keys)

    def gone(self, term, timeout=TIMEOUT):
        """Waits for a process to end, reading the terminals meanwhile."""
        wait_until(lambda: term.proc.poll() is not None, "pid %d to end" % term.pid, timeout,
                   self.pump)
        return term.finish()


# Who plays where: name, suspect number, and the terminal (0 the host's, n
# the n-th joined seat). One player at each terminal.
PLAYERS = [("Hal", 3, 0), ("Ada", 1, 1), ("Bob", 5, 2)]
ESCAPE = re.compile(rb"\x1b(\[[0-9;?>]*[ -/]*[@-~]|[()][0-9A-Za-z]|[=>78cM]|\][^\x07]*\x07)")
CARDS = SUSPECTS + WEAPONS + ROOMS


def plain(data):
    """The text in a stretch of terminal output, its control sequences out."""
    return ESCAPE.sub(b"", bytes(data)).decode("utf-8", "replace")


class Game:
    """Drives a hosted game through its screens: registration seat by seat,
    the private screens, turns at the current player's terminal."""

    def __init__(self, test, table, players=PLAYERS):
        self.test = test
        self.t = table
        self.players = players
        self.hands = {}

    def term_of(self, name):
        index = [p[2] for p in self.players if p[0] == name][0]
        return self.t.host if index == 0 else self.t.seats[index - 1]

    def terminals(self):
        return [self.t.host] + self.t.seats

    def open(self):
        self.t.answer(self.t.host, "Press [return] when ready", b"\r")
        self.t.answer(self.t.host, "Do you need instructions", b"n\r")

    def register(self):
        """Each terminal registers its players in turn and ends with X;
        returns, for each terminal, how much it had received before the last
        X, which starts the private screens."""
        for index, term in enumerate(self.terminals()):
            where = "the host's terminal" if index == 0 else "seat %d, " % index
            for name, suspect, at in self.players:
                if at != index:
                    continue
                self.t.answer(term, NAME_PROMPT, name.encode() + b"\r")
                self.t.answer(term, "Please enter desired character:",
                              str(suspect).encode() + b"\r")
            self.t.wait_for(term, NAME_PROMPT)
            self.t.settle()
            # Every terminal shows whose turn it is to register.
            for other in self.terminals():
                self.test.assertIn("Registering the players at " + where, other.text())
            if index == len(self.t.seats):
                marks = [len(x.raw) for x in self.terminals()]
            term.type(b"x\r")
        return marks

    def private_screens(self, marks=None):
        """Reads each player's hand and code sheet off their own terminal, in
        suspect order, and checks what the other terminals show meanwhile.
        Returns the stretches of output each terminal received while some
        player's private screen was being shown: (owner, [bytes per terminal])."""
        stretches = []
        for name, suspect, at in sorted(self.players, key=lambda p: p[1]):
            term = self.term_of(name)
            for heading, key in ((HAND, b"\r"), (SHEET, b"\r")):
                self.t.wait_for(term, heading)
                self.t.settle()
                screen = term.text()
                if heading == HAND:
                    listed = screen.split(HAND)[1].split("When you are ready")[0]
                    self.hands[name] = [l.strip() for l in listed.splitlines()
                                        if l.strip() in CARDS]
                    self.test.assertEqual(len(self.hands[name]), 6, screen)
                for other in self.terminals():
                    if other is not term:
                        self.test.assertIn("%s is reading their cards." % name, other.text())
                        for card in CARDS:
                            self.test.assertNotIn(card, other.text())
                if marks is not None:
                    now = [len(x.raw) for x in self.terminals()]
                    stretches.append((term, [bytes(x.raw[a:b]) for x, a, b in
                                             zip(self.terminals(), marks, now)]))
                    marks = now
                term.type(key)
        self.t.wait_for(self.t.host, "Selection:")
        self.t.settle()
        return stretches

    def solution(self):
        held = set(c for hand in self.hands.values() for c in hand)
        return [[c for c in kind if c not in held][0] for kind in (SUSPECTS, WEAPONS, ROOMS)]

    def current(self):
        """The name over the turn menu on the host's screen."""
        rows = self.t.host.rows()
        at = [i for i, r in enumerate(rows) if "Please choose one of the following:" in r]
        self.test.assertTrue(at, self.t.host.text())
        return rows[at[-1] - 1].strip().rstrip(":")

    def accuse(self, name, cards, term=None, confirm=b"y"):
        term = term or self.term_of(name)
        self.t.answer(term, "Selection:", b"A\r")
        for kind, card, what in zip((SUSPECTS, WEAPONS, ROOMS), cards,
                                    ("suspect", "weapon", "room")):
            self.t.answer(term, "Enter %s code:" % what, str(kind.index(card) + 1).encode() + b"\r")
        self.t.answer(term, "(y/n)", confirm + b"\r")

    def wrong_cards(self, name):
        """An accusation sure to be wrong: a suspect of the player's own hand."""
        own = [c for c in self.hands[name] if c in SUSPECTS]
        suspect = own[0] if own else [c for c in SUSPECTS if c not in self.solution()][0]
        return [suspect] + self.solution()[1:]

    def settled_screens(self):
        self.t.settle()
        return {id(x): x.text() for x in self.terminals()}


def same_picture(a, b, skip_rows=()):
    """Two screens show the same thing, row by row, trailing blanks aside."""
    ra, rb = a.rows(), b.rows()
    rows = min(len(ra), len(rb))
    return all(ra[i].rstrip() == rb[i].rstrip() for i in range(rows) if i not in skip_rows)


class WholeGame(unittest.TestCase):
    def test_three_terminals_play_to_a_winner_and_the_seats_leave_cleanly(self):
        table = Table(self, seats=2)
        game = Game(self, table)
        game.open()
        game.register()
        game.private_screens()
        for term in game.terminals():
            self.assertNotIn("look away", plain(term.raw))

        # Keys typed at a terminal whose turn it is not are dropped.
        first = game.current()
        elsewhere = [t for t in game.terminals() if t is not game.term_of(first)][0]
        elsewhere.type(b"E\r")
        table.settle()
        self.assertEqual(game.current(), first)

        # The first player accuses wrongly and is out; the next one is right.
        game.accuse(first, game.wrong_cards(first))
        for term in game.terminals():
            table.wait_for(term, "Sorry %s, but your accusation was incorrect." % first)
        table.answer(game.term_of(first), "You may no longer play.", b"\r")
        table.wait_for(table.host, "Selection:")
        table.settle()
        second = game.current()
        self.assertNotEqual(second, first)
        game.accuse(second, game.solution())
        for term in game.terminals():
            table.wait_for(term, "%s has correctly guessed the solution!" % second)
        table.answer(game.term_of(second), "has correctly guessed", b"\r")
        for term in game.terminals():
            table.wait_for(term, "List of Winners in Years Past & Present:")
        table.answer(table.host, "List of Winners", b"\r")
        for term in game.terminals():
            table.wait_for(term, "Thanks for Playing!")
        table.answer(table.host, "Thanks for Playing!", b"\r")
        status, err = table.gone(table.host)
        self.assertEqual(status, 0, err)
        for seat in table.seats:
            status, err = table.gone(seat)
            self.assertEqual((status, err), (0, "murk: The game is over.\n"))


class PrivateScreens(unittest.TestCase):
    def test_no_byte_of_a_private_screen_reaches_another_terminal(self):
        table = Table(self, seats=2)
        game = Game(self, table)
        game.open()
        marks = game.register()
        stretches = game.private_screens(marks)
        self.assertEqual(len(stretches), 2 * len(PLAYERS))
        terminals = game.terminals()
        for owner, received in stretches:
            for term, data in zip(terminals, received):
                text = plain(data)
                if term is owner:
                    self.assertTrue(HAND in text or SHEET in text)
                    continue
                with self.subTest(owner=terminals.index(owner), at=terminals.index(term)):
                    for secret in [HAND, SHEET, "S T R I C T L Y", "--"] + CARDS:
                        self.assertNotIn(secret, text)
        # Each hand, read off its owner's screen, is the owner's alone, and
        # the three hands and the solution are the whole deck.
        held = [c for hand in game.hands.values() for c in hand]
        self.assertEqual(sorted(held + game.solution()), sorted(CARDS))


if __name__ == "__main__":
    unittest.main()
