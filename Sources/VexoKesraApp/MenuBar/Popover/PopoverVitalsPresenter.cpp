/*
 * Builds the four vitals tiles from one snapshot, the optional power figure and the configuration:
 * memory and swap, cooling and power, network, and a battery or disk tile. Each tile is computed
 * on its own. The array's order is the order in which the grid places the tiles.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

std::array<PopoverVitalsPresenter::Tile, 4> PopoverVitalsPresenter::present(const SystemKesraSnapshot& snapshot,
                                                                           std::optional<double> headlineWatts,
                                                                           const KesraAppConfiguration& config,
                                                                           VexoLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    const auto& memory = snapshot.memory;
    // A power figure that is present but NaN or infinite counts as missing; the value falls back
    // to 0, and the tiles use the fan or SSD texts.
    const bool hasWatts = headlineWatts.has_value() && std::isfinite(*headlineWatts);
    const double wattsValue = hasWatts ? *headlineWatts : 0;

    std::string pressure;
    switch (memory.pressureLevel) {
        case MemoryPressureLevel::normal: pressure = "Normal"; break;
        case MemoryPressureLevel::warning: pressure = text("Warning", "Yüksek"); break;
        case MemoryPressureLevel::critical: pressure = text("Critical", "Kritik"); break;
    }
    Tile memoryTile{"memorychip", text("Memory & Swap", "Bellek & Swap"),
                    VexoByteFormatter::format(memory.usedBytes) + " / " + VexoByteFormatter::format(memory.totalBytes),
                    "Swap " + VexoByteFormatter::format(memory.swapUsedBytes) + " • " + pressure,
                    PopoverFormat::pressureColor(memory.pressureLevel)};

    std::string cooling;
    // Each fan's current RPM is joined with " / " and a single " RPM" suffix follows, so two fans
    // read "A / B RPM". Without fans, the primary line shows the power figure or "--".
    if (!snapshot.thermal.fans.empty()) {
        for (const auto& fan : snapshot.thermal.fans) {
            if (!cooling.empty()) cooling += " / ";
            cooling += PopoverFormat::whole(fan.currentRPM);
        }
        cooling += " RPM";
    } else {
        cooling = hasWatts ? CLocaleFormat::printf("%.1f W", wattsValue) : "--";
    }
    std::string coolingSecondary;
    // The power figure takes precedence over the SSD temperature, so with power and no fans both
    // lines show watts. The temperature is used only when it is finite, and it is formatted in the
    // configured unit.
    if (hasWatts) {
        coolingSecondary = CLocaleFormat::printf("System %.1f W", wattsValue);
    } else if (const auto ssd = snapshot.thermal.ssdCelsius; ssd && std::isfinite(*ssd)) {
        coolingSecondary = "SSD " + format(config.temperatureUnit, *ssd, 0);
    } else {
        coolingSecondary = "--";
    }
    Tile coolingTile{"fanblades.fill", text("Cooling & Power", "Soğutma & Güç"), cooling, coolingSecondary,
                     VexoGlassTokens::warning()};

    const auto& wifi = snapshot.wifi;
    const auto& network = snapshot.network;
    // A connected Wi-Fi link puts its signal in dBm and its transmit rate in the title; otherwise
    // the title names the active interface, made printable. Download is the primary line and
    // upload the secondary in both cases.
    Tile networkTile{wifi.isConnected ? "wifi" : "arrow.up.arrow.down",
                     wifi.isConnected ? "Wi-Fi " + std::to_string(wifi.rssiDbm) + "dBm • " +
                                            PopoverFormat::whole(wifi.txRateMbps) + "M"
                                      : text("Network (" + ForeignText::printable(network.activeInterface) + ")",
                                             "Ağ (" + ForeignText::printable(network.activeInterface) + ")"),
                     "↓ " + VexoByteFormatter::formatRate(network.downloadBytesPerSec),
                     "↑ " + VexoByteFormatter::formatRate(network.uploadBytesPerSec), QColor(92, 196, 255)};

    const auto& battery = snapshot.battery;
    const auto& disk = snapshot.disk;
    // The SSD-life suffix is added to whichever fourth title is used, and only when SMART data is
    // available.
    const std::string ssdLife =
        disk.smart.isAvailable ? " • SSD " + std::to_string(disk.smart.healthPercent()) + "%" : std::string();
    const std::string readRate = VexoByteFormatter::formatRate(disk.readBytesPerSec);
    const std::string rates = "R " + readRate + " · W " + VexoByteFormatter::formatRate(disk.writeBytesPerSec);
    // With a battery, the primary line is the charge, prefixed by ⚡ while charging, followed by
    // battery health in parentheses. Without a battery it is the read rate alone. Both cases put
    // the read and write rates on the second line.
    Tile fourth = battery.hasBattery
                      ? Tile{"battery.75percent", text("Battery & SSD", "Batarya & SSD") + ssdLife,
                             std::string(battery.isCharging ? "⚡ " : "") + std::to_string(battery.chargePercent) + "% (" +
                                 PopoverFormat::whole(battery.healthPercent) + "%)",
                             rates, VexoGlassTokens::success()}
                      : Tile{"internaldrive", "Disk I/O" + ssdLife, "R " + readRate, rates, VexoGlassTokens::success()};
    return {memoryTile, coolingTile, networkTile, fourth};
}

}  // namespace vexo
