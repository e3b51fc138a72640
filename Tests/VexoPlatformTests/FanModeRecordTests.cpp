/*
 * Checks FanModeRecord, which keeps the first automatic fan mode seen for a sysfs control. It
 * stores one file per control in an owner-only folder, hands the mode back through recalled and
 * drops it through forget. Each test works in a fresh temporary folder and writes through
 * remember. It then damages or exposes the stored file and expects recalled to answer nullopt
 * rather than a wrong mode.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Platform/SMCUserClient/FanModeRecord.hpp"

namespace vexo::platform {
namespace {

namespace fs = std::filesystem;

// Makes a unique temporary directory with mkdtemp. When the test ends it deletes the directory and
// everything the test put there, ignoring removal errors.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "vexo-fan-modes-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A control path relative to the root. The record turns it into the flat file name
// sys_class_hwmon_hwmon3_pwm1_enable.
const std::string control = "sys/class/hwmon/hwmon3/pwm1_enable";

TEST(FanModeRecord, KeepsTheFirstAutomaticModeUntilItIsRestored) {
    Folder root;
    const FanModeRecord record(FanModeRecord::folderUnder(root.path()));
    EXPECT_EQ(record.recalled(control), std::nullopt);
    // Manual (1) and full speed (0) are no automatic modes.
    EXPECT_FALSE(record.remember(control, 1));
    EXPECT_FALSE(record.remember(control, 0));
    EXPECT_EQ(record.recalled(control), std::nullopt);

    // remember answers true whenever a mode is kept afterwards, including when an earlier mode
    // already stands.
    EXPECT_TRUE(record.remember(control, 5));
    EXPECT_TRUE(record.remember(control, 2));  // already kept: the first mode stays
    EXPECT_EQ(record.recalled(control), 5);
    EXPECT_EQ(record.recalled("sys/class/hwmon/hwmon4/pwm1_enable"), std::nullopt);

    struct stat info {};
    ASSERT_EQ(::stat(FanModeRecord::folderUnder(root.path()).c_str(), &info), 0);
    // The record folder is created readable, writable and enterable by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    record.forget(control);
    EXPECT_EQ(record.recalled(control), std::nullopt);
    // After forget, the next automatic mode is taken afresh.
    EXPECT_TRUE(record.remember(control, 3));
    EXPECT_EQ(record.recalled(control), 3);
}

TEST(FanModeRecord, DamagedOrForeignRecordsCountAsNone) {
    Folder root;
    const fs::path folder = FanModeRecord::folderUnder(root.path());
    const FanModeRecord record(folder);
    ASSERT_TRUE(record.remember(control, 5));
    const fs::path file = folder / "sys_class_hwmon_hwmon3_pwm1_enable";
    ASSERT_TRUE(fs::exists(file));

    // Each of these reads as no record: empty text, trailing junk, manual mode 1, a negative or
    // oversized number, an extra blank line, or a leading space.
    for (const char* contents : {"", "5x\n", "1\n", "-3\n", "99999\n", "5\n\n", " 5\n"}) {
        std::ofstream(file, std::ios::trunc) << contents;
        EXPECT_EQ(record.recalled(control), std::nullopt) << '"' << contents << '"';
    }
    std::ofstream(file, std::ios::trunc) << "4";
    // A bare number without the newline is accepted.
    EXPECT_EQ(record.recalled(control), 4);

    // A folder others may enter is not trusted, nor is a link standing for the file.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Once the group may enter the folder, recall gives nothing and remember refuses to write.
    EXPECT_EQ(record.recalled(control), std::nullopt);
    EXPECT_FALSE(record.remember("sys/class/hwmon/hwmon4/pwm1_enable", 2));
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove(file);
    std::ofstream(root.path() / "elsewhere") << "5\n";
    fs::create_symlink(root.path() / "elsewhere", file);
    // A symbolic link in place of the file is refused, even though its target holds a valid mode.
    EXPECT_EQ(record.recalled(control), std::nullopt);
}

}  // namespace
}  // namespace vexo::platform
