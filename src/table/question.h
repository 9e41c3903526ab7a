#pragma once

// What a keyboard read asks, so that an answer can come from wherever the
// player who is asked sits (a person at a keyboard, a computer), and so that a
// test can tell which questions a game asked, in order.
enum class Question : unsigned char {
    TakeUp,        // take up an unfinished game? (y/n)
    Instructions,  // do you need instructions? (y/n)
    Name,          // a new player's name, or X
    Character,     // the suspect a new player chooses
    Menu,          // the turn menu's selection
    Door,          // the door to leave a room by
    Direction,     // the direction of one step
    SuspectCode,   // in a suggestion or an accusation
    WeaponCode,
    RoomCode,
    Confirmation,  // is this suggestion or accusation correct? (y/n)
    Return,        // press RETURN to go on
};

// Whose answer a read wants: a suspect number 1 to 6 for the player on that
// suspect, or kNobody for a question put to whoever is at the keyboard (the
// title, the offer of an unfinished game, registration, the winner screen).
constexpr int kNobody = 0;

// A question and the player it is put to.
struct Asked {
    Question question = Question::Return;
    int player = kNobody;
};

// The question's name as a test or a log shows it ("Direction").
const char* questionName(Question question);
