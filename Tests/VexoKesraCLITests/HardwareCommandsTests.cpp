/*
 * Tests the --set-fan and --set-charge handlers against a scripted SMC, then runs the built tool
 * itself. FakeSMCMachine seeds the fake with fan or charge-register keys and gives each handler a
 * factory that counts the clients it makes. That count lets the tests check that bad arguments are
 * refused before any SMC client exists. setFan and setCharge capture the status and both streams
 * into one CommandResult, which is compared as a whole. The last group runs the executable named
 * by VEXO_CLI_PATH through an elevation runner and skips wherever this machine's own SMC reports
 * fans or a charge register.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "Platform/ElevationRunner/LinuxElevationRunner.hpp"
#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLITests/CLITestSupport.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"
#include "VexoKesraCore/Services/BatteryChargeControlService.hpp"
#include "VexoKesraCore/Services/FanControlService.hpp"

namespace vexo {
namespace {

using platform::FakeSMCUserClient;

/// A fake SMC behind the commands, counting the clients they make.
struct FakeSMCMachine {
    // Shared, so every SMCClient the factory makes and every value() read see the same key store
    // and the same record of accepted writes.
    std::shared_ptr<FakeSMCUserClient> fake = std::make_shared<FakeSMCUserClient>();
    // Raised once per call of the factory's function; it stays 0 when a handler rejects its
    // arguments before asking for a client.
    int clientsMade = 0;

    /// Two fans of 1200…6500 rpm in automatic mode.
    static FakeSMCMachine withFans(int fans = 2) {
        FakeSMCMachine machine;
        auto& fake = *machine.fake;
        // FNum holds the fan count, so withFans(0) gives an SMC that reports zero fans; the
        // failure tests expect this to behave exactly like a fake with no keys at all.
        fake.setKey("FNum", "ui8 ", FakeSMCUserClient::ui8(static_cast<std::uint8_t>(fans)));
        fake.setKey("Ftst", "ui8 ", {0});
        // Fan i gets F<i>Md, F<i>Tg, F<i>Mn and F<i>Mx, so the default of 2 yields the F0… and F1…
        // keys. Md starts at 0; the tests later read 1 after a manual write and 0 again after
        // auto.
        for (int i = 0; i < fans; ++i) {
            const std::string prefix = "F" + std::to_string(i);
            fake.setKey(prefix + "Md", "ui8 ", {0});
            fake.setKey(prefix + "Tg", "fpe2", FakeSMCUserClient::fpe2(0));
            fake.setKey(prefix + "Mn", "fpe2", FakeSMCUserClient::fpe2(1200));
            fake.setKey(prefix + "Mx", "fpe2", FakeSMCUserClient::fpe2(6500));
        }
        return machine;
    }
    // Seeds a single charge register and no fan keys. CHTE is a zero ui32; BCLM is one byte of
    // 100, the value the "allow" readback below expects; any other name is one byte of 0.
    static FakeSMCMachine withChargeRegister(const std::string& key) {
        FakeSMCMachine machine;
        if (key == "CHTE")
            machine.fake->setKey(key, "ui32", FakeSMCUserClient::ui32(0));
        else
            machine.fake->setKey(key, "ui8 ", {key == "BCLM" ? std::uint8_t{100} : std::uint8_t{0}});
        return machine;
    }

    // The returned function captures this, so the machine must outlive the handler call. Each call
    // counts itself and wraps the shared fake in a fresh SMCClient.
    VexoKesraCLIMain::SMCFactory factory() {
        return [this] {
            ++clientsMade;
            return std::make_unique<SMCClient>(fake);
        };
    }
    // Reads through a new client over the same fake, so it sees the last command's writes; the
    // optional is empty when the key is absent.
    std::optional<double> value(const std::string& key) { return SMCClient(fake).readDouble(key); }
};

// Runs one --set-fan command through this machine's counting factory and packs the status and both
// streams for whole-value comparison.
test::CommandResult setFan(FakeSMCMachine& machine, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = VexoKesraCLIMain::handleSetFanWithSMC(args, out, err, machine.factory());
    return {status, out.str(), err.str()};
}

test::CommandResult setCharge(FakeSMCMachine& machine, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = VexoKesraCLIMain::handleSetChargeWithSMC(args, out, err, machine.factory());
    return {status, out.str(), err.str()};
}

// Shape of every refused-argument result: status 2, empty standard output, and the message plus a
// newline on standard error.
test::CommandResult usageError(const std::string& line) {
    return {2, "", line + "\n"};
}

// MARK: - --set-fan

TEST(SetFanCommand, RefusesBadArgumentsWithoutTouchingTheSMC) {
    const std::string percentError = "Error: provide a valid fan percentage between 0 and 100.";
    const std::string rpmError = "Error: provide a valid RPM value (500–10000).";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The mode word is matched without regard to case and is shown lower-cased in the message,
    // even for non-ASCII letters. The number must fill the whole argument, so spaces, unit
    // suffixes, commas, nan and inf are all refused. The percent bound is exact: 100.0001 fails.
    const Case cases[] = {
        {{}, "Usage: vexokesra-cli --set-fan <auto | percent 0-100 | rpm 1500-7500>"},
        {{"percent"}, percentError},
        {{"percent", "100.0001"}, percentError},
        {{"percent", "-1"}, percentError},
        {{"percent", "50%"}, percentError},
        {{"percent", ""}, percentError},
        {{"percent", " 50"}, percentError},
        {{"percent", "nan"}, percentError},
        {{"percent", "inf"}, percentError},
        {{"percent", "50,5"}, percentError},
        {{"rpm"}, rpmError},
        {{"rpm", "499.9"}, rpmError},
        {{"rpm", "10000.01"}, rpmError},
        {{"rpm", "2000rpm"}, rpmError},
        {{"rpm", "-inf"}, rpmError},
        {{"BOGUS"}, "Unknown --set-fan mode 'bogus'. Expected auto | percent | rpm."},
        {{"ÇARK", "50"}, "Unknown --set-fan mode 'çark'. Expected auto | percent | rpm."},
        {{"--set-fan", "auto"}, "Unknown --set-fan mode '--set-fan'. Expected auto | percent | rpm."},
    };
    // A fresh machine for each case, so the client count and the accepted writes reflect only that
    // case's command.
    for (const auto& c : cases) {
        FakeSMCMachine machine = FakeSMCMachine::withFans();
        EXPECT_EQ(setFan(machine, c.args), usageError(c.err)) << ::testing::PrintToString(c.args);
        EXPECT_EQ(machine.clientsMade, 0);
        EXPECT_TRUE(machine.fake->acceptedWrites().empty());
    }
}

TEST(SetFanCommand, SuccessLines) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // The printed percent and rpm are rounded, with halves going up in these cases: 45.5 → 46, 0.5
    // → 1, 2500.5 → 2501. Exponent forms such as 1e1 parse, arguments after the value are ignored,
    // and both rpm endpoints, 500 and 10000, are accepted.
    const Case cases[] = {
        {{"Percent", "45.5"}, "Set 2 fan(s) to 46% target speed."},
        {{"percent", "0"}, "Set 2 fan(s) to 0% target speed."},
        {{"percent", "100", "ignored"}, "Set 2 fan(s) to 100% target speed."},
        {{"percent", "1e1"}, "Set 2 fan(s) to 10% target speed."},
        {{"percent", "0.5"}, "Set 2 fan(s) to 1% target speed."},
        {{"AUTO"}, "Restored 2 fan(s) to macOS automatic control."},
        {{"rpm", "500"}, "Set 2 fan(s) to 500 RPM."},
        {{"rpm", "10000"}, "Set 2 fan(s) to 10000 RPM."},
        {{"rpm", "2500.5"}, "Set 2 fan(s) to 2501 RPM."},
    };
    for (const auto& c : cases) {
        FakeSMCMachine machine = FakeSMCMachine::withFans();
        EXPECT_EQ(setFan(machine, c.args), (test::CommandResult{0, c.out + "\n", ""}))
            << ::testing::PrintToString(c.args);
    }
}

TEST(SetFanCommand, WritesTheParsedValue) {
    // 45.5 % of 1200…6500 is 3611.5 rpm: the unrounded percentage reaches the fans.
    FakeSMCMachine machine = FakeSMCMachine::withFans();
    ASSERT_EQ(setFan(machine, {"percent", "45.5"}).status, 0);
    // Worked value: 1200 + 0.455 × (6500 − 1200) = 1200 + 2411.5 = 3611.5. The 0.25 tolerance
    // leaves room for the fpe2 encoding.
    EXPECT_NEAR(*machine.value("F0Tg"), 3611.5, 0.25);
    EXPECT_NEAR(*machine.value("F1Tg"), 3611.5, 0.25);
    // Percent mode also switches each fan's mode key to 1.
    EXPECT_EQ(machine.value("F0Md"), 1);

    // The client limits 9000 rpm to the fan's maximum; the line names the requested speed.
    ASSERT_EQ(setFan(machine, {"rpm", "9000"}), (test::CommandResult{0, "Set 2 fan(s) to 9000 RPM.\n", ""}));
    EXPECT_NEAR(*machine.value("F0Tg"), 6500, 0.25);

    // Auto returns both fans' mode keys to 0.
    ASSERT_EQ(setFan(machine, {"auto"}).status, 0);
    EXPECT_EQ(machine.value("F0Md"), 0);
    EXPECT_EQ(machine.value("F1Md"), 0);
}

TEST(SetFanCommand, HardwareFailures) {
    // A fake with no keys and one reporting FNum 0 must both give this result, for each of the
    // three modes.
    const test::CommandResult noFans{1, "", "Error: No controllable SMC fans detected on this Mac.\n"};
    for (const auto& args : std::vector<std::vector<std::string>>{{"auto"}, {"percent", "50"}, {"rpm", "3000"}}) {
        FakeSMCMachine none;
        EXPECT_EQ(setFan(none, args), noFans) << args[0];
        FakeSMCMachine zero = FakeSMCMachine::withFans(0);
        EXPECT_EQ(setFan(zero, args), noFans) << args[0];
    }

    // Blocks writes to Ftst and to every mode and target key of the two-fan machine, so no write
    // can land.
    const auto refusingEverything = [] {
        FakeSMCMachine machine = FakeSMCMachine::withFans();
        for (const char* key : {"Ftst", "F0Md", "F1Md", "F0Tg", "F1Tg"}) machine.fake->refuseWrites(key);
        return machine;
    };
    FakeSMCMachine rpm = refusingEverything();
    // With everything refused, rpm reports a rejected SMC write, while percent and auto share a
    // different wording; the test pins both messages.
    EXPECT_EQ(setFan(rpm, {"rpm", "3000"}),
              (test::CommandResult{1, "", "Error: SMC fan control failed: SMC write rejected (run with sudo).\n"}));
    const std::string rejected =
        "Error: SMC fan control failed: AppleSMC rejected fan write (requires root privileges or unsupported "
        "hardware).\n";
    FakeSMCMachine percent = refusingEverything();
    EXPECT_EQ(setFan(percent, {"percent", "50"}), (test::CommandResult{1, "", rejected}));
    FakeSMCMachine automatic = refusingEverything();
    EXPECT_EQ(setFan(automatic, {"auto"}), (test::CommandResult{1, "", rejected}));

    // Some fans accepting is a success that counts only them.
    FakeSMCMachine partial = FakeSMCMachine::withFans();
    // Only F1Tg is refused, so fan 0 still takes its target. The command succeeds with status 0
    // and counts one fan.
    partial.fake->refuseWrites("F1Tg");
    EXPECT_EQ(setFan(partial, {"rpm", "3000"}), (test::CommandResult{0, "Set 1 fan(s) to 3000 RPM.\n", ""}));
}

// MARK: - --set-charge

TEST(SetChargeCommand, RefusesBadArgumentsWithoutTouchingTheSMC) {
    const std::string limitError = "Error: provide a valid charge limit percentage (50–95).";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The limit must be an integer from 50 to 95 inclusive. A single leading '+' and leading zeros
    // are allowed, as SuccessLines shows with '+80' and '080'. Decimals, exponents, hex, spaces,
    // doubled or mixed signs, negatives and huge values are all refused. 'Lımıt' with a dotless ı
    // does not match limit even after lower-casing.
    const Case cases[] = {
        {{}, "Usage: vexokesra-cli --set-charge <allow | pause | limit 50-95>"},
        {{"limit"}, limitError},
        {{"limit", "49"}, limitError},
        {{"limit", "96"}, limitError},
        {{"limit", "80.5"}, limitError},
        {{"limit", ""}, limitError},
        {{"limit", "+80 "}, limitError},
        {{"limit", " 80"}, limitError},
        {{"limit", "+"}, limitError},
        {{"limit", "++80"}, limitError},
        {{"limit", "+-80"}, limitError},
        {{"limit", "-80"}, limitError},
        {{"limit", "8e1"}, limitError},
        {{"limit", "0x50"}, limitError},
        {{"limit", "99999999999999999999"}, limitError},
        {{"limit", "-9223372036854775808"}, limitError},
        {{"BOGUS"}, "Unknown --set-charge mode 'bogus'. Expected allow | pause | limit."},
        {{"Lımıt", "80"}, "Unknown --set-charge mode 'lımıt'. Expected allow | pause | limit."},
    };
    for (const auto& c : cases) {
        // Every case runs on a CHTE machine; a refused argument must leave clientsMade at 0.
        FakeSMCMachine machine = FakeSMCMachine::withChargeRegister("CHTE");
        EXPECT_EQ(setCharge(machine, c.args), usageError(c.err)) << ::testing::PrintToString(c.args);
        EXPECT_EQ(machine.clientsMade, 0);
    }
}

TEST(SetChargeCommand, SuccessLines) {
    struct Case {
        std::string key;
        std::vector<std::string> args;
        std::string out;
    };
    // The success line names the register that took the write; CH0B machines report CH0B/CH0C.
    // Arguments after pause are ignored.
    const Case cases[] = {
        {"CHTE", {"limit", "50"}, "Applied battery charge limit (50%) via SMC CHTE."},
        {"CHTE", {"limit", "95"}, "Applied battery charge limit (95%) via SMC CHTE."},
        {"CHTE", {"limit", "+80"}, "Applied battery charge limit (80%) via SMC CHTE."},
        {"CHTE", {"LIMIT", "080"}, "Applied battery charge limit (80%) via SMC CHTE."},
        {"CHTE", {"allow"}, "Restored normal battery charging via SMC CHTE."},
        {"CHTE", {"Pause", "junk"}, "Paused battery charging via SMC CHTE."},
        {"CH0B", {"pause"}, "Paused battery charging via SMC CH0B/CH0C."},
        {"BCLM", {"limit", "70"}, "Applied battery charge limit (70%) via SMC BCLM."},
        {"CHIE", {"allow"}, "Restored normal battery charging via SMC CHIE."},
    };
    for (const auto& c : cases) {
        FakeSMCMachine machine = FakeSMCMachine::withChargeRegister(c.key);
        EXPECT_EQ(setCharge(machine, c.args), (test::CommandResult{0, c.out + "\n", ""}))
            << ::testing::PrintToString(c.args);
    }

    // On BCLM the limit is written as one byte holding the percentage, and allow writes 100 back.
    FakeSMCMachine intel = FakeSMCMachine::withChargeRegister("BCLM");
    ASSERT_EQ(setCharge(intel, {"limit", "70"}).status, 0);
    EXPECT_EQ(intel.fake->bytes("BCLM"), (std::vector<std::uint8_t>{70}));
    ASSERT_EQ(setCharge(intel, {"allow"}).status, 0);
    EXPECT_EQ(intel.fake->bytes("BCLM"), (std::vector<std::uint8_t>{100}));
}

// Every action fails with status 1, both when no register is found and when CHTE refuses the
// write; the refusal message names the register.
TEST(SetChargeCommand, HardwareFailures) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"allow"}, {"pause"}, {"limit", "80"}}) {
        FakeSMCMachine none;
        EXPECT_EQ(setCharge(none, args),
                  (test::CommandResult{1, "", "Error: No writable SMC battery charge register found on this Mac.\n"}))
            << args[0];
        FakeSMCMachine refused = FakeSMCMachine::withChargeRegister("CHTE");
        refused.fake->refuseWrites("CHTE");
        EXPECT_EQ(
            setCharge(refused, args),
            (test::CommandResult{1, "", "Error: SMC write denied for SMC CHTE. Administrator privileges required.\n"}))
            << args[0];
    }
}

// MARK: - The built tool on this machine

/// Runs the built tool directly (/usr/bin/env stands in for the elevation) and collects its
/// streams and status.
platform::ElevationRunner::Outcome runTool(const std::vector<std::string>& args) {
    // VEXO_CLI_PATH names the built executable; runner.run returns its exit status and both
    // captured streams.
    platform::LinuxElevationRunner runner("/usr/bin/env");
    return runner.run(VEXO_CLI_PATH, args);
}

// The range check happens in the real executable before any SMC access, so this runs on any
// machine and expects usage status 2.
TEST(HardwareCommandsTool, ChargeLimitOutOfRangeIsAUsageError) {
    const auto outcome = runTool({"--set-charge", "limit", "49"});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_EQ(outcome.standardError, "Error: provide a valid charge limit percentage (50–95).\n");
}

TEST(HardwareCommandsTool, FanAutoWithoutFansFailsWithStatusOne) {
    // Only on a machine whose SMC stand-in reports no fans: elsewhere the command would write.
    if (LinuxMachine::facilities().smc->readDouble("FNum")) GTEST_SKIP() << "this machine has controllable fans";
    const auto outcome = runTool({"--set-fan", "auto"});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_EQ(outcome.standardError, "Error: No controllable SMC fans detected on this Mac.\n");
}

// The application's elevated road against the real tool, with /usr/bin/env in place of pkexec:
// the arguments it builds are ones the tool accepts, and the tool's failure comes back intact.
TEST(HardwareCommandsTool, ElevatedRoadsSpeakTheToolsLanguage) {
    // facilities() without arguments reads this machine's own SMC. The test continues only where
    // FNum is unreadable and the capability is coachOnly, so the tool's commands fail rather than
    // write.
    const auto machine = LinuxMachine::facilities();
    SMCClient& smc = *machine.smc;
    if (smc.readDouble("FNum") || smc.detectChargeControlCapability() != ChargeControlCapability::coachOnly) {
        GTEST_SKIP() << "this machine has controllable fans or a charge register";
    }
    platform::LinuxElevationRunner runner("/usr/bin/env");
    try {
        // The tool is run with the arguments applyElevated builds for 54.5%. Reaching ADD_FAILURE
        // means it returned without throwing. The caught error must carry the tool's stderr line
        // without its trailing newline.
        FanControlService::applyElevated(54.5, runner, std::filesystem::path(VEXO_CLI_PATH));
        ADD_FAILURE() << "no error";
    } catch (const FanControlError& error) {
        EXPECT_EQ(error, FanControlError::writeFailed("Error: No controllable SMC fans detected on this Mac."));
    }

    // The factory wraps an empty fake with no charge register. The expected result carries the
    // tool's message through runner, under domain VexoKesra.ChargeControl with code 1.
    FakeSMCMachine noRegister;
    const auto result = BatteryChargeControlService::applyWithElevation(
        ChargeControlAction::pause, 30, std::filesystem::path(VEXO_CLI_PATH), noRegister.factory(), runner);
    EXPECT_EQ(result,
              BatteryChargeControlService::ElevationResult(ChargeControlError(
                  "VexoKesra.ChargeControl", 1, "Error: No writable SMC battery charge register found on this Mac.")));
}

}  // namespace
}  // namespace vexo
