#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <streambuf>

#include "console/console.h"
#include "platform/wait.h"
#include "table/answers.h"
#include "table/linerecorder.h"
#include "table/question.h"
#include "table/reads.h"
#include "table/seating.h"

class ComputerPlayers;
class PersonNotebooks;
class GameJournal;
class KeyboardBuffer;
class ScreenFanOut;
struct SideWork;

// The one object between the game and its players, for the run of one game.
// The game is given it wherever it writes a screen or asks a question; it
// holds the console handle the game writes to, and owns:
//  - the question put: each read says what it asks of whom (ask), and the
//    line comes through the chain of input below;
//  - who answers each player: a person at a seat's keyboard, or a computer
//    (answerers);
//  - the audience of output: everyone, or one player's seat for as long as
//    a private screen lasts (privateTo);
//  - the seating;
//  - the work every wait for a keyboard does for the other terminals.
//
// The chain of stream buffers is built here and nowhere else. From the
// bottom up:
//   input:  the keyboard (std::cin's buffer when the table is made: a
//           terminal's KeyboardBuffer, or a pipe) -> the answers, when
//           computers or seats play (AnswerInput) -> the journal's recorder,
//           when a game is journalled (LineRecorder) -> std::cin;
//   output: the screen (std::cout's buffer when the table is made) -> the
//           seats' fan-out, while a game is hosted -> std::cout.
// So every answer, typed or given, is journalled and replayed alike, and
// colours and text keep their order on every screen. The table gives back
// each stream it changed as it found it when it goes.
class Table {
  public:
    explicit Table(Console& console);
    ~Table();

    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Console& console() const { return console_; }
    Seating& seating() { return seating_; }
    const Seating& seating() const { return seating_; }
    Answerers& answerers() { return answerers_; }
    SeatInput& seatInput() { return seatInput_; }

    // Called by every read before it reads: the answers are told what is
    // asked, then the listener, if any.
    void ask(const Asked& asked);
    // Seam for tests: the game sets none; a test records the questions a
    // game asks, in order.
    void setAskListener(std::function<void(const Asked& asked)> listener) {
        askListener_ = std::move(listener);
    }

    // The rule for waits for RETURN (reads.h): the Terminal rule for a
    // keyboard the game reads key by key, else the Stream rule, until set.
    ReturnRule returnRule() const { return rule_; }
    void setReturnRule(ReturnRule rule) { rule_ = rule; }
    // Whether the aids that change which answers are asked (the cards key,
    // no look-away screen) are in play: as the game was begun, once told (a
    // game taken up keeps its own, in a pipe too), else as the screen shows
    // them (aidsShown).
    bool aidsInPlay() const;
    void setAidsInPlay(bool aids) {
        aids_ = aids;
        aidsTold_ = true;
    }
    // Every keyboard of the game drops the whole lines typed before the
    // screen now being written (see reads.h).
    void dropTypedAheadLines();

    // The answers go in front of the keyboard: from here each player's lines
    // come from its answerer or its seat (answers.h), answers paced by
    // `pace` milliseconds on a terminal. Once routed they stay so.
    void routeAnswers(int pace);
    // A recorder goes in front of everything else on the input: every line
    // read from here is reported to `listener` (linerecorder.h).
    LineRecorder& recordLines(LineRecorder::Listener listener);
    void stopRecording();
    // The output goes to every seat's screen through `fanOut`; nullptr gives
    // it back to the console's screen alone.
    void showOn(ScreenFanOut* fanOut);

    // Who the output is for while the object lives; at its end, everyone
    // again. Without a host every audience is this terminal. One at a time.
    class Audience {
      public:
        ~Audience();
        Audience(const Audience&) = delete;
        Audience& operator=(const Audience&) = delete;
        Audience(Audience&&) = delete;
        Audience& operator=(Audience&&) = delete;

      private:
        friend class Table;
        explicit Audience(ScreenFanOut* fanOut) : fanOut_(fanOut) {}
        ScreenFanOut* fanOut_;
    };
    // The player's seat alone: a private screen.
    [[nodiscard]] Audience privateTo(int player);
    // Every seat but the player's.
    [[nodiscard]] Audience allBut(int player);
    // The host's terminal alone, and every seat but the host's: a prompt
    // answered only at the host's keyboard, and what the others read there.
    [[nodiscard]] Audience hostOnly();
    [[nodiscard]] Audience allButHost();

    // What every wait for a keyboard does meanwhile for the other terminals
    // (sidework.h), from here on: the console's keyboard waits with it, and
    // so does waitWithSideWork. An empty SideWork does nothing.
    void setSideWork(SideWork work);
    // A wait of the table's own on `streams` with the side work, as
    // pollWithSideWork.
    int waitWithSideWork(platform::Waited* streams, size_t count, int timeoutMs);

    // The journal of the game played at the table, while it journals; the
    // game marks it through the table, which never calls it itself.
    void setJournal(GameJournal* journal) { journal_ = journal; }
    GameJournal* journal() const { return journal_; }

    // The computer players of the game, while there are any: the game shows
    // them what it shows everyone (computer/players.h); nullptr for none.
    void setComputers(ComputerPlayers* computers) { computers_ = computers; }
    ComputerPlayers* computers() const { return computers_; }
    // The people's notebooks, kept from what each was shown
    // (computer/personnotebooks.h); nullptr for none.
    void setNotebooks(PersonNotebooks* notebooks) { notebooks_ = notebooks; }
    PersonNotebooks* notebooks() const { return notebooks_; }

  private:
    // Puts the input's buffers in their order behind std::cin.
    void chainInput();

    Console& console_;
    std::streambuf* keyboardIn_;
    std::streambuf* screenOut_;
    Seating seating_;
    Answerers answerers_;
    SeatInput seatInput_;
    std::unique_ptr<AnswerInput> answerInput_;
    std::unique_ptr<LineRecorder> recorder_;
    std::function<void(const Asked& asked)> askListener_;
    GameJournal* journal_ = nullptr;
    ComputerPlayers* computers_ = nullptr;
    PersonNotebooks* notebooks_ = nullptr;
    bool aids_ = false;
    bool aidsTold_ = false;
    std::unique_ptr<SideWork> sideWork_;  // nullptr: none
    ReturnRule rule_;
    std::streambuf* inputTop_ = nullptr;
    bool inputChained_ = false;
};
