/*
 * Exercises a settings store kept as one JSON object file per domain inside a folder. Reads and
 * writes go back to the file, so separate instances on one domain see each other's changes, and
 * each write starts from what is on disk. A file that doesn't parse, isn't an object or is above a
 * size cap reads as empty. Before the next write replaces it, that file is moved beside the
 * original under an ".invalid" name. set and remove return true on failure, so the tests assert
 * false for success.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {
namespace {

using test::TempDir;
using test::writeFile;

TEST(UserDefaults, StoresOneJSONFilePerDomain) {
    TempDir dir;
    UserDefaults defaults("com.morvane.vexokesra", dir / "defaults");
    EXPECT_EQ(defaults.filePath(), dir / "defaults" / "com.morvane.vexokesra.json");
    EXPECT_EQ(defaults.string("missing"), std::nullopt);
    EXPECT_FALSE(defaults.boolean("missing"));

    ASSERT_FALSE(defaults.set("com.morvane.preferredLanguage", "de"));
    ASSERT_FALSE(defaults.set("vexokesra.flag", true));
    ASSERT_FALSE(defaults.set("count", 3));

    std::string text;
    ASSERT_FALSE(FileContents::read(defaults.filePath(), text));
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json, (nlohmann::json{{"com.morvane.preferredLanguage", "de"}, {"vexokesra.flag", true}, {"count", 3}}));
    struct stat info {};
    ASSERT_EQ(::stat(defaults.filePath().c_str(), &info), 0);
    // The store's file is readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Another instance (another process, in effect) reads the same values.
    UserDefaults again("com.morvane.vexokesra", dir / "defaults");
    EXPECT_EQ(again.string("com.morvane.preferredLanguage"), "de");
    EXPECT_TRUE(again.boolean("vexokesra.flag"));
    // Each getter answers only for its own JSON type: 3 is neither a string nor a boolean, while
    // object returns it as raw JSON.
    EXPECT_EQ(again.string("count"), std::nullopt);  // not a string
    EXPECT_EQ(again.object("count"), 3);
    EXPECT_FALSE(again.boolean("count"));

    ASSERT_FALSE(again.remove("count"));
    EXPECT_EQ(again.object("count"), std::nullopt);
    // The first instance sees the removal too, so nothing is served from a copy held since an
    // earlier read.
    EXPECT_EQ(defaults.object("count"), std::nullopt);

    UserDefaults other("com.morvane.other", dir / "defaults");
    EXPECT_EQ(other.string("com.morvane.preferredLanguage"), std::nullopt);
}

TEST(UserDefaults, SeesChangesMadeByOthersAndKeepsTheirKeys) {
    TempDir dir;
    UserDefaults mine("app", dir.path());
    UserDefaults theirs("app", dir.path());
    ASSERT_FALSE(mine.set("a", "1"));
    EXPECT_EQ(theirs.string("a"), "1");
    ASSERT_FALSE(theirs.set("b", "2"));
    EXPECT_EQ(mine.string("b"), "2");
    // Had mine written from the copy it read before theirs set b, b would be gone here.
    ASSERT_FALSE(mine.set("a", "3"));  // a write starts from the file, not from a stale copy
    EXPECT_EQ(theirs.string("b"), "2");
    EXPECT_EQ(theirs.string("a"), "3");

    // Replaced behind its back with the same size: still noticed.
    writeFile(dir / "app.json", R"({"a": "4", "b": "2"})");
    EXPECT_EQ(mine.string("a"), "4");
}

TEST(UserDefaults, UnparsableFilesReadAsEmptyAndAreKeptBesideBeforeAWrite) {
    TempDir dir;
    const std::string damaged = "{\"com.morvane.preferredLanguage\": \"de\",, \"count\": 3}";
    writeFile(dir / "app.json", damaged);
    ::chmod((dir / "app.json").c_str(), 0640);
    UserDefaults defaults("app", dir.path());
    EXPECT_EQ(defaults.object("com.morvane.preferredLanguage"), std::nullopt);
    ASSERT_FALSE(defaults.set("a", "1"));
    // A fresh instance reads back a valid file that holds just the new key.
    EXPECT_EQ(UserDefaults("app", dir.path()).string("a"), "1");
    std::string kept;
    ASSERT_FALSE(FileContents::read(dir / "app.json.invalid", kept));
    EXPECT_EQ(kept, damaged);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "app.json.invalid").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A file that parses, but not as an object, is kept too; a good file leaves the copy alone.
    writeFile(dir / "list.json", "[1, 2]");
    UserDefaults list("list", dir.path());
    // An array is not indexed by key, so "0" finds nothing.
    EXPECT_EQ(list.object("0"), std::nullopt);
    ASSERT_FALSE(list.set("b", 2));
    ASSERT_FALSE(FileContents::read(dir / "list.json.invalid", kept));
    EXPECT_EQ(kept, "[1, 2]");
    ASSERT_FALSE(defaults.set("a", "2"));
    ASSERT_FALSE(FileContents::read(dir / "app.json.invalid", kept));
    // app.json now parses, so this second write leaves the first kept copy as it was.
    EXPECT_EQ(kept, damaged);

    // A write that can't land reports its error and changes nothing in memory.
    writeFile(dir / "blocker", "a file where the folder should be");
    // The folder path names a regular file, so the write can't create its file there.
    UserDefaults blocked("app", dir / "blocker");
    EXPECT_TRUE(blocked.set("a", "1"));
    EXPECT_EQ(blocked.string("a"), std::nullopt);
}

TEST(UserDefaults, AFileAboveTheCapReadsAsEmptyAndIsMovedAsideUnreadBeforeAWrite) {
    TempDir dir;
    // The file is 100,000,000 bytes, far above the cap. The check on bytes read below shows the
    // store judges it by size without reading it.
    test::writeSparseFile(dir / "app.json", 100'000'000);
    writeFile(dir / "app.json.invalid", "an earlier copy");
    const auto before = test::bytesReadSoFar();
    UserDefaults defaults("app", dir.path());
    EXPECT_EQ(defaults.object("a"), std::nullopt);
    ASSERT_FALSE(defaults.set("a", "1"));
    EXPECT_LT(test::bytesReadSoFar() - before, 1'000'000u);
    EXPECT_EQ(UserDefaults("app", dir.path()).string("a"), "1");
    // app.json.invalid is already taken, so the moved file gets the name ending in ".2" and keeps
    // every one of its bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "app.json.invalid.2"), 100'000'000u);
    std::string kept;
    ASSERT_FALSE(FileContents::read(dir / "app.json.invalid", kept));
    EXPECT_EQ(kept, "an earlier copy");  // never replaced
}

TEST(UserDefaults, DomainsMustBePlainFileNames) {
    TempDir dir;
    // The empty name, the dot entries and names with a slash are refused, so a domain can't point
    // outside the folder.
    for (const char* bad : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_THROW(UserDefaults(bad, dir.path()), std::invalid_argument) << bad;
    }
    EXPECT_NO_THROW(UserDefaults("com.morvane.vexokesra", dir.path()));
}

TEST(UserDefaults, ConcurrentWritersLoseNothingWithinOneStore) {
    TempDir dir;
    UserDefaults defaults("app", dir.path());
    std::vector<std::thread> threads;
    // Four threads set ten keys each on one shared instance, and all forty must be on disk
    // afterwards. A write that started from a file another thread was about to change would drop
    // that thread's key.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) defaults.set("k" + std::to_string(t) + "-" + std::to_string(i), i);
        });
    }
    for (auto& th : threads) th.join();
    // A second instance reads from disk, so these checks see the file and not the writer's memory.
    const UserDefaults reader("app", dir.path());
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(reader.object("k" + std::to_string(t) + "-" + std::to_string(i)), i);
    }
}

}  // namespace
}  // namespace vexo
