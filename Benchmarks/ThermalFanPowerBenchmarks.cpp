#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/HIDTemperatureServices/LinuxHIDTemperatureServices.hpp"
#include "Platform/SMCUserClient/LinuxSMCUserClient.hpp"
#include "Platform/ThermalStateSource/LinuxThermalStateSource.hpp"
#include "VexoKesraCore/Readers/ThermalFanPowerReader.hpp"

namespace {

vexo::ThermalFanPowerReader laptopReader() {
    const std::string root = std::string(VEXO_FIXTURES_DIR) + "/thermal-laptop";
    return vexo::ThermalFanPowerReader(
        std::make_shared<vexo::SMCClient>(std::make_shared<vexo::platform::LinuxSMCUserClient>(root)),
        std::make_shared<vexo::HIDThermalReader>(std::make_shared<vexo::platform::LinuxHIDTemperatureServices>(root)),
        std::make_shared<vexo::platform::LinuxThermalStateSource>(root));
}

/// Every temperature key and HID sensor, the fan and the power keys of a laptop-like tree.
void ThermalFullSweepLaptop(benchmark::State& state) {
    auto reader = laptopReader();
    reader.sample(true, true, true, {});  // discovery and first-use set-up
    for (auto _ : state) benchmark::DoNotOptimize(reader.sample(true, true, true, {}));
}
BENCHMARK(ThermalFullSweepLaptop);

/// The background sample: a few CPU keys, no fans, no power.
void ThermalQuickSweepLaptop(benchmark::State& state) {
    auto reader = laptopReader();
    reader.sample(true, true, true, {});
    for (auto _ : state) benchmark::DoNotOptimize(reader.sample(false, false, false, {}));
}
BENCHMARK(ThermalQuickSweepLaptop);

}  // namespace
