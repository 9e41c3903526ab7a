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
    Asked asked_;
    bool answererHadFloor_ = false;
    std::string line_;
};

// The AnswerInput in use, if any; reads tell it what they ask.
void noteAsked(const Asked& asked);
