#pragma once

#include <functional>
#include <streambuf>
#include <string>

#include "console/question.h"

class KeyboardBuffer;

// Where the answers to a player's questions come from. A player with no
// answerer is a person at the keyboard, as is whoever a question to kNobody
// is put to. An answerer gives the line to type, without its line end.
using Answerer = std::function<std::string(const Asked& asked)>;

// Sets the answerer of player 1 to 6; an empty one gives the player back to
// the keyboard.
void setAnswerer(int player, Answerer answerer);
void clearAnswerers();
bool hasAnswerer(int player);

// What each answer of an answerer waits before it is typed, on a terminal:
// `pace` milliseconds, four and a half times that at a wait for RETURN.
int answerPause(const Asked& asked, int pace);

// The source of std::cin's lines while answerers are set, put in front of the
// keyboard's buffer and behind anything that records lines, so that every
// answer, typed or not, takes the one path to the reads. A line for a player
// with an answerer comes from it; every other line from the keyboard. On a
// terminal an answer is paced and shown where a person's echo would be; keys
// typed meanwhile are dropped.
class AnswerInput : public std::streambuf {
  public:
    AnswerInput(std::streambuf* keyboard, int pace);
    ~AnswerInput() override;

    AnswerInput(const AnswerInput&) = delete;
    AnswerInput& operator=(const AnswerInput&) = delete;

    // Called by every read before it reads: a line left over from another
    // party's answer is not this one's, and keys typed while an answerer had
    // the floor are not a person's answers.
    void asking(const Asked& asked);

  protected:
    int_type underflow() override;

  private:
    std::streambuf* keyboard_;
    KeyboardBuffer* terminal_;  // the keyboard's own buffer, when it is one
    int pace_;
    // The next line from the keyboard of this seat (the host's keyboard for
    // the host's seat, or a seat given to it), waiting for the seats while it
    // has none; returns the seat whose keyboard typed it.
    int seatLine(int seat);

    Asked asked_;
    bool answererHadFloor_ = false;
    std::string line_;
};

// The AnswerInput in use, if any; reads tell it what they ask.
void noteAsked(const Asked& asked);

// While a game is hosted (seats/hub.h): the keyboard of each seat but the
// host's, so that a line for a player at that seat (see seating.h) comes from
// it, and what the host does while such a keyboard has no line: wait once for
// the seats, telling who is waited for. A seat's keyboard of nullptr gives the
// seat's lines back to the host's keyboard.
void setSeatKeyboard(int seat, KeyboardBuffer* keyboard);
void setSeatWait(std::function<void(int seat)> wait);
// Shows a line typed, or given by a computer, at `seat` (-1: by a computer)
// where it was not typed, as its echo would show it there.
void setEchoElsewhere(std::function<void(int seat, const std::string& line)> echo);
// Forgets the seats' keyboards and hooks.
void clearSeatKeyboards();
