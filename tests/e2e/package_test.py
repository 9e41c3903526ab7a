"""A build from the sources on a machine without the test libraries: it
configures, builds and installs, and cpack makes a Debian package of it."""
import gzip
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = sorted(os.listdir(os.path.join(TOP, "data")))


def run(command, **kwargs):
    out = subprocess.run(command, capture_output=True, text=True, timeout=600, **kwargs)
    if out.returncode != 0:
        raise AssertionError("%s failed:\n%s%s" % (" ".join(command), out.stdout, out.stderr))
    return out


class WithoutTestLibraries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="murk-package-")
        cls.build = os.path.join(cls.work, "build")
        # As if neither GoogleTest nor Google Benchmark were installed.
        cls.configured = run(["cmake", "-S", TOP, "-B", cls.build, "-DCMAKE_BUILD_TYPE=Release",
                              "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                              "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"]).stdout
        run(["cmake", "--build", cls.build, "-j8"])
        run(["cpack", "-G", "DEB"], cwd=cls.build)
        debs = [f for f in os.listdir(cls.build) if f.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.build, debs[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_configure_says_what_is_left_out(self):
        self.assertIn("GoogleTest not found: the tests are left out", self.configured)
        self.assertIn("Google Benchmark not found: the benchmark is left out", self.configured)
        self.assertFalse(os.path.exists(os.path.join(self.build, "tests")))
        self.assertFalse(os.path.exists(os.path.join(self.build, "bench")))

    def test_install_puts_the_game_in_place(self):
        prefix = os.path.join(self.work, "prefix")
        run(["cmake", "--install", self.build, "--prefix", prefix])
        for path in ["bin/murk", "libexec/murk/murk", "libexec/murk/run-in-data-dir",
                     "share/man/man6/murk.6", "share/doc/murk/README.md",
                     "share/doc/murk/copyright"] + \
                ["share/murk/" + name for name in DATA]:
            self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)

    def test_package_contents(self):
        listing = run(["dpkg-deb", "-c", self.deb]).stdout
        modes = {}
        for line in listing.splitlines():
            fields = line.split()
            modes[fields[-1]] = fields[0]
            self.assertEqual(fields[1], "root/root", line)
        expected = {"./usr/games/murk": "-rwxr-xr-x",
                    "./usr/libexec/murk/murk": "-rwxr-xr-x",
                    "./usr/libexec/murk/run-in-data-dir": "-rwxr-xr-x",
                    "./usr/share/man/man6/murk.6.gz": "-rw-r--r--",
                    "./usr/share/doc/murk/README.md": "-rw-r--r--",
                    "./usr/share/doc/murk/copyright": "-rw-r--r--",
                    "./usr/share/doc/murk/changelog.Debian.gz": "-rw-r--r--"}
        expected.update({"./usr/share/murk/" + name: "-rw-r--r--" for name in DATA})
        for path, mode in expected.items():
            self.assertEqual(modes.get(path), mode, path)
        files = {p for p, m in modes.items() if not m.startswith("d")}
        self.assertEqual(files, set(expected))

    def test_package_fields(self):
        fields = {}
        for name in ("Package", "Version", "Section", "Maintainer", "Architecture", "Depends",
                     "Description"):
            fields[name] = run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()
        self.assertEqual(fields["Package"], "murk")
        self.assertEqual(fields["Version"], "1.0.0-1")
        self.assertEqual(fields["Section"], "games")
        self.assertRegex(fields["Maintainer"], r"^\S.* <\S+@\S+>$")
        self.assertIn("libc6", fields["Depends"])
        summary, _, body = fields["Description"].partition("\n")
        self.assertIn("murder-mystery", summary)
        self.assertIn("Mr. Lyman", body)

    def test_unpacked_package_plays_and_its_manual_reads(self):
        root = os.path.join(self.work, "root")
        run(["dpkg-deb", "-x", self.deb, root])
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        env = {"HOME": home, "PATH": os.environ["PATH"], "LANG": "C.UTF-8"}
        out = subprocess.run([os.path.join(root, "usr", "games", "murk")], input=b"\nn\nx\n\n",
                             capture_output=True, env=env, timeout=30)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn(b"Have a nice day", out.stdout)
        self.assertEqual(sorted(os.listdir(os.path.join(home, ".local", "share", "murk"))), DATA)
        page = os.path.join(root, "usr", "share", "man", "man6", "murk.6.gz")
        with gzip.open(page, "rb") as f, open(os.path.join(TOP, "doc", "murk.6"), "rb") as g:
            self.assertEqual(f.read(), g.read())
        shown = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                               env=dict(env, MANWIDTH="80", MANPAGER="cat", PAGER="cat"))
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        self.assertIn("HOW TO PLAY", shown.stdout)

    def test_lintian_finds_no_error(self):
        out = subprocess.run(["lintian", "--fail-on", "error", self.deb], capture_output=True,
                             text=True, timeout=300)
        errors = [line for line in out.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual((out.returncode, errors), (0, []), out.stdout + out.stderr)

    def test_copyright_and_changelog(self):
        root = os.path.join(self.work, "docs")
        run(["dpkg-deb", "-x", self.deb, root])
        doc = os.path.join(root, "usr", "share", "doc", "murk")
        with open(os.path.join(doc, "copyright")) as f:
            copyright_ = f.read()
        with open(os.path.join(TOP, "LICENSE")) as f:
            licence = f.read()
        header, _, files = copyright_.partition("\n\n")
        self.assertTrue(header.startswith("Format: https://www.debian.org/doc/"
                                          "packaging-manuals/copyright-format/1.0/\n"), header)
        fields = files.split("\n")
        self.assertEqual(fields[:3], ["Files: *", "Copyright: 2026 The Murk developers",
                                      "License: Expat"])
        # The licence's text word for word, as the field's continuation lines.
        self.assertTrue(all(line.startswith(" ") for line in fields[3:] if line), fields)
        text = "\n".join("" if line == " ." else line[1:] for line in fields[3:])
        self.assertEqual(text.split(), licence.partition("Copyright (c) 2026 The Murk "
                                                         "developers")[2].split())
        with gzip.open(os.path.join(doc, "changelog.Debian.gz"), "rt") as f:
            changelog = f.read()
        self.assertTrue(changelog.startswith("murk (1.0.0-1) "), changelog)
        maintainer = run(["dpkg-deb", "-f", self.deb, "Maintainer"]).stdout.strip()
        self.assertRegex(changelog, r"\n -- %s  \w{3}, \d\d \w{3} \d{4} " % maintainer)


if __name__ == "__main__":
    unittest.main()
