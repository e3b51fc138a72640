/*
 * Checks KeptOpenFile, which holds a file open and returns its whole current text on each read, up
 * to a byte limit. The fixture rewrites one file in a per-process temporary folder between reads.
 * Every read must therefore see the newest contents, whether they grew or shrank.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Platform/Support/KeptOpenFile.hpp"

namespace vexo::platform {
namespace {

class KeptOpenFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vexo-kept-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& text) { std::ofstream(dir_ / "f") << text; }  // rewrites in place
    std::filesystem::path dir_;
};

TEST_F(KeptOpenFileTest, ReadsTheCurrentTextEveryTime) {
    // A limit of 20000 bytes caps the 30000-byte write below.
    KeptOpenFile file(dir_ / "f", 20000);
    std::string out = "stale";
    EXPECT_FALSE(file.read(out));  // not there yet: tried again next time
    write("first\n");
    ASSERT_TRUE(file.read(out));
    EXPECT_EQ(out, "first\n");
    write("second, longer\n");
    ASSERT_TRUE(file.read(out));
    EXPECT_EQ(out, "second, longer\n");
    const std::string large(10000, 'x');  // beyond the first buffer
    write(large);
    ASSERT_TRUE(file.read(out));
    EXPECT_EQ(out, large);
    write(std::string(30000, 'y'));  // beyond the limit: the first `limit` bytes
    ASSERT_TRUE(file.read(out));
    EXPECT_EQ(out.size(), 20000u);
    // An emptied file reads as success with empty text, replacing the earlier contents of out.
    write("");
    ASSERT_TRUE(file.read(out));
    EXPECT_EQ(out, "");
}

TEST(KeptOpenFile, ReadsKernelFiles) {
    KeptOpenFile stat("/proc/stat");
    std::string first;
    std::string second;
    // Both reads go through the same handle, so each must start again from the top. Both copies
    // begin with the cpu line and still reach btime further down.
    ASSERT_TRUE(stat.read(first));
    ASSERT_TRUE(stat.read(second));
    EXPECT_EQ(first.rfind("cpu ", 0), 0u);
    EXPECT_EQ(second.rfind("cpu ", 0), 0u);
    EXPECT_NE(first.find("btime"), std::string::npos);
}

}  // namespace
}  // namespace vexo::platform
