// The whole tool on the fixture machines: `main` with each output option, over the machine's own
// readers and backends at a fixture root, with a scripted clock. The outputs are checked in under
// Tests/Fixtures/tool-outputs; `scripts/update-golden` writes them afresh on purpose.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "Platform/NettopRunner/FakeNettopRunner.hpp"
#include "Platform/NetworkInterfaceSource/FakeNetworkInterfaceSource.hpp"
#include "Platform/PowerAssertionSource/FakePowerAssertionSource.hpp"
#include "Platform/TCPHandshakeProbe/FakeTCPHandshakeProbe.hpp"
#include "Platform/WiFiClient/LinuxWiFiClient.hpp"
#include "Support/SpawnedProgram.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;

/// The fixture's own files, with the figures Linux takes from system calls rather than files
/// (processor count, memory size) pinned, so the outputs match on any machine.
class PinnedMachineFacts final : public platform::MachineFacts {
public:
    explicit PinnedMachineFacts(const platform::SysRoot& root) : files_(root) {}
    std::optional<std::string> sysctlString(std::string_view name) const override { return files_.sysctlString(name); }
    std::optional<std::int64_t> sysctlInt64(std::string_view name) const override { return files_.sysctlInt64(name); }
    std::int64_t processorCount() const override { return 8; }
    std::uint64_t physicalMemoryBytes() const override { return 16ULL << 30; }
    std::string operatingSystemVersionString() const override { return files_.operatingSystemVersionString(); }
    std::optional<std::string> localizedHostName() const override { return files_.localizedHostName(); }
    std::string hostName() const override { return files_.hostName(); }

private:
    platform::LinuxMachineFacts files_;
};

/// One fixture machine run through the tool's entry. Time moves only while the tool sleeps.
struct FixtureTool {
    double slept = 0;
    MachineFacilities machine;

    explicit FixtureTool(const std::string& fixture) {
        const platform::SysRoot root(fs::path(VEXO_FIXTURES_DIR) / fixture);
        machine = LinuxMachine::facilities(root, [this] { return monotonic(); });
        machine.machineFacts = std::make_shared<PinnedMachineFacts>(root);
        // What reaches beyond the root answers from a script: no interfaces, no probe answers,
        // no per-process tool output, no inhibitors, Wi-Fi from sysfs only.
        machine.networkInterfaces = std::make_shared<platform::FakeNetworkInterfaceSource>();
        machine.handshakeProbe = std::make_shared<platform::FakeTCPHandshakeProbe>();
        machine.nettop = std::make_shared<platform::FakeNettopRunner>();
        machine.powerAssertions = std::make_shared<platform::FakePowerAssertionSource>();
        machine.wifi = std::make_shared<platform::LinuxWiFiClient>(root, false);
    }

    std::chrono::steady_clock::time_point monotonic() const {
        return std::chrono::steady_clock::time_point{} + std::chrono::hours(1000) +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(slept));
    }

    VexoKesraCLIMain::Environment environment() {
        const SystemKesraEngine::Clock clock{
            .wall =
                [this] {
                    return dateFromUnixSeconds(1'750'000'000) +
                           std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(slept));
                },
            .monotonic = [this] { return monotonic(); },
            // A day and half a second since boot, pinned like the rest.
            .boot = [] { return SteadyTime{} + std::chrono::milliseconds(86'400'500); },
        };
        return VexoKesraCLIMain::Environment{
            .readHardwareProfile = [this] { return HardwareProfileReader::read(*machine.machineFacts); },
            .makeEngine =
                [this, clock](const HardwareProfile& profile) {
                    return std::make_unique<SystemKesraEngine>(profile, SystemReaders::make(machine, profile, clock),
                                                               clock);
                },
            .sleep = [this](double seconds) { slept += seconds; },
            .runDashboard = [](SystemKesraEngine&, TemperatureUnit, double) {},
            .setFan = [](const std::vector<std::string>&, std::ostream&, std::ostream&) { return 1; },
            .setCharge = [](const std::vector<std::string>&, std::ostream&, std::ostream&) { return 1; },
            // An address kept for documentation: the scripted probe answers nothing either way.
            .pingTargetHost = "192.0.2.1",
        };
    }

    std::string run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = VexoKesraCLIMain::main(args, out, err, environment());
        EXPECT_EQ(status, 0);
        EXPECT_EQ(err.str(), "");
        return out.str();
    }
};

TEST(WholeTool, OutputsOnTheFixtureMachinesMatchTheirGoldenFiles) {
    struct Machine {
        const char* name;
        const char* fixture;
    };
    struct Mode {
        const char* name;
        std::vector<std::string> args;
    };
    const Machine machines[] = {
        {"laptop", "thermal-laptop"}, {"desktop", "thermal-desktop"}, {"hybrid", "linux-hybrid-laptop"}};
    const Mode modes[] = {{"summary", {}},          {"summary-fahrenheit", {"--fahrenheit"}},
                          {"json", {"--json"}},     {"prometheus", {"--prometheus"}},
                          {"health", {"--health"}}, {"health-json", {"--health", "--json"}}};
    const fs::path folder = fs::path(VEXO_FIXTURES_DIR) / "tool-outputs";
    const bool update = std::getenv("VEXO_UPDATE_GOLDEN_OUTPUTS") != nullptr;
    for (const Machine& m : machines) {
        for (const Mode& mode : modes) {
            const std::string file = std::string(m.name) + "-" + mode.name + ".txt";
            FixtureTool tool(m.fixture);
            const std::string actual = tool.run(mode.args);
            ASSERT_FALSE(actual.empty()) << file;
            if (update) std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << actual;
            EXPECT_EQ(actual, testing::readFile(folder / file)) << file;
        }
    }
}

}  // namespace
}  // namespace vexo
