#pragma once

#include <array>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include <QImage>
#include <QSize>
#include <QWidget>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoMemraLiveStatus.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {
class KesraStudioViewModel;
namespace test {
class ViewModelHarness;
}
}  // namespace vexo

namespace vexo::shots {

/// The fixture machines the pictures are drawn over: the tool's golden machines (their profile,
/// sensors, fans and battery as the tool samples them from the fixture trees), with the moving
/// figures a single first sample cannot have (loads, rates, processes, volumes, the link)
/// scripted the same way on every run.
enum class ShotMachine {
    /// An Apple Silicon laptop running Linux: battery on battery power, one fan, Wi-Fi, NVMe
    /// health, clusters and clocks, a Bluetooth mouse, one sleep blocker.
    laptop,
    /// A desktop without battery or fans: Ethernet, swap in use, a network volume.
    desktop,
    /// An Intel hybrid laptop on AC: performance and efficiency cores, memory pressure warning.
    hybrid,
};

constexpr std::array<ShotMachine, 3> allShotMachines{ShotMachine::laptop, ShotMachine::desktop, ShotMachine::hybrid};
constexpr std::array<VexoLanguage, 2> shotLanguages{VexoLanguage::en, VexoLanguage::tr};

std::string_view machineName(ShotMachine machine);
/// "en", "tr", … as file names carry the language.
std::string languageSuffix(VexoLanguage language);
/// "<machine>-<language>", the end of a scene shot's name, e.g. "laptop-en".
std::string sceneSuffix(ShotMachine machine, VexoLanguage language);

HardwareProfile sceneProfile(ShotMachine machine);
/// The machine's snapshot `tick` seconds before the shown one (0: the shown one), stamped
/// `timestamp`. Figures move smoothly from tick to tick so charts have a shape.
SystemKesraSnapshot sceneSnapshot(ShotMachine machine, int tick, Date timestamp);

/// A view model over temporary folders showing a machine's scene: `historyCount` recorded
/// samples one second apart, the last of them the shown snapshot. The language is set before
/// the view model is made. Keep one alive only while its picture is drawn.
class ShotStudio {
public:
    struct Options {
        ShotMachine machine = ShotMachine::laptop;
        VexoLanguage language = VexoLanguage::en;
        int historyCount = 120;
        /// Changes the settings before the view model loads them.
        std::function<void(KesraAppConfiguration&)> configure{};
        /// Changes every sample after the scene made it.
        std::function<void(SystemKesraSnapshot&)> shape{};
        bool memraInstalled = false;
        /// The view model reads the machine's own profile (`sceneProfile`) instead of the harness's.
        bool usesSceneProfile = false;
        /// VexoMemra's live status, published fresh before every sample.
        std::optional<VexoMemraLiveStatus> memraStatus{};
        /// Runs before the view model is made (to leave stored files in the harness's folder).
        std::function<void(test::ViewModelHarness&)> prepare{};
    };

    explicit ShotStudio(Options options);
    ~ShotStudio();
    ShotStudio(const ShotStudio&) = delete;
    ShotStudio& operator=(const ShotStudio&) = delete;

    KesraStudioViewModel& viewModel();
    test::ViewModelHarness& harness();
    const Options& options() const { return options_; }
    /// Takes one more recorded sample now (after changing `shape`, say) and applies it.
    void sampleAgain();

private:
    Options options_;
    std::unique_ptr<test::ViewModelHarness> harness_;
    int tick_ = 0;
};

void setShotScale(double scale);
double shotScale();
/// The application's look for every picture: the dark palette and style, as the programs set it.
void prepareShotEnvironment();

/// Shows the widget offscreen at `size` (its size hint when empty), lets pending refreshes,
/// layouts and paints run, and grabs it at the program's scale.
QImage grabWidget(QWidget& widget, QSize size = {});

}  // namespace vexo::shots
