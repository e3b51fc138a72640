#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "VexoKesraApp/ViewModels/FakeKesraNotificationService.hpp"
#include "VexoKesraApp/ViewModels/KesraLANPortal.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo::test {

/// A LAN portal that records its calls; ports in `refusedPorts` fail to start.
class FakeLANPortal final : public KesraLANPortal {
public:
    void start(std::uint16_t port) override {
        calls.push_back("start " + std::to_string(port));
        if (refusedPorts.contains(port)) throw std::runtime_error("Address already in use");
    }
    void stop() override { calls.push_back("stop"); }
    void update(const HardwareProfile&, const SystemKesraSnapshot& snapshot, TemperatureUnit,
                const std::optional<VexoVirtualMemorySummary>&) override {
        calls.push_back("update");
        lastSnapshot = snapshot;
    }

    std::set<std::uint16_t> refusedPorts;
    std::vector<std::string> calls;
    std::optional<SystemKesraSnapshot> lastSnapshot;
};

/// A view model over temporary folders: its settings, defaults, autostart entry and telemetry
/// files live in a fresh folder, its main queue is a ManualMainQueue on a virtual clock.
class ViewModelHarness {
public:
    ViewModelHarness()
        : configHome_("XDG_CONFIG_HOME", (dir / "config").string()),
          dataHome_("XDG_DATA_HOME", (dir / "data").string()),
          previousDefaults_(UserDefaults::standard()) {
        UserDefaults::setStandard(std::make_shared<UserDefaults>("vexokesra-tests", dir / "defaults"));
    }
    ~ViewModelHarness() {
        viewModel.reset();
        UserDefaults::setStandard(previousDefaults_);
    }
    ViewModelHarness(const ViewModelHarness&) = delete;
    ViewModelHarness& operator=(const ViewModelHarness&) = delete;

    KesraStudioViewModel& make(bool appBundle = true) {
        auto portal = std::make_unique<FakeLANPortal>();
        auto notifications = std::make_unique<FakeKesraNotificationService>(appBundle);
        lan = portal.get();
        notificationService = notifications.get();
        KesraStudioViewModel::Environment environment;
        environment.mainQueue = queue;
        environment.configURL = configFile();
        environment.blackboxURL = dir / "blackbox-24h.jsonl";
        environment.flightRecordingsURL = dir / "flight-recordings.json";
        environment.lanPortal = std::move(portal);
        environment.notificationService = std::move(notifications);
        environment.physicalMemoryBytes = 16LL << 30;
        environment.isVexoMemraInstalled = [] { return false; };
        environment.now = [this] { return clock; };
        viewModel = std::make_unique<KesraStudioViewModel>(std::move(environment));
        QObject::connect(viewModel.get(), &KesraStudioViewModel::stateChanged, [this] { ++changes; });
        return *viewModel;
    }

    std::filesystem::path configFile() const { return dir / "config.json"; }

    TempDir dir;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::unique_ptr<KesraStudioViewModel> viewModel;
    FakeLANPortal* lan = nullptr;
    FakeKesraNotificationService* notificationService = nullptr;
    int changes = 0;
    /// The view model's wall clock.
    Date clock = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours(9);

private:
    ScopedEnv configHome_;
    ScopedEnv dataHome_;
    std::shared_ptr<UserDefaults> previousDefaults_;
};

}  // namespace vexo::test
