/*
 * Gives each question its enumerator's own spelling, as a string literal that lives as long as the
 * program, so the caller frees nothing.
 */
#include "table/question.h"

const char* questionName(Question question) {
    switch (question) {
        case Question::TakeUp:
            return "TakeUp";
        case Question::Instructions:
            return "Instructions";
        case Question::Name:
            return "Name";
        case Question::Character:
            return "Character";
        case Question::Menu:
            return "Menu";
        case Question::Door:
            return "Door";
        case Question::Direction:
            return "Direction";
        case Question::SuspectCode:
            return "SuspectCode";
        case Question::WeaponCode:
            return "WeaponCode";
        case Question::RoomCode:
            return "RoomCode";
        case Question::Confirmation:
            return "Confirmation";
        // Leaves the switch for the last line, which also serves a value outside the enumerators,
        // such as one made by a cast.
        case Question::Return:
            break;
    }
    return "Return";
}
