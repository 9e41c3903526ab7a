"""Hosted games on pseudo-terminals, checked from outside: a host and the
seats that join it, each process on a terminal of its own size, each
terminal read through a terminal emulator. Every wait is for something seen:
text on a screen, a process asleep, a process gone."""
import fcntl
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from emulator import Screen, set_size  # noqa: E402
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
SYSTEM_PYTHON = "/usr/bin/python3"
# Colours, cursor and the normal screen back: how a game leaves a terminal.
RESTORE = b"\x1b[0m\x1b[?25h\x1b[?1049l"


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


def tag_of(uid, socket_id, code):
    """The tag a socket's name carries for a code, as doc/wire.md gives it."""
    import hashlib
    salt = ("murk seat %d %s" % (uid, socket_id)).encode()
    return hashlib.pbkdf2_hmac("sha256", code.encode(), salt, 12000, 16).hex()


def hello(code, width=80, height=24, term=b"xterm"):
    """A seat's hello frame with this code."""
    payload = bytes([1, 2]) + width.to_bytes(2, "big") + height.to_bytes(2, "big")
    payload += bytes([len(code)]) + code.encode() + bytes([len(term)]) + term
    return b"H" + len(payload).to_bytes(2, "big") + payload


def offer(path, frame):
    """Sends a frame to a socket; what comes back until it closes."""
    import socket
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(TIMEOUT)
        s.connect(path)
        s.sendall(frame)
        got = b""
        while True:
            chunk = s.recv(4096)
            if not chunk:
                return got
            got += chunk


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

    def __init__(self, test, seats=2, folder=None, host_args=(), runtime=None, launcher=None):
        self.test = test
        self.folder = folder or data_copy(test, "murk-seats-")
        if runtime is None:
            runtime = tempfile.mkdtemp(prefix="murk-run-")
            test.addCleanup(shutil.rmtree, runtime, True)
        self.runtime = runtime
        self.terms = []
        self.unread = set()
        env = base_env(self.runtime)
        if launcher is not None:
            env["MURK_LAUNCHER"] = launcher
        self.host = self.start([GAME, "--host"] + list(host_args), HOST_SIZE, env)
        self.wait_for(self.host, "Others join with: ")
        self.code = self.read_code()
        self.seats = []
        for index in range(seats):
            self.join()

    def read_code(self):
        m = re.search(r"Others join with: \S+ --join ([%s]{6})" % CODE_ALPHABET,
                      self.host.text())
        self.test.assertIsNotNone(m, self.host.text())
        return m.group(1)

    def start(self, argv, size, env=None, user=None):
        term = Term(self.test, argv, size, self.folder, env or base_env(self.runtime), user)
        self.terms.append(term)
        return term

    def client(self, code=None, size=None, args=(), env=None, user=None, game=GAME):
        size = size or SEAT_SIZES[len(self.seats) % len(SEAT_SIZES)]
        return self.start([game, "--join", code or self.code] + list(args), size, env, user)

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
# Every word of the private screens but those of the line the others see.
PRIVATE_WORDS = sorted(set(w for c in CARDS for w in re.findall(r"[A-Za-z]{4,}", c)) |
                       {"dealt", "following", "copy", "disproving", "suggestions", "eyes",
                        "only", "named", "finished", "notebook", "--  "})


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
            else:
                # The next seat types only once it is that seat's turn.
                term.type(b"x\r")
                self.t.wait_for(self.terminals()[index + 1],
                                "Registering the players at seat %d, " % (index + 1))
        return marks

    def private_screens(self, marks=None):
        """Reads each player's hand and code sheet off their own terminal, in
        suspect order, and checks what the other terminals show meanwhile.
        Returns the stretches of output each terminal received while some
        player's private screen was being shown: (owner, [bytes per terminal])."""
        stretches = []
        for name, suspect, at in sorted(self.players, key=lambda p: p[1]):
            term = self.term_of(name)
            steps = [HAND, SHEET]
            # Only where others share the keyboard are they asked to look away.
            if [p[2] for p in self.players].count(at) > 1:
                steps.insert(0, "Will all players but %s look away" % name)
            for heading in steps:
                self.t.wait_for(term, heading)
                self.t.settle()
                screen = term.text()
                if heading == HAND:
                    listed = screen.split(HAND)[1].split("When you are ready")[0]
                    self.hands[name] = [l.strip() for l in listed.splitlines()
                                        if l.strip() in CARDS]
                    self.test.assertTrue(self.hands[name], screen)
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
                term.type(b"\r")
        self.t.wait_for(self.t.host, "Selection:")
        self.t.settle()
        return stretches

    def solution(self):
        """The cards nobody holds: with three players, every card but these
        three is dealt."""
        held = set(c for hand in self.hands.values() for c in hand)
        self.test.assertEqual(len(held), len(CARDS) - 3)
        return [[c for c in kind if c not in held][0] for kind in (SUSPECTS, WEAPONS, ROOMS)]

    def current(self):
        """The name of the turn line over the turn menu on the host's screen
        (on a narrow screen what happened since stands between them)."""
        rows = self.t.host.rows()
        at = [i for i, r in enumerate(rows) if "Please choose one of the following:" in r]
        if not at:
            return None
        for row in reversed(rows[:at[-1]]):
            m = re.match(r"^ {8}(\S+):$", row.rstrip())
            if m:
                return m.group(1)
        return None

    def accuse(self, name, cards, term=None, confirm=b"y", menu=True):
        """Makes an accusation; after one not confirmed the questions come
        again without the menu."""
        term = term or self.term_of(name)
        if menu:
            self.t.answer(term, "Selection:", b"A\r")
        for kind, card, what in zip((SUSPECTS, WEAPONS, ROOMS), cards,
                                    ("suspect", "weapon", "room")):
            code = str(kind.index(card) + 1).encode()
            self.t.answer(term, "Enter %s code:" % what, code + b"\r")
        self.t.answer(term, "(y/n)", confirm + b"\r")

    def wrong_cards(self, name):
        """An accusation sure to be wrong: a suspect of the player's own hand."""
        own = [c for c in self.hands[name] if c in SUSPECTS]
        suspect = own[0] if own else [c for c in SUSPECTS if c not in self.solution()][0]
        return [suspect] + self.solution()[1:]

    def next_turn(self, before):
        """Waits for a turn menu of another player than `before`; its player."""
        def menu_of_another():
            return "Selection:" in self.t.host.text() and self.current() not in (None, before)
        wait_until(menu_of_another, "the next turn", pump=self.t.pump)
        self.t.settle()
        return self.current()

    def end_turn(self, term=None):
        """The current player ends the turn; returns who plays next."""
        before = self.current()
        self.t.answer(term or self.term_of(before), "Selection:", b"E\r")
        return self.next_turn(before)

    def turn_at_a_seat(self):
        """Ends turns until a player at a joined seat is to play."""
        while self.term_of(self.current()) is self.t.host:
            self.end_turn()
        return self.current()

    def seat_index(self, name):
        return [p[2] for p in self.players if p[0] == name][0]


def same_picture(a, b, skip_rows=()):
    """Two screens show the same thing, row by row, trailing blanks aside,
    each terminal's last row (its status row) aside."""
    ra, rb = a.rows(), b.rows()
    rows = min(len(ra), len(rb)) - 1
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
        second = game.next_turn(first)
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
            # Each seat's terminal is given back as it was found.
            table.pump(0.05)
            self.assertTrue(bytes(seat.raw).endswith(RESTORE), bytes(seat.raw[-60:]))
        self.assertTrue(bytes(table.host.raw).endswith(RESTORE), bytes(table.host.raw[-60:]))
        self.assertEqual(sockets_in(os.path.join(table.runtime, "murk")), [])


class PrivateScreens(unittest.TestCase):
    # The second seat is shared by two players.
    PLAYERS = PLAYERS + [("Cy", 6, 2)]

    def test_no_byte_of_a_private_screen_reaches_another_terminal(self):
        table = Table(self, seats=2)
        game = Game(self, table, self.PLAYERS)
        game.open()
        marks = game.register()
        stretches = game.private_screens(marks)
        # A look-away screen for each of the two at the shared seat.
        self.assertEqual(len(stretches), 2 * len(self.PLAYERS) + 2)
        terminals = game.terminals()
        for owner, received in stretches:
            for term, data in zip(terminals, received):
                text = plain(data)
                if term is owner:
                    self.assertTrue(data)
                    continue
                # The painter skips cells that already show the right glyph,
                # so a word may come without its first letters: each word is
                # looked for, and the tail of a longer one too.
                with self.subTest(owner=terminals.index(owner), at=terminals.index(term)):
                    for secret in PRIVATE_WORDS:
                        self.assertNotIn(secret, text)
                        if len(secret) > 4:
                            self.assertNotIn(secret[1:], text)
        # The hands read off their owners' screens are as dealt: four
        # players hold four cards each, no card twice.
        held = [c for hand in game.hands.values() for c in hand]
        self.assertEqual([len(h) for h in game.hands.values()], [4] * 4)
        self.assertEqual(len(set(held)), len(held))


class CardsAtASeat(unittest.TestCase):
    def test_the_cards_key_and_the_notebook_reach_the_players_own_seat_alone(self):
        # Every screen wide enough for the panel beside the board.
        table = Table(self, seats=0)
        for _ in range(2):
            table.join(size=(110, 45))
        game = Game(self, table)
        game.open()
        game.register()
        game.private_screens()
        name = game.turn_at_a_seat()
        term = game.term_of(name)
        others = [t for t in game.terminals() if t is not term]
        # What is left to find, from the player's notebook, on their seat only.
        table.wait_for(term, "Left: ")
        table.settle()
        for other in others:
            self.assertNotIn("Left: ", other.text())

        table.answer(term, "Selection:", b"C\r")
        for other in others:
            table.wait_for(other, "%s is reading their cards." % name)
        table.settle()
        marks = [len(t.raw) for t in others]
        # Alone at the seat: no look-away screen, the hand at once.
        for heading in (HAND, SHEET, "Your notebook"):
            table.wait_for(term, heading)
            table.settle()
            self.assertNotIn("look away", term.text())
            if heading != "Your notebook":
                term.type(b"\r")
        for other, mark in zip(others, marks):
            text = plain(other.raw[mark:])
            for secret in PRIVATE_WORDS:
                self.assertNotIn(secret, text)
            self.assertIn("%s is reading their cards." % name, other.text())
        term.type(b"\r")
        # The same turn goes on.
        table.wait_for(term, "Selection:")
        table.settle()
        self.assertEqual(game.current(), name)


def waiting_line(code, seat):
    import pwd
    user = pwd.getpwuid(os.getuid()).pw_name
    return "Waiting for %s (seat %d) to come back: murk --join %s" % (user, seat, code)


class SeatLeavesAndComesBack(unittest.TestCase):
    def test_a_killed_seat_is_waited_for_rejoins_and_the_host_can_play_it(self):
        table = Table(self, seats=2)
        game = Game(self, table)
        game.open()
        game.register()
        game.private_screens()

        # The player to move loses their terminal.
        name = game.turn_at_a_seat()
        index = game.seat_index(name)
        lost = table.seats[index - 1]
        other = table.seats[2 - index]
        lost.proc.kill()
        status, _ = table.gone(lost)
        self.assertEqual(status, -signal.SIGKILL)
        line = waiting_line(table.code, index)
        table.wait_for(table.host, line + ". H: play here")
        table.wait_for(other, line)
        table.settle()
        self.assertEqual(table.host.bottom(), line + ". H: play here")
        self.assertEqual(other.bottom(), line)
        # Nobody else can answer for the missing seat meanwhile.
        other.type(b"E\r")
        table.settle()
        self.assertEqual(game.current(), name)

        # The same user joins again, on a terminal of another size, and gets
        # the whole screen.
        back = table.client(size=(104, 46))
        table.wait_for(back, "Selection:")
        table.settle()
        table.seats[index - 1] = back
        self.assertIn("%s:" % name, back.text())
        self.assertIn("Please choose one of the following:", back.text())
        self.assertTrue(same_picture(back, table.host), "%s\n----\n%s" % (back.text(),
                                                                           table.host.text()))
        for term in (table.host, other):
            self.assertNotIn("to come back", term.text())
        after = game.end_turn(back)
        self.assertNotEqual(after, name)

        # Again, and this time the host plays the missing seat's players.
        name = game.turn_at_a_seat()
        index = game.seat_index(name)
        lost = table.seats[index - 1]
        lost.proc.kill()
        table.gone(lost)
        table.wait_for(table.host, waiting_line(table.code, index) + ". H: play here")
        table.settle()
        # Home holds an H, but only a plain H hands the seat over.
        table.host.type(b"\x1b[H\x1b[1~")
        table.settle()
        self.assertEqual(table.host.bottom(), waiting_line(table.code, index) + ". H: play here")
        table.host.type(b"H")
        wait_until(lambda: "to come back" not in table.host.text(), "the waiting line to go",
                   pump=table.pump)
        table.settle()
        others = [t for t in game.terminals() if t is not lost]
        for term in others:
            self.assertNotIn("to come back", term.text())
        self.assertEqual(game.current(), name)
        game.players = [(n, s, 0 if n == name else at) for n, s, at in game.players]
        nxt = game.end_turn(table.host)
        self.assertNotEqual(nxt, name)
        for term in others:
            table.wait_for(term, "%s:" % nxt)
        # Its user coming back is told the players stay at the host's.
        back = table.client()
        table.wait_for(back, "Your players were taken over at the host's terminal; you are "
                       "watching")
        self.assertTrue(back.bottom().startswith("Your players were taken over"), back.bottom())


def host_user():
    import pwd
    return pwd.getpwuid(os.getuid()).pw_name


class SeatsSayWhereTheyAre(unittest.TestCase):
    def test_each_seat_names_itself_the_title_lists_them_and_the_seat_not_asked_is_told_whom_the_game_waits_for(self):
        user = host_user()
        table = Table(self, seats=0)
        self.assertNotIn("Joined:", table.host.text())
        first, second = table.join(), table.join()
        watcher = table.client(args=["--watch"])
        joined = "Joined: seat 1 (%s), seat 2 (%s), seat 3 (%s, watching)" % (user, user, user)
        table.wait_for(table.host, joined)
        table.wait_for(watcher, "M  U  R  K")
        table.settle()
        rows = table.host.rows()
        at = [i for i, r in enumerate(rows) if "Others join with:" in r][0]
        self.assertEqual(rows[at + 1].strip(), joined)  # under the join line
        # Two seats of one user each know their own number; the title the
        # seats show waits for the host, and RETURN there is no answer.
        for seat, name in ((first, "Seat 1"), (second, "Seat 2"),
                           (watcher, "Watching %s's game" % user)):
            self.assertEqual(seat.bottom(), name + ". Waiting for the host's terminal")
            self.assertIn("Waiting for the host to start the game", seat.text())
            self.assertNotIn("Press [return]", seat.text())
        self.assertIn("Press [return] when ready", table.host.text())
        first.type(b"\r")
        table.settle()
        self.assertNotIn("Do you need instructions", table.host.text())
        # A seat that goes is no longer listed while the title waits.
        watcher.proc.kill()
        table.gone(watcher)
        wait_until(lambda: "watching)" not in table.host.text(), "the watcher to be unlisted",
                   pump=table.pump)
        self.assertIn("Joined: seat 1 (%s), seat 2 (%s)" % (user, user), table.host.text())

        # Two players at seat 1, one at the host's, one at seat 2.
        players = [("Hal", 3, 0), ("Ada", 1, 1), ("Ivo", 5, 1), ("Bob", 6, 2)]
        game = Game(self, table, players)
        game.open()
        self.assertNotIn("Joined:", table.host.text())
        table.seats = [first, second]
        game.register()
        game.private_screens()
        self.assertEqual(first.bottom().split(".")[0], "Seat 1: Ada and Ivo")
        self.assertEqual(second.bottom().split(".")[0], "Seat 2: Bob")
        # Whoever is asked, every other terminal says whom the game waits for.
        seen = set()
        for _ in players:
            name = game.current()
            at = game.seat_index(name)
            where = "the host's terminal" if at == 0 else "seat %d" % at
            for index, term in enumerate(game.terminals()):
                if index == at:
                    self.assertNotIn("Waiting for", term.bottom())
                else:
                    self.assertTrue(term.bottom().endswith("Waiting for %s at %s" % (name, where)),
                                    term.bottom())
            seen.add(at)
            game.end_turn()
        self.assertEqual(seen, {0, 1, 2})


class IdleSeat(unittest.TestCase):
    def test_a_seat_not_asked_scrolls_a_tall_screen_and_answers_nothing(self):
        table = Table(self, seats=0)
        seat = table.client(size=(80, 24))
        table.wait_for(seat, "Murk needs at least")
        seat.type(b"\r")  # plays at this size
        table.wait_for(seat, "M  U  R  K")
        table.answer(table.host, "Press [return] when ready", b"\r")
        table.answer(table.host, "Do you need instructions", b"y\r")
        table.wait_for(seat, "more above: PgUp")
        table.settle()
        host = table.host.text()
        # The status row says which seat this is and whom the game waits
        # for, and the hint, whole at 80 columns, shares the row.
        self.assertRegex(seat.bottom(), r"^Seat 1\. Waiting for the host's terminal +"
                         r"more above: PgUp, Shift-Up, Home$")
        seat.type(b"\x1b[5~\x1b[H")  # PgUp, Home
        wait_until(lambda: seat.bottom().endswith("more below: PgDn, Shift-Down, End"),
                   "the seat's view to move", pump=table.pump)
        self.assertIn("H O W   T O   P L A Y", seat.text())
        seat.type(b"x\r")  # no answer of the host's question
        table.settle()
        self.assertEqual(table.host.text(), host)
        seat.type(b"\x1b[F")  # End
        wait_until(lambda: seat.bottom().endswith("more above: PgUp, Shift-Up, Home"),
                   "the view to go back", pump=table.pump)


class WrongCode(unittest.TestCase):
    def test_a_wrong_code_gets_one_line_and_the_game_goes_on(self):
        table = Table(self, seats=0)
        folder = os.path.join(table.runtime, "murk")
        sockets = [n for n in os.listdir(folder) if n.startswith("game-")]
        self.assertEqual(len(sockets), 1, sockets)
        # The name says nothing a code could be read from without trying it.
        _, socket_id, tag = sockets[0].split("-")
        self.assertEqual(tag, tag_of(os.getuid(), socket_id, table.code))
        self.assertNotIn(table.code, sockets[0])
        title = table.host.text()
        wrong = "22222" + ("3" if table.code != "222223" else "4")
        # A wrong code is sent to no host at all.
        cases = [
            (wrong, 1, "murk: no hosted game takes that code"),
            (wrong.lower(), 1, "murk: no hosted game takes that code"),
            ("0O1IL!", 2, "murk: '0O1IL!' is not a join code"),
        ]
        for code, want_status, want in cases:
            with self.subTest(code=code):
                seat = table.client(code=code)
                status, err = table.gone(seat, timeout=30)
                self.assertEqual(status, want_status, err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertTrue(err.startswith(want), err)
                table.pump(0.05)
                self.assertEqual(bytes(seat.raw), b"", "the refused seat's terminal was used")
                # The host's screen says nothing of it.
                table.settle()
                self.assertEqual(table.host.text(), title)
        # Sent to the socket anyway, it is refused there, in one line.
        refusal = offer(os.path.join(folder, sockets[0]), hello(wrong))
        self.assertEqual(refusal, b"F\x00\x0awrong code")
        # The game goes on, and the right code still joins.
        seat = table.join()
        table.answer(table.host, "Press [return] when ready", b"\r")
        for term in (table.host, seat):
            table.wait_for(term, "Do you need instructions")


def sockets_in(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith("game-"))


def dead_socket(path):
    """A socket file with nobody listening on it: a host that went without
    removing it."""
    import socket
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    s.close()


class HostSocket(unittest.TestCase):
    def test_every_way_out_of_the_host_removes_its_socket(self):
        def hang_up(term):
            os.kill(term.pid, signal.SIGHUP)

        def terminate(term):
            os.kill(term.pid, signal.SIGTERM)

        def ctrl_c(term):
            term.type(b"\x03")

        def close_terminal(term):
            # As when the window or the tmux session goes: the kernel hangs
            # up the session whose terminal it was.
            os.close(term.master)
            term.master = os.open("/dev/null", os.O_RDWR)
            term.closed = True

        for way in (hang_up, terminate, ctrl_c, close_terminal):
            with self.subTest(way=way.__name__):
                table = Table(self, seats=0)
                folder = os.path.join(table.runtime, "murk")
                self.assertEqual(len(sockets_in(folder)), 1)
                way(table.host)
                wait_until(lambda: table.host.proc.poll() is not None, "the host to end")
                self.assertEqual(sockets_in(folder), [])

    def test_a_host_clears_its_own_dead_sockets_as_it_starts(self):
        runtime = tempfile.mkdtemp(prefix="murk-run-")
        self.addCleanup(shutil.rmtree, runtime, True)
        folder = os.path.join(runtime, "murk")
        os.mkdir(folder, 0o700)
        # Two hosts gone, of either form of name, and a live one.
        dead = ["game-0badf00d-7", "game-12345678-" + "ab" * 16]
        for name in dead:
            dead_socket(os.path.join(folder, name))
        live = Table(self, seats=0, runtime=runtime)
        kept = sockets_in(folder)
        self.assertEqual(len(kept), 1)
        self.assertNotIn(kept[0], dead)
        for name in dead:
            dead_socket(os.path.join(folder, name))
        Table(self, seats=0, runtime=runtime)
        left = sockets_in(folder)
        self.assertEqual(len(left), 2, left)
        self.assertIn(kept[0], left)
        # The first game is still there to join.
        live.join()


def run_as(user, groups, source, *args):
    """Python as another user: what it prints."""
    uid, gid = user
    # The system's Python: the test's own may live where the user cannot go.
    done = subprocess.run([SYSTEM_PYTHON, "-c", source] + list(args), user=uid, group=gid,
                          extra_groups=groups, capture_output=True, timeout=30, cwd="/")
    return done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")


# Connects to a socket and prints what comes back until it closes.
RAW_PEER = """
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
try:
    s.connect(sys.argv[1])
except OSError as e:
    print("connect:", e.__class__.__name__)
    sys.exit()
s.settimeout(20)
got = b""
while True:
    chunk = s.recv(4096)
    if not chunk:
        break
    got += chunk
print("got:", got)
"""


# A member's fake hosts: sockets named as asked in its own group folder,
# dated as the oldest there can be. Prints "ready", and once its input
# closes, the code of every hello it was sent.
FAKE_HOST = """
import os, select, socket, sys
folder, gid, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
if not os.path.isdir(folder):
    os.mkdir(folder, 0o700)
os.chown(folder, -1, gid)
os.chmod(folder, 0o1770)
listeners = []
for name in names:
    path = os.path.join(folder, name)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    os.chmod(path, 0o660)
    os.utime(path, (0, 0), follow_symlinks=False)
    s.listen(16)
    listeners.append(s)
print("ready", flush=True)
conns, codes = [], []
while True:
    ready, _, _ = select.select([sys.stdin] + listeners + conns, [], [])
    if sys.stdin in ready:
        break
    for s in ready:
        if s in listeners:
            conns.append(s.accept()[0])
        elif s in conns:
            data = s.recv(4096)
            if data[:1] == b"H":
                codes.append(data[10:10 + data[9]].decode())
            conns.remove(s)
            s.close()
for name in names:
    os.unlink(os.path.join(folder, name))
print("codes", *codes)
"""


class FakeHost:
    """Fake hosts run by another user in its own group folder."""

    def __init__(self, test, user, gid, names):
        uid, _ = user
        self.folder = "/tmp/murk-%d.%d" % (uid, gid)
        test.addCleanup(shutil.rmtree, self.folder, True)
        self.proc = subprocess.Popen([SYSTEM_PYTHON, "-c", FAKE_HOST, self.folder, str(gid)]
                                     + names, user=uid, group=gid, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, cwd="/")
        test.addCleanup(self.end)
        test.assertEqual(self.proc.stdout.readline(), b"ready\n")

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(TIMEOUT)
        for pipe in (self.proc.stdin, self.proc.stdout):
            pipe.close()

    def codes(self):
        """Ends it: the codes it was sent."""
        self.proc.stdin.close()
        out = self.proc.stdout.read()
        self.proc.wait(TIMEOUT)
        return out.decode().split()[1:]


def host_folder(test, gid):
    """The host's folder for games open to the group; removed after the test
    when the test made it."""
    folder = "/tmp/murk-0.%d" % gid
    if not os.path.exists(folder):
        test.addCleanup(shutil.rmtree, folder, True)
    return folder


def socket_id():
    import secrets
    return secrets.token_hex(4)


def member_of_some_group(test):
    """A group with a member other than root and nobody: (group, member).
    Where there is none, one made for the test, removed after it; None
    where none can be made."""
    import grp
    import pwd
    for g in grp.getgrall():
        for member in g.gr_mem:
            try:
                p = pwd.getpwnam(member)
            except KeyError:
                continue
            if p.pw_uid not in (0, NOBODY) and "nobody" not in g.gr_mem:
                return g, p
    try:
        member = pwd.getpwnam("daemon")
    except KeyError:
        return None, None
    name = "murk-e2e-%d" % os.getpid()
    made = subprocess.run(["groupadd", "-U", member.pw_name, name], capture_output=True)
    if made.returncode != 0:
        return None, None
    made = grp.getgrnam(name)
    # After the game's processes: the group, and the folder its games used.
    test.addCleanup(shutil.rmtree, "/tmp/murk-0.%d" % made.gr_gid, True)
    test.addCleanup(subprocess.run, ["groupdel", name], capture_output=True)
    return made, member


@unittest.skipUnless(os.geteuid() == 0 and os.path.exists(SYSTEM_PYTHON),
                     "runs seats as other users, which needs root")
class OtherUsers(unittest.TestCase):
    def nobody(self):
        import pwd
        return (NOBODY, pwd.getpwuid(NOBODY).pw_gid)

    def setUp(self):
        # The build may sit where other users cannot reach (under /root): they
        # run a copy of the game that everyone may run.
        shared = tempfile.mkdtemp(prefix="murk-game-")
        self.addCleanup(shutil.rmtree, shared, True)
        os.chmod(shared, 0o755)
        self.game = os.path.join(shared, "murk")
        shutil.copy2(GAME, self.game)
        os.chmod(self.game, 0o755)

    def test_a_private_game_is_not_joinable_by_another_user(self):
        table = Table(self, seats=0)
        seat = table.client(env=base_env(), user=self.nobody() + ([],), game=self.game)
        status, err = table.gone(seat)
        self.assertNotEqual(status, 0)
        self.assertEqual(err, "murk: no hosted game to join\n")
        self.assertEqual(bytes(seat.raw), b"")
        # Nor can it reach the socket itself: the folder is the host's alone.
        folder = os.path.join(table.runtime, "murk")
        self.assertEqual(os.stat(folder).st_mode & 0o777, 0o700)
        path = os.path.join(folder, os.listdir(folder)[0])
        self.assertEqual(run_as(self.nobody(), [], RAW_PEER, path).strip(),
                         "connect: PermissionError")
        # The game goes on for its own user.
        seat = table.join()
        table.answer(table.host, "Press [return] when ready", b"\r")
        table.wait_for(seat, "Do you need instructions")

    def test_a_group_game_takes_a_member_and_refuses_others(self):
        group, member = member_of_some_group(self)
        if group is None:
            self.skipTest("no group with a member other than root and nobody, and none "
                          "could be made")
        folder = host_folder(self, group.gr_gid)
        table = Table(self, seats=0, host_args=["--group", group.gr_name])
        st = os.stat(folder)
        self.assertEqual((st.st_mode & 0o7777, st.st_gid), (0o1770, group.gr_gid))
        as_member = (member.pw_uid, member.pw_gid,
                     os.getgrouplist(member.pw_name, member.pw_gid))
        joined = table.client(env=base_env(), user=as_member, game=self.game)
        # Whose game it is, as the system knows who listens there, before
        # anything of the game's.
        gate = "Joined root's game. Press RETURN to take your seat, or Ctrl-C to leave."
        table.wait_for(joined, gate)
        table.settle()
        self.assertEqual(plain(joined.raw).strip(), gate)
        joined.type(b"\r")
        table.wait_for(joined, "M  U  R  K")
        refused = table.client(env=base_env(), user=self.nobody() + ([],), game=self.game)
        status, err = table.gone(refused)
        self.assertNotEqual(status, 0)
        self.assertEqual(err, "murk: no hosted game to join\n")
        self.assertEqual(bytes(refused.raw), b"")
        # A non-member let into the folder (by a group of its process, not
        # of its own) is refused by the host, which asks the peer who it is.
        # Other games may share the folder: one of the sockets is this one.
        said = [run_as(self.nobody(), [group.gr_gid], RAW_PEER, os.path.join(folder, n))
                for n in os.listdir(folder) if n.startswith("game-")]
        self.assertTrue(any("this game is not open to nobody" in s for s in said), said)
        # The game goes on with the member's seat, whose user is named.
        table.answer(table.host, "Press [return] when ready", b"\r")
        for term in (table.host, joined):
            table.wait_for(term, "Do you need instructions")
        table.answer(table.host, "Do you need instructions", b"n\r")
        table.answer(table.host, NAME_PROMPT, b"x\r")
        for term in (table.host, joined):
            table.wait_for(term, "Registering the players at seat 1, %s's terminal."
                           % member.pw_name)


    def test_a_members_fake_host_made_before_or_after_the_real_one_gets_no_code(self):
        group, member = member_of_some_group(self)
        if group is None:
            self.skipTest("no group with a member other than root and nobody, and none "
                          "could be made")
        gid = group.gr_gid
        as_member = (member.pw_uid, member.pw_gid)
        # Before the game: many sockets of each hint that older names carried
        # (a code went to any whose hint it gave), and names of today's form
        # made for no code.
        before = FakeHost(self, as_member, gid,
                          ["game-%s-%x" % (socket_id(), h % 16) for h in range(100)]
                          + ["game-%s-%s" % (socket_id(), "0" * 32) for _ in range(4)])
        folder = host_folder(self, gid)
        table = Table(self, seats=0, host_args=["--group", group.gr_name])
        real = [n for n in os.listdir(folder) if n.startswith("game-")]
        # After it: the real socket's names, copied.
        after = FakeHost(self, as_member, gid, real)
        # A seat of the host's own user that may look in the member's folder,
        # and sees the fakes there, the oldest games of all.
        as_root_in_group = (0, gid, [])
        listed = subprocess.run([GAME, "--join"], env=base_env(table.runtime), group=gid,
                                capture_output=True, timeout=TIMEOUT).stdout.decode()
        hosts = re.findall(r"hosted by (\S+) since", listed)
        self.assertEqual(hosts, [member.pw_name] * (104 + len(real)) + ["root"], listed)
        seat = table.client(user=as_root_in_group)
        table.wait_for(seat, "M  U  R  K")
        for fake in (before, after):
            self.assertEqual(fake.codes(), [])

        # A member who knows the code can make a socket for it: then the
        # seat cannot tell the host's, and sends the code to neither.
        made = socket_id()
        trap = FakeHost(self, as_member, gid,
                        ["game-%s-%s" % (made, tag_of(member.pw_uid, made, table.code))])
        seat = table.client(user=as_root_in_group)
        status, err = table.gone(seat)
        self.assertEqual(status, 1, err)
        self.assertEqual(err, "murk: sockets of %s and root answer to that code, and one of "
                         "them is not the host's; the code was sent to none\n" % member.pw_name)
        self.assertEqual(bytes(seat.raw), b"")
        self.assertEqual(trap.codes(), [])


class SlowSeat(unittest.TestCase):
    def test_a_seat_that_stops_reading_stalls_nobody_and_is_shown_the_screen_after(self):
        table = Table(self, seats=2)
        game = Game(self, table)
        game.open()
        game.register()
        game.private_screens()
        # The seat of someone who is not to play stops reading.
        playing = game.current()
        stopped = [s for s in table.seats if s is not game.term_of(playing)][0]
        awake = [t for t in game.terminals() if t is not stopped]
        os.kill(stopped.pid, signal.SIGSTOP)
        wait_until(lambda: stat_state(stopped.pid) == "T", "the seat to stop")
        table.unread.add(stopped)
        before = len(stopped.raw)

        # The player to move goes through the accusation's questions twice,
        # says no, and then accuses wrongly; every other terminal follows.
        term = game.term_of(playing)
        for times, confirm in enumerate((b"n", b"n", b"y")):
            game.accuse(playing, game.wrong_cards(playing), confirm=confirm, menu=times == 0)
            for other in awake:
                table.wait_for(other, "Is this correct?")
        for other in awake:
            table.wait_for(other, "Sorry %s, but your accusation was incorrect." % playing)
        table.answer(term, "You may no longer play.", b"\r")
        nxt = game.next_turn(playing)
        for other in awake:
            table.wait_for(other, "%s:" % nxt)
        table.settle()
        self.assertEqual(len(stopped.raw), before)

        # Reading again, the seat shows the screen as it is now.
        table.unread.discard(stopped)
        os.kill(stopped.pid, signal.SIGCONT)
        wait_until(lambda: "%s:" % nxt in stopped.text() and "Sorry" not in stopped.text()
                   and same_picture(stopped, table.host), "the stopped seat to catch up",
                   pump=table.pump)
        table.settle()
        self.assertTrue(same_picture(stopped, table.host), stopped.text())
        # And it plays on, when it is its turn.
        game.turn_at_a_seat()


# Where a batch of terminal output begins: one for each frame painted.
FRAME = b"\x1b[?2026h"


class WatchedComputers(unittest.TestCase):
    def watch_to_the_winner(self, folder=None):
        """Computers that take no time play alone, watched from a seat of the
        host's size, which is painted as the host is; the table, the watcher,
        and how much each terminal had before the game began."""
        table = Table(self, seats=0, folder=folder,
                      host_args=["--computer", "5", "--pace", "0"])
        table.answer(table.host, "Press [return] when ready", b"\r")
        table.answer(table.host, "Do you need instructions", b"n\r")
        watcher = table.client(args=["--watch"], size=HOST_SIZE)
        table.wait_for(watcher, NAME_PROMPT)
        table.settle()
        marks = [len(t.raw) for t in (table.host, watcher)]
        table.host.type(b"x\r")  # nobody registers
        for term in (table.host, watcher):
            table.wait_for(term, "List of Winners in Years Past & Present:")
        table.settle()
        return table, watcher, marks

    def test_a_watcher_is_shown_every_walk_of_computers_that_take_no_time(self):
        table, watcher, marks = self.watch_to_the_winner()

        def walks(term, mark):
            return sum(1 for frame in bytes(term.raw[mark:]).split(FRAME)
                       if "moves left" in plain(frame))
        host, watched = walks(table.host, marks[0]), walks(watcher, marks[1])
        self.assertGreater(host, 0, "a game without a walk shows nothing")
        self.assertEqual(watched, host)

    def test_a_roll_that_cannot_be_written_is_said_on_every_screen_of_the_winner(self):
        folder = data_copy(self, "murk-seats-")
        os.chmod(os.path.join(folder, "winners.dat"), 0o444)
        table, watcher, _ = self.watch_to_the_winner(folder)
        warning = "murk: winners.dat may not be written; this win was not recorded"
        for term in (table.host, watcher):
            rows = term.rows()
            at = [i for i, r in enumerate(rows) if " defeated 4 players " in r]
            self.assertTrue(at, term.text())
            self.assertEqual(rows[at[-1] + 1].rstrip(), warning, term.text())
        table.answer(table.host, "List of Winners", b"\r")
        table.answer(table.host, "Thanks for Playing!", b"\r")
        status, err = table.gone(table.host)
        self.assertEqual((status, err), (0, ""))


class HostTakenUp(unittest.TestCase):
    def test_the_join_line_names_the_launcher_and_never_a_planted_control(self):
        for told, shown in (("scripts/play", "scripts/play"), (None, "murk"),
                            ("scripts/play\x1b[2J", "murk"), ("x\rOthers", "murk")):
            with self.subTest(told=told):
                table = Table(self, seats=0, launcher=told)
                self.assertIn("Others join with: %s --join %s" % (shown, table.code),
                              table.host.text())
                self.assertNotIn(b"\x1b[2J", bytes(table.host.raw).split(b"Others join")[-1])

    def test_ctrl_c_at_the_host_tells_every_seat_how_to_take_the_game_up(self):
        table = Table(self, seats=2, launcher="scripts/play")
        game = Game(self, table)
        game.open()
        game.register()
        game.private_screens()
        table.settle()
        table.host.type(b"\x03")
        status, _ = table.gone(table.host)
        self.assertEqual(status, 130)
        for seat in table.seats:
            status, err = table.gone(seat)
            self.assertEqual((status, err), (0, "murk: The host stopped the game. It can be "
                                                "taken up with: scripts/play --host (then join "
                                                "again with the new code)\n"))
        again = table.start([GAME, "--host"], HOST_SIZE)
        table.answer(again, "Take it up (y/n)?", b"y\r")
        table.wait_for(again, "Selection:")

    def test_a_take_over_and_the_seats_users_survive_a_take_up(self):
        table = Table(self, seats=2)
        game = Game(self, table)
        game.open()
        game.register()
        game.private_screens()
        # The host takes over the players of a seat that went.
        name = game.turn_at_a_seat()
        index = game.seat_index(name)
        lost = table.seats[index - 1]
        lost.proc.kill()
        table.gone(lost)
        table.wait_for(table.host, waiting_line(table.code, index) + ". H: play here")
        table.settle()
        table.host.type(b"H")
        wait_until(lambda: "to come back" not in table.host.text(), "the take-over",
                   pump=table.pump)
        table.settle()
        table.host.proc.kill()
        table.gone(table.host)
        for seat in table.seats:
            if seat is not lost:
                table.gone(seat)

        again = table.start([GAME, "--host"], HOST_SIZE)
        table.answer(again, "Take it up (y/n)?", b"y\r")
        # The taken-over player is offered the private screens again, at the
        # host's terminal, before the turn.
        table.wait_for(again, HAND)
        while "Selection:" not in again.text():
            table.settle()
            if "Selection:" not in again.text():
                again.type(b"\r")
        table.settle()
        table.host = again
        # The turn is the taken-over player's, and the host's to play; the
        # other seat is away under its user's name.
        self.assertEqual(game.current(), name)
        other = 3 - index
        self.assertRegex(again.bottom(), r"^Away: %s \(seat %d\): murk --join [%s]{6}$"
                         % (host_user(), other, CODE_ALPHABET))
        game.players = [(n, s, 0 if n == name else at) for n, s, at in game.players]
        self.assertNotEqual(game.end_turn(again), name)

    def test_a_host_killed_mid_game_is_taken_up_and_the_seats_join_again(self):
        table = Table(self, seats=2)
        game = Game(self, table)
        game.open()
        game.register()
        game.private_screens()
        first = game.current()
        second = game.end_turn()
        table.settle()
        board = table.host.rows()

        table.host.proc.kill()
        status, _ = table.gone(table.host)
        self.assertEqual(status, -signal.SIGKILL)
        for seat in table.seats:
            status, err = table.gone(seat)
            self.assertNotEqual(status, 0)
            self.assertEqual(err, "murk: the host has gone\n")

        # Hosted again in the same folder, the game is taken up where it was,
        # under a new code, and waits for the seats.
        again = table.start([GAME, "--host"], HOST_SIZE)
        table.answer(again, "Take it up (y/n)?", b"y\r")
        table.wait_for(again, "Selection:")
        table.settle()
        # The turn is where it was, on the board as it was; its player's seat
        # is empty, and the host's bottom row gives the new code.
        self.assertEqual(game.current(), second)
        menu = [i for i, r in enumerate(board) if "Please choose" in r][-1]
        self.assertEqual(again.rows()[:menu], board[:menu])
        index = game.seat_index(second)
        self.assertNotEqual(index, 0, "the second player was expected at a joined seat")
        # The seat's user is named as before the cut.
        m = re.search(r"Waiting for %s \(seat %d\) to come back: murk --join ([%s]{6})"
                      r"\. H: play here$" % (host_user(), index, CODE_ALPHABET), again.bottom())
        self.assertIsNotNone(m, again.text())
        self.assertNotEqual(m.group(1), table.code)
        table.host, table.code = again, m.group(1)

        # The seats join with it, in their order, and get the whole screen.
        table.seats = []
        for _ in range(2):
            seat = table.client()
            table.wait_for(seat, "Selection:")
            table.seats.append(seat)
        table.settle()
        for seat in table.seats:
            self.assertIn("%s:" % second, seat.text())
            self.assertTrue(same_picture(seat, table.host, skip_rows=[HOST_SIZE[1] - 1]),
                            seat.text())
        self.assertNotIn("to come back", table.host.text())
        # Play goes on from there, each player at their own terminal again.
        name = second
        for _ in game.players:
            name = game.end_turn()
            for term in game.terminals():
                table.wait_for(term, "%s:" % name)
        self.assertEqual(name, second)


if __name__ == "__main__":
    unittest.main()
