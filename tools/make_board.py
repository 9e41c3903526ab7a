#!/usr/bin/env python3
"""Builds the board file (data/boardinfo.dat) from the plan of the mansion below.

The plan has one character per board square, x 1..27 left to right, y 1..26
top to bottom:

    #        wall (closed, room 0)
    .        corridor a token may use (open, room 0); exit squares and
             starting squares are corridor squares like any other
    1 .. 9   a square of that room (closed); tokens and weapons stand on
             their own squares in it, which the game draws itself
    ^ v < >  a door (open), with its arrow pointing into the room; the door
             belongs to the room the arrow points at, and the square behind
             it, against the arrow, is its exit square

A corridor square beside a door must be an exit square of that door's room:
from any other square a token sees the door open but may not step onto it, so
a token boxed in there by others could never end its move. Such a square is
made a wall.

Each room shows its name on squares no token or weapon uses: NAMES gives, per
line of a name, the row, the first square and the text, two characters per
square. Blanks at either end of a line only pad it to whole squares and show
the room's floor, so each label is exactly as wide as its words.

The file holds 702 records, one per line, row by row:
    x y leftChar rightChar leftColour rightColour open room

Usage: make_board.py          writes data/boardinfo.dat
       make_board.py --check  exits 1 if the shipped file differs, 2 if the
                              plan breaks a rule above
"""

import pathlib
import sys

PLAN = """
###########################
#111111..22222#33333..4444#
#111111..2222<.33333..4444#
#111111..22222.33333..4444#
#111111..22222.>3333..4444#
#11111^#.22222.33333..4444#
######...2^222.33333..4444#
#..............33^33..>444#
#.....................#...#
#..555v55..######.........#
#..55555<..######..66v666.#
#..555555..######..666666.#
#..555555..######..>66666.#
#..555555..######..>66666.#
#..555555..######..666666.#
#..55555<..........666666.#
#..555^55.................#
#.........888v888...#.....#
#.........888888<...>99999#
#7777777..8888888..#999999#
#777777<..8888888..#999999#
#7777777##8888888..#999999#
#7777777##8888888..#999999#
#7777777##8888888..#999999#
#7777777##8888888..#999999#
###########################
"""

# (room, y, first x, text): the text covers len(text) / 2 squares.
NAMES = [
    (1, 4, 3, " DRAWING"),
    (1, 5, 4, "ROOM"),
    (2, 4, 10, "PORTRAIT"),
    (2, 5, 11, "ROOM"),
    (3, 4, 17, "NURSERY "),
    (4, 4, 23, " ATTIC"),
    (5, 13, 4, " GAME ROOM"),
    (6, 13, 22, "LOFT"),
    (7, 22, 3, " GALLERY"),
    (8, 21, 13, " MUSIC"),
    (8, 22, 13, " SALON"),
    (9, 22, 22, " PARLOR "),
]

COLUMNS = 27
ROWS = 26

DARK_SHADE = 178
HALF_BLOCK = 221
FULL_BLOCK = 219

CORRIDOR = (HALF_BLOCK, ord("_"), 120, 120)  # dark grey on light grey
ROOM_COLOUR = 69  # magenta on dark red
ROOM = (DARK_SHADE, DARK_SHADE, ROOM_COLOUR, ROOM_COLOUR)
WALL = (FULL_BLOCK, FULL_BLOCK, 8, 8)  # dark grey blocks
DOOR_ARROW_COLOUR = 95  # bright white on magenta
NAME_COLOUR = 64 + 14  # bright yellow on the rooms' dark red

# Arrow character and the step it points along.
ARROWS = {"^": (24, 0, -1), "v": (25, 0, 1), ">": (26, 1, 0), "<": (27, -1, 0)}

TOOLS = pathlib.Path(__file__).resolve().parent
OUTPUT = TOOLS.parent / "data" / "boardinfo.dat"


class PlanError(Exception):
    pass


def read_plan():
    rows = PLAN.strip("\n").split("\n")
    if len(rows) != ROWS or any(len(row) != COLUMNS for row in rows):
        raise PlanError(f"the plan must be {ROWS} rows of {COLUMNS} squares")
    return {(x, y): rows[y - 1][x - 1] for y in range(1, ROWS + 1) for x in range(1, COLUMNS + 1)}


def door_room(plan, x, y):
    _, dx, dy = ARROWS[plan[(x, y)]]
    beyond = plan.get((x + dx, y + dy), "#")
    if not beyond.isdigit():
        raise PlanError(f"the door at ({x}, {y}) points at no room")
    return int(beyond)


def check_doors(plan):
    """Refuses a corridor square beside a door that is no exit square of the
    door's room."""
    exits = {}
    for (x, y), square in plan.items():
        if square in ARROWS:
            _, dx, dy = ARROWS[square]
            exits.setdefault(door_room(plan, x, y), set()).add((x - dx, y - dy))
    for (x, y), square in sorted(plan.items(), key=lambda item: (item[0][1], item[0][0])):
        if square not in ARROWS:
            continue
        room = door_room(plan, x, y)
        for dx, dy in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            beside = (x + dx, y + dy)
            if plan.get(beside) == "." and beside not in exits[room]:
                raise PlanError(
                    f"corridor square {beside} beside the door at ({x}, {y}) is no exit"
                    f" square of room {room}; make it a wall"
                )


def name_letters(plan):
    """Maps each name square to its two halves, (character, colour) each."""
    letters = {}
    for room, y, first, text in NAMES:
        if len(text) % 2:
            raise PlanError(f"name line {text!r} does not fill whole squares")
        words_from = len(text) - len(text.lstrip(" "))
        words_to = len(text.rstrip(" "))
        halves = [
            (ord(ch), NAME_COLOUR) if words_from <= i < words_to else (DARK_SHADE, ROOM_COLOUR)
            for i, ch in enumerate(text)
        ]
        for i in range(len(text) // 2):
            x = first + i
            if plan.get((x, y)) != str(room):
                raise PlanError(f"name line {text!r} leaves room {room} at ({x}, {y})")
            letters[(x, y)] = (halves[2 * i], halves[2 * i + 1])
    return letters


def record(plan, letters, x, y):
    square = plan[(x, y)]
    if square == "#":
        look, open_, room = WALL, 0, 0
    elif square == ".":
        look, open_, room = CORRIDOR, 1, 0
    elif square in ARROWS:
        look = (DARK_SHADE, ARROWS[square][0], ROOM_COLOUR, DOOR_ARROW_COLOUR)
        open_, room = 1, door_room(plan, x, y)
    elif square.isdigit() and square != "0":
        room, open_ = int(square), 0
        if (x, y) in letters:
            (left, left_colour), (right, right_colour) = letters[(x, y)]
            look = (left, right, left_colour, right_colour)
        else:
            look = ROOM
    else:
        raise PlanError(f"unknown plan square {square!r} at ({x}, {y})")
    left_char, right_char, left_colour, right_colour = look
    return f"{x} {y} {left_char} {right_char} {left_colour} {right_colour} {open_} {room}\n"


def board_file():
    plan = read_plan()
    check_doors(plan)
    letters = name_letters(plan)
    return "".join(
        record(plan, letters, x, y) for y in range(1, ROWS + 1) for x in range(1, COLUMNS + 1)
    )


def main(argv):
    try:
        contents = board_file()
    except PlanError as error:
        print(f"make_board.py: {error}", file=sys.stderr)
        return 2
    if argv[1:] == ["--check"]:
        if not OUTPUT.exists() or OUTPUT.read_text(encoding="ascii") != contents:
            print(f"make_board.py: {OUTPUT} differs from the plan", file=sys.stderr)
            return 1
        return 0
    if argv[1:]:
        print(__doc__, file=sys.stderr)
        return 2
    OUTPUT.write_text(contents, encoding="ascii", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
