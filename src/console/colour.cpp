#include "console/colour.h"

int ansiColour(int colourIndex) {
    return ((colourIndex & 1) << 2) | (colourIndex & 2) | ((colourIndex & 4) >> 2);
}

int foregroundSgr(int colourIndex) {
    return ((colourIndex & 8) ? 90 : 30) + ansiColour(colourIndex);
}

int backgroundSgr(int colourIndex) {
    return ((colourIndex & 8) ? 100 : 40) + ansiColour(colourIndex);
}

std::string attributeSgr(int attribute) {
    return "\x1b[" + std::to_string(foregroundSgr(attribute & 15)) + ';' +
           std::to_string(backgroundSgr((attribute >> 4) & 15)) + 'm';
}

std::string attributeChangeSgr(int from, int to) {
    const bool foreground = (from & 15) != (to & 15);
    const bool background = (from & 0xF0) != (to & 0xF0);
    if (foreground && background) {
        return attributeSgr(to);
    }
    if (foreground) {
        return "\x1b[" + std::to_string(foregroundSgr(to & 15)) + 'm';
    }
    if (background) {
        return "\x1b[" + std::to_string(backgroundSgr((to >> 4) & 15)) + 'm';
    }
    return std::string();
}
