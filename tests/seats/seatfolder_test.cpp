/*
 * Checks where a host's socket folder is placed, how it is made or refused, and which sockets in
 * it count as games to join. The tests work on real files under a temporary folder, with Places
 * standing in for the runtime folder and /tmp. A path comes from seatFolderPath, has to pass
 * prepareSeatFolder before a listener opens in it, and is then searched by joinableGames. Refusals
 * are compared by their full text, so each bad folder must fail for the right reason.
 */
#include "seats/seatfolder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "seats/joincode.h"
#include "seats/listener.h"
#include "support/seatsupport.h"

namespace {

// Permission bits including set-id and sticky, or 0 if nothing is there, which the last test uses
// to tell that a file is gone. lstat looks at a link itself, not at its target.
unsigned modeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode) & 07777u : 0u;
}

// A runtime folder and a stand-in for /tmp, side by side.
struct Places {
    TempFolder top;
    FolderPlace place;
    Places() {
        place.runtimeDir = top.path() + "/run";
        place.tmpDir = top.path() + "/tmp";
        ::mkdir(place.runtimeDir.c_str(), 0700);
        ::mkdir(place.tmpDir.c_str(), 01777);
    }
};

TEST(SeatFolder, TheRuntimeFolderWhenItIsTheUsersAloneElseTmp) {
    Places p;
    const uid_t me = ::geteuid();
    const std::string fallback = p.place.tmpDir + "/murk-" + std::to_string(me);
    EXPECT_EQ(seatFolderPath(p.place, me), p.place.runtimeDir + "/murk");
    // Each copy spoils one thing about the runtime folder: unset, not absolute, or not there.
    // Opening its mode to 0755 does the same further down, and each time the path falls back to
    // tmpDir.
    FolderPlace unset = p.place;
    unset.runtimeDir = "";
    EXPECT_EQ(seatFolderPath(unset, me), fallback);
    FolderPlace relative = p.place;
    relative.runtimeDir = "run";
    EXPECT_EQ(seatFolderPath(relative, me), fallback);
    FolderPlace missing = p.place;
    missing.runtimeDir += "/none";
    EXPECT_EQ(seatFolderPath(missing, me), fallback);
    ::chmod(p.place.runtimeDir.c_str(), 0755);
    EXPECT_EQ(seatFolderPath(p.place, me), fallback);
    // A group's games never go in the runtime folder: no one else can enter it.
    EXPECT_EQ(seatFolderPath(p.place, me, 1234), fallback + ".1234");
}

TEST(SeatFolder, MadeWithItsModeWhateverTheUmask) {
    Places p;
    // With umask 0 nothing is masked out of a new folder's mode, while 077 would take away the
    // group's bits. The umask belongs to the whole process, so it is put back before the ASSERT
    // below can leave the test.
    const mode_t old = ::umask(0);
    const std::string own = seatFolderPath(p.place, ::geteuid());
    const std::string shared = seatFolderPath(p.place, ::geteuid(), ::getegid());
    std::string problem;
    EXPECT_TRUE(prepareSeatFolder(own, ::geteuid(), -1, problem)) << problem;
    EXPECT_TRUE(prepareSeatFolder(shared, ::geteuid(), ::getegid(), problem)) << problem;
    ::umask(077);
    // Made already: taken as it is.
    EXPECT_TRUE(prepareSeatFolder(own, ::geteuid(), -1, problem)) << problem;
    ::umask(old);
    EXPECT_EQ(modeOf(own), 0700u);
    EXPECT_EQ(modeOf(shared), 0770u);
    struct stat st;
    ASSERT_EQ(::lstat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, ::getegid());
}

TEST(SeatFolder, AFolderThereAlreadyMustBeRightInEveryWay) {
    Places p;
    const uid_t me = ::geteuid();
    const std::string base = p.place.tmpDir + "/f";
    // mkdir's mode passes through the umask and chmod's does not, so the folders whose exact mode
    // matters get a chmod as well.
    const std::string good = p.place.tmpDir + "/good";
    ::mkdir(good.c_str(), 0700);
    ::chmod(good.c_str(), 0700);
    ::symlink(good.c_str(), (base + "link").c_str());
    std::ofstream(base + "file") << "x";
    ::mkdir((base + "open").c_str(), 0700);
    ::chmod((base + "open").c_str(), 0755);
    ::mkdir((base + "sharedopen").c_str(), 0700);
    ::chmod((base + "sharedopen").c_str(), 0777);
    ::mkdir((base + "owner").c_str(), 0700);
    // Owned by someone else: really, where this runs as root.
    uid_t owner = me + 1;
    // As root the folder is given to 65534 and then asked for as root's own. Otherwise it stays
    // with the caller and is asked for as user me + 1. Either way the real owner differs from the
    // one expected. The group of -1 leaves the group as it is.
    if (me == 0 && ::chown((base + "owner").c_str(), 65534, static_cast<gid_t>(-1)) == 0) {
        owner = me;
    }
    const struct {
        std::string path;
        uid_t uid;
        long group;
        std::string problem;
    } cases[] = {
        {base + "link", me, -1, base + "link is not a folder"},
        {base + "file", me, -1, base + "file is not a folder"},
        {base + "open", me, -1, base + "open has mode 0755, not 0700"},
        {base + "sharedopen", me, static_cast<long>(::getegid()),
         base + "sharedopen has mode 0777, not 0770"},
        {good, me, static_cast<long>(::getegid()) + 1, good + " is not of the group asked for"},
        {base + "owner", owner, -1,
         base + "owner belongs to " + userName(owner == me ? 65534 : me) + ", not to " +
             userName(owner)},
    };
    // The row for good has mode 0700 where a group folder needs 0770, yet the group is the problem
    // expected, so the group has to be checked before the mode.
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(prepareSeatFolder(c.path, c.uid, c.group, problem)) << c.path;
        EXPECT_EQ(problem, c.problem);
    }
    // Nothing refused was changed.
    EXPECT_EQ(modeOf(base + "open"), 0755u);
    EXPECT_EQ(modeOf(base + "sharedopen"), 0777u);
}

TEST(SeatFolder, JoinableGamesAreTheLiveSocketsAndStaleOnesGo) {
    Places p;
    const uid_t me = ::geteuid();
    const std::string folder = seatFolderPath(p.place, me);
    std::string problem;
    ASSERT_TRUE(prepareSeatFolder(folder, me, -1, problem)) << problem;
    ListenerSettings settings;
    settings.folder = folder;
    settings.code = "K7QX2M";
    SeatListener live;
    ASSERT_TRUE(live.open(settings, problem)) << problem;
    EXPECT_EQ(modeOf(live.socketPath()), 0600u);
    EXPECT_EQ(live.socketPath().find("K7QX2M"), std::string::npos);
    // Its name tells a seat whether to try its code there, and not much more.
    const std::string name = live.socketPath().substr(folder.size() + 1);
    EXPECT_TRUE(socketMayTake(name, "K7QX2M"));
    // Counts how many of the 31 codes differing only in their last character the name lets
    // through. The right one must be among them, but a name that admitted all would spare a seat
    // no attempt, and the count must stay below 31.
    int others = 0;
    for (const char* c = kJoinCodeAlphabet; *c != '\0'; ++c) {
        others += socketMayTake(name, std::string("K7QX2") + *c) ? 1 : 0;
    }
    EXPECT_GE(others, 1);   // the code itself
    EXPECT_LT(others, 31);  // but not every code
    // Without its last two characters the name has lost its hint, and the code is no longer taken.
    EXPECT_FALSE(socketMayTake(name.substr(0, name.size() - 2), "K7QX2M"));
    // A host that died without removing its socket.
    std::string stalePath;
    {
        // A second hard link keeps the socket file when this listener goes out of scope, and the
        // rename then puts it back under the old name. The result is a socket on disk with nobody
        // listening.
        SeatListener dead;
        ASSERT_TRUE(dead.open(settings, problem)) << problem;
        stalePath = dead.socketPath();
        ::link(stalePath.c_str(), (stalePath + "x").c_str());
    }
    ::rename((stalePath + "x").c_str(), stalePath.c_str());
    ASSERT_EQ(modeOf(stalePath) != 0, true);
    // A socket in a group folder of the user's own.
    const std::string sharedFolder = seatFolderPath(p.place, me, ::getegid());
    ASSERT_TRUE(prepareSeatFolder(sharedFolder, me, ::getegid(), problem)) << problem;
    settings.folder = sharedFolder;
    settings.group = ::getegid();
    SeatListener shared;
    ASSERT_TRUE(shared.open(settings, problem)) << problem;
    EXPECT_EQ(modeOf(shared.socketPath()), 0660u);

    const std::vector<HostedGame> games = joinableGames(p.place, me);
    ASSERT_EQ(games.size(), 2u);
    // Either order of the two games is accepted: the shared flag of the first tells which path
    // should come first.
    EXPECT_EQ(games[0].socketPath + games[1].socketPath,
              games[0].shared ? shared.socketPath() + live.socketPath()
                              : live.socketPath() + shared.socketPath());
    EXPECT_EQ(games[0].hostName, userName(me));
    EXPECT_EQ(modeOf(stalePath), 0u);  // removed
    // A folder whose mode went wrong is not looked in.
    ::chmod(folder.c_str(), 0755);
    // The live game in the folder now at 0755 is passed over although its host still listens,
    // which leaves the shared one.
    EXPECT_EQ(joinableGames(p.place, me).size(), 1u);
}

}  // namespace
