/*
 * Tests FanControlService's two ways of setting fans. One writes SMC keys directly through an
 * SMCClient over a fake user client; the other runs a helper tool with elevated rights through a
 * runner. FanRig seeds the fake with a fan count, a test flag and per-fan mode, target, minimum
 * and maximum keys. Its client is built once on first use, and value() reads through a separate
 * client so checks see what was stored. errorKind turns a thrown FanControlError into its kind,
 * and ToolFolder gives each lookup test a scratch folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

#include "Platform/ElevationRunner/FakeElevationRunner.hpp"
#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"
#include "VexoKesraCore/Services/FanControlService.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using platform::FakeElevationRunner;
using platform::FakeSMCUserClient;

/// A fake SMC with `fans` fans (mode, target, minimum and maximum keys) and the fan test flag.
struct FanRig {
    // Shared so that the lazily built client and every reading client see one key store.
    std::shared_ptr<FakeSMCUserClient> fake = std::make_shared<FakeSMCUserClient>();
    std::unique_ptr<SMCClient> client;

    // Targets start at 0 rpm and modes at 0, the value the tests below expect once automatic
    // control is restored.
    explicit FanRig(int fans, double minimum = 1200, double maximum = 6000) {
        fake->setKey("FNum", "ui8 ", FakeSMCUserClient::ui8(static_cast<std::uint8_t>(fans)));
        fake->setKey("Ftst", "ui8 ", {0});
        for (int i = 0; i < fans; ++i) {
            const std::string prefix = "F" + std::to_string(i);
            fake->setKey(prefix + "Md", "ui8 ", {0});
            fake->setKey(prefix + "Tg", "fpe2", FakeSMCUserClient::fpe2(0));
            fake->setKey(prefix + "Mn", "fpe2", FakeSMCUserClient::fpe2(minimum));
            fake->setKey(prefix + "Mx", "fpe2", FakeSMCUserClient::fpe2(maximum));
        }
    }
    // Built on first use so that a test can remove, refuse or overwrite keys on the fake after
    // constructing the rig.
    SMCClient& smc() {
        if (!client) client = std::make_unique<SMCClient>(fake);
        return *client;
    }
    /// A key's value as a second client reads it.
    std::optional<double> value(const std::string& key) { return SMCClient(fake).readDouble(key); }
};

// Returns writeFailed when nothing was thrown only so the function has a value; ADD_FAILURE has
// already marked the test failed.
FanControlError::Kind errorKind(const std::function<void()>& body) {
    try {
        body();
    } catch (const FanControlError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no FanControlError";
    return FanControlError::Kind::writeFailed;
}

TEST(FanControlError, Descriptions) {
    EXPECT_EQ(FanControlError::writeFailed("boom").description(), "SMC fan control failed: boom");
    EXPECT_EQ(FanControlError::noFansDetected().description(), "No controllable SMC fans detected on this Mac.");
    EXPECT_EQ(FanControlError::cliHelperNotFound().description(),
              "vexokesra-cli helper binary not found in app bundle.");
    EXPECT_EQ(FanControlError::authorizationCanceled().description(), "Administrator authorization was canceled.");
    // what() carries the same text as description().
    EXPECT_STREQ(FanControlError::noFansDetected().what(), "No controllable SMC fans detected on this Mac.");
}

// MARK: - Direct writes

TEST(FanControlService, PercentageDrivesEveryFanWithinItsRange) {
    FanRig rig(2);
    // applyDirect returns the number of fans it wrote, here both. The target is minimum +
    // percent/100 × (maximum − minimum) over each fan's own range.
    EXPECT_EQ(FanControlService::applyDirect(45.5, rig.smc()), 2);
    // 1200 + 0.455 × 4800 = 3384 rpm, in forced mode.
    EXPECT_NEAR(*rig.value("F0Tg"), 3384, 0.25);
    EXPECT_NEAR(*rig.value("F1Tg"), 3384, 0.25);
    EXPECT_EQ(rig.value("F0Md"), 1);
    EXPECT_EQ(rig.value("F1Md"), 1);

    // Percentages outside 0…100 are limited first.
    EXPECT_EQ(FanControlService::applyDirect(150, rig.smc()), 2);
    EXPECT_NEAR(*rig.value("F0Tg"), 6000, 0.25);
    EXPECT_EQ(FanControlService::applyDirect(-20, rig.smc()), 2);
    EXPECT_NEAR(*rig.value("F1Tg"), 1200, 0.25);

    // Automatic control hands every fan back.
    EXPECT_EQ(FanControlService::applyDirect(std::nullopt, rig.smc()), 2);
    EXPECT_EQ(rig.value("F0Md"), 0);
    EXPECT_EQ(rig.value("F1Md"), 0);
    EXPECT_EQ(rig.value("Ftst"), 0);
}

TEST(FanControlService, UnreadableRangeUsesTheDefaultRange) {
    FanRig rig(1);
    rig.fake->removeKey("F0Mn");
    rig.fake->removeKey("F0Mx");
    // With the range keys unreadable, the fan still receives a target instead of the call failing.
    EXPECT_EQ(FanControlService::applyDirect(50, rig.smc()), 1);
    EXPECT_NEAR(*rig.value("F0Tg"), 4000, 0.25);  // 1500 + 0.5 × 5000
}

TEST(FanControlService, FanCountAndRefusals) {
    {
        // Zero fans is an error rather than a count of 0.
        FanRig rig(0);
        EXPECT_EQ(errorKind([&] { FanControlService::applyDirect(50, rig.smc()); }),
                  FanControlError::Kind::noFansDetected);
    }
    {
        FanRig rig(1);
        // A missing fan-count key and a refused read of it are both treated as having no fans,
        // even for the request to return to automatic control.
        rig.fake->removeKey("FNum");
        EXPECT_EQ(errorKind([&] { FanControlService::applyDirect(std::nullopt, rig.smc()); }),
                  FanControlError::Kind::noFansDetected);
    }
    {
        FanRig rig(1);
        rig.fake->refuseReads("FNum");
        EXPECT_EQ(errorKind([&] { FanControlService::applyDirect(50, rig.smc()); }),
                  FanControlError::Kind::noFansDetected);
    }
    {
        // "FNum" says 12: only fans 0 to 7 are written.
        FanRig rig(10);
        rig.fake->setKey("FNum", "ui8 ", FakeSMCUserClient::ui8(12));
        // The return value is the written count, 8, not the reported 12. Fans 8 and 9 exist on the
        // fake but keep their seeded zeros.
        EXPECT_EQ(FanControlService::applyDirect(100, rig.smc()), 8);
        EXPECT_NEAR(*rig.value("F7Tg"), 6000, 0.25);
        EXPECT_EQ(rig.value("F8Tg"), 0);
        EXPECT_EQ(rig.value("F8Md"), 0);
    }
    {
        // One fan refuses: a partial success counts the other one.
        FanRig rig(2);
        rig.fake->refuseWrites("F1Tg");
        // Partial success returns the count of fans written instead of throwing.
        EXPECT_EQ(FanControlService::applyDirect(50, rig.smc()), 1);
    }
    {
        // Every fan refuses, as for an ordinary user.
        FanRig rig(2);
        // With every target, mode and test-flag write refused, the direct path throws writeFailed
        // with a fixed text. This holds for a percentage and for automatic control alike.
        for (const char* key : {"F0Tg", "F1Tg", "F0Md", "F1Md", "Ftst"}) rig.fake->refuseWrites(key);
        try {
            FanControlService::applyDirect(50, rig.smc());
            ADD_FAILURE() << "no error";
        } catch (const FanControlError& error) {
            EXPECT_EQ(error, FanControlError::writeFailed("AppleSMC rejected fan write (requires root privileges or "
                                                          "unsupported hardware)."));
        }
        EXPECT_EQ(errorKind([&] { FanControlService::applyDirect(std::nullopt, rig.smc()); }),
                  FanControlError::Kind::writeFailed);
    }
}

// MARK: - Locating the tool

struct ToolFolder {
    fs::path path;
    explicit ToolFolder(const std::string& name) {
        // The process id and a name keep parallel test processes apart, and any folder left by an
        // earlier aborted run is removed first.
        path = fs::temp_directory_path() / ("vexo-fan-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ToolFolder() { fs::remove_all(path); }
    fs::path addFile(const std::string& name, fs::perms permissions) const {
        const auto file = path / name;
        // The temporary stream is flushed and closed at the end of the statement, before the
        // permissions are changed.
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, permissions);
        return file;
    }
};

// locateCLIHelper accepts only a regular file named vexokesra-cli in the given folder that has an
// execute bit. A missing file, a file without execute bits, a folder of that name and an empty
// path all give nullopt.
TEST(FanControlService, FindsAnExecutableToolNextToTheExecutable) {
    ToolFolder dir("locate");
    EXPECT_EQ(FanControlService::locateCLIHelper(dir.path), std::nullopt);

    dir.addFile("vexokesra-cli", fs::perms::owner_read | fs::perms::owner_write);
    // Root may execute any file that has an execute bit somewhere; without any bit nobody may.
    EXPECT_EQ(FanControlService::locateCLIHelper(dir.path), std::nullopt);

    fs::permissions(dir.path / "vexokesra-cli", fs::perms::owner_all);
    EXPECT_EQ(FanControlService::locateCLIHelper(dir.path), dir.path / "vexokesra-cli");

    ToolFolder folder("folder");
    fs::create_directories(folder.path / "vexokesra-cli");
    EXPECT_EQ(FanControlService::locateCLIHelper(folder.path), std::nullopt);
    EXPECT_EQ(FanControlService::locateCLIHelper(fs::path()), std::nullopt);
}

// MARK: - Elevated road

TEST(FanControlService, ElevatedArguments) {
    struct Case {
        std::optional<double> percent;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {std::nullopt, {"--set-fan", "auto"}},    {54.5, {"--set-fan", "percent", "55"}},
        {55.0, {"--set-fan", "percent", "55"}},   {0.5, {"--set-fan", "percent", "1"}},
        {120.0, {"--set-fan", "percent", "100"}}, {-3.0, {"--set-fan", "percent", "0"}},
        {1e300, {"--set-fan", "percent", "100"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FanControlService::elevatedArguments(c.percent), c.arguments);
}

TEST(FanControlService, ElevatedRunPassesAnArgumentVector) {
    // Quotes, backslashes and spaces reach the tool unchanged: nothing is parsed by a shell.
    ToolFolder dir("it's \"odd\" \\ dir");
    // The folder name contains quotes, a backslash and spaces, so the recorded path shows whether
    // the path reached the runner intact.
    const auto tool = dir.addFile("vexokesra-cli", fs::perms::owner_all);
    FakeElevationRunner runner;
    // The optional result of locateCLIHelper is passed straight in, the same way a caller would.
    FanControlService::applyElevated(54.5, runner, FanControlService::locateCLIHelper(dir.path));
    FanControlService::applyElevated(std::nullopt, runner, tool);
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[0], (FakeElevationRunner::Call{tool.string(), {"--set-fan", "percent", "55"}}));
    EXPECT_EQ(runner.calls[1], (FakeElevationRunner::Call{tool.string(), {"--set-fan", "auto"}}));
}

TEST(FanControlService, ElevatedOutcomes) {
    const fs::path tool = "/opt/vexo/bin/vexokesra-cli";
    // Runs one apply at 80 % against a runner that returns a single scripted outcome, and returns
    // the FanControlError thrown, if any.
    const auto outcomeError = [&](FakeElevationRunner::Outcome outcome) {
        FakeElevationRunner runner;
        runner.outcomes.push_back(std::move(outcome));
        try {
            FanControlService::applyElevated(80, runner, tool);
        } catch (const FanControlError& error) {
            return std::optional<FanControlError>(error);
        }
        return std::optional<FanControlError>();
    };

    EXPECT_EQ(outcomeError(FakeElevationRunner::succeeded("Set 2 fan(s) to 80% target speed.\n")), std::nullopt);
    EXPECT_EQ(outcomeError(FakeElevationRunner::cancelled()), FanControlError::authorizationCanceled());
    // A nonzero exit becomes writeFailed with the tool's output stripped of surrounding
    // whitespace.
    EXPECT_EQ(outcomeError(FakeElevationRunner::failed(1, "  Error: No controllable SMC fans detected on this Mac.\n")),
              FanControlError::writeFailed("Error: No controllable SMC fans detected on this Mac."));
    // pkexec's own refusal (127) is a failure, not a cancellation.
    EXPECT_EQ(
        outcomeError(FakeElevationRunner::failed(127, "Error executing command as another user: Not authorized\n")),
        FanControlError::writeFailed("Error executing command as another user: Not authorized"));
    // This output becomes writeFailed with an empty message rather than the raw bytes.
    EXPECT_EQ(outcomeError(FakeElevationRunner::failed(1, std::string("\xff\xfe broken", 9))),
              FanControlError::writeFailed(""));

    // A process that cannot be started surfaces as std::system_error carrying the errno, not as
    // FanControlError.
    FakeElevationRunner runner;
    runner.outcomes.push_back(FakeElevationRunner::notStarted(ENOENT));
    try {
        FanControlService::applyElevated(80, runner, tool);
        ADD_FAILURE() << "no start error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ENOENT);
    }
}

// A missing helper is refused before the runner is called. So is a NaN or infinite percentage,
// even though a huge finite one is clamped. No call is recorded in either case.
TEST(FanControlService, ElevatedRefusalsStartNothing) {
    FakeElevationRunner runner;
    EXPECT_EQ(errorKind([&] { FanControlService::applyElevated(50, runner, std::nullopt); }),
              FanControlError::Kind::cliHelperNotFound);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(errorKind([&] { FanControlService::applyElevated(bad, runner, fs::path("/opt/vexokesra-cli")); }),
                  FanControlError::Kind::writeFailed);
    }
    EXPECT_TRUE(runner.calls.empty());
}

}  // namespace
}  // namespace vexo
