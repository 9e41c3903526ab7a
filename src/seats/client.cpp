/*
 * Joins a hosted game from this terminal and relays between the two until one side leaves. runSeat
 * checks the typed code, tries the candidate games in turn and sends each a hello; the first host
 * to answer with a welcome gets the terminal. The decoder filled during that exchange is handed on
 * to play, so frames that came right behind the welcome are not lost. The signal handlers share
 * hostFd and taken with the normal path, which is why hostFd is set before the handlers go in and
 * cleared after they come out. Listing the games is a separate path that leaves the terminal as it
 * is.
 */
#include "seats/client.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "console/giveback.h"
#include "console/session.h"
#include "console/terminalsize.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/jobcontrol.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "platform/sockets.h"
#include "platform/terminal.h"
#include "platform/users.h"
#include "platform/wait.h"
#include "platform/wakeup.h"
#include "seats/joincode.h"
#include "seats/launcher.h"
#include "seats/wire.h"

namespace {

// How long to wait for a host to answer a hello; a host slowing down wrong
// codes answers within its longest delay.
constexpr int kAnswerWaitMs = 60000;

// State the signal handlers need; plain data, set before they are installed.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
platform::Handle hostFd = platform::kNoHandle;
// Nonzero while this seat holds the terminal. The handlers and the normal path both read and clear
// it, so it has a type that a signal handler may write.
volatile std::sig_atomic_t taken = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void takeTerminal() {
    retakeTerminal(platform::KeyboardMode::KeyByKey);
    taken = 1;
}

// Once per taking of the terminal (see restoreTerminal in giveback.h).
void giveTerminalBack(bool mayBlock) {
    if (!taken) {
        return;
    }
    // Cleared before the restoring starts, so that a signal arriving halfway finds nothing left to
    // give back and does not restore a second time.
    taken = 0;
    restoreTerminal(mayBlock);
}

// Ctrl-C, SIGTERM, SIGHUP, SIGQUIT: this seat leaves; the game goes on.
void sayBye() {
    if (hostFd != platform::kNoHandle) {
        // A bye frame: kind and an empty length.
        [[maybe_unused]] const std::ptrdiff_t ignored = platform::sendSome(hostFd, "B\0\0", 3);
    }
}

// Runs as an ending step, possibly inside a signal handler, so it asks for a restore that may not
// block. While the terminal is not yet taken, as at the RETURN prompt, it does nothing.
void giveBackAtEnding() {
    giveTerminalBack(false);
}

// The shell needs the terminal in its usual modes while this process is stopped, so it is given
// back before the stop. What follows the stop runs once the process is continued.
void onSeatSuspend() {
    giveTerminalBack(true);
    platform::stopForJobControl();
    // Continued: the terminal is taken again, and the continue noted by the
    // wakeup asks the host for a whole screen.
    takeTerminal();
}

// runSeat treats these differently: Welcome starts the play, Refused keeps the line to show if no
// later game answers, and WrongCode and Gone just pass on to the next game.
enum class Answer { Welcome, WrongCode, Refused, Gone };

// Sends the hello and waits for the host's answer; notices before it go to
// the error stream.
Answer ask(platform::Handle fd, const Hello& hello, FrameDecoder& decoder, std::string& line) {
    const std::string frame = encodeHello(hello);
    if (!platform::writeAll(fd, frame.data(), frame.size())) {
        return Answer::Gone;
    }
    // One deadline for the whole exchange, which notices and partial frames do not extend. The
    // steady clock keeps a change of the system time from stretching or cutting it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    while (true) {
        Frame got;
        // Decoded before waiting, because one receive can bring several frames; waiting first
        // could sleep on a socket whose answer is already in the decoder.
        const FrameDecoder::Next next = decoder.next(got);
        if (next == FrameDecoder::Next::Failed) {
            line = "the host sent " + decoder.problem();
            return Answer::Refused;
        }
        if (next == FrameDecoder::Next::Frame) {
            if (got.kind == FrameKind::Welcome) {
                return Answer::Welcome;
            }
            if (got.kind == FrameKind::Notice) {
                std::cerr << "murk: " << printableLine(got.bytes) << "\n";
                continue;
            }
            line = printableLine(got.bytes);
            if (got.kind == FrameKind::Refusal && line == "wrong code") {
                return Answer::WrongCode;
            }
            // A refusal has a reason worth showing; any other kind left here, such as a bye,
            // counts as the host having gone.
            return got.kind == FrameKind::Refusal ? Answer::Refused : Answer::Gone;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        platform::Waited p{fd, platform::kReadable, 0};
        // The time left is tested first, so a negative one does not reach waitFor, where play uses
        // -1 for a wait without limit. The cast above drops fractions: with 0.4 ms to go, left is
        // 0 and the wait is over.
        if (left <= 0 || platform::waitFor(&p, 1, static_cast<int>(left)) == 0) {
            line = "the host did not answer";
            return Answer::Gone;
        }
        char buffer[4096];
        const std::ptrdiff_t n = platform::receiveSome(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // Zero is the host closing the connection; a negative value here is an error that trying
        // again would not cure.
        if (n <= 0) {
            return Answer::Gone;
        }
        decoder.feed(buffer, static_cast<size_t>(n));
    }
}

bool sendFrame(platform::Handle fd, const std::string& frame) {
    return platform::writeAll(fd, frame.data(), frame.size());
}

bool sendSize(platform::Handle fd) {
    const TerminalSize size = terminalSize(platform::standardOutput());
    return sendFrame(fd, encodeResize(size.width, size.height));
}

// An ending says bye first, then gives the terminal back.
void installHandlers() {
    // The bye is added second though it has to go first, so this relies on ending steps running
    // last added first.
    platform::addEndingStep(giveBackAtEnding);
    platform::addEndingStep(sayBye);
    platform::catchSuspend(onSeatSuspend);
}

void restoreDefaultHandlers() {
    platform::removeEndingStep(sayBye);
    platform::removeEndingStep(giveBackAtEnding);
    platform::catchSuspend(nullptr);
}

// Before another user's game takes the terminal: whose game it is, as the
// system names the user listening on the socket (not as the host says), so
// that a seat sees where it is before its private screens do. A line typed
// takes the seat; the end of input leaves.
bool takeSeatAt(const std::string& hostName) {
    const std::string line = "Joined " + printableLine(hostName, 32) +
                             "'s game. Press RETURN to take your seat, or Ctrl-C to leave.\n";
    platform::writeAll(platform::standardOutput(), line.data(), line.size());
    while (true) {
        // One byte at a time, so that anything typed after the RETURN stays unread for play to
        // send. The bytes before it are dropped.
        char key = 0;
        const std::ptrdiff_t n = platform::readInput(platform::standardInput(), &key, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        if (key == '\n' || key == '\r') {
            return true;
        }
    }
}

// The seated part: keys and sizes out, output in, until one end leaves.
int play(platform::Handle fd, FrameDecoder& decoder, std::string& message) {
    const platform::Handle wake = platform::watchTerminalEvents();
    bool keyboardOpen = true;
    int status = 1;
    std::string notice;
    // Stands for each break below that sets no message of its own: a closed socket, a failed send
    // or a failed wait. The status likewise stays 1 unless the host ends the game.
    message = "the host has gone";
    while (true) {
        Frame got;
        FrameDecoder::Next next;
        bool over = false;
        // over is tested first, so no frame is decoded after one that ends the seat. When the loop
        // stops without it, next tells whether the decoder failed or just needs more bytes.
        while (!over && (next = decoder.next(got)) == FrameDecoder::Next::Frame) {
            switch (got.kind) {
                case FrameKind::Output:
                    if (!platform::writeAll(platform::standardOutput(), got.bytes.data(),
                                            got.bytes.size())) {
                        message = "the terminal took no more output";
                        over = true;
                    }
                    break;
                case FrameKind::Notice:
                    notice = printableLine(got.bytes);  // shown once the terminal is back
                    break;
                case FrameKind::Refusal:
                    message = printableLine(got.bytes);
                    over = true;
                    break;
                // The last notice becomes the message. If none came it is empty, and runSeat then
                // prints nothing.
                default:  // bye
                    message = notice;
                    status = 0;
                    over = true;
                    break;
            }
        }
        if (over) {
            break;
        }
        if (next == FrameDecoder::Next::Failed) {
            message = "the host sent " + decoder.problem();
            break;
        }
        // A closed keyboard keeps its slot, with no handle in it, so that the indexes used below
        // hold: 0 the host, 1 the keyboard, 2 the wakeup.
        platform::Waited fds[3] = {{fd, platform::kReadable, 0},
                                   {keyboardOpen ? platform::standardInput() : platform::kNoHandle,
                                    platform::kReadable, 0},
                                   {wake, platform::kReadable, 0}};
        if (platform::waitFor(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[2].found != 0) {
            // Cleared before the events are taken: one that comes in between raises the wakeup
            // again, while clearing afterwards could lose it.
            platform::clearWakeup(wake);
            const bool resized = platform::takeTerminalEvent(platform::TerminalEvent::Resized);
            // Both events are taken before either is tested; inside the || below, the second would
            // stay noted whenever the first was set.
            const bool continued = platform::takeTerminalEvent(platform::TerminalEvent::Continued);
            // A size, new or not, makes the host lay out and paint it all.
            if ((resized || continued) && !sendSize(fd)) {
                break;
            }
        }
        if (fds[1].found != 0) {
            char keys[4096];
            const std::ptrdiff_t n =
                platform::readInput(platform::standardInput(), keys, sizeof keys);
            if (n > 0) {
                if (!sendFrame(fd, encodeKeys(std::string(keys, static_cast<size_t>(n))))) {
                    break;
                }
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // An input at its end would be reported readable on every turn, and the loop would
                // spin.
                keyboardOpen = false;  // output goes on being shown
            }
        }
        if (fds[0].found != 0) {
            char buffer[16384];
            const std::ptrdiff_t n = platform::receiveSome(fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            decoder.feed(buffer, static_cast<size_t>(n));
        }
    }
    // The loop is left by break alone, so this runs before every return from play.
    platform::unwatchTerminalEvents();
    return status;
}

}  // namespace

int listJoinableGames(const FolderPlace& place, std::ostream& out) {
    const std::vector<HostedGame> games = joinableGames(place, platform::processUser());
    if (games.empty()) {
        out << "No hosted game to join.\n";
        return 1;
    }
    for (const HostedGame& game : games) {
        char started[32];
        std::tm local{};
        ::localtime_r(&game.started, &local);
        // Sixteen characters and the terminator with a four-digit year, well within the 32.
        std::strftime(started, sizeof started, "%Y-%m-%d %H:%M", &local);
        out << game.name << "  hosted by " << printableLine(game.hostName) << " since " << started;
        if (game.shared) {
            out << ", open to a group";
        }
        out << "\n";
    }
    out << "Join with: " << launcherCommand()
        << " --join CODE (the code is on the host's screen)\n";
    return 0;
}

int runSeat(const JoinRequest& request, const FolderPlace& place) {
    const std::string code = normalisedJoinCode(request.code);
    if (code.empty()) {
        std::cerr << "murk: '" << printableLine(request.code, 32) << "' is not a join code ("
                  << kJoinCodeLength << " letters and digits, as the host's screen shows it)\n";
        return 2;
    }
    const std::vector<HostedGame> games = joinableGames(place, platform::processUser());
    if (games.empty()) {
        std::cerr << "murk: no hosted game to join\n";
        return 1;
    }
    // A host that closes while a frame is being sent would otherwise end this process by SIGPIPE.
    // With the signal ignored the write fails instead, and ask or play acts on that.
    platform::ignoreBrokenPipes();
    const TerminalSize size = terminalSize(platform::standardOutput());
    Hello hello;
    hello.code = code;
    hello.watch = request.watch;
    hello.width = size.width;
    hello.height = size.height;
    if (const char* term = std::getenv("TERM")) {
        hello.term = term;
    }
    hello.utf8 = (request.charsetChosen ? request.charset : localeCharset()) == Charset::Utf8;

    std::string refusal;
    const std::vector<HostedGame> taking = gamesForCode(games, code, refusal);
    if (!refusal.empty()) {
        std::cerr << "murk: " << printableLine(refusal) << "\n";
        return 1;
    }
    for (const HostedGame& game : taking) {
        const platform::Handle fd = platform::connectTo(game.socketPath);
        if (fd == platform::kNoHandle) {
            continue;
        }
        // The code goes only to a host run by the socket's owner.
        platform::Peer peer;
        if (!platform::peerOf(fd, peer) || peer.user != game.host) {
            platform::closeSocket(fd);
            continue;
        }
        // A fresh decoder for each connection, so that bytes left over from one host are not read
        // as the next one's.
        FrameDecoder decoder(WireSide::Seat);
        std::string line;
        const Answer answer = ask(fd, hello, decoder, line);
        if (answer != Answer::Welcome) {
            platform::closeSocket(fd);
            if (answer == Answer::Refused) {
                // A later refusal replaces an earlier one, so the line shown at the end is from
                // the last host that gave a reason.
                refusal = line;
            }
            continue;
        }
        hostFd = fd;
        // Saved before anything changes the terminal, so that what is restored later is the state
        // the user had.
        platform::saveTerminalModes();
        installHandlers();
        // A game of this user's own skips the prompt. The terminal is not taken yet, so the prompt
        // appears on the ordinary screen.
        if (game.host != platform::processUser() && !takeSeatAt(game.hostName)) {
            [[maybe_unused]] const std::ptrdiff_t ignored = platform::sendSome(fd, "B\0\0", 3);
            restoreDefaultHandlers();
            hostFd = platform::kNoHandle;
            platform::closeSocket(fd);
            return 1;
        }
        takeTerminal();
        std::string message;
        const int status = play(fd, decoder, message);
        giveTerminalBack(true);
        // The handlers come off before hostFd is cleared and the socket closed; otherwise a signal
        // in between could send the bye on a closed handle, or on one reused for something else.
        restoreDefaultHandlers();
        hostFd = platform::kNoHandle;
        platform::closeSocket(fd);
        if (!message.empty()) {
            std::cerr << "murk: " << message << "\n";
        }
        // Once a host has said welcome no other game is tried, however the play ended.
        return status;
    }
    std::cerr << "murk: " << (refusal.empty() ? "no hosted game takes that code" : refusal) << "\n";
    return 1;
}
