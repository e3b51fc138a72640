#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {
namespace {

using test::TempDir;
using test::writeFile;

mode_t modeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

std::string contentsOf(const std::filesystem::path& file) {
    std::string text;
    EXPECT_FALSE(FileContents::read(file, text)) << file;
    return text;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

TEST(AtomicFileWriter, ModesOfNewAndReplacedFiles) {
    TempDir dir;
    struct Case {
        mode_t umask;
        std::optional<mode_t> existingMode;  // absent: no file yet
        std::optional<mode_t> mode;  // the most the file may allow
        mode_t expected;
    };
    const Case cases[] = {
        {022, std::nullopt, std::nullopt, 0644},
        {077, std::nullopt, std::nullopt, 0600},
        {002, std::nullopt, std::nullopt, 0664},
        {022, std::nullopt, 0600, 0600},
        {000, std::nullopt, 0600, 0600},
        {022, 0600, std::nullopt, 0600},
        {077, 0644, std::nullopt, 0644},
        // A secret never stays readable by others, and a stricter file stays as strict, except
        // that the owner can always read and write what was written.
        {022, 0644, 0600, 0600},
        {022, 0640, 0600, 0600},
        {022, 0440, std::nullopt, 0640},
        {022, 0400, 0600, 0600},
        {022, 0000, 0600, 0600},
        {022, 0000, std::nullopt, 0600},
        {0277, std::nullopt, std::nullopt, 0600},
        {0377, std::nullopt, 0600, 0600},
    };
    // An unsynced file that replaces another is swapped in, not renamed over: the same modes.
    int number = 0;
    for (const auto durability : {AtomicFileWriter::Durability::synced, AtomicFileWriter::Durability::unsynced}) {
        for (const Case& c : cases) {
            const auto file = dir / ("file-" + std::to_string(++number));
            if (c.existingMode) {
                writeFile(file, "old");
                ASSERT_EQ(::chmod(file.c_str(), *c.existingMode), 0);
            }
            {
                ScopedUmask mask(c.umask);
                ASSERT_FALSE(AtomicFileWriter::write(file, "new", c.mode, durability)) << number;
            }
            EXPECT_EQ(modeOf(file), c.expected) << "case " << number;
            EXPECT_EQ(contentsOf(file), "new") << "case " << number;
        }
    }
    // Nothing but the files: the replaced ones went with their temporary names.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, static_cast<std::size_t>(number));
}

TEST(AtomicFileWriter, RemovesItsOwnStaleTemporaryFilesInTheFolder) {
    TempDir dir;
    const auto setAge = [](const std::filesystem::path& file, int seconds) {
        timespec times[2] = {};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
    };
    // Left by crashed writes of this file and of another one in the same folder.
    const char* stale[] = {".config.json.tmp-0123456789ab", ".other.json.tmp-ffffffffffff"};
    for (const char* name : stale) {
        writeFile(dir / name, "half");
        setAge(dir / name, 120);
    }
    // Not stale, or not this writer's.
    const char* kept[] = {".config.json.tmp-aaaaaaaaaaaa", ".config.json.tmp-0123456789AB",
                          "config.json.tmp-0123456789ab",  ".config.json.tmp-0123456789a",
                          ".config.json.tmp-0123456789abc", "notes.txt"};
    for (const char* name : kept) writeFile(dir / name, "keep");
    for (std::size_t i = 1; i < std::size(kept); ++i) setAge(dir / kept[i], 120);
    setAge(dir / kept[0], 30);
    std::filesystem::create_directory(dir / ".dir.tmp-0123456789ab");
    setAge(dir / ".dir.tmp-0123456789ab", 120);

    ASSERT_FALSE(AtomicFileWriter::write(dir / "config.json", "{}"));

    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".dir.tmp-0123456789ab"));
    // The write itself leaves no temporary file behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, std::size(kept) + 2);
}

TEST(AtomicFileWriter, ScansAFolderForStaleTemporaryFilesOncePerRun) {
    TempDir dir;
    ASSERT_FALSE(AtomicFileWriter::write(dir / "status.json", "1", 0600, AtomicFileWriter::Durability::unsynced));
    // Left behind after the first write here: no later write of this run looks for it.
    const auto stale = dir / ".status.json.tmp-0123456789ab";
    writeFile(stale, "half");
    timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
    for (const auto durability : {AtomicFileWriter::Durability::unsynced, AtomicFileWriter::Durability::synced}) {
        ASSERT_FALSE(AtomicFileWriter::write(dir / "status.json", "2", 0600, durability));
        EXPECT_EQ(contentsOf(dir / "status.json"), "2");
    }
    EXPECT_TRUE(std::filesystem::exists(stale));
}

TEST(AtomicFileWriter, SetsAFileAsideUnderTheFirstFreeInvalidName) {
    TempDir dir;
    const auto file = dir / "data.json";
    std::filesystem::path copy;
    EXPECT_EQ(AtomicFileWriter::setAside(file, copy), std::errc::no_such_file_or_directory);

    // Unread and unchanged, mode included; an earlier copy is never replaced.
    writeFile(file, "first");
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    ASSERT_FALSE(AtomicFileWriter::setAside(file, copy));
    EXPECT_EQ(copy, dir / "data.json.invalid");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(modeOf(copy), 0u);
    ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
    for (int number = 2; number <= AtomicFileWriter::setAsideCopies; ++number) {
        writeFile(file, "copy " + std::to_string(number));
        ASSERT_FALSE(AtomicFileWriter::setAside(file, copy)) << number;
        EXPECT_EQ(copy, dir / ("data.json.invalid." + std::to_string(number)));
        EXPECT_EQ(contentsOf(copy), "copy " + std::to_string(number));
    }
    EXPECT_EQ(contentsOf(dir / "data.json.invalid"), "first");

    // Every name taken: the file stays where it is.
    writeFile(file, "last");
    EXPECT_EQ(AtomicFileWriter::setAside(file, copy), std::errc::file_exists);
    EXPECT_EQ(contentsOf(file), "last");

    // Whatever stands in the file's place goes aside too.
    std::filesystem::create_directories(dir / "folder.json" / "inner");
    ASSERT_FALSE(AtomicFileWriter::setAside(dir / "folder.json", copy));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.json.invalid" / "inner"));
}

TEST(AtomicFileWriter, AnUnsyncedWriteSwapsOnlyWithAFile) {
    // What another process puts at the path after the writer looked and before it swaps.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> race;
        bool written;
    };
    const Case cases[] = {
        {"nothing changes", [](const std::filesystem::path&) {}, true},
        {"a folder with content",
         [](const std::filesystem::path& path) {
             std::filesystem::remove(path);
             writeFile(path / "notes.txt", "the user's");
         },
         false},
        // A link is replaced, never followed, as a rename over it does.
        {"a link",
         [](const std::filesystem::path& path) {
             std::filesystem::remove(path);
             std::filesystem::create_symlink(path.parent_path() / "target.txt", path);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "status.json";
        writeFile(file, "old");
        writeFile(dir / "target.txt", "linked");
        const std::error_code error =
            AtomicFileWriter::write(file, "new", 0600, AtomicFileWriter::Durability::unsynced, c.race);

        if (c.written) {
            EXPECT_FALSE(error) << error.message();
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
            EXPECT_EQ(contentsOf(file), "new");
        } else {
            EXPECT_EQ(error, std::errc::is_a_directory);
            EXPECT_EQ(contentsOf(file / "notes.txt"), "the user's");
        }
        EXPECT_EQ(contentsOf(dir / "target.txt"), "linked");
        // Nothing under a temporary name: neither the new file nor what was at the path.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"status.json", "target.txt"}));
    }
}

TEST(AtomicFileWriter, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    writeFile(dir / "target" / "inner", "x");  // a folder stands where the file should go
    EXPECT_TRUE(AtomicFileWriter::write(dir / "target", "new"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace vexo
