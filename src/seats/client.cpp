#include "seats/client.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "console/giveback.h"
#include "console/session.h"
#include "console/terminalsize.h"
#include "platform/jobcontrol.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/wakeup.h"
#include "seats/joincode.h"
#include "seats/wire.h"

namespace {

// How long to wait for a host to answer a hello; a host slowing down wrong
// codes answers within its longest delay.
constexpr int kAnswerWaitMs = 60000;

// State the signal handlers need; plain data, set before they are installed.
int hostFd = -1;
volatile sig_atomic_t taken = 0;

void takeTerminal() {
    platform::setKeyboardMode(platform::KeyboardMode::KeyByKey);
    platform::writeAll(STDOUT_FILENO, kEnterSequence, std::strlen(kEnterSequence));
    taken = 1;
}

// Once per taking of the terminal (see restoreTerminal in giveback.h).
void giveTerminalBack(bool mayBlock) {
    if (!taken) {
        return;
    }
    taken = 0;
    restoreTerminal(mayBlock);
}

// Ctrl-C, SIGTERM, SIGHUP, SIGQUIT: this seat leaves; the game goes on.
void sayBye() {
    if (hostFd >= 0) {
        // A bye frame: kind and an empty length.
        [[maybe_unused]] ssize_t ignored = ::send(hostFd, "B\0\0", 3, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
}

void giveBackAtEnding() {
    giveTerminalBack(false);
}

void onSeatSuspend() {
    giveTerminalBack(true);
    platform::stopForJobControl();
    // Continued: the terminal is taken again, and the continue noted by the
    // wakeup asks the host for a whole screen.
    takeTerminal();
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class Answer { Welcome, WrongCode, Refused, Gone };

// Sends the hello and waits for the host's answer; notices before it go to
// the error stream.
Answer ask(int fd, const Hello& hello, FrameDecoder& decoder, std::string& line) {
    const std::string frame = encodeHello(hello);
    if (!platform::writeAll(fd, frame.data(), frame.size())) {
        return Answer::Gone;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    while (true) {
        Frame got;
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
            return got.kind == FrameKind::Refusal ? Answer::Refused : Answer::Gone;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0) {
            line = "the host did not answer";
            return Answer::Gone;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return Answer::Gone;
        }
        decoder.feed(buffer, static_cast<size_t>(n));
    }
}

bool sendFrame(int fd, const std::string& frame) {
    return platform::writeAll(fd, frame.data(), frame.size());
}

bool sendSize(int fd) {
    const TerminalSize size = terminalSize(STDOUT_FILENO);
    return sendFrame(fd, encodeResize(size.width, size.height));
}

// An ending says bye first, then gives the terminal back.
void installHandlers() {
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
    platform::writeAll(STDOUT_FILENO, line.data(), line.size());
    while (true) {
        char key = 0;
        const ssize_t n = ::read(STDIN_FILENO, &key, 1);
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
int play(int fd, FrameDecoder& decoder, std::string& message) {
    const int wake = platform::watchTerminalEvents();
    bool keyboardOpen = true;
    int status = 1;
    std::string notice;
    message = "the host has gone";
    while (true) {
        Frame got;
        FrameDecoder::Next next;
        bool over = false;
        while (!over && (next = decoder.next(got)) == FrameDecoder::Next::Frame) {
            switch (got.kind) {
                case FrameKind::Output:
                    if (!platform::writeAll(STDOUT_FILENO, got.bytes.data(), got.bytes.size())) {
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
        pollfd fds[3] = {
            {fd, POLLIN, 0}, {keyboardOpen ? STDIN_FILENO : -1, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[2].revents != 0) {
            char drained[64];
            while (::read(wake, drained, sizeof drained) > 0) {
            }
            const bool resized = platform::takeTerminalEvent(platform::TerminalEvent::Resized);
            const bool continued = platform::takeTerminalEvent(platform::TerminalEvent::Continued);
            // A size, new or not, makes the host lay out and paint it all.
            if ((resized || continued) && !sendSize(fd)) {
                break;
            }
        }
        if (fds[1].revents != 0) {
            char keys[4096];
            const ssize_t n = ::read(STDIN_FILENO, keys, sizeof keys);
            if (n > 0) {
                if (!sendFrame(fd, encodeKeys(std::string(keys, static_cast<size_t>(n))))) {
                    break;
                }
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                keyboardOpen = false;  // output goes on being shown
            }
        }
        if (fds[0].revents != 0) {
            char buffer[16384];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            decoder.feed(buffer, static_cast<size_t>(n));
        }
    }
    platform::unwatchTerminalEvents();
    return status;
}

}  // namespace

int listJoinableGames(const FolderPlace& place, std::ostream& out) {
    const std::vector<HostedGame> games = joinableGames(place, ::getuid());
    if (games.empty()) {
        out << "No hosted game to join.\n";
        return 1;
    }
    for (const HostedGame& game : games) {
        char started[32];
        std::tm local{};
        ::localtime_r(&game.started, &local);
        std::strftime(started, sizeof started, "%Y-%m-%d %H:%M", &local);
        out << game.name << "  hosted by " << printableLine(game.hostName) << " since " << started;
        if (game.shared) {
            out << ", open to a group";
        }
        out << "\n";
    }
    out << "Join with: murk --join CODE (the code is on the host's screen)\n";
    return 0;
}

int runSeat(const JoinRequest& request, const FolderPlace& place) {
    const std::string code = normalisedJoinCode(request.code);
    if (code.empty()) {
        std::cerr << "murk: '" << printableLine(request.code, 32) << "' is not a join code ("
                  << kJoinCodeLength << " letters and digits, as the host's screen shows it)\n";
        return 2;
    }
    const std::vector<HostedGame> games = joinableGames(place, ::getuid());
    if (games.empty()) {
        std::cerr << "murk: no hosted game to join\n";
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);
    const TerminalSize size = terminalSize(STDOUT_FILENO);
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
        const int fd = connectTo(game.socketPath);
        if (fd < 0) {
            continue;
        }
        // The code goes only to a host run by the socket's owner.
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
            peer.uid != game.host) {
            ::close(fd);
            continue;
        }
        FrameDecoder decoder(WireSide::Seat);
        std::string line;
        const Answer answer = ask(fd, hello, decoder, line);
        if (answer != Answer::Welcome) {
            ::close(fd);
            if (answer == Answer::Refused) {
                refusal = line;
            }
            continue;
        }
        hostFd = fd;
        platform::saveTerminalModes();
        installHandlers();
        if (game.host != ::getuid() && !takeSeatAt(game.hostName)) {
            [[maybe_unused]] ssize_t ignored = ::send(fd, "B\0\0", 3, MSG_NOSIGNAL);
            restoreDefaultHandlers();
            hostFd = -1;
            ::close(fd);
            return 1;
        }
        takeTerminal();
        std::string message;
        const int status = play(fd, decoder, message);
        giveTerminalBack(true);
        restoreDefaultHandlers();
        hostFd = -1;
        ::close(fd);
        if (!message.empty()) {
            std::cerr << "murk: " << message << "\n";
        }
        return status;
    }
    std::cerr << "murk: " << (refusal.empty() ? "no hosted game takes that code" : refusal) << "\n";
    return 1;
}
