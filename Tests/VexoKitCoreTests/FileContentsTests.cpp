#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {
namespace {

struct LinesRead {
    std::vector<std::string> lines;
    FileContents::SkippedLines skipped;
};

LinesRead readLines(const std::filesystem::path& file, std::size_t maxLineBytes, std::size_t maxBytes) {
    LinesRead out;
    const auto error = FileContents::readLines(
        file, maxLineBytes,
        [&](std::string_view line) {
            out.lines.emplace_back(line);
            return true;
        },
        &out.skipped, maxBytes);
    EXPECT_FALSE(error) << error.message();
    return out;
}

TEST(FileContents, ReadingLinesFromTheEndHandsOnlyTheWholeLinesWithinTheBound) {
    // "aaaa\nbb\ncccccc\nd" is 16 bytes; the bound counts from the end.
    const std::string text = "aaaa\nbb\ncccccc\nd";
    struct Case {
        std::size_t maxBytes;
        std::vector<std::string> lines;
        bool unreadStart;
    };
    const std::vector<Case> cases{
        {FileContents::unlimited, {"aaaa", "bb", "cccccc", "d"}, false},
        {16, {"aaaa", "bb", "cccccc", "d"}, false},
        {15, {"bb", "cccccc", "d"}, true},  // "aaaa" cut by one byte
        {11, {"bb", "cccccc", "d"}, true},  // starts right after a line feed: "bb" is whole
        {10, {"cccccc", "d"}, true},        // "bb" cut
        {2, {"d"}, true},
        {1, {"d"}, true},
        {0, {}, true},
    };
    test::TempDir dir;
    test::writeFile(dir / "lines", text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        const auto read = readLines(dir / "lines", 100, c.maxBytes);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.skipped.unreadStart, c.unreadStart);
        EXPECT_EQ(read.skipped.overlong, 0u);
    }
}

TEST(FileContents, ReadingLinesCountsTheLinesTooLongToHandOn) {
    test::TempDir dir;
    test::writeFile(dir / "lines", "12345\n123456\n\n1234567\n123\n1234567890");
    const auto read = readLines(dir / "lines", 5, FileContents::unlimited);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"12345", "", "123"}));
    EXPECT_EQ(read.skipped.overlong, 3u);
    EXPECT_FALSE(read.skipped.unreadStart);

    // The line cut by the bound is not counted as too long, whatever its length.
    const auto end = readLines(dir / "lines", 5, 20);
    EXPECT_EQ(end.lines, (std::vector<std::string>{"123"}));
    EXPECT_EQ(end.skipped.overlong, 1u);  // the last line; "1234567" is the one cut
    EXPECT_TRUE(end.skipped.unreadStart);
}

/// A file another writer appends to while it is read (here as its first line is handed on) is
/// read no further than the bound, whatever it grew by; the line the bound cuts is not over, and
/// is not handed on as if it were.
TEST(FileContents, AFileThatGrowsWhileItIsReadIsReadNoFurtherThanTheBound) {
    struct Case {
        const char* name;
        std::string before;
        std::string growth;
        std::size_t maxBytes;
        std::vector<std::string> lines;
        bool unreadStart;
    };
    const std::vector<Case> cases{
        {"the bound cuts a line added",
         "one\ntwo\n",
         "three\nfour\nfive\nsix\n",
         20,
         {"one", "two", "three", "four"},
         false},
        {"the bound ends a line added",
         "one\ntwo\n",
         "three\nfour\nfive\nsix\n",
         19,
         {"one", "two", "three", "four"},
         false},
        {"read from the end: up to where the file ended", "zero\none\ntwo\n", "three\nfour\n", 8, {"one", "two"}, true},
        {"a last line written on", "one\ntw", "o\nthree\n", 6, {"one"}, false},
    };
    test::TempDir dir;
    const auto file = dir / "growing";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(file, c.before);
        LinesRead read;
        const auto error = FileContents::readLines(
            file, 100,
            [&](std::string_view line) {
                if (read.lines.empty()) std::ofstream(file, std::ios::app | std::ios::binary) << c.growth;
                read.lines.emplace_back(line);
                return true;
            },
            &read.skipped, c.maxBytes);
        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.skipped.unreadStart, c.unreadStart);
        EXPECT_EQ(read.skipped.overlong, 0u);
    }
}

TEST(FileContents, ALargeFileCostsOnlyTheBytesOfItsEnd) {
    test::TempDir dir;
    const auto file = dir / "large";
    test::writeSparseFile(file, 100'000'000);
    {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << "\nlast\n";
    }
    const auto before = test::bytesReadSoFar();
    const auto read = readLines(file, 1000, 64 * 1024);
    EXPECT_LT(test::bytesReadSoFar() - before, 100'000u);
    EXPECT_EQ(read.lines, std::vector<std::string>{"last"});
    EXPECT_TRUE(read.skipped.unreadStart);
}

}  // namespace
}  // namespace vexo
