"""Plays one scripted game twice and reads both through pyte, a terminal
emulator nobody here wrote: once on pipes, whose byte stream is the full
redraw of every screen (with the terminal's echo of each typed line added, as
a terminal with its own echo would show it), and once on a pseudo-terminal of
a given size, where the game writes only what changed and echoes itself.
Each game is stopped at every wait for the keyboard."""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

try:
    import pyte
except ImportError:  # Debian's package, when another Python runs the tests
    sys.path.append("/usr/lib/python3/dist-packages")
    import pyte

END_BATCH = b"\x1b[?2026l"
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
CLOCK = "2027-03-07 12:00:00"


# Terminal types: whether each erases in the background colour, and whether
# it has only eight colours (bright foregrounds shown bold), as their terminfo
# entries say.
TERMINALS = {"xterm-256color": (True, False), "screen": (False, True), "linux": (True, True)}


def game_env(extra=None):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LD_PRELOAD": FAKETIME_LIB,
           "FAKETIME": CLOCK}
    env.update(extra or {})
    return env


def sleeping(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    except OSError:
        return False


def read_to_wait(fd, pid, timeout=20.0, tail=None):
    """Reads what the game writes until it waits for the keyboard: its last
    write ended a batch (or it wrote nothing), it sleeps and nothing more
    comes. With `tail`, only that many of the last bytes are kept."""
    out = bytearray()
    deadline = time.time() + timeout
    quiet = 0
    while time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.01)
        if ready:
            try:
                chunk = os.read(fd, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                return bytes(out), True
            out += chunk
            if tail is not None and len(out) > tail:
                del out[:-tail]
            quiet = 0
            continue
        if (out.endswith(END_BATCH) or not out) and sleeping(pid):
            # A wait may write nothing at all: then it takes longer to trust.
            quiet += 1
            if quiet >= (3 if out else 25):
                return bytes(out), False
    raise AssertionError("the game did not come to a wait; last output %r" % bytes(out[-300:]))


class TerminfoScreen(pyte.Screen):
    """pyte with what it leaves out of the sequences terminfo entries use:
    repeat character (CSI b), scroll up and down by n (CSI S, CSI T), and
    inserted, deleted and scrolled-in lines that honour background-colour
    erase. With `bce` false, every erase, inserted line and scroll leaves the
    terminal's default colours, as a terminal without it does; with it, the
    background in force (pyte's own erases already do that)."""

    def __init__(self, width, height, bce=True, eight=False, bright_as_bold=False):
        super().__init__(width, height)
        self.bce = bce
        self.eight = eight
        self.bright_as_bold = bright_as_bold
        self.last_char = " "
        self.whole_screen_scrolls = 0

    def select_graphic_rendition(self, *attrs, **kwargs):
        # pyte shows a bright background (100-107) as the colour made bold;
        # an eight-colour terminal shows it as the plain colour.
        # With `bright_as_bold`, a stream written for sixteen colours is shown
        # as an eight-colour terminal would be asked to: each foreground sets
        # bold when bright and takes it away when plain.
        if self.eight:
            attrs = [a - 60 if 100 <= a <= 107 else a for a in attrs]
        super().select_graphic_rendition(*attrs, **kwargs)
        if self.bright_as_bold:
            for a in attrs:
                if 30 <= a <= 37 or 90 <= a <= 97:
                    self.cursor.attrs = self.cursor.attrs._replace(bold=a >= 90)

    def _fill(self):
        if self.bce:
            return self.cursor.attrs._replace(data=" ")
        return self.default_char

    def _blank_line(self):
        return pyte.screens.StaticDefaultDict(self._fill())

    def _shift(self, top, bottom, count, up):
        self.dirty.update(range(self.lines))
        lines = [self.buffer[y] for y in range(top, bottom + 1)]
        count = min(count, len(lines))
        if up:
            lines = lines[count:] + [self._blank_line() for _ in range(count)]
        else:
            lines = [self._blank_line() for _ in range(count)] + lines[:len(lines) - count]
        for y, line in zip(range(top, bottom + 1), lines):
            self.buffer[y] = line

    def _margins(self):
        return self.margins or pyte.screens.Margins(0, self.lines - 1)

    def _count_whole(self, top, bottom):
        # What scrolls off the top of the whole screen goes to the scrollback.
        if top == 0 and bottom == self.lines - 1:
            self.whole_screen_scrolls += 1

    def index(self):
        top, bottom = self._margins()
        if self.cursor.y == bottom:
            self._count_whole(top, bottom)
            self._shift(top, bottom, 1, True)
        else:
            self.cursor_down()

    def reverse_index(self):
        top, bottom = self._margins()
        if self.cursor.y == top:
            self._shift(top, bottom, 1, False)
        else:
            self.cursor_up()

    def insert_lines(self, count=None):
        top, bottom = self._margins()
        if top <= self.cursor.y <= bottom:
            self._shift(self.cursor.y, bottom, count or 1, False)
            self.carriage_return()

    def delete_lines(self, count=None):
        top, bottom = self._margins()
        if top <= self.cursor.y <= bottom:
            self._shift(self.cursor.y, bottom, count or 1, True)
            self.carriage_return()

    def scroll_up(self, count=None, *rest):
        top, bottom = self._margins()
        self._count_whole(top, bottom)
        self._shift(top, bottom, count or 1, True)

    def scroll_down(self, count=None, *rest):
        top, bottom = self._margins()
        self._shift(top, bottom, count or 1, False)

    def draw(self, data):
        super().draw(data)
        if data:
            self.last_char = data[-1]

    def repeat_last(self, count=None, *rest):
        self.draw(self.last_char * (count or 1))

    def _erasing(self, erase, *args, **kwargs):
        if self.bce:
            return erase(*args, **kwargs)
        attrs = self.cursor.attrs
        self.cursor.attrs = self.default_char
        try:
            return erase(*args, **kwargs)
        finally:
            self.cursor.attrs = attrs

    def erase_in_line(self, *args, **kwargs):
        return self._erasing(super().erase_in_line, *args, **kwargs)

    def erase_in_display(self, *args, **kwargs):
        return self._erasing(super().erase_in_display, *args, **kwargs)

    def erase_characters(self, *args, **kwargs):
        return self._erasing(super().erase_characters, *args, **kwargs)


class Screen:
    def __init__(self, width, height, bce=True, eight=False, bright_as_bold=False):
        self.screen = TerminfoScreen(width, height, bce, eight, bright_as_bold)
        self.stream = pyte.ByteStream()
        self.stream.csi = dict(pyte.ByteStream.csi, b="repeat_last", S="scroll_up",
                               T="scroll_down")
        self.stream.attach(self.screen)
        self.width = width
        self.bce = bce
        self.eight = eight

    def feed(self, data):
        self.stream.feed(data)

    def cells(self):
        """Every cell as (glyph, fg, bg); a blank's foreground is not seen,
        and the emulator's default background is the game's black."""
        rows = []
        for y in range(self.screen.lines):
            line = self.screen.buffer[y]
            row = []
            for x in range(self.screen.columns):
                c = line[x]
                # Without background-colour erase the default colours are the
                # terminal's own, which the game never asks for.
                bg = "black" if c.bg == "default" and self.bce else c.bg
                fg = None if c.data in (" ", "\xa0") else c.fg
                if fg is not None and self.eight:
                    fg = (fg, c.bold)
                row.append((c.data, fg, bg))
            rows.append(row)
        return rows

    def cursor(self):
        return (min(self.screen.cursor.x, self.width - 1), self.screen.cursor.y)

    def text(self):
        return "\n".join(self.screen.display)


def line_discipline(answer):
    """What a terminal's own line editing makes of a typed answer (DEL erases
    the character before it): the line the game gets, and the echo shown."""
    line = ""
    echo = b""
    for ch in answer:
        if ch == "\x7f":
            if line:
                line = line[:-1]
                echo += b"\b \b"
        else:
            line += ch
            echo += ch.encode()
    return line, echo + b"\r\n"


def full_redraw_frames(binary, data_dir, answers, width, height, eight=False):
    """The game on pipes: the screen after each wait, with the echo of each
    answer added as the terminal shows it; the number of bytes the game
    wrote; and everything a terminal was sent, the echo included."""
    proc = subprocess.Popen([binary], cwd=data_dir, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, env=game_env())
    screen = Screen(width, height, eight=eight, bright_as_bold=eight)
    frames = []
    written = 0
    stream = b""
    fd = proc.stdout.fileno()
    try:
        for answer in list(answers) + [None]:
            out, ended = read_to_wait(fd, proc.pid)
            written += len(out)
            stream += out
            screen.feed(out.replace(b"\n", b"\r\n"))
            if ended:
                break
            frames.append((screen.cells(), screen.cursor(), screen.text()))
            if answer is None:
                proc.stdin.close()
                break
            line, echo = line_discipline(answer)
            proc.stdin.write(line.encode() + b"\n")
            proc.stdin.flush()
            screen.feed(echo)
            stream += echo.replace(b"\r\n", b"\n")
        proc.wait(timeout=20)
    finally:
        if proc.poll() is None:
            proc.kill()
    return frames, written, stream


def set_size(fd, width, height):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))


def modelled_frames(binary, data_dir, answers, width, height, term="xterm-256color", args=()):
    """The game on a pseudo-terminal of this size and type, started with these
    arguments: the screen after each wait, replayed as that type of terminal
    shows it. Also returns every byte it wrote, and how often it scrolled the
    whole screen."""
    pid, fd = pty.fork()
    if pid == 0:
        set_size(0, width, height)
        os.chdir(data_dir)
        os.execve(binary, [binary, *args], game_env({"TERM": term}))
    bce, eight = TERMINALS[term]
    screen = Screen(width, height, bce=bce, eight=eight)
    frames = []
    everything = b""
    try:
        for answer in list(answers) + [None]:
            out, ended = read_to_wait(fd, pid)
            everything += out
            screen.feed(out)
            if ended:
                break
            frames.append((screen.cells(), screen.cursor(), screen.text()))
            if answer is None:
                os.write(fd, b"\x04")
                break
            os.write(fd, answer.encode() + b"\r")
        deadline = time.time() + 20
        while time.time() < deadline:
            r, _, _ = select.select([fd], [], [], 0.1)
            if r:
                try:
                    chunk = os.read(fd, 1 << 16)
                except OSError:
                    break
                if not chunk:
                    break
                everything += chunk
        os.waitpid(pid, 0)
    finally:
        try:
            os.kill(pid, 9)
        except OSError:
            pass
        os.close(fd)
    return frames, everything, screen.screen.whole_screen_scrolls


def peak_memory(binary, data_dir, answers, junk, on_terminal):
    """Plays the answers, one at each wait, then types `junk` as one line;
    returns the game's peak resident memory in bytes once it waits again (the
    high-water mark of its own address space, which, unlike the rusage of a
    child, leaves out the test process it was forked from), and its status
    after the input ends."""
    if on_terminal:
        pid, fd = pty.fork()
        if pid == 0:
            set_size(0, 100, 50)
            os.chdir(data_dir)
            os.execve(binary, [binary], game_env())
        out_fd = in_fd = fd
    else:
        proc = subprocess.Popen([binary], cwd=data_dir, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, env=game_env())
        pid, out_fd, in_fd = proc.pid, proc.stdout.fileno(), proc.stdin.fileno()
    end = b"\r" if on_terminal else b"\n"
    for answer in answers:
        read_to_wait(out_fd, pid)
        os.write(in_fd, answer.encode() + end)
    read_to_wait(out_fd, pid)
    data = junk + end
    sent = 0
    while sent < len(data):
        ready, can_write, _ = select.select([out_fd], [in_fd], [], 1.0)
        if ready:
            os.read(out_fd, 1 << 16)
        if can_write:
            sent += os.write(in_fd, data[sent:sent + 4096])
    read_to_wait(out_fd, pid, timeout=300, tail=1 << 16)
    with open("/proc/%d/status" % pid) as f:
        peak = [int(l.split()[1]) * 1024 for l in f if l.startswith("VmHWM:")][0]
    if on_terminal:
        os.write(fd, b"\x04")
    else:
        proc.stdin.close()
    while True:
        try:
            if not os.read(out_fd, 1 << 16):
                break
        except OSError:
            break
    _, status = os.waitpid(pid, 0)
    if on_terminal:
        os.close(fd)
    else:
        proc.stdout.close()
    return peak, os.waitstatus_to_exitcode(status)
