#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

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
