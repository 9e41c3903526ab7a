#include "console/console.h"

void setTextAttribute(Console& console, int attribute) {
    console.screen().setColours(attribute);
}

void clearScreen(Console& console) {
    console.screen().clear();
}
