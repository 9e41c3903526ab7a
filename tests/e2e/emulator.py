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


class Screen:
    def __init__(self, width, height):
        self.screen = pyte.Screen(width, height)
        self.stream = pyte.ByteStream(self.screen)
        self.width = width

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
                bg = "black" if c.bg == "default" else c.bg
                fg = None if c.data in (" ", "\xa0") else c.fg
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


def full_redraw_frames(binary, data_dir, answers, width, height):
    """The game on pipes: the screen after each wait, with the echo of each
    answer added as the terminal shows it; the number of bytes the game
    wrote; and everything a terminal was sent, the echo included."""
    proc = subprocess.Popen([binary], cwd=data_dir, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, env=game_env())
    screen = Screen(width, height)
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


def modelled_frames(binary, data_dir, answers, width, height, raw_log=None):
    """The game on a pseudo-terminal of this size: the screen after each
    wait. Also returns every byte it wrote."""
    pid, fd = pty.fork()
    if pid == 0:
        set_size(0, width, height)
        os.chdir(data_dir)
        os.execve(binary, [binary], game_env())
    screen = Screen(width, height)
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
    return frames, everything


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
