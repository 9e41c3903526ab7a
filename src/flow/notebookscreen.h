#pragma once

class Notebook;

// The notebook as its player's private screen lists it, under the screen's
// picture: the 21 cards in three columns, suspects, weapons and rooms, each
// with its mark ("hand", "shown 13" with the number on the player's own
// sheet, "solution", "out", or "?" while still possible), and a line that
// says what the marks mean. Twelve rows, none wider than 79 columns.
void listNotebook(const Notebook& notebook);
