/*
 * Tests BatteryChargeControlService at three levels. The first is the pure decision that turns
 * settings, battery, temperature and the paused flag into pause, allow or no change. The second is
 * a direct SMC register write through a fake SMC client. The third is the elevated path, which
 * runs the helper tool through a fake elevation runner when the direct write fails. ChargeRig's
 * factory hands out fresh SMCClient objects over one shared fake, so anything written through them
 * can be read back from the fake. ToolDir creates a temporary executable file for the tool-path
 * checks.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Platform/ElevationRunner/FakeElevationRunner.hpp"
#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"
#include "VexoKesraCore/Services/BatteryChargeControlService.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using platform::FakeElevationRunner;
using platform::FakeSMCUserClient;
using Decision = ChargeControlDecision;
using ChargeControl = BatteryChargeControlService;

// An enabled limiter with heat protection and top-up off. The pause point is limit, and the
// sailing floor is limit − delta.
HardwareChargeLimitSettings limiter(std::int64_t limit, std::int64_t delta) {
    return HardwareChargeLimitSettings{
        .isEnabled = true,
        .limitPercent = limit,
        .sailingDeltaPercent = delta,
        .heatProtectionEnabled = false,
        .heatProtectionMaxCelsius = 40,
        .topUpToFullActive = false,
        .restoreOnQuit = true,
    };
}

// A placeholder battery with its charge and presence set.
BatterySnapshot batteryAt(std::int64_t percent, bool hasBattery = true) {
    BatterySnapshot battery = BatterySnapshot::placeholder();
    battery.hasBattery = hasBattery;
    battery.chargePercent = percent;
    return battery;
}

// The expected pause text at the limit, in English and Turkish. The Turkish form puts % before the
// number.
Decision chargeLimitReached(int charge, int limit) {
    const auto c = std::to_string(charge), l = std::to_string(limit);
    return Decision::requestPause("Charge limit reached (" + c + "% ≥ " + l + "%)",
                                  "Şarj limitine ulaşıldı (%" + c + " ≥ %" + l + ")");
}

// The expected allow text at the floor, in both languages.
Decision sailingFloorReached(int charge, int floor) {
    const auto c = std::to_string(charge), f = std::to_string(floor);
    return Decision::requestAllow("Sailing floor reached (" + c + "% ≤ " + f + "%) — resuming charge",
                                  "Sailing alt sınırına inildi (%" + c + " ≤ %" + f + ") — şarj sürdürülüyor");
}

TEST(BatteryChargeControlService, DecisionTable) {
    auto heat = limiter(80, 5);
    heat.heatProtectionEnabled = true;
    heat.heatProtectionMaxCelsius = 38;
    auto off = limiter(80, 5);
    off.isEnabled = false;
    auto topUp = limiter(80, 5);
    topUp.topUpToFullActive = true;
    // 38.0 equals the maximum, so ≥ holds. The temperature prints with one decimal and the maximum
    // without.
    const Decision heatPause = Decision::requestPause("Battery heat protection triggered (38.0°C ≥ 38°C)",
                                                      "Pil ısı koruması devreye girdi (38.0°C ≥ 38°C)");

    struct Case {
        const char* name;
        HardwareChargeLimitSettings settings;
        BatterySnapshot battery;
        std::optional<double> temperature;
        bool paused;
        Decision expected;
    };
    // The paused flag is given apart from the battery, because the same charge leads to different
    // decisions depending on it. 80% pauses while charging and changes nothing while paused. While
    // paused, heat cases give no change, even at 70% and 45 °C.
    const Case cases[] = {
        // Limit 80, delta 5: pause at 80, hold through the band, resume at 75.
        {"charging below limit", limiter(80, 5), batteryAt(79), 30.0, false, Decision::noChange()},
        {"reaches limit", limiter(80, 5), batteryAt(80), 30.0, false, chargeLimitReached(80, 80)},
        {"above limit", limiter(80, 5), batteryAt(93), std::nullopt, false, chargeLimitReached(93, 80)},
        {"paused at limit", limiter(80, 5), batteryAt(80), 30.0, true, Decision::noChange()},
        {"paused in band", limiter(80, 5), batteryAt(76), 30.0, true, Decision::noChange()},
        {"paused at floor", limiter(80, 5), batteryAt(75), 30.0, true, sailingFloorReached(75, 75)},
        {"paused below floor", limiter(80, 5), batteryAt(40), 30.0, true, sailingFloorReached(40, 75)},
        {"charging at floor", limiter(80, 5), batteryAt(75), 30.0, false, Decision::noChange()},
        // The floor never drops below 45.
        {"floor 45 not 40, above", limiter(50, 10), batteryAt(46), 30.0, true, Decision::noChange()},
        {"floor 45 not 40, at", limiter(50, 10), batteryAt(45), 30.0, true, sailingFloorReached(45, 45)},
        // Heat protection pauses below the limit, only with a known temperature.
        {"heat at maximum", heat, batteryAt(60), 38.0, false, heatPause},
        {"heat above maximum", heat, batteryAt(60), 41.26, false,
         Decision::requestPause("Battery heat protection triggered (41.3°C ≥ 38°C)",
                                "Pil ısı koruması devreye girdi (41.3°C ≥ 38°C)")},
        {"heat unknown", heat, batteryAt(60), std::nullopt, false, Decision::noChange()},
        {"heat just below", heat, batteryAt(60), 37.9, false, Decision::noChange()},
        {"heat while paused", heat, batteryAt(60), 45.0, true, Decision::noChange()},
        {"heat off", limiter(80, 5), batteryAt(60), 60.0, false, Decision::noChange()},
        // A heat pause is released by the floor, not by cooling down.
        {"heat pause, cooled, in band", heat, batteryAt(78), 30.0, true, Decision::noChange()},
        {"heat pause, hot, at floor", heat, batteryAt(70), 45.0, true, Decision::noChange()},
        // Limiter off and top-up.
        {"off while paused", off, batteryAt(80), 30.0, true,
         Decision::requestAllow("Hardware charge limit disabled", "Donanım şarj limiti kapatıldı")},
        {"off while charging", off, batteryAt(90), 30.0, false, Decision::noChange()},
        {"top-up while paused", topUp, batteryAt(80), 30.0, true,
         Decision::requestAllow("Top-Up to 100% requested", "%100 Top-Up etkinleştirildi")},
        {"top-up while charging", topUp, batteryAt(95), 30.0, false, Decision::noChange()},
        // No battery: never anything.
        {"desktop", limiter(80, 5), batteryAt(90, false), 30.0, false, Decision::noChange()},
        {"desktop paused", off, batteryAt(10, false), 30.0, true, Decision::noChange()},
        {"desktop hot", heat, batteryAt(50, false), 60.0, false, Decision::noChange()},
    };
    for (const auto& c : cases) {
        // The case name labels any failing row.
        EXPECT_EQ(ChargeControl::evaluateDecision(c.settings, c.battery, c.temperature, c.paused), c.expected)
            << c.name;
    }
}

// MARK: - Direct writes

struct ChargeRig {
    // One fake shared by every client the factory makes.
    std::shared_ptr<FakeSMCUserClient> fake = std::make_shared<FakeSMCUserClient>();
    ChargeControl::SMCFactory factory() {
        // The lambda holds its own copy of the shared pointer, so the fake stays alive as long as
        // the factory does.
        return [fake = fake] { return std::make_unique<SMCClient>(fake); };
    }
};

// Returns the error that applyDirect throws, or nothing when the write goes through; the
// capability it returns is dropped.
std::optional<ChargeControlError> directError(ChargeRig& rig, ChargeControlAction action,
                                              std::optional<std::int64_t> limit) {
    SMCClient smc(rig.fake);
    try {
        ChargeControl::applyDirect(action, limit, smc);
    } catch (const ChargeControlError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(BatteryChargeControlService, DirectWriteThroughTheFirstRegister) {
    ChargeRig rig;
    rig.fake->setKey("CHTE", "ui32", FakeSMCUserClient::ui32(0));
    SMCClient smc(rig.fake);
    // With CHTE present, pause writes 1 and allow writes 0, as four bytes lowest first. The limit
    // itself is not written to CHTE.
    EXPECT_EQ(ChargeControl::applyDirect(ChargeControlAction::pause, 80, smc),
              ChargeControlCapability::smcChargeInhibitCHTE);
    EXPECT_EQ(rig.fake->bytes("CHTE"), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(ChargeControl::applyDirect(ChargeControlAction::allow, std::nullopt, smc),
              ChargeControlCapability::smcChargeInhibitCHTE);
    EXPECT_EQ(rig.fake->bytes("CHTE"), (std::vector<std::uint8_t>{0, 0, 0, 0}));

    ChargeRig intel;
    // A one-byte BCLM register takes the limit itself: pause with 70 writes 70 over the 100.
    intel.fake->setKey("BCLM", "ui8 ", {100});
    SMCClient intelSMC(intel.fake);
    EXPECT_EQ(ChargeControl::applyDirect(ChargeControlAction::pause, 70, intelSMC),
              ChargeControlCapability::smcIntelBCLM);
    EXPECT_EQ(intel.fake->bytes("BCLM"), (std::vector<std::uint8_t>{70}));
}

TEST(BatteryChargeControlService, DirectErrorsTellMissingRegisterFromMissingRights) {
    ChargeRig none;
    // No register at all is code 1. A register that refuses writes is code 2, with the key named
    // in the text, for CHTE and BCLM alike.
    EXPECT_EQ(
        directError(none, ChargeControlAction::pause, std::nullopt),
        ChargeControlError("VexoKesra.ChargeControl", 1, "No writable SMC battery charge register found on this Mac."));

    ChargeRig refused;
    refused.fake->setKey("CHTE", "ui32", FakeSMCUserClient::ui32(0));
    refused.fake->refuseWrites("CHTE");
    EXPECT_EQ(directError(refused, ChargeControlAction::allow, std::nullopt),
              ChargeControlError("VexoKesra.ChargeControl", 2,
                                 "SMC write denied for SMC CHTE. Administrator privileges required."));

    ChargeRig intel;
    intel.fake->setKey("BCLM", "ui8 ", {100});
    intel.fake->refuseWrites("BCLM");
    EXPECT_EQ(directError(intel, ChargeControlAction::pause, 80)->description(),
              "SMC write denied for SMC BCLM. Administrator privileges required.");
}

// MARK: - Elevated road

struct ToolDir {
    // The directory name includes the process id, so separate test processes do not share it. The
    // destructor removes it.
    fs::path dir = fs::temp_directory_path() / ("vexo-charge-" + std::to_string(::getpid()));
    fs::path tool = dir / "vexokesra-cli";
    ToolDir() {
        fs::create_directories(dir);
        // A one-line script with owner read, write and execute. The fake runner only records the
        // path and arguments it is given.
        std::ofstream(tool) << "#!/bin/sh\n";
        fs::permissions(tool, fs::perms::owner_all);
    }
    ~ToolDir() { fs::remove_all(dir); }
};

TEST(BatteryChargeControlService, ElevatedArguments) {
    using A = ChargeControlAction;
    // A pause limit is clamped to 50..95: 30 becomes 50, 99 becomes 95, and 80 stays.
    EXPECT_EQ(ChargeControl::elevatedArguments(A::pause, 30),
              (std::vector<std::string>{"--set-charge", "limit", "50"}));
    EXPECT_EQ(ChargeControl::elevatedArguments(A::pause, 99),
              (std::vector<std::string>{"--set-charge", "limit", "95"}));
    EXPECT_EQ(ChargeControl::elevatedArguments(A::pause, 80),
              (std::vector<std::string>{"--set-charge", "limit", "80"}));
    // No limit means a plain pause; allow ignores any limit.
    EXPECT_EQ(ChargeControl::elevatedArguments(A::pause, std::nullopt),
              (std::vector<std::string>{"--set-charge", "pause"}));
    EXPECT_EQ(ChargeControl::elevatedArguments(A::allow, 80), (std::vector<std::string>{"--set-charge", "allow"}));
}

TEST(BatteryChargeControlService, DirectSuccessNeedsNoElevation) {
    ChargeRig rig;
    rig.fake->setKey("CH0B", "ui8 ", {0});
    FakeElevationRunner runner;
    // CH0B accepts the write, so the result text comes from the direct path and the runner is
    // never called. No tool path is needed.
    EXPECT_EQ(ChargeControl::applyWithElevation(ChargeControlAction::pause, 80, std::nullopt, rig.factory(), runner),
              ChargeControl::ElevationResult(std::string("Paused charging via SMC CH0B/CH0C")));
    EXPECT_EQ(ChargeControl::applyWithElevation(ChargeControlAction::allow, std::nullopt, std::nullopt, rig.factory(),
                                                runner),
              ChargeControl::ElevationResult(std::string("Resumed charging via SMC CH0B/CH0C")));
    EXPECT_TRUE(runner.calls.empty());
}

TEST(BatteryChargeControlService, RefusedDirectWriteRunsTheToolElevated) {
    ToolDir tool;
    ChargeRig rig;
    rig.fake->setKey("CHTE", "ui32", FakeSMCUserClient::ui32(0));
    rig.fake->refuseWrites("CHTE");

    FakeElevationRunner runner;
    // The runner returns the tool's output, and the result drops its trailing newline. The limit
    // 30 goes out as 50.
    runner.outcomes.push_back(FakeElevationRunner::succeeded("Applied battery charge limit (50%) via SMC CHTE.\n"));
    EXPECT_EQ(ChargeControl::applyWithElevation(ChargeControlAction::pause, 30, tool.tool, rig.factory(), runner),
              ChargeControl::ElevationResult(std::string("Applied battery charge limit (50%) via SMC CHTE.")));
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0], (FakeElevationRunner::Call{tool.tool.string(), {"--set-charge", "limit", "50"}}));

    // Output that is not UTF-8 still means success.
    runner.outcomes.push_back(FakeElevationRunner::succeeded(std::string("\xc3\x28", 2)));
    // The result text becomes OK.
    EXPECT_EQ(
        ChargeControl::applyWithElevation(ChargeControlAction::allow, std::nullopt, tool.tool, rig.factory(), runner),
        ChargeControl::ElevationResult(std::string("OK")));
    EXPECT_EQ(runner.calls[1].arguments, (std::vector<std::string>{"--set-charge", "allow"}));
}

TEST(BatteryChargeControlService, ElevatedFailuresCarryTheToolsStatusAndText) {
    ToolDir tool;
    ChargeRig rig;  // no register at all: the direct write fails with code 1, which is dropped
    const auto attempt = [&](FakeElevationRunner::Outcome outcome) {
        FakeElevationRunner runner;
        runner.outcomes.push_back(std::move(outcome));
        return ChargeControl::applyWithElevation(ChargeControlAction::pause, std::nullopt, tool.tool, rig.factory(),
                                                 runner);
    };
    const auto error = [](int code, std::string text) {
        return ChargeControl::ElevationResult(ChargeControlError("VexoKesra.ChargeControl", code, std::move(text)));
    };

    // A failed tool's exit status becomes the error code, and its output, with the newline
    // trimmed, becomes the text.
    EXPECT_EQ(attempt(FakeElevationRunner::failed(1,
                                                  "Error: No writable SMC battery charge register found on this "
                                                  "Mac.\n")),
              error(1, "Error: No writable SMC battery charge register found on this Mac."));
    // A dismissed prompt maps to 126 with the runner's message.
    EXPECT_EQ(attempt(FakeElevationRunner::cancelled()),
              error(126, "Error executing command as another user: Request dismissed"));
    // Empty or non-UTF-8 output falls back to the generic text and keeps the status.
    EXPECT_EQ(attempt(FakeElevationRunner::failed(127, "")), error(127, "Authorization canceled or SMC write failed."));
    EXPECT_EQ(attempt(FakeElevationRunner::failed(2, std::string("\xff", 1))),
              error(2, "Authorization canceled or SMC write failed."));
    // A runner that could not start gives a POSIX-domain error with the errno and its strerror
    // text.
    EXPECT_EQ(attempt(FakeElevationRunner::notStarted(ENOENT)),
              ChargeControl::ElevationResult(ChargeControlError("POSIX", ENOENT, std::strerror(ENOENT))));
}

TEST(BatteryChargeControlService, MissingToolIsCodeThree) {
    ChargeRig rig;
    FakeElevationRunner runner;
    // Code 3 covers a missing path, a file without execute permission and a directory. In each
    // case the runner is never asked.
    const auto missing = ChargeControl::ElevationResult(
        ChargeControlError("VexoKesra.ChargeControl", 3, "vexokesra-cli helper not found in app bundle."));
    EXPECT_EQ(ChargeControl::applyWithElevation(ChargeControlAction::pause, 80, fs::path("/nonexistent/vexokesra-cli"),
                                                rig.factory(), runner),
              missing);

    ToolDir tool;
    // Removing execute permission alone is enough for code 3.
    fs::permissions(tool.tool, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ChargeControl::applyWithElevation(ChargeControlAction::pause, 80, tool.tool, rig.factory(), runner),
              missing);
    EXPECT_EQ(ChargeControl::applyWithElevation(ChargeControlAction::pause, 80, tool.dir, rig.factory(), runner),
              missing);
    EXPECT_TRUE(runner.calls.empty());
}

}  // namespace
}  // namespace vexo
