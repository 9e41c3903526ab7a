"""A real terminal for tests: a tmux pane running a shell, driven by keys.

Only tmux's own commands are used: send-keys, capture-pane, display-message.
"""
import os
import re
import shutil
import subprocess
import tempfile
import time
import uuid

WIDTH = 100
HEIGHT = 50


class Pane:
    def __init__(self, env=None, width=WIDTH, height=HEIGHT):
        self.socket = "murk-" + uuid.uuid4().hex[:12]
        self.home = tempfile.mkdtemp(prefix="murk-e2e-")
        self.env = dict(os.environ)
        self.env.update({"HOME": self.home, "TERM": "xterm-256color", "LANG": "C.UTF-8",
                         "LC_ALL": "C.UTF-8", "PS1": "$ "})
        self.env.pop("XDG_DATA_HOME", None)
        if env:
            self.env.update(env)
        self._tmux("new-session", "-d", "-s", "t", "-x", str(width), "-y", str(height),
                   "env", "-i", *[f"{k}={v}" for k, v in self.env.items()
                                  if k in ("HOME", "TERM", "LANG", "LC_ALL", "PS1", "PATH",
                                           "XDG_DATA_HOME")],
                   "bash", "--norc", "--noprofile")
        self._tmux("set-option", "-t", "t", "history-limit", "5000")
        self.wait_for(r"^\$\s*$")

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check,
                              capture_output=True, text=True, env=self.env).stdout

    def close(self):
        self._tmux("kill-server", check=False)
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def type(self, text):
        """Types literal text (no RETURN)."""
        self._tmux("send-keys", "-t", "t", "-l", text)

    def keys(self, *names):
        """Sends tmux key names, e.g. Enter, C-c, C-d."""
        self._tmux("send-keys", "-t", "t", *names)

    def line(self, text):
        self.type(text)
        self.keys("Enter")

    def screen(self, escapes=False):
        args = ["capture-pane", "-p", "-t", "t"]
        if escapes:
            args.append("-e")
        return self._tmux(*args)

    def history(self):
        """Everything the pane holds: its scrollback and the visible screen."""
        return self._tmux("capture-pane", "-p", "-t", "t", "-S", "-", "-E", "-")

    def flag(self, name):
        return self._tmux("display-message", "-p", "-t", "t", "#{%s}" % name).strip()

    def wait_for(self, pattern, timeout=20.0):
        deadline = time.time() + timeout
        regex = re.compile(pattern, re.M)
        text = ""
        while time.time() < deadline:
            text = self.screen()
            if regex.search(text):
                return text
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %r; screen:\n%s" % (pattern, text))


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cells(line):
    """Splits a captured line (with escapes) into (glyph, fg, bg) cells.

    fg and bg are ANSI colour numbers 0-15, or None for the terminal default.
    """
    fg = bg = None
    out = []
    pos = 0
    while pos < len(line):
        m = SGR.match(line, pos)
        if m:
            params = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else [0]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg = bg = None
                elif 30 <= p <= 37:
                    fg = p - 30
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif 40 <= p <= 47:
                    bg = p - 40
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p == 39:
                    fg = None
                elif p == 49:
                    bg = None
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38:
                        fg = params[i + 2]
                    else:
                        bg = params[i + 2]
                    i += 2
                i += 1
            pos = m.end()
            continue
        if line[pos] == "\x1b":  # some other sequence tmux kept; skip it whole
            m2 = re.match(r"\x1b\[[0-9;?]*[A-Za-z]", line[pos:])
            pos += m2.end() if m2 else 1
            continue
        out.append((line[pos], fg, bg))
        pos += 1
    return out


def ansi_of_windows(colour_index):
    """ANSI colour number (0-15) of a Windows colour index."""
    c = colour_index
    return (((c & 1) << 2) | (c & 2) | ((c & 4) >> 2)) + (8 if c & 8 else 0)
