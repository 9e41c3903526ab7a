// Local sockets: what a listen makes at its path, and what it leaves there
// when it fails; the peer as the system vouches for it; whether anyone
// listens. The seats' own tests drive the sends and receives.
#include "platform/sockets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/seatsupport.h"

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

unsigned modeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode) & 07777u : 0u;
}

TEST(LocalSockets, AListenAtAPathTooLongMakesNothing) {
    TempFolder top;
    const std::string path = top.path() + "/" + std::string(200, 's');
    EXPECT_FALSE(platform::fitsSocketPath(path));
    errno = 0;
    EXPECT_EQ(platform::listenAt(path, -1), platform::kNoHandle);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_FALSE(exists(path));
}

// A socket bound, that cannot be given the group asked for: it goes again,
// so that no socket of a game that never opened is left for seats to find.
TEST(LocalSockets, AListenThatCannotGiveItsGroupLeavesNoSocketBehind) {
    TempFolder top;
    ASSERT_EQ(::chmod(top.path().c_str(), 01777), 0);
    const std::string path = top.path() + "/game";
    // Root may give a file any group: the listen is made as nobody, in a
    // group (root's) that nobody is not in.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(77);
        }
        errno = 0;
        const platform::Handle made = platform::listenAt(path, 0);
        if (made != platform::kNoHandle) {
            ::_exit(1);
        }
        ::_exit(errno == EPERM ? (exists(path) ? 2 : 0) : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot become nobody here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the listen was made; 2: the socket was left behind; 3: another error";
    EXPECT_FALSE(exists(path));
}

TEST(LocalSockets, TheSocketIsItsOwnersOrItsGroupsAndThePeerIsWhoTheSystemSays) {
    const struct {
        long group;
        unsigned mode;
    } cases[] = {
        {-1, 0600},
        {static_cast<long>(::getegid()), 0660},
    };
    for (const auto& c : cases) {
        TempFolder top;
        const std::string path = top.path() + "/game";
        EXPECT_FALSE(platform::listenedAt(path));
        const platform::Handle listening = platform::listenAt(path, c.group);
        ASSERT_NE(listening, platform::kNoHandle) << path;
        EXPECT_EQ(modeOf(path), c.mode) << "group " << c.group;
        EXPECT_EQ(platform::acceptConnection(listening), platform::kNoHandle) << "none waits yet";

        const platform::Handle seat = platform::connectTo(path);
        ASSERT_NE(seat, platform::kNoHandle);
        const platform::Handle host = platform::acceptConnection(listening);
        ASSERT_NE(host, platform::kNoHandle);
        // Each end sees this process at the other.
        for (const platform::Handle end : {seat, host}) {
            platform::Peer peer;
            ASSERT_TRUE(platform::peerOf(end, peer));
            EXPECT_EQ(peer.user, ::geteuid());
            EXPECT_EQ(peer.group, ::getegid());
            EXPECT_EQ(peer.process, static_cast<long long>(::getpid()));
        }
        EXPECT_TRUE(platform::listenedAt(path));
        platform::closeSocket(seat);
        platform::closeSocket(host);
        platform::closeSocket(listening);
        // The name outlives its listener: nobody answers there now.
        ASSERT_TRUE(exists(path));
        EXPECT_FALSE(platform::listenedAt(path));
        EXPECT_EQ(platform::connectTo(path), platform::kNoHandle);
    }
}

}  // namespace
