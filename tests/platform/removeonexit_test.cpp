/*
 * Forks a child for each way a process can end, lets it register a file with removeOnExit, and
 * looks from the parent at what is left at the path. The parent checks how the child ended before
 * it checks the file, so a child that failed early is not taken for a removal. The table gives
 * each ending and whether something should still be there.
 */
#include "platform/removeonexit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/seatsupport.h"

namespace {

// lstat does not follow a symbolic link, so a dangling link still counts as there.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Each case runs in a child of its own, the file made there. The signals
// that end a hosted game are seen to in the seats' terminal test.
TEST(RemoveOnExit, TheFileGoesWithStdExitOrACrashButNeverAnotherInItsPlace) {
    enum class Then { Exit, Crash, Kept, Replaced };
    const struct {
        Then then;
        bool there;  // after the child is gone
        const char* what;
    } cases[] = {
        {Then::Exit, false, "std::exit, as a stop leaves"},
        {Then::Crash, false, "abort(), the crash still a crash"},
        {Then::Kept, true, "its owner said it was seen to"},
        {Then::Replaced, true, "another file in its place"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.path() + "/game-1";
        const pid_t child = ::fork();
        if (child == 0) {
            std::ofstream(path) << "socket";
            if (!platform::removeOnExit(path)) {
                ::_exit(2);
            }
            if (c.then == Then::Kept) {
                platform::keepOnExit(path);
            } else if (c.then == Then::Replaced) {
                std::ofstream(path + ".new") << "another's";
                // The rename puts a different file under the registered name, so a removal that
                // went by the path alone would delete it.
                std::rename((path + ".new").c_str(), path.c_str());
            }
            if (c.then == Then::Crash) {
                // With a core limit of zero the abort leaves no core file behind.
                const rlimit noCore{0, 0};
                ::setrlimit(RLIMIT_CORE, &noCore);
                std::abort();
            }
            // std::exit runs the exit handlers, which _exit would skip, but it destroys no locals,
            // so the child's copy of folder is never destructed.
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.then == Then::Crash) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
        }
        EXPECT_EQ(exists(path), c.there) << c.what;
    }
}

}  // namespace
