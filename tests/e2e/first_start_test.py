"""scripts/play on a fresh copy of the sources: the first start says in one
line that it builds, a start with nothing to build says nothing, and a build
that fails shows its errors and starts no game."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
QUIT_AT_ONCE = b"\nn\nx\n\n"  # title, no rules, nobody registers


class FirstStart(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="murk-clone-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.clone = os.path.join(self.work, "murk")
        shutil.copytree(TOP, self.clone, symlinks=True,
                        ignore=shutil.ignore_patterns(".git", "build*", "__pycache__"))
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        self.env = {"HOME": home, "PATH": os.environ["PATH"], "LANG": "C.UTF-8"}

    def play(self):
        return subprocess.run([os.path.join(self.clone, "scripts", "play")], input=QUIT_AT_ONCE,
                              capture_output=True, env=self.env, cwd=self.work, timeout=600)

    def edit(self, path, extra):
        # A second later than the last build, whatever the file system's clock
        # resolution.
        time.sleep(1.1)
        with open(os.path.join(self.clone, path), "a") as f:
            f.write(extra)

    def test_builds_say_so_once_and_quiet_starts_say_nothing(self):
        starts = (("first", None, b"Building Murk (first start only) ...\n"),
                  ("nothing changed", None, b""),
                  ("a source changed", ("src/flow/main.cpp", "\n"),
                   b"Building Murk (the sources have changed) ...\n"),
                  ("built already", None, b""))
        for label, change, said in starts:
            with self.subTest(start=label):
                if change:
                    self.edit(*change)
                out = self.play()
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertEqual(out.stderr, said)
                self.assertIn(b"Have a nice day", out.stdout)

    def test_play_takes_the_games_options(self):
        self.assertEqual(self.play().returncode, 0)  # built once
        home = os.path.join(self.work, "another-home")
        os.makedirs(home)
        env = dict(self.env, HOME=home)
        play = os.path.join(self.clone, "scripts", "play")
        cases = ((["--help"], 0, "Usage: murk [OPTION]...\n"),
                 (["-h"], 0, "The game runs in your folder %s/.local/share/murk\n" % home),
                 (["--help"], 0, "  --letters      show each token"),
                 (["--version"], 0, "murk 1.0.0\n"))
        for arguments, status, text in cases:
            with self.subTest(arguments=arguments):
                out = subprocess.run([play] + arguments, capture_output=True, text=True,
                                     env=env, cwd=self.work, timeout=60)
                self.assertEqual((out.returncode, out.stderr), (status, ""))
                self.assertIn(text, out.stdout)
        out = subprocess.run([play, "--letters", "--bogus\x1b[2J"], capture_output=True,
                             env=env, cwd=self.work, timeout=60)
        self.assertEqual((out.returncode, out.stdout), (2, b""))
        self.assertEqual(out.stderr,
                         b"murk: unknown argument '--bogus\\x1b[2J' (try 'murk --help')\n")
        self.assertEqual(os.listdir(home), [])  # asking makes no folder
        # The game's options reach it: tokens drawn as letters, in ASCII.
        out = subprocess.run([play, "--ascii", "--letters"],
                             input=b"\nn\nAnn\n5\nx\n" + b"\n" * 4, capture_output=True,
                             env=env, cwd=self.work, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertTrue(all(b < 0x80 for b in out.stdout))
        self.assertIn(b"Selection:", out.stdout)
        self.assertNotIn(b"@", out.stdout.split(b"\x1b[2J")[-1])  # no face for a token

    def test_a_failed_build_shows_its_errors_and_starts_nothing(self):
        self.edit("src/flow/main.cpp", "\n#error broken on purpose\n")
        for attempt in range(2):
            with self.subTest(attempt=attempt):
                out = self.play()
                self.assertNotEqual(out.returncode, 0)
                self.assertEqual(out.stdout, b"")
                err = out.stderr.decode()
                self.assertTrue(err.startswith("Building Murk (first start only) ...\n"), err)
                self.assertIn("#error broken on purpose", err)
                self.assertIn("Murk could not be built", err)


if __name__ == "__main__":
    unittest.main()
