/*
 * Writes one panel line piece by piece to standard output, setting the console attribute before
 * each text. A piece's token number is tested first, then its weapon number, and its text is used
 * only when both are 0.
 */
#include "board/sidepanel.h"

#include <iostream>

#include "board/boardspace.h"
#include "board/looks.h"
#include "console/console.h"

namespace {

void drawPiece(const PanelPiece& piece, bool letters, Console& console) {
    if (piece.token != 0) {
        BoardSpace space;
        // Blanks come first because showReadableToken changes nothing for an unknown suspect, and
        // the space is drawn either way.
        space.setLook(' ', ' ', 7, 7, false);
        // A panel is drawn only where the aids are shown.
        showReadableToken(space, piece.token, Arrival::Corridor, letters);
        space.draw(console);
    } else if (piece.weapon != 0) {
        BoardSpace space;
        showWeapon(space, piece.weapon);
        // Only the left half is used: the weapon's glyph without the room shade beside it.
        setTextAttribute(console, space.getLeftColour());
        std::cout << static_cast<char>(space.getLeftChar());
    } else {
        setTextAttribute(console, piece.attribute);
        std::cout << piece.text;
    }
}

}  // namespace

void drawPanelLine(const PanelLine& line, bool letters, Console& console) {
    setTextAttribute(console, 7);
    std::cout << std::string(kPanelGap, ' ');
    ScreenFanOut* fanOut = console.fanOut();
    for (const PanelPiece& piece : line) {
        if (piece.onlySeat == PanelPiece::kEverySeat || fanOut == nullptr) {
            drawPiece(piece, letters, console);
        } else if (fanOut->everyoneAddressed()) {
            // The audience is narrowed for this piece alone and widened again at once, so the
            // pieces after it reach every seat.
            fanOut->addressOnly(piece.onlySeat);
            drawPiece(piece, letters, console);
            fanOut->addressEveryone();
        }
    }
    setTextAttribute(console, 7);
}
