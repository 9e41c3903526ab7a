"""A person alone against two computers, on a pseudo-terminal wide enough for
the panel beside the board, at no pace and at the default pace: at the
person's second turn the panel tells the computers' suggestions of that
round, and, in yellow, the one that brought the person's token into a room.
The same game on pipes, with the same clock and answers, writes what it
always wrote."""
import hashlib
import os
import pty
import re
import select
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from pipegame import ESCAPE, PipeGame, data_copy  # noqa: E402
from emulator import Screen, game_env, set_size, sleeping  # noqa: E402

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None

# At this second the deal seats Bot-Fairfax (sharp) and Bot-Bramley (casual)
# beside Pat on Mr. Tully, and in the round after Pat's first turn (ended at
# once) both suggest: Bot-Fairfax names Mr. Tully in the Parlor, which
# brings Pat's token there.
CLOCK = "2027-03-07 12:01:18"
# The date stays at that second; the pauses are timed by the monotonic clock,
# left running, or a paced game would never go on.
# A build with AddressSanitizer runs under the preloaded clock only if told
# not to insist on coming first.
CLOCK_ENV = {"FAKETIME": CLOCK, "FAKETIME_DONT_FAKE_MONOTONIC": "1",
             "ASAN_OPTIONS": "verify_asan_link_order=0"}
ARGS = ["--computer", "sharp,casual"]
PERSON = "Mr. Tully"

# The pipe's answers up to Pat's second turn, each sent once the game waits
# for it: the title, no rules, Pat on Mr. Tully, the end of registration,
# the computers' names, the look-away screen (two reads from a pipe), the
# hand, the code sheet, and an end of turn. The game's output then, up to
# the end of its input at Pat's second turn, as it was before the terminal
# had any aids: 261,200 bytes without the marks around each write
# (synchronized output), of which there are more or fewer as the answers come
# before or after the game reads.
PIPE_ANSWERS = [(r"Press \[return\] when ready", ""),
                (r"Do you need instructions", "n"),
                (r"Please enter player's name", "Pat"),
                (r"Please enter desired character:", "3"),
                (r"Please enter player's name", "x"),
                (r"Computer players:(?s:.*)Press \[return\] when ready", ""),
                (r"Pat may press \[RETURN\]", ""),
                (None, ""),  # a pipe's second read there, with nothing shown for it
                (r"When you are ready to copy your code", ""),
                (r"When you are finished", ""),
                (r"Selection:", "E")]
PIPE_SHA256 = "d3b865dd07b46023db8da14fa3c0d1b3e7b61be0cbbc31677e4797f0db9ed3e3"
PIPE_BYTES = 261200
WRITE_MARKS = (b"\x1b[?2026h", b"\x1b[?2026l")

WIDTH, HEIGHT = 100, 50
PANEL_COLUMN = 63  # the board's 61 columns and the gap of two


def pipe_game(test):
    game = PipeGame([BINARY, *ARGS], env=game_env(CLOCK_ENV), cwd=data_copy(test))
    try:
        for prompt, answer in PIPE_ANSWERS:
            if prompt is None:
                asleep = 0
                while asleep < 5:
                    time.sleep(0.02)
                    asleep = asleep + 1 if sleeping(game.proc.pid) else 0
            else:
                game.expect(prompt)
            game.send(answer)
        game.expect(r"^        Pat:\n(?s:.*)Selection:")
        status, _ = game.finish()  # the input ends there
    finally:
        if game.proc.poll() is None:
            game.proc.kill()
            game.proc.wait()
    return status, game.raw


def suggestions_of_the_round(piped):
    """Each suggestion between Pat's first and second turn menus, as the
    pipe's screens say it: who, the suspect, the weapon, the room, and
    whether it was disproved."""
    text = ESCAPE.sub("", piped.decode("utf-8", "replace"))
    menus = [m.start() for m in re.finditer(r"^        Pat:\n", text, re.M)]
    assert len(menus) == 2, "Pat's menu shown %d times" % len(menus)
    said = re.findall(r"(\S+) suggests that:\n\s*(.*?) used the (.*?) in the (.*?)\.\n\s*(.*)\n",
                      text[menus[0]:menus[1]])
    return [(who, suspect, weapon, room, "cannot be disproven" not in answer)
            for who, suspect, weapon, room, answer in said]


class OnAPty:
    """The game on a pseudo-terminal, its screen read back through pyte."""

    def __init__(self, test, args):
        data = data_copy(test)
        pid, fd = pty.fork()
        if pid == 0:
            set_size(0, WIDTH, HEIGHT)
            os.chdir(data)
            os.execve(BINARY, [BINARY, *args], game_env(CLOCK_ENV))
        self.pid, self.fd = pid, fd
        self.screen = Screen(WIDTH, HEIGHT)
        self.status = None
        test.addCleanup(self.close)

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, 9)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
        os.close(self.fd)

    def read(self, seconds):
        """Feeds the screen what comes within `seconds`; False once the game
        has closed the terminal."""
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return True
        try:
            chunk = os.read(self.fd, 1 << 16)
        except OSError:
            chunk = b""
        self.screen.feed(chunk)
        return bool(chunk)

    def wait_for(self, pattern, quiet=0.3, timeout=30.0):
        """Reads until the screen shows `pattern` and the game has slept for
        `quiet` seconds with nothing more to write."""
        regex = re.compile(pattern, re.M)
        deadline = time.time() + timeout
        still_since = time.time()
        while time.time() < deadline:
            before = self.screen.text()
            if not self.read(0.05):
                break
            if self.screen.text() != before or not sleeping(self.pid):
                still_since = time.time()
            elif regex.search(self.screen.text()) and time.time() - still_since >= quiet:
                return self.screen.text()
        raise AssertionError("no %r on the screen; it shows:\n%s" % (pattern, self.screen.text()))

    def type(self, keys):
        os.write(self.fd, keys.encode())

    def end_input(self):
        self.type("\x04")
        deadline = time.time() + 20
        while time.time() < deadline and self.read(0.1):
            pass
        _, status = os.waitpid(self.pid, 0)
        self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def panel(self):
        """The panel's lines beside the board, each wrapped one joined again,
        with the colour of each line's first glyph."""
        lines = []
        for y in range(26):
            row = self.screen.screen.buffer[y]
            text = "".join(row[x].data for x in range(PANEL_COLUMN, WIDTH)).rstrip()
            if text.startswith("  ") and lines:
                lines[-1] = (lines[-1][0] + text[1:], lines[-1][1])
            elif text:
                first = len(text) - len(text.lstrip())
                lines.append((text, row[PANEL_COLUMN + first].fg))
        return lines


def play_to_the_second_turn(test, pace):
    game = OnAPty(test, ARGS + ([] if pace is None else ["--pace", str(pace)]))
    for prompt, answer in ((r"Press \[return\] when ready", ""),
                           (r"Do you need instructions", "n"),
                           (r"Please enter player's name", "Pat"),
                           (r"Please enter desired character:", "3")):
        game.wait_for(prompt)
        game.type(answer + "\r")
    game.wait_for(r"Please enter player's name")
    game.type("x\r")
    # Alone with computers: no look-away screen, straight to the hand.
    for prompt in (r"Press \[return\] when ready", r"When you are ready to copy your code",
                   r"When you are finished"):
        game.wait_for(prompt)
        game.type("\r")
    menu = r"^        Pat:\s*$(?s:.*)Selection:"
    game.wait_for(menu, quiet=0.5)
    game.type("E\r")
    # Only Pat's turn shows Pat's menu: the computers' pauses show theirs.
    game.wait_for(menu, quiet=0.5)
    return game


class AloneAgainstComputers(unittest.TestCase):
    def test_the_pipe_is_unchanged(self):
        status, piped = pipe_game(self)
        self.assertEqual(status, 0)
        for mark in WRITE_MARKS:
            piped = piped.replace(mark, b"")
        self.assertEqual(len(piped), PIPE_BYTES)
        self.assertEqual(hashlib.sha256(piped).hexdigest(), PIPE_SHA256)

    def check_second_turn(self, pace):
        _, piped = pipe_game(self)
        said = suggestions_of_the_round(piped)
        bringing = [s for s in said if s[1] == PERSON]
        self.assertEqual(len(said), 2, said)
        self.assertEqual(len(bringing), 1, said)
        started = time.time()
        game = play_to_the_second_turn(self, pace)
        panel = game.panel()
        shown = [text for text, _ in panel]
        self.assertIn("You: %s" % PERSON, shown)
        since = shown.index("Since your last turn:")
        told = dict(panel[since + 1:])
        for who, suspect, weapon, room, disproved in said:
            line = "%s suggested %s with the %s in the %s: %s" % (
                who, suspect, weapon, room, "disproved" if disproved else "not disproved")
            self.assertIn(line, told, "\n".join(shown))
            self.assertNotEqual(told[line], "brown", line)
        who, _, _, room, _ = bringing[0]
        notice = "%s's suggestion brought you (%s) to the %s" % (who, PERSON, room)
        self.assertIn(notice, told, "\n".join(shown))
        self.assertEqual(told[notice], "brown", "the notice is in yellow")
        self.assertEqual(game.end_input(), 0)
        print("\npace %s: the second turn after %.1f s" % (pace, time.time() - started))

    def test_at_no_pace(self):
        self.check_second_turn(0)

    def test_at_the_default_pace(self):
        self.check_second_turn(None)


if __name__ == "__main__":
    unittest.main()
