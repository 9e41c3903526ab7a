/*
 * Exercises seat folders and socket names against real directories and Unix sockets below a
 * temporary folder. The tests that touch the disk start from a fresh Places, get a path from
 * seatFolderPath, and then read back with lstat what the folder and socket functions left there.
 * The join tests open real listeners next to sockets nobody answers on, since a dead socket file
 * differs from a live one only when it is tried. The last two tests work on names and HostedGame
 * values alone. Some cases depend on whether the process runs as root, because only root can give
 * files to another user.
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

// A socket file nobody listens on: a host that went without removing it.
void deadSocket(const std::string& path) {
    // Zeroed first, so that the whole structure can be handed to bind with its full size.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes the terminating zero too. A failed ASSERT here
    // leaves only this helper; the calling test carries on.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind is what creates the file. Closing the descriptor does not remove it, so the path stays
    // while a connect to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

// Permission bits including the sticky bit, so a group folder reads 01770. The result 0 stands for
// a path that is not there, which the tests use to check removal. lstat looks at a link itself and
// not at its target.
unsigned modeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode) & 07777u : 0u;
}

// A runtime folder and a stand-in for /tmp, side by side.
struct Places {
    // Owns both folders, so it has to outlive every path a test derives from place.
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
    // For user 1000 this ends in /murk-1000, and the folder for group 1234 in /murk-1000.1234.
    const std::string fallback = p.place.tmpDir + "/murk-" + std::to_string(me);
    EXPECT_EQ(seatFolderPath(p.place, me), p.place.runtimeDir + "/murk");
    // Each variant starts from a copy of the good place and spoils one thing, so a fallback can
    // have only that one cause. This one has no runtime folder set.
    FolderPlace unset = p.place;
    unset.runtimeDir = "";
    EXPECT_EQ(seatFolderPath(unset, me), fallback);
    FolderPlace relative = p.place;
    // A relative path would depend on the working directory, so it is refused like an unset one.
    relative.runtimeDir = "run";
    EXPECT_EQ(seatFolderPath(relative, me), fallback);
    FolderPlace missing = p.place;
    missing.runtimeDir += "/none";
    EXPECT_EQ(seatFolderPath(missing, me), fallback);
    ::chmod(p.place.runtimeDir.c_str(), 0755);
    // Mode 0755 lets other users in, so the folder no longer counts as the user's alone even
    // though its owner is unchanged.
    EXPECT_EQ(seatFolderPath(p.place, me), fallback);
    // A group's games never go in the runtime folder: no one else can enter it.
    EXPECT_EQ(seatFolderPath(p.place, me, 1234), fallback + ".1234");
}

TEST(SeatFolder, MadeWithItsModeWhateverTheUmask) {
    Places p;
    // The umask belongs to the whole process. The checks before it is put back are EXPECT and not
    // ASSERT, since a failed ASSERT would return early and leave 0 or 077 to the tests that
    // follow.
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
    // The sticky bit lets group members add sockets here but remove only their own, unless they
    // own the folder.
    EXPECT_EQ(modeOf(shared), 01770u);
    struct stat st;
    ASSERT_EQ(::lstat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, ::getegid());
}

TEST(SeatFolder, AFolderThereAlreadyMustBeRightInEveryWay) {
    Places p;
    const uid_t me = ::geteuid();
    const std::string base = p.place.tmpDir + "/f";
    const std::string good = p.place.tmpDir + "/good";
    ::mkdir(good.c_str(), 0700);
    ::chmod(good.c_str(), 0700);
    ::symlink(good.c_str(), (base + "link").c_str());
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the cases run.
    std::ofstream(base + "file") << "x";
    ::mkdir((base + "open").c_str(), 0700);
    ::chmod((base + "open").c_str(), 0755);
    ::mkdir((base + "sharedopen").c_str(), 0700);
    ::chmod((base + "sharedopen").c_str(), 0777);
    ::mkdir((base + "owner").c_str(), 0700);
    // Owned by someone else: really, where this runs as root.
    uid_t owner = me + 1;
    // Only root can give a folder away. As user 1000 the folder stays with 1000 and the case asks
    // for 1001; as root the folder goes to 65534 and the case asks for root. Either way owner and
    // asked user differ.
    if (me == 0 && ::chown((base + "owner").c_str(), 65534, static_cast<gid_t>(-1)) == 0) {
        owner = me;
    }
    // A group of -1 asks for a private folder of mode 0700, any other for a group folder of mode
    // 1770. The link points at a folder that would pass, so it is refused for being a link. The
    // good folder has mode 0700 as well as the wrong group, so its row also fixes that the group
    // is reported before the mode.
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
         base + "sharedopen has mode 0777, not 1770"},
        {good, me, static_cast<long>(::getegid()) + 1, good + " is not of the group asked for"},
        {base + "owner", owner, -1,
         base + "owner belongs to " + userName(owner == me ? 65534 : me) + ", not to " +
             userName(owner)},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(prepareSeatFolder(c.path, c.uid, c.group, problem)) << c.path;
        EXPECT_EQ(problem, c.problem);
    }
    // Nothing refused was changed.
    EXPECT_EQ(modeOf(base + "open"), 0755u);
    // A mode too wide is reported and left alone; compare the next test, where only the sticky bit
    // is missing.
    EXPECT_EQ(modeOf(base + "sharedopen"), 0777u);
}

TEST(SeatFolder, AGroupsFolderWithoutTheStickyBitIsGivenItByItsOwner) {
    Places p;
    const uid_t me = ::geteuid();
    const std::string shared = seatFolderPath(p.place, me, ::getegid());
    ::mkdir(shared.c_str(), 0700);
    ::chmod(shared.c_str(), 0770);
    std::string problem;
    // A seat takes it as it is not.
    EXPECT_FALSE(checkSeatFolder(shared, me, ::getegid(), problem));
    // Unlike checkSeatFolder, which only judges, this call repairs: 0770 becomes 01770 because the
    // folder is the user's own and nothing else is wrong with it.
    EXPECT_TRUE(prepareSeatFolder(shared, me, ::getegid(), problem)) << problem;
    EXPECT_EQ(modeOf(shared), 01770u);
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
    // Cutting off the folder and its slash leaves the bare name, which is the form socketTakes
    // expects.
    EXPECT_TRUE(socketTakes(live.socketPath().substr(folder.size() + 1), me, "K7QX2M"));
    // A host that died without removing its socket.
    std::string stalePath;
    {
        // The extra hard link keeps the socket file past the listener's end, and the rename brings
        // it back under its first name with no process listening.
        SeatListener dead;
        ASSERT_TRUE(dead.open(settings, problem)) << problem;
        stalePath = dead.socketPath();
        ::link(stalePath.c_str(), (stalePath + "x").c_str());
    }
    ::rename((stalePath + "x").c_str(), stalePath.c_str());
    // Without this check the later test for removal could pass on a file that was never there.
    ASSERT_EQ(modeOf(stalePath) != 0, true);
    // A socket in a group folder of the user's own.
    const std::string sharedFolder = seatFolderPath(p.place, me, ::getegid());
    ASSERT_TRUE(prepareSeatFolder(sharedFolder, me, ::getegid(), problem)) << problem;
    settings.folder = sharedFolder;
    settings.group = ::getegid();
    SeatListener shared;
    ASSERT_TRUE(shared.open(settings, problem)) << problem;
    // The group needs write permission to connect, so a shared socket has 0660 where a private one
    // has 0600.
    EXPECT_EQ(modeOf(shared.socketPath()), 0660u);
    // A host's socket in another user's folder, gone: not the user's to clear.
    std::string othersStale;
    // Runs only as root. The socket is made while the folder is still root's, then both are handed
    // to 65534; the final chmod sets the exact mode whatever the umask took off in mkdir.
    if (me == 0) {
        const std::string othersFolder = seatFolderPath(p.place, 65534, ::getegid());
        ASSERT_EQ(::mkdir(othersFolder.c_str(), 0700), 0);
        othersStale = othersFolder + "/game-0badf00d-7";
        deadSocket(othersStale);
        ASSERT_EQ(::lchown(othersStale.c_str(), 65534, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chown(othersFolder.c_str(), 65534, ::getegid()), 0);
        ASSERT_EQ(::chmod(othersFolder.c_str(), 01770), 0);
    }

    const std::vector<HostedGame> games = joinableGames(p.place, me);
    // The live private game and the live shared one; the dead sockets do not count.
    ASSERT_EQ(games.size(), 2u);
    // Either order is accepted, so the expected string is built to match whichever game came
    // first.
    EXPECT_EQ(games[0].socketPath + games[1].socketPath,
              games[0].shared ? shared.socketPath() + live.socketPath()
                              : live.socketPath() + shared.socketPath());
    EXPECT_EQ(games[0].hostName, userName(me));
    EXPECT_EQ(modeOf(stalePath), 0u);  // removed
    // Root would be able to delete this file, so its survival shows a choice of joinableGames and
    // not a refusal by the system.
    if (!othersStale.empty()) {
        EXPECT_NE(modeOf(othersStale), 0u);
    }
    // A folder whose mode went wrong is not looked in.
    ::chmod(folder.c_str(), 0755);
    // The private folder drops out although its listener is still open, which leaves the shared
    // game.
    EXPECT_EQ(joinableGames(p.place, me).size(), 1u);
}

TEST(SeatFolder, AHostClearsItsOwnDeadSocketsAndNoOneElses) {
    Places p;
    const uid_t me = ::geteuid();
    const std::string folder = seatFolderPath(p.place, me);
    const std::string shared = seatFolderPath(p.place, me, ::getegid());
    std::string problem;
    ASSERT_TRUE(prepareSeatFolder(folder, me, -1, problem)) << problem;
    ASSERT_TRUE(prepareSeatFolder(shared, me, ::getegid(), problem)) << problem;
    ListenerSettings settings;
    settings.folder = folder;
    settings.code = "K7QX2M";
    // Stays open throughout, to show that clearing tells a listening socket from a dead one in the
    // same folder.
    SeatListener live;
    ASSERT_TRUE(live.open(settings, problem)) << problem;
    // Sockets of hosts gone, names of either form, in both of the user's
    // folders, and files that are no sockets.
    const std::vector<std::string> dead = {folder + "/game-0badf00d-7",
                                           shared + "/game-12345678-" + std::string(32, 'a')};
    for (const std::string& path : dead) {
        deadSocket(path);
    }
    // Has the prefix of a game but is a regular file, so a match on the name alone would wrongly
    // remove it.
    std::ofstream(folder + "/game-note") << "x";
    clearStaleSockets(p.place, me);
    for (const std::string& path : dead) {
        EXPECT_EQ(modeOf(path), 0u) << path;
    }
    EXPECT_NE(modeOf(live.socketPath()), 0u);
    EXPECT_NE(modeOf(folder + "/game-note"), 0u);
}

// Names made for a code, as a folder's listing gives them.
HostedGame gameOf(uid_t host, const std::string& hostName, const std::string& code,
                  std::time_t started) {
    // No file is made: the path only has to end in a name fitting the host and code. Each call
    // draws a new id, so two games of one host and code still have different paths.
    HostedGame game;
    game.socketPath = "/f" + std::to_string(host) + "/" + newSocketName(host, code);
    game.host = host;
    game.hostName = hostName;
    game.started = started;
    return game;
}

TEST(SeatFolder, ASocketsNameTakesItsOwnCodeForItsOwnOwnerOnly) {
    const std::string name = newSocketName(1000, "K7QX2M");
    ASSERT_EQ(name.rfind("game-", 0), 0u);
    // The folder's listing can be read by others in a group, so the code must not appear in the
    // name.
    EXPECT_EQ(name.find("K7QX2M"), std::string::npos);
    EXPECT_TRUE(socketTakes(name, 1000, "K7QX2M"));
    // No other code of those that differ from it in the last letter.
    for (const char* c = kJoinCodeAlphabet; *c != '\0'; ++c) {
        // The alphabet's own M rebuilds the right code, so the expected answer is true for that
        // letter and false for the others.
        const std::string other = std::string("K7QX2") + *c;
        EXPECT_EQ(socketTakes(name, 1000, other), other == "K7QX2M") << other;
    }
    // The prefix fills positions 0 to 4, the id 5 to 12 and a dash 13, so the tag starts at 14.
    const std::string id = name.substr(5, 8);
    const std::string tag = name.substr(14);
    // Each row departs from the good name or its owner in one respect, so a match would show that
    // this part is not checked.
    const struct {
        std::string name;
        uid_t owner;
        const char* what;
    } cases[] = {
        {name, 1001, "the same name in another user's folder"},
        {"game-" + std::string(id.rbegin(), id.rend()) + "-" + tag, 1000, "another id"},
        {name.substr(0, name.size() - 1), 1000, "a tag cut short"},
        {name + "0", 1000, "a tag too long"},
        {"game-" + id + "-" + std::string(32, '0'), 1000, "a tag of another code"},
        {"game-" + id + "-7", 1000, "a name of the older form"},
        {"GAME-" + name.substr(5), 1000, "another prefix"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(socketTakes(c.name, c.owner, "K7QX2M")) << c.what;
    }
    EXPECT_NE(newSocketName(1000, "K7QX2M"), name);  // a new id each time
}

TEST(SeatFolder, TheCodeGoesToTheGamesMadeForItAndToNoneWhenTwoUsersAnswer) {
    const HostedGame ada = gameOf(1000, "ada", "K7QX2M", 200);
    const HostedGame adaOther = gameOf(1000, "ada", "22AAAA", 100);
    const HostedGame adaAgain = gameOf(1000, "ada", "K7QX2M", 300);
    // The name was made for user 1000, so under host 1001 it does not fit. The copy is neither
    // chosen nor counted as a second user's answer.
    HostedGame copied = ada;  // eve's socket under the name of ada's
    copied.socketPath = "/f1001/" + ada.socketPath.substr(ada.socketPath.rfind('/') + 1);
    copied.host = 1001;
    copied.hostName = "eve";
    // Made for her own user id with the right code, so these names do fit, and only the presence
    // of two users can stop the choice.
    const HostedGame eve = gameOf(1001, "eve", "K7QX2M", 0);
    const HostedGame eveLater = gameOf(1001, "eve", "K7QX2M", 900);
    const HostedGame bob = gameOf(1002, "bob", "K7QX2M", 50);
    const char* const trap =
        " answer to that code, and one of them is not the host's; the code was sent to none";
    // Rows list their games by start time, and the chosen paths and the names in the message are
    // expected in that order: bob at 50, ada at 200, eve at 900.
    const struct {
        std::vector<HostedGame> games;
        std::vector<std::string> chosen;
        std::string problem;
        const char* what;
    } cases[] = {
        {{adaOther, ada}, {ada.socketPath}, "", "the game of the code among others"},
        {{copied, ada}, {ada.socketPath}, "", "a name copied into another's folder"},
        {{ada, adaAgain}, {ada.socketPath, adaAgain.socketPath}, "", "one user's, oldest first"},
        {{eve, ada}, {}, std::string("sockets of eve and ada") + trap, "a trap made before"},
        {{ada, eveLater}, {}, std::string("sockets of ada and eve") + trap, "a trap made after"},
        {{bob, ada, eveLater}, {}, std::string("sockets of bob, ada and eve") + trap, "three"},
        {{adaOther}, {}, "", "no game of that code"},
    };
    for (const auto& c : cases) {
        std::string problem;
        std::vector<std::string> chosen;
        // An empty result has two meanings, told apart by problem: it stays empty when no game
        // fits and is filled when several users' games do.
        for (const HostedGame& game : gamesForCode(c.games, "K7QX2M", problem)) {
            chosen.push_back(game.socketPath);
        }
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

}  // namespace
