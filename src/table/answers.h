#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <vector>

#include "table/question.h"

class KeyboardBuffer;
class Seating;

// Where the answers to a player's questions come from. A player with no
// answerer is a person at the keyboard, as is whoever a question to kNobody
// is put to. An answerer gives the line to type, without its line end.
using Answerer = std::function<std::string(const Asked& asked)>;

// The answerers of players 1 to 6.
class Answerers {
  public:
    // An empty answerer gives the player back to the keyboard.
    void set(int player, Answerer answerer);
    void clear();
    bool has(int player) const;
    std::string answer(const Asked& asked) const { return byPlayer_[asked.player](asked); }

  private:
    Answerer byPlayer_[7];
};

// What each answer of an answerer waits before it is typed, on a terminal:
// `pace` milliseconds, four and a half times that at a wait for RETURN. With
// the aids shown (not --classic), a suggestion or an accusation, whose names
// are on the screen while it is confirmed, stays six times the pace, so that
// it can be read.
int answerPause(const Asked& asked, int pace, bool aids = false);

// While a game is hosted (seats/hub.h): the keyboard of each seat but the
// host's, so that a line for a player at that seat (see seating.h) comes from
// it, and what the host does while such a keyboard has no line: wait once for
// the seats, telling who is waited for. A seat's keyboard of nullptr gives the
// seat's lines back to the host's keyboard.
class SeatInput {
  public:
    void setKeyboard(int seat, KeyboardBuffer* keyboard);
    KeyboardBuffer* keyboard(int seat) const;
    const std::vector<KeyboardBuffer*>& keyboards() const { return keyboards_; }

    void setWait(std::function<void(int seat)> wait) { wait_ = std::move(wait); }
    void wait(int seat) const;
    // Shows a line typed, or given by a computer, at `seat` (-1: by a
    // computer) where it was not typed, as its echo would show it there.
    void setEchoElsewhere(std::function<void(int seat, const std::string& line)> echo) {
        echoElsewhere_ = std::move(echo);
    }
    void showElsewhere(int seat, const std::string& line) const;

    // Forgets the seats' keyboards and hooks.
    void clear() { *this = SeatInput(); }

  private:
    std::vector<KeyboardBuffer*> keyboards_;
    std::function<void(int seat)> wait_;
    std::function<void(int seat, const std::string& line)> echoElsewhere_;
};

// The source of the game's lines while answerers are set or seats play, put
// in front of the keyboard's buffer and behind anything that records lines,
// so that every answer, typed or not, takes the one path to the reads. A line
// for a player with an answerer comes from it; a line for a player at another
// seat from that seat's keyboard; every other line from the keyboard. On a
// terminal (`terminal` is the keyboard's own buffer then, else nullptr) an
// answer is paced and shown where a person's echo would be; keys typed
// meanwhile are dropped.
class AnswerInput : public std::streambuf {
  public:
    struct Parts {
        const Answerers& answerers;
        Seating& seating;
        const SeatInput& seats;
    };

    AnswerInput(std::streambuf* keyboard, KeyboardBuffer* terminal, int pace, Parts parts);

    AnswerInput(const AnswerInput&) = delete;
    AnswerInput& operator=(const AnswerInput&) = delete;

    // Called by every read before it reads, with the buffer the reads take
    // their lines from: a line left over from another party's answer is not
    // this one's, and keys typed while an answerer had the floor are not a
    // person's answers.
    void asking(const Asked& asked, std::streambuf* reads);

  protected:
    int_type underflow() override;

  private:
    // The next line from the keyboard of this seat (the host's keyboard for
    // the host's seat, or a seat given to it), waiting for the seats while it
    // has none; returns the seat whose keyboard typed it.
    int seatLine(int seat);

    std::streambuf* keyboard_;
    KeyboardBuffer* terminal_;
    int pace_;
    Parts parts_;
    Asked asked_;
    bool answererHadFloor_ = false;
    std::string line_;
};
