#!/usr/bin/env python3
"""Builds the game's picture files (data/graphic_*.dat) from tools/pictures/*.txt.

A picture source holds two layers of the same shape: the glyphs as they show
on screen (code page 437 characters, written as their Unicode look) and, cell
for cell, a colour letter that the key turns into a console attribute.

    # comment
    file: graphic_example.dat
    ends-with-row-end: no        (yes: the last row ends with -100)
    key:
      r 12                       bright red on black
      W winner                   the winner's colour (-1)
      C caption                  "    THE WINNER IS" (-10)
      N name                     "    " name "!!!" (-11)
    glyphs:
    |...|
    colours:
    |...|

Rows are written between bars so that blanks at either end stay visible.
Under a caption run the glyphs must read "    THE WINNER IS"; under a name
run they must start with four blanks and end with "!!!", and the run must end
its row, since the name's width is not known in advance.

Usage: make_pictures.py          writes every picture into data/
       make_pictures.py --check  exits 1 if a shipped picture differs
"""

import pathlib
import sys

ROW_END = -100
CAPTION = -10
NAME = -11
WINNER_COLOUR = -1
CAPTION_TEXT = "    THE WINNER IS"

# The symbols that code page 437 shows for the bytes below 32 and for 127;
# Python's cp437 codec treats those bytes as controls.
LOW_GLYPHS = (
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
)
SPECIAL = {"winner": WINNER_COLOUR, "caption": CAPTION, "name": NAME}

TOOLS = pathlib.Path(__file__).resolve().parent
SOURCES = TOOLS / "pictures"
DATA = TOOLS.parent / "data"


class PictureError(Exception):
    pass


def glyph_byte(ch):
    if ch in LOW_GLYPHS[1:]:
        return LOW_GLYPHS.index(ch)
    if ch == "⌂":
        return 127
    try:
        encoded = ch.encode("cp437")
    except UnicodeEncodeError:
        raise PictureError(f"no code page 437 glyph for {ch!r}") from None
    if encoded[0] < 32 or encoded[0] == 127:
        raise PictureError(f"control character {ch!r} in the glyphs")
    return encoded[0]


def bar_row(line, where):
    if len(line) < 2 or line[0] != "|" or line[-1] != "|":
        raise PictureError(f"{where}: a row must stand between bars: {line!r}")
    return line[1:-1]


def parse(text, where):
    settings = {}
    key = {}
    glyphs = []
    colours = []
    section = None
    for number, raw in enumerate(text.splitlines(), 1):
        at = f"{where}:{number}"
        line = raw.rstrip("\n")
        stripped = line.strip()
        if section in ("glyphs", "colours") and stripped.startswith("|"):
            (glyphs if section == "glyphs" else colours).append(bar_row(stripped, at))
            continue
        if not stripped or stripped.startswith("#"):
            continue
        if stripped in ("key:", "glyphs:", "colours:"):
            section = stripped[:-1]
            continue
        if section == "key":
            parts = stripped.split(None, 2)
            if len(parts) < 2 or len(parts[0]) != 1:
                raise PictureError(f"{at}: key lines read: letter attribute [description]")
            letter, value = parts[0], parts[1]
            if letter in key:
                raise PictureError(f"{at}: {letter!r} is in the key twice")
            if value in SPECIAL:
                key[letter] = SPECIAL[value]
            else:
                attribute = int(value, 0)
                if not 0 <= attribute <= 255:
                    raise PictureError(f"{at}: attribute {attribute} is not 0 to 255")
                key[letter] = attribute
            continue
        if section is None and ":" in stripped:
            name, value = (part.strip() for part in stripped.split(":", 1))
            settings[name] = value
            continue
        raise PictureError(f"{at}: cannot read {line!r}")
    if "file" not in settings:
        raise PictureError(f"{where}: no file: line")
    if settings.get("ends-with-row-end") not in ("yes", "no"):
        raise PictureError(f"{where}: ends-with-row-end must be yes or no")
    if len(glyphs) != len(colours):
        raise PictureError(f"{where}: {len(glyphs)} glyph rows but {len(colours)} colour rows")
    return settings, key, glyphs, colours


def row_entries(glyph_row, colour_row, key, at):
    if len(glyph_row) != len(colour_row):
        raise PictureError(
            f"{at}: {len(glyph_row)} glyphs but {len(colour_row)} colours")
    entries = []
    column = 0
    while column < len(glyph_row):
        letter = colour_row[column]
        if letter not in key:
            raise PictureError(f"{at}: colour {letter!r} is not in the key")
        attribute = key[letter]
        if attribute in (CAPTION, NAME):
            end = column
            while end < len(colour_row) and colour_row[end] == letter:
                end += 1
            text = glyph_row[column:end]
            if attribute == CAPTION and text != CAPTION_TEXT:
                raise PictureError(f"{at}: the caption must read {CAPTION_TEXT!r}")
            if attribute == NAME:
                if not (text.startswith("    ") and text.endswith("!!!")):
                    raise PictureError(f"{at}: the name must read '    ' name '!!!'")
                if end != len(colour_row):
                    raise PictureError(f"{at}: nothing may follow the name on its row")
            entries.append(f"{attribute}")
            column = end
            continue
        entries.append(f"{attribute} {glyph_byte(glyph_row[column])}")
        column += 1
    return entries


def build(source):
    where = source.name
    settings, key, glyphs, colours = parse(source.read_text(encoding="utf-8"), where)
    specials = set(key.values()) & set(SPECIAL.values())
    if specials and settings["file"] != "graphic_winner.dat":
        raise PictureError(f"{where}: winner, caption and name belong to the winner picture")
    lines = []
    for index, (glyph_row, colour_row) in enumerate(zip(glyphs, colours)):
        entries = row_entries(glyph_row, colour_row, key, f"{where} row {index + 1}")
        last = index == len(glyphs) - 1
        if not last or settings["ends-with-row-end"] == "yes":
            entries.append(str(ROW_END))
        lines.append(" ".join(entries))
    return settings["file"], "\n".join(lines) + "\n"


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__, file=sys.stderr)
        return 2
    differ = False
    for source in sorted(SOURCES.glob("*.txt")):
        try:
            name, contents = build(source)
        except PictureError as error:
            print(f"make_pictures: {error}", file=sys.stderr)
            return 1
        target = DATA / name
        if check:
            if not target.exists() or target.read_text(encoding="ascii") != contents:
                print(f"make_pictures: {name} differs from {source.name}", file=sys.stderr)
                differ = True
        else:
            target.write_text(contents, encoding="ascii", newline="\n")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
