#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "KitTestSupport.hpp"
#include "VexoKit/Utilities/ExclusiveFileLock.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

extern char** environ;

namespace vexo {
namespace {

using State = ExclusiveFileLock::State;

TEST(ExclusiveFileLock, OneHolderAtATimeAndNoProgramItStartedKeepsIt) {
    test::TempDir dir;
    const auto file = dir / "data" / "VexoKesra" / "instance.lock";
    auto first = std::make_unique<ExclusiveFileLock>(file);
    ASSERT_EQ(first->state(), State::held) << first->error().message();
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second lock on the same file, in this process as in another, finds it taken.
    EXPECT_EQ(ExclusiveFileLock(file).state(), State::busy);

    // A program started while the lock is held still runs after the holder let go: the lock went
    // with the holder all the same.
    pid_t child = -1;
    const char* argv[] = {"sleep", "30", nullptr};
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
    first.reset();
    const ExclusiveFileLock next(file);
    EXPECT_EQ(next.state(), State::held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

/// A program being started holds a copy of every descriptor until its new program has begun, a
/// moment after posix_spawn has returned. The holder that lets go meanwhile lets go all the same.
TEST(ExclusiveFileLock, LettingGoFreesItWhileAProgramBeingStartedHoldsACopy) {
    test::TempDir dir;
    const auto file = dir / "instance.lock";
    auto first = std::make_unique<ExclusiveFileLock>(file);
    ASSERT_TRUE(first->held());
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    // A child that stays where a program being started stands before it runs its program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const char byte = 'x';
        if (::write(ready[1], &byte, 1) == 1) ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const auto got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ASSERT_EQ(got, 1);

    first.reset();
    EXPECT_EQ(ExclusiveFileLock(file).state(), State::held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(ExclusiveFileLock, NeverThroughASymbolicLinkNorOnAFolder) {
    test::TempDir dir;
    test::writeFile(dir / "elsewhere.txt", "the user's");
    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "linked.lock");
    const ExclusiveFileLock linked(dir / "linked.lock");
    EXPECT_EQ(linked.state(), State::failed);
    EXPECT_EQ(linked.error(), std::errc::too_many_symbolic_link_levels);
    // A dangling link makes no file at its target either.
    std::filesystem::create_symlink(dir / "made.txt", dir / "dangling.lock");
    EXPECT_EQ(ExclusiveFileLock(dir / "dangling.lock").state(), State::failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "made.txt"));
    std::string text;
    ASSERT_FALSE(FileContents::read(dir / "elsewhere.txt", text));
    EXPECT_EQ(text, "the user's");

    std::filesystem::create_directories(dir / "folder.lock");
    const ExclusiveFileLock folder(dir / "folder.lock");
    EXPECT_EQ(folder.state(), State::failed);
    EXPECT_TRUE(folder.error());
}

}  // namespace
}  // namespace vexo
