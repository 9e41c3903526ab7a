/*
 * Links the stream buffers beneath std::cin and std::cout for one game and puts the original ones
 * back at its end. Input runs from the keyboard through the answer routing, then the line
 * recorder, to the reads, with either link optional. Each read announces itself through ask first,
 * so that the routing knows whose line to fetch. Output is narrowed to some seats for as long as
 * an Audience lives.
 */
#include "table/table.h"

#include <iostream>

#include "console/fanout.h"
#include "console/keyboardbuffer.h"
#include "console/screenbuffer.h"
#include "console/sidework.h"

namespace {

ReturnRule ruleFor(const KeyboardBuffer* keyboard) {
    // A keyboard the game reads itself: one RETURN is one RETURN.
    return keyboard != nullptr && keyboard->terminal() ? ReturnRule::Terminal : ReturnRule::Stream;
}

}  // namespace

Table::Table(Console& console)
    : console_(console),
      keyboardIn_(std::cin.rdbuf()),
      screenOut_(std::cout.rdbuf()),
      rule_(ruleFor(console.keyboard())) {}

Table::~Table() {
    if (console_.fanOut() != nullptr) {
        showOn(nullptr);
    }
    // Given back only while the chain is still what std::cin reads.
    if (inputChained_ && std::cin.rdbuf() == inputTop_) {
        std::cin.rdbuf(keyboardIn_);
    }
    // The keyboard holds a bare pointer to the side work, which must be withdrawn before the
    // member is destroyed.
    setSideWork(SideWork());
}

void Table::ask(const Asked& asked) {
    if (answerInput_) {
        // Passes the top of the chain, because with a recorder in front the rest of a half-read
        // line sits there and not in the answer input.
        answerInput_->asking(asked, std::cin.rdbuf());
    }
    if (askListener_) {
        askListener_(asked);
    }
}

void Table::dropTypedAheadLines() {
    if (KeyboardBuffer* keyboard = console_.keyboard()) {
        keyboard->dropTypedAhead();
    }
    for (KeyboardBuffer* keyboard : seatInput_.keyboards()) {
        if (keyboard != nullptr) {
            keyboard->dropTypedAhead();
        }
    }
}

void Table::routeAnswers(int pace) {
    // A second call changes nothing, its pace included.
    if (answerInput_) {
        return;
    }
    answerInput_ =
        std::make_unique<AnswerInput>(keyboardIn_, console_.keyboard(), pace,
                                      AnswerInput::Parts{answerers_, seating_, seatInput_});
    chainInput();
}

LineRecorder& Table::recordLines(LineRecorder::Listener listener) {
    // The keyboard is a provisional source; chainInput sets the real one. The returned reference
    // ends with stopRecording or the next recordLines.
    recorder_ = std::make_unique<LineRecorder>(keyboardIn_, std::move(listener));
    chainInput();
    return *recorder_;
}

void Table::stopRecording() {
    // std::cin still points at the destroyed recorder until chainInput relinks it, so nothing may
    // read in between.
    recorder_.reset();
    chainInput();
}

void Table::chainInput() {
    std::streambuf* top = keyboardIn_;
    if (answerInput_) {
        top = answerInput_.get();
    }
    if (recorder_) {
        recorder_->setSource(top);
        top = recorder_.get();
    }
    // Setting the buffer also clears the stream's error state, an end of input included.
    std::cin.rdbuf(top);
    inputTop_ = top;
    inputChained_ = true;
}

void Table::showOn(ScreenFanOut* fanOut) {
    console_.setFanOut(fanOut);
    std::cout.rdbuf(fanOut != nullptr ? static_cast<std::streambuf*>(fanOut) : screenOut_);
}

Table::Audience::~Audience() {
    if (fanOut_ != nullptr) {
        // Goes back to everyone, not to the audience before, so an inner Audience that ends also
        // ends the narrowing of an outer one.
        fanOut_->addressEveryone();
    }
}

// The result must be kept in a variable: as a discarded temporary it would end before anything is
// printed.
Table::Audience Table::privateTo(int player) {
    ScreenFanOut* fanOut = console_.fanOut();
    if (fanOut != nullptr) {
        fanOut->addressOnly(seating_.seatOf(player));
    }
    return Audience(fanOut);
}

Table::Audience Table::allBut(int player) {
    ScreenFanOut* fanOut = console_.fanOut();
    if (fanOut != nullptr) {
        // Leaves out the whole seat, and so everyone who shares it with the player.
        fanOut->addressAllBut(seating_.seatOf(player));
    }
    return Audience(fanOut);
}

Table::Audience Table::hostOnly() {
    ScreenFanOut* fanOut = console_.fanOut();
    if (fanOut != nullptr) {
        fanOut->addressOnly(kHostSeat);
    }
    return Audience(fanOut);
}

Table::Audience Table::allButHost() {
    ScreenFanOut* fanOut = console_.fanOut();
    if (fanOut != nullptr) {
        fanOut->addressAllBut(kHostSeat);
    }
    return Audience(fanOut);
}

void Table::setSideWork(SideWork work) {
    const bool any = work.beforeWait || work.descriptors || work.serve || work.timeoutMs;
    // Work with nothing set is stored as nullptr. The old work dies here, so the keyboard gets the
    // new pointer straight after.
    sideWork_ = any ? std::make_unique<SideWork>(std::move(work)) : nullptr;
    if (KeyboardBuffer* keyboard = console_.keyboard()) {
        keyboard->setSideWork(sideWork_.get());
    }
}

int Table::waitWithSideWork(platform::Waited* streams, size_t count, int timeoutMs) {
    return pollWithSideWork(sideWork_.get(), streams, count, timeoutMs);
}

bool Table::aidsInPlay() const {
    return aidsTold_ ? aids_ : aidsShown(console_.screen());
}
