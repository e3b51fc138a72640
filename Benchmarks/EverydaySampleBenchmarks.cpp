// Cost of one sample in the everyday states, the tray item alone or with the compact HUD, at a
// refresh of 1 s and nothing else open: the view model over this machine takes the sample with
// the background options and applies it as the application does (history, alerts, blackbox,
// automation, its suite status, the siblings' statuses and the virtual-memory summary), the
// surfaces' drawing left out; and the virtual-memory summary of a sample alone. Their files live
// in a temporary folder; the suite's notifications stay in the process.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/VirtualMemoryStatistics/LinuxVirtualMemoryStatistics.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "VexoKesraApp/ViewModels/FakeKesraClipboard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"

namespace {

using namespace vexo;

namespace fs = std::filesystem;

/// A fresh folder for the settings, the logs and the suite's files, removed at the end, with the
/// XDG folders pointing into it meanwhile.
class PrivateHome {
public:
    PrivateHome() : path(fs::temp_directory_path() / ("vexo-everyday-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
        for (const char* variable : kVariables) {
            const char* value = std::getenv(variable);
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::setenv(variable, path.c_str(), 1);
        }
    }
    ~PrivateHome() {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i]) {
                ::setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const fs::path path;

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    std::vector<std::optional<std::string>> saved_;
};

/// Argument 0: the tray item only; 1: the tray item and the compact HUD.
void EverydayStateSample(benchmark::State& state) {
    const PrivateHome home;
    const bool hud = state.range(0) != 0;
    const fs::path config = home.path / "config.json";
    std::ofstream(config) << R"({"refreshIntervalSeconds": 1, "startMinimized": true, "hud": {"isEnabled": )"
                          << (hud ? "true" : "false") << R"(, "layout": "compactCard"}})";

    platform::FakeDistributedNotificationCenter notifications;
    VexoSuiteTelemetryBus suiteBus(home.path / "SuiteTelemetry", notifications);
    platform::FakeWorkspace workspace;
    VexoSuiteCommandBus commandBus(home.path / "SuiteTelemetry", notifications, workspace);
    auto queue = std::make_shared<ManualMainQueue>();
    KesraStudioViewModel::Environment environment;
    environment.mainQueue = queue;
    environment.configURL = config;
    environment.blackboxURL = home.path / "blackbox-24h.jsonl";
    environment.flightRecordingsURL = home.path / "flight-recordings.json";
    environment.logger = std::make_shared<VexoAppLogger>(
        "VexoKesra", home.path / "logs", 1 << 20, 2, VexoAppLogger::VersionProvider{}, VexoAppLogger::Environment{});
    environment.suiteTelemetryBus = &suiteBus;
    environment.suiteCommandBus = &commandBus;
    environment.clipboard = std::make_shared<FakeKesraClipboard>();
    environment.isVexoMemraInstalled = [] { return false; };
    // Samples are taken on the calling thread; what they post waits in the queue until drained.
    environment.runInBackground = [](std::function<void()> job) { job(); };
    KesraStudioViewModel viewModel(std::move(environment));
    viewModel.setStudioWindowVisible(false);
    queue->drain();  // the first, full sample
    for (auto _ : state) {
        viewModel.sampleNow();
        queue->drain();
    }
}
BENCHMARK(EverydayStateSample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// The virtual-memory summary the view model builds on the main thread after each sample, with
/// VexoMemra's status read as there: argument 0, its system figures read again by the suite bus;
/// 1, taken from the reading the sample's memory figures were made from (read on the worker, so
/// outside the loop here).
void VirtualMemorySummaryOfASample(benchmark::State& state) {
    const PrivateHome home;
    platform::FakeDistributedNotificationCenter notifications;
    const VexoSuiteTelemetryBus bus(home.path / "SuiteTelemetry", notifications);
    platform::LinuxVirtualMemoryStatistics worker;
    const auto reading = worker.read();
    const bool handedOn = state.range(0) != 0;
    for (auto _ : state) {
        const auto memra = bus.readMemraStatus(std::chrono::system_clock::now(), 18);
        benchmark::DoNotOptimize(handedOn ? bus.readVirtualMemorySummary(memra, reading)
                                          : bus.readVirtualMemorySummary(memra));
    }
}
BENCHMARK(VirtualMemorySummaryOfASample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
