// Bringing a player's folder up to date from the shipped files: what differs
// or is missing is written whole, the roll of winners is the player's, and
// what the game does not ship, or a folder in a file's place, is left alone.
#include "platform/playerfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/datadir.h"

namespace {

namespace fs = std::filesystem;

// The shipped files (a copy, so that a test may take one away) and an empty
// player's folder beside them.
class PlayerFolderTest : public ::testing::Test {
  protected:
    // The shipped_ member is already built when this body runs, so player() can ask it for a path.
    // The player's folder lies inside the shipped one and starts empty.
    PlayerFolderTest() { fs::create_directory(player()); }

    std::string player() const { return shipped_.file("player"); }
    // This path is relative to the shipped folder, as the read and write of shipped_ take it;
    // player() gives the path that std::filesystem needs.
    std::string playerFile(const std::string& name) const { return "player/" + name; }

    bool refresh(std::string& problem) const {
        return platform::refreshShippedFiles(shipped_.path(), player(), '/', problem);
    }

    // A directory is walked in no particular order, so the names are sorted to compare equal to
    // shippedNames(). Folders and stray files are listed too, which is how a leftover copy would
    // show.
    std::vector<std::string> playerListing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(player())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::string> shippedNames() {
        std::vector<std::string> names(std::begin(platform::kShippedFiles),
                                       std::end(platform::kShippedFiles));
        std::sort(names.begin(), names.end());
        return names;
    }

    DataDir shipped_;
};

TEST_F(PlayerFolderTest, AnEmptyFolderGetsEveryShippedFileAndNothingElse) {
    std::string problem;
    ASSERT_TRUE(refresh(problem)) << problem;
    EXPECT_EQ(playerListing(), shippedNames());
    for (const char* name : platform::kShippedFiles) {
        EXPECT_EQ(shipped_.read(playerFile(name)), shipped_.read(name)) << name;
    }
}

TEST_F(PlayerFolderTest, FilesThatDifferAreReplacedAndThePlayersOwnKept) {
    const std::string board = shipped_.read("boardinfo.dat");
    const std::string roll = "Ann\nwon in 12 turns\n";
    const std::string journal = "the player's unfinished game";
    // The first three are wrong in different ways: half the length, one byte too long, and empty.
    // The last two must survive: the roll although a file of that name is shipped, the journal
    // because none is.
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"boardinfo.dat", board.substr(0, board.size() / 2), board},  // cut short
        {"graphic_murk.dat", shipped_.read("graphic_murk.dat") + "x",
         shipped_.read("graphic_murk.dat")},
        {"notebook.txt", "", shipped_.read("notebook.txt")},
        {"winners.dat", roll, roll},
        {"murk.journal", journal, journal},
    };
    // All the files are set up before a single refresh, which also has to fill in the shipped
    // files not named here; the full listing below depends on that.
    for (const auto& c : cases) {
        shipped_.write(playerFile(c.name), c.before);
    }
    std::string problem;
    ASSERT_TRUE(refresh(problem)) << problem;
    for (const auto& c : cases) {
        EXPECT_EQ(shipped_.read(playerFile(c.name)), c.after) << c.name;
    }
    // No temporary copy is left beside them.
    std::vector<std::string> expected = shippedNames();
    expected.push_back("murk.journal");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(playerListing(), expected);
}

TEST_F(PlayerFolderTest, AnEmptyRollOfWinnersIsThePlayersToo) {
    // The shipped roll is given a name so that copying it over the player's empty one would be
    // noticed. Being present is what counts, not having content.
    shipped_.write("winners.dat", "Bob\n");
    shipped_.write(playerFile("winners.dat"), "");
    std::string problem;
    ASSERT_TRUE(refresh(problem)) << problem;
    EXPECT_EQ(shipped_.read(playerFile("winners.dat")), "");
}

TEST_F(PlayerFolderTest, AFolderInAFilesPlaceAndAFileNotShippedArePassedOver) {
    fs::create_directory(player() + "/graphic_winner.dat");
    shipped_.remove("notebook.txt");
    std::string problem;
    // Neither the folder in the way nor the missing source makes the refresh fail, and the other
    // files are still copied, as the last check shows.
    ASSERT_TRUE(refresh(problem)) << problem;
    EXPECT_TRUE(fs::is_directory(player() + "/graphic_winner.dat"));
    EXPECT_FALSE(fs::exists(player() + "/notebook.txt"));
    EXPECT_EQ(shipped_.read(playerFile("boardinfo.dat")), shipped_.read("boardinfo.dat"));
}

TEST_F(PlayerFolderTest, AFolderThatCannotBeWrittenIsNamed) {
    // This removes the folder because it is still empty. The refresh does not make it again, so
    // writing into it fails and the problem gives the full path of the file.
    fs::remove(player());
    std::string problem;
    EXPECT_FALSE(refresh(problem));
    EXPECT_NE(problem.find(player() + "/boardinfo.dat cannot be written"), std::string::npos)
        << problem;
}

}  // namespace
