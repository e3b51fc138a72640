/*
 * Turns a drive's SMART record, the current disk rates, the rate history and the volume list into
 * finished models for the three storage cards. driveHealth derives the gauge and its colour from
 * healthPercent and fills eight fixed tiles. throughput builds four rate tiles, takes the most
 * recent chartWindowPoints of history and a scale from that window, and adds the read and write
 * series unless heavy charts are collapsed. volumes maps each entry to a row, and every method is
 * static and depends only on its arguments.
 */
#include "VexoKesraApp/Studio/Hardware/StorageSidePresenter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// There is one overload per signedness, so each counter reaches std::to_string in its own type
// without a conversion.
std::string decimal(std::uint64_t value) { return std::to_string(value); }
std::string decimal(std::int64_t value) { return std::to_string(value); }

/// A byte counter held at the largest signed 64-bit value.
std::int64_t clampedBytes(std::uint64_t bytes) {
    // Taking the minimum before the cast keeps the result non-negative, because a plain cast of a
    // value above the signed maximum would wrap. For example, 2^64−1 becomes 9223372036854775807.
    constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(bytes, top));
}

}  // namespace

QColor StorageSidePresenter::violet() { return VexoGlassTokens::accentViolet(); }
QColor StorageSidePresenter::pink() { return QColor(244, 114, 208); }
QColor StorageSidePresenter::mint() { return QColor(71, 230, 193); }

QColor StorageSidePresenter::healthColor(const NVMeSmartSnapshot& smart) {
    // A critical warning or any media error outranks the life figure. A drive at 95 % health with
    // one media error is still drawn in the danger colour.
    if (smart.criticalWarning != 0 || smart.mediaErrors != 0) return VexoGlassTokens::danger();
    const std::int64_t health = smart.healthPercent();
    // The boundaries fall as follows: 49 is danger, 50 is warning, 79 is warning and 80 is
    // success.
    if (health < 50) return VexoGlassTokens::danger();
    if (health < 80) return VexoGlassTokens::warning();
    return VexoGlassTokens::success();
}

StorageSidePresenter::DriveHealth StorageSidePresenter::driveHealth(const NVMeSmartSnapshot& smart,
                                                                    TemperatureUnit unit, bool isVexoSweepInstalled,
                                                                    VexoLanguage language) {
    const std::int64_t health = smart.healthPercent();
    DriveHealth model;
    model.title = vexoText("NVMe SSD SMART Health & Lifetime TBW", "NVMe SSD SMART Sağlığı & Ömür Boyu TBW", language);
    model.modelName = ForeignText::printable(smart.modelName);
    model.healthColor = healthColor(smart);
    // The gauge fraction is the health percentage over 100, so 97 gives 0.97. It is not clamped
    // here.
    model.gaugeProgress = static_cast<double>(health) / 100;
    model.gaugeValue = decimal(health) + "%";
    model.gaugeLabel = "HEALTH";
    const auto text = [language](const char* en, const char* tr) { return vexoText(en, tr, language); };
    // The temperature is converted once and used for both the formatted text and the temperature
    // colour.
    const double celsius = static_cast<double>(smart.temperatureCelsius);
    // The eight tiles are built in a fixed order, all without captions. Terabytes are decimal
    // (1e12 bytes), so 45.6e12 bytes written reads "45.6 TBW". Wear switches to the danger colour
    // at 80 %: 79 stays in the primary text colour.
    model.tiles = {
        {text("Lifetime Written", "Toplam Yazılan"), CLocaleFormat::printf("%.1f TBW", smart.totalBytesWritten / 1e12),
         "", pink()},
        {text("Lifetime Read", "Toplam Okunan"), CLocaleFormat::printf("%.1f TB", smart.totalBytesRead / 1e12), "",
         violet()},
        {text("Wear Used", "Aşınma"), decimal(smart.percentageUsed) + "%", "",
         smart.percentageUsed < 80 ? VexoGlassTokens::textPrimary() : VexoGlassTokens::danger()},
        {text("Available Spare", "Yedek Blok"), decimal(smart.availableSparePercent) + "%", "",
         VexoGlassTokens::success()},
        {text("Power-On Hours", "Çalışma Saati"), decimal(smart.powerOnHours) + " h", "", VexoGlassTokens::textPrimary()},
        {text("Power Cycles", "Açılış Sayısı"), decimal(smart.powerCycles), "", VexoGlassTokens::textSecondary()},
        {text("SMART Temp", "SMART Sıcaklık"), format(unit, celsius, 0), "", KesraColorSemantics::forTemperature(celsius)},
        {text("Media Errors", "Medya Hatası"), decimal(smart.mediaErrors), "",
         smart.mediaErrors != 0 ? VexoGlassTokens::danger() : VexoGlassTokens::success()},
    };
    // The optional stays empty unless the installed flag is set, which lets the card leave the
    // button out.
    if (isVexoSweepInstalled) model.cleanButtonText = text("Clean Disk in VexoSweep", "VexoSweep ile Temizle");
    return model;
}

std::span<const TelemetryHistoryPoint> StorageSidePresenter::chartWindow(
    const std::vector<TelemetryHistoryPoint>& history) {
    // The min keeps a history shorter than the window whole. With 200 points the span covers
    // indices 110 to 199. The span views the vector's tail without copying, so it is valid only
    // while the history is alive and unchanged.
    const std::size_t count = std::min(history.size(), chartWindowPoints);
    return std::span<const TelemetryHistoryPoint>(history).last(count);
}

double StorageSidePresenter::chartScale(std::span<const TelemetryHistoryPoint> window) {
    // With nothing recorded yet the chart stands at the floor's own headroom.
    if (window.empty()) return minimumChartScale * 1.15;
    // A window of idle or negative rates leaves the peak at 0, so the floor decides the scale.
    double peak = 0;
    for (const auto& point : window) {
        // A rate that is not a number does not raise the scale.
        const double larger = std::fmax(point.diskReadBytesPerSec, point.diskWriteBytesPerSec);
        // std::fmax returns the other rate when one of them is NaN. When both are NaN, or the
        // larger is infinite, the point is skipped.
        if (std::isfinite(larger)) peak = std::max(peak, larger);
    }
    // A 20 MB/s peak gives 23e6. A 5 MB/s peak gives 5.75e6, which is raised to the 1e7 floor. An
    // empty window instead gives 1.15e7.
    return std::max(peak * 1.15, minimumChartScale);
}

std::string StorageSidePresenter::iopsCaption(double iops) {
    // The limit sits just under 2^63 (about 9.22e18), so llround cannot overflow. llround rounds
    // halves away from zero, so 12.5 gives "13 IOPS".
    constexpr double limit = 9.2e18;  // inside the signed 64-bit range
    if (!std::isfinite(iops) || std::fabs(iops) >= limit) return "-- IOPS";
    return decimal(static_cast<std::int64_t>(std::llround(iops))) + " IOPS";
}

StorageSidePresenter::Throughput StorageSidePresenter::throughput(const DiskSnapshot& disk,
                                                                  std::optional<double> ssdCelsius,
                                                                  const std::vector<TelemetryHistoryPoint>& history,
                                                                  TemperatureUnit unit, bool collapseHeavyCharts,
                                                                  VexoLanguage language) {
    const auto text = [language](const char* en, const char* tr) { return vexoText(en, tr, language); };
    Throughput model;
    model.title = text("Disk I/O Throughput", "Disk Okuma / Yazma Hızı");
    // The badge exists only while an SSD temperature is known. It uses one decimal, where the
    // SMART tile uses none.
    if (ssdCelsius) {
        model.ssdTemperature =
            Badge{"SSD Temp: " + format(unit, *ssdCelsius, 1), KesraColorSemantics::forTemperature(*ssdCelsius)};
    }
    // The two rate tiles carry IOPS captions. The boot totals are clamped to the signed range
    // before formatting.
    model.rateTiles = {
        {text("Read Speed", "Okuma Hızı"), VexoByteFormatter::formatRate(disk.readBytesPerSec),
         iopsCaption(disk.readIOPS), violet()},
        {text("Write Speed", "Yazma Hızı"), VexoByteFormatter::formatRate(disk.writeBytesPerSec),
         iopsCaption(disk.writeIOPS), pink()},
        {text("Boot Total Read", "Toplam Okunan"), VexoByteFormatter::format(clampedBytes(disk.totalReadBytes)),
         "Since boot", VexoGlassTokens::textSecondary()},
        {text("Boot Total Written", "Toplam Yazılan"), VexoByteFormatter::format(clampedBytes(disk.totalWrittenBytes)),
         "Since boot", VexoGlassTokens::textSecondary()},
    };
    // The scale is computed even when charts are collapsed, so chartScale is always set.
    const auto window = chartWindow(history);
    model.chartScale = chartScale(window);
    if (!collapseHeavyCharts) {
        // Both series take their values from the same window in the same order, oldest first, so
        // the read and write points line up.
        KesraMultiSeriesChartView::Series read{QStringLiteral("read"), QStringLiteral("Read"), {}, violet()};
        KesraMultiSeriesChartView::Series write{QStringLiteral("write"), QStringLiteral("Write"), {}, pink()};
        read.values.reserve(window.size());
        write.values.reserve(window.size());
        for (const auto& point : window) {
            read.values.push_back(point.diskReadBytesPerSec);
            write.values.push_back(point.diskWriteBytesPerSec);
        }
        model.chartSeries = std::vector{std::move(read), std::move(write)};
    }
    return model;
}

StorageSidePresenter::VolumeRow StorageSidePresenter::volumeRow(const VolumeUsageEntry& volume) {
    // The percent text is rounded, but the bar colour compares the unrounded value. 87.6 reads
    // "(88%)" in mint, 88.4 reads "(88%)" in the danger colour, and exactly 88 stays mint. A
    // non-finite percent prints as 0.
    const double percent = volume.usedPercent();
    const long long whole = std::isfinite(percent) ? std::llround(percent) : 0;
    return {volume.id,
            ForeignText::printable(volume.name),
            ForeignText::printable(volume.mountPath),
            VexoByteFormatter::format(volume.usedBytes()) + " / " + VexoByteFormatter::format(volume.totalBytes) + " (" +
                CLocaleFormat::printf("%lld", whole) + "%)",
            percent / 100,
            percent > volumeDangerPercent ? VexoGlassTokens::danger() : mint()};
}

StorageSidePresenter::Volumes StorageSidePresenter::volumes(const std::vector<VolumeUsageEntry>& entries,
                                                            VexoLanguage language) {
    Volumes model;
    model.title = vexoText("Mounted Volumes", "Bağlı Disk Bölümleri", language);
    model.rows.reserve(entries.size());
    // Each entry becomes one row, kept in input order with no sorting or filtering.
    for (const auto& entry : entries) model.rows.push_back(volumeRow(entry));
    return model;
}

}  // namespace vexo
