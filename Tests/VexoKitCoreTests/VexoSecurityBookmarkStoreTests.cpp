/*
 * Tests the store that keeps security-scoped bookmarks in one UserDefaults entry, as a JSON object
 * mapping a standardised path to the Base64 of the bookmark data. Saving standardises the path, so
 * another spelling of the same location overwrites its key. Resolving returns live targets sorted
 * by path, and removal needs the stored key exactly. Most tests use the real platform bookmarks,
 * whose data is the path itself. Others inject a fake that records scope calls and can mark paths
 * missing or unbookmarkable. Broken stored shapes, unwritable defaults and concurrent writers are
 * covered too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/SecurityScopedBookmarks/FakeSecurityScopedBookmarks.hpp"
#include "VexoKit/System/VexoSecurityBookmarkStore.hpp"
#include "VexoKit/Utilities/Base64.hpp"

namespace vexo {
namespace {

using test::TempDir;
using test::writeFile;
using testing::ElementsAre;

constexpr const char* storageKey = "com.morvane.test.bookmarks";

// Reads the raw stored map under the test key, giving a null JSON value when nothing has been
// stored.
nlohmann::json storedMap(const UserDefaults& defaults) {
    return defaults.object(storageKey).value_or(nlohmann::json());
}

TEST(VexoSecurityBookmarkStore, SavesResolvesAndRemovesPathsSortedByPath) {
    TempDir dir;
    writeFile(dir / "b" / "report.txt", "b");
    writeFile(dir / "a" / "zeta.txt", "a");
    std::filesystem::create_directories(dir / "a" / "folder");
    auto defaults = std::make_shared<UserDefaults>("bookmarks", dir / "defaults");
    VexoSecurityBookmarkStore store(storageKey, defaults);

    store.saveBookmark(dir / "b" / "report.txt");
    store.saveBookmark(dir / "a" / "zeta.txt");
    // This spelling leaves b, enters a and adds a dot and a trailing slash, yet must still be
    // stored as a/folder.
    store.saveBookmark(dir / "b" / ".." / "a" / "." / "folder" / "");
    // The same location again, spelled differently: still one entry.
    store.saveBookmark(dir / "b" / "." / "report.txt");

    const std::string a = (dir / "a").string();
    const std::string b = (dir / "b").string();
    // Three entries rather than four, sorted by path so everything under a comes before b.
    EXPECT_THAT(store.resolveAllBookmarks(),
                ElementsAre(std::filesystem::path(a + "/folder"), std::filesystem::path(a + "/zeta.txt"),
                            std::filesystem::path(b + "/report.txt")));

    // Stored as the standardised path → Base64 of the bookmark, which on Linux is the path.
    const auto map = storedMap(*defaults);
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(map.size(), 3u);
    const std::string report = b + "/report.txt";
    EXPECT_EQ(map.value(report, ""), Base64::encode({report.begin(), report.end()}));

    // A deleted target is left out but stays stored.
    std::filesystem::remove(dir / "a" / "zeta.txt");
    EXPECT_THAT(store.resolveAllBookmarks(),
                ElementsAre(std::filesystem::path(a + "/folder"), std::filesystem::path(report)));
    EXPECT_EQ(storedMap(*defaults).size(), 3u);

    // Removal takes the stored key exactly; an unknown or unstandardised one removes nothing.
    EXPECT_FALSE(store.removeBookmark(b + "/./report.txt"));
    EXPECT_FALSE(store.removeBookmark("/nowhere"));
    EXPECT_EQ(storedMap(*defaults).size(), 3u);
    EXPECT_FALSE(store.removeBookmark(report));
    EXPECT_THAT(store.resolveAllBookmarks(), ElementsAre(std::filesystem::path(a + "/folder")));

    // Another store over the same defaults file sees the same bookmarks.
    VexoSecurityBookmarkStore again(storageKey, std::make_shared<UserDefaults>("bookmarks", dir / "defaults"));
    EXPECT_THAT(again.resolveAllBookmarks(), ElementsAre(std::filesystem::path(a + "/folder")));
    // Stores under other keys are separate.
    VexoSecurityBookmarkStore other("other.bookmarks", defaults);
    EXPECT_TRUE(other.resolveAllBookmarks().empty());
}

TEST(VexoSecurityBookmarkStore, StoresNothingForALocationThatCannotBeBookmarked) {
    TempDir dir;
    auto defaults = std::make_shared<UserDefaults>("bookmarks", dir.path());
    VexoSecurityBookmarkStore store(storageKey, defaults);
    // A missing target and a path that is not valid UTF-8 both throw system_error, and the
    // defaults key is never created.
    EXPECT_THROW(store.saveBookmark(dir / "missing"), std::system_error);
    EXPECT_THROW(store.saveBookmark(dir / "not-utf8-\xff"), std::system_error);
    EXPECT_EQ(defaults->object(storageKey), std::nullopt);
}

TEST(VexoSecurityBookmarkStore, ReadsAnyOtherStoredShapeAsNoBookmarks) {
    TempDir dir;
    writeFile(dir / "kept.txt", "x");
    const std::string kept = (dir / "kept.txt").string();
    const std::string keptBase64 = Base64::encode({kept.begin(), kept.end()});
    // Each shape is wrong in one way: not an object, an array, a non-string value, or a string
    // that is not Base64. One bad entry voids even the valid entry beside it.
    const std::vector<nlohmann::json> shapes = {
        "not a map",
        nlohmann::json::array({keptBase64}),
        {{kept, keptBase64}, {"/other", 3}},
        {{kept, keptBase64}, {"/other", "not base64!"}},
    };
    for (const auto& shape : shapes) {
        auto defaults = std::make_shared<UserDefaults>("bookmarks", dir / "defaults");
        // set returns false on success, so this asserts the bad shape really was written.
        ASSERT_FALSE(defaults->set(storageKey, shape));
        VexoSecurityBookmarkStore store(storageKey, defaults);
        EXPECT_TRUE(store.resolveAllBookmarks().empty()) << shape.dump();
        // The next write keeps only what it leaves.
        EXPECT_FALSE(store.removeBookmark("/nowhere"));
        // The removal writes back the empty map it read, replacing the bad shape with an empty
        // object.
        EXPECT_EQ(storedMap(*defaults), nlohmann::json::object()) << shape.dump();
    }
}

TEST(VexoSecurityBookmarkStore, ReportsADefaultsFileThatCannotBeWritten) {
    TempDir dir;
    writeFile(dir / "kept.txt", "x");
    // A regular file sits where the defaults folder would have to be created, so every write to
    // the defaults fails.
    writeFile(dir / "blocker", "a file where the defaults folder should be");
    VexoSecurityBookmarkStore store(storageKey, std::make_shared<UserDefaults>("bookmarks", dir / "blocker"));
    // saveBookmark throws, while removeBookmark reports the same failed write by returning true.
    EXPECT_THROW(store.saveBookmark(dir / "kept.txt"), std::system_error);
    EXPECT_TRUE(store.removeBookmark("/nowhere"));
}

TEST(VexoSecurityBookmarkStore, ClosesTheScopeItOpenedHoweverTheWorkEnds) {
    TempDir dir;
    auto bookmarks = std::make_shared<platform::FakeSecurityScopedBookmarks>();
    VexoSecurityBookmarkStore store(storageKey, std::make_shared<UserDefaults>("bookmarks", dir.path()), bookmarks);

    // withScopedAccess returns the work's result. When the work throws, the scope is still stopped
    // before the exception propagates.
    EXPECT_EQ(store.withScopedAccess("/data", [] { return 42; }), 42);
    EXPECT_THROW(store.withScopedAccess("/data", []() -> int { throw std::runtime_error("work failed"); }),
                 std::runtime_error);
    EXPECT_THAT(bookmarks->scopeCalls, ElementsAre("start /data", "stop /data", "start /data", "stop /data"));

    // A scope that does not open is not closed, and the work runs all the same.
    bookmarks->scopesOpen = false;
    bookmarks->scopeCalls.clear();
    bool ran = false;
    store.withScopedAccess("/data", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_THAT(bookmarks->scopeCalls, ElementsAre("start /data"));
}

TEST(VexoSecurityBookmarkStore, KeepsStaleBookmarksAndFailedCreationsOutOfTheWay) {
    TempDir dir;
    auto bookmarks = std::make_shared<platform::FakeSecurityScopedBookmarks>();
    auto defaults = std::make_shared<UserDefaults>("bookmarks", dir.path());
    VexoSecurityBookmarkStore store(storageKey, defaults, bookmarks);
    // existing lists the paths the fake treats as live. "/gone" can be bookmarked but is absent,
    // and "/locked" cannot be bookmarked at all.
    bookmarks->existing = {"/b/one", "/a/two"};
    bookmarks->unbookmarkable = {"/locked"};

    store.saveBookmark("/b/one");
    store.saveBookmark("/a/two");
    store.saveBookmark("/gone");
    EXPECT_THROW(store.saveBookmark("/locked"), std::system_error);
    // "/gone" stays stored but is left out of the resolved list, and "/locked", whose save threw,
    // was never stored.
    EXPECT_THAT(store.resolveAllBookmarks(), ElementsAre("/a/two", "/b/one"));
    const auto map = storedMap(*defaults);
    EXPECT_EQ(map.size(), 3u);
    // The stored value decodes back to exactly the bytes the fake produced for that path.
    EXPECT_EQ(Base64::decode(map.value("/gone", "")), platform::FakeSecurityScopedBookmarks::bookmarkFor("/gone"));
}

TEST(VexoSecurityBookmarkStore, ConcurrentSavesAndRemovalsKeepEachOthersEntries) {
    TempDir dir;
    auto bookmarks = std::make_shared<platform::FakeSecurityScopedBookmarks>();
    auto defaults = std::make_shared<UserDefaults>("bookmarks", dir.path());
    VexoSecurityBookmarkStore store(storageKey, defaults, bookmarks);
    // Four threads each save ten kept paths and ten paths they save and then remove. A lost update
    // between threads would show as a missing key or a removed path left behind.
    constexpr int threads = 4;
    constexpr int perThread = 10;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&store, t] {
            for (int i = 0; i < perThread; ++i) {
                const std::string path = "/t" + std::to_string(t) + "/" + std::to_string(i);
                store.saveBookmark(path);
                store.saveBookmark(path + "-removed");
                EXPECT_FALSE(store.removeBookmark(path + "-removed"));
            }
        });
    }
    for (auto& worker : workers) worker.join();
    const auto map = storedMap(*defaults);
    // Exactly forty keys: every kept path and none of the removed ones.
    EXPECT_EQ(map.size(), static_cast<std::size_t>(threads * perThread));
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < perThread; ++i) {
            EXPECT_TRUE(map.contains("/t" + std::to_string(t) + "/" + std::to_string(i))) << t << " " << i;
        }
    }
}

}  // namespace
}  // namespace vexo
