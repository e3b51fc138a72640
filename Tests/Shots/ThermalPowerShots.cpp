// The Studio's thermals, fans and power page over the fixture machines, in English and Turkish:
// the whole page at the width of a 1240 × 790 window's page area (1003 points), the first screen
// of the smallest window (683 × 492) and, for the laptop, the whole page at that width. The
// laptop also hands out power through two USB-C ports and reports three cells; a second laptop
// scene is plugged in, charging under a thermal limit, with the custom fan curve open, two
// sensors pinned and both commands' outcomes shown; a third has the curve open and no
// temperature at all.
#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Shots/ShotPageHost.hpp"
#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalPowerDetailView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

QImage drawThermalPage(ShotStudio& studio, QSize size) {
    OnGround<ThermalPowerDetailView> host(studio.viewModel());
    host.page().refresher().flush();
    return grabWidget(host, size);
}

/// The whole page at a width, as tall as its content.
QImage drawWholeThermalPage(ShotStudio& studio, int width) {
    OnGround<ThermalPowerDetailView> host(studio.viewModel());
    return grabWholePage(host, width);
}

/// The laptop's battery as the USB-C and cell readers would add to it: a phone charging from
/// port 1, port 2 idle, three balanced cells and the pack's capacities.
void withPortsAndCells(SystemKesraSnapshot& sample) {
    BatterySnapshot& battery = sample.battery;
    battery.designCapacityMah = 4382;
    battery.maxCapacityMah = 4105;
    battery.currentCapacityMah = 2627;
    battery.healthPercent = 93.7;
    battery.usbCOutputPorts = {USBCOutputPort::make(1, 5.08, 1480, 7.52, 7.4, 20, 3000),
                               USBCOutputPort::make(2, 0.0, 0, 0.0, 0.0, 5, 1500)};
    sample.batteryCells.cellVoltagesVolts = {3.912, 3.905, 3.918};
    sample.batteryCells.deltaMillivolts = BatteryCellBalanceSnapshot::millivoltSpread(sample.batteryCells.cellVoltagesVolts);
}

/// Plugged into a 67 W adapter and charging, held back for heat.
void pluggedIn(SystemKesraSnapshot& sample) {
    withPortsAndCells(sample);
    BatterySnapshot& battery = sample.battery;
    battery.isPluggedIn = true;
    battery.isCharging = true;
    battery.adapterName = "USB-C PD 67W";
    battery.adapterWatts = 67;
    battery.systemVoltageIn = 20.1;
    battery.systemCurrentInMa = 1460;
    battery.adapterEfficiencyLossWatts = 1.84;
    battery.amperageMilliAmps = 1523;
    battery.batteryPowerWatts = 18.1;
    battery.isChargingThermallyLimited = true;
    sample.power.dcInWatts = 29.3;
    sample.batteryCells.hardwareChargingPaused = false;
}

ShotStudio::Options sceneOptions(ShotMachine machine, VexoLanguage language) {
    ShotStudio::Options options{.machine = machine, .language = language, .usesSceneProfile = true};
    if (machine == ShotMachine::laptop) options.shape = withPortsAndCells;
    return options;
}

const ShotGroup thermalPowerShots([](ShotList& shots) {
    for (const ShotMachine machine : allShotMachines) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add("thermals/whole-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio(sceneOptions(machine, language));
                return drawWholeThermalPage(studio, kWidePageArea.width());
            });
            shots.add("thermals/page-683-" + sceneSuffix(machine, language), [machine, language] {
                ShotStudio studio(sceneOptions(machine, language));
                return drawThermalPage(studio, kNarrowPageArea);
            });
        }
    }
    for (const VexoLanguage language : shotLanguages) {
        // The whole page in the smallest window: the cards stacked, the header rows wrapping.
        shots.add("thermals/whole-683-laptop-" + languageSuffix(language), [language] {
            ShotStudio studio(sceneOptions(ShotMachine::laptop, language));
            return drawWholeThermalPage(studio, kNarrowPageArea.width());
        });
        shots.add("thermals/charging-curve-laptop-" + languageSuffix(language), [language] {
            ShotStudio studio({.machine = ShotMachine::laptop,
                               .language = language,
                               .configure =
                                   [](KesraAppConfiguration& config) {
                                       config.fanControl.mode = FanControlMode::customCurve;
                                       config.chargeLimit.isEnabled = true;
                                       config.chargeLimit.topUpToFullActive = true;
                                       config.chargeCoach.isEnabled = true;
                                       config.hud.pinnedSensorIDs = {"smc:TH0b", "smc:TB0T"};
                                   },
                               .shape = pluggedIn,
                               .usesSceneProfile = true});
            KesraStudioViewModel& model = studio.viewModel();
            model.applyFanControlMode(FanControlMode::customCurve);
            model.applyHardwareChargeAction(ChargeControlAction::pause);
            studio.harness().queue->drain();
            return drawWholeThermalPage(studio, kWidePageArea.width());
        });
        // The curve's live line without a headline temperature: 55 °C.
        shots.add("thermals/fan-curve-no-temperature-laptop-" + languageSuffix(language), [language] {
            ShotStudio studio({.machine = ShotMachine::laptop,
                               .language = language,
                               .configure =
                                   [](KesraAppConfiguration& config) {
                                       config.fanControl.mode = FanControlMode::customCurve;
                                   },
                               .shape =
                                   [](SystemKesraSnapshot& sample) {
                                       sample.thermal.cpuAverageCelsius.reset();
                                       sample.thermal.socAverageCelsius.reset();
                                       sample.thermal.gpuAverageCelsius.reset();
                                       sample.thermal.sensors.clear();
                                   },
                               .usesSceneProfile = true});
            return drawWholeThermalPage(studio, kNarrowPageArea.width());
        });
    }
});

}  // namespace
