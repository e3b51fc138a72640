#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Platform/SMCUserClient/FanModeRecord.hpp"
#include "Platform/SMCUserClient/LinuxSMCUserClient.hpp"
#include "Support/FixtureCopy.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLITests/CLITestSupport.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"

namespace vexo {
namespace {

/// Every command is a run of its own: a fresh SMC over the fixture tree, as a new process sees it.
test::CommandResult setFanOnFixture(const FixtureCopy& machine, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const std::filesystem::path root = machine.root().root();
    const int status = VexoKesraCLIMain::handleSetFanWithSMC(args, out, err, [&root] {
        return std::make_unique<SMCClient>(std::make_shared<platform::LinuxSMCUserClient>(root));
    });
    return {status, out.str(), err.str()};
}

std::string text(const FixtureCopy& machine, const std::string& relative) {
    return std::string(platform::SysRoot::trim(machine.root().readText(relative).value_or("")));
}

const std::string fan = "sys/class/hwmon/hwmon3/";

TEST(FanModeRestore, AutomaticGoesBackToTheModeTheDriverHadBeforeTheFirstManualWrite) {
    FixtureCopy machine("thermal-laptop");
    machine.write(fan + "pwm1_enable", "5\n");
    const platform::FanModeRecord record(platform::FanModeRecord::folderUnder(machine.root().root()));

    EXPECT_EQ(setFanOnFixture(machine, {"percent", "50"}).status, 0);
    EXPECT_EQ(text(machine, fan + "pwm1_enable"), "1");
    EXPECT_EQ(record.recalled(fan + "pwm1_enable"), 5);
    // A second manual write keeps the first mode, not the manual one it finds.
    EXPECT_EQ(setFanOnFixture(machine, {"rpm", "3000"}).status, 0);
    EXPECT_EQ(record.recalled(fan + "pwm1_enable"), 5);

    // The record is private to root (the owner).
    struct stat info {};
    ASSERT_EQ(::stat(platform::FanModeRecord::folderUnder(machine.root().root()).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const test::CommandResult restored = setFanOnFixture(machine, {"auto"});
    EXPECT_EQ(restored.status, 0);
    EXPECT_EQ(restored.out, "Restored 1 fan(s) to macOS automatic control.\n");
    EXPECT_EQ(text(machine, fan + "pwm1_enable"), "5");
    EXPECT_EQ(record.recalled(fan + "pwm1_enable"), std::nullopt);

    // Without a record a fan found under manual control goes to mode 2.
    machine.write(fan + "pwm1_enable", "1\n");
    EXPECT_EQ(setFanOnFixture(machine, {"auto"}).status, 0);
    EXPECT_EQ(text(machine, fan + "pwm1_enable"), "2");

    // A fan already automatic stays in its own mode.
    machine.write(fan + "pwm1_enable", "3\n");
    EXPECT_EQ(setFanOnFixture(machine, {"auto"}).status, 0);
    EXPECT_EQ(text(machine, fan + "pwm1_enable"), "3");
}

TEST(FanModeRestore, AFanWithoutAnAutomaticModeIsNotCountedAsRestored) {
    FixtureCopy machine("thermal-laptop");
    // A second fan that only takes a target speed.
    machine.write(fan + "fan2_input", "1800\n");
    machine.write(fan + "fan2_min", "1000\n");
    machine.write(fan + "fan2_max", "5000\n");
    machine.write(fan + "fan2_target", "1800\n");

    EXPECT_EQ(setFanOnFixture(machine, {"percent", "50"}).out, "Set 2 fan(s) to 50% target speed.\n");
    EXPECT_EQ(text(machine, fan + "fan2_target"), "3000");
    const test::CommandResult restored = setFanOnFixture(machine, {"auto"});
    EXPECT_EQ(restored.status, 0);
    EXPECT_EQ(restored.out, "Restored 1 fan(s) to macOS automatic control.\n");
    EXPECT_EQ(text(machine, fan + "pwm1_enable"), "2");

    // Only target-only fans: nothing is restored, and the command says so.
    std::filesystem::remove(machine.root().path(fan + "pwm1_enable"));
    std::filesystem::remove(machine.root().path(fan + "pwm1"));
    machine.write(fan + "fan1_target", "2400\n");
    const test::CommandResult none = setFanOnFixture(machine, {"auto"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_FALSE(none.err.empty());
}

}  // namespace
}  // namespace vexo
