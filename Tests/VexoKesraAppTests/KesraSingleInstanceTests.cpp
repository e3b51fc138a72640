#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "VexoKesraApp/Shell/KesraSingleInstance.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Role = KesraSingleInstance::Role;

TEST(KesraSingleInstance, TheSecondInstanceHandsItsReopenToTheFirst) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    KesraSingleInstance first(folder);
    ASSERT_EQ(first.acquire(), Role::primary);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    KesraSingleInstance second(folder);
    EXPECT_EQ(second.acquire(), Role::secondary);
    std::atomic<int> reopens{0};
    std::atomic<bool> stop{false};
    std::thread server([&] {
        while (!stop) {
            first.acceptPending([&] { ++reopens; });
            std::this_thread::sleep_for(5ms);
        }
    });
    EXPECT_TRUE(second.requestReopen(5s));
    stop = true;
    server.join();
    EXPECT_EQ(reopens, 1);
}

TEST(KesraSingleInstance, AGoneInstanceLeavesNothingThatBlocksTheNext) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    {
        KesraSingleInstance gone(folder);
        ASSERT_EQ(gone.acquire(), Role::primary);
    }
    // A socket left behind by a killed instance, without anyone listening.
    test::writeFile(folder / "instance.sock", "");
    KesraSingleInstance next(folder);
    EXPECT_EQ(next.acquire(), Role::primary);
    // Nobody answers a request while the lock is free.
    KesraSingleInstance probe(dir / "other");
    EXPECT_FALSE(probe.requestReopen(200ms));
}

TEST(KesraSingleInstance, AFolderOthersCanEnterIsNotUsed) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    KesraSingleInstance instance(folder);
    EXPECT_EQ(instance.acquire(), Role::unavailable);
    EXPECT_EQ(instance.listeningDescriptor(), -1);
}

}  // namespace
}  // namespace vexo
