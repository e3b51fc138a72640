/*
 * Maps each metric kind to its English and Turkish title, short code and icon symbol through one
 * constant table indexed by the enum's numeric value. All four public lookups go through one
 * bounds-checked accessor, so an out-of-range value reads the CPU row.
 */
#include "VexoKesraCore/Models/KesraMetricKind.hpp"

#include <cstddef>

namespace vexo {

namespace {

struct MetricTexts {
    std::string_view titleEN;
    std::string_view titleTR;
    std::string_view shortCode;
    std::string_view symbolName;
};

// Indexed by the case's position in declaration order.
constexpr std::array<MetricTexts, 11> kMetricTexts{{
    {"CPU", "CPU", "CPU", "cpu"},
    {"Clock (GHz)", "Frekans (GHz)", "GHZ", "gauge.with.needle.fill"},
    {"RAM", "RAM", "RAM", "memorychip"},
    {"Virtual RAM", "Sanal RAM", "VRAM", "externaldrive.badge.timemachine"},
    {"Temp", "Sıcaklık", "TMP", "thermometer.medium"},
    {"GPU", "GPU", "GPU", "sparkles.rectangle.stack"},
    {"Fans", "Fan", "FAN", "fanblades"},
    {"Power", "Güç (W)", "PWR", "bolt.fill"},
    {"Network", "Ağ", "NET", "arrow.up.arrow.down"},
    {"Disk I/O", "Disk I/O", "DSK", "internaldrive"},
    {"Battery", "Batarya", "BAT", "battery.75percent"},
}};

// Breaks the build when a case is added to the traits without a matching table row. It checks only
// the count, so rows must still follow the enum's declaration order.
static_assert(kMetricTexts.size() == EnumTraits<KesraMetricKind>::cases.size());

const MetricTexts& metricTexts(KesraMetricKind metric) {
    const auto index = static_cast<std::size_t>(metric);
    // A value cast from an integer of 11 or more falls back to row 0 instead of reading past the
    // table.
    return kMetricTexts[index < kMetricTexts.size() ? index : 0];
}

}  // namespace

std::string_view titleEN(KesraMetricKind metric) {
    return metricTexts(metric).titleEN;
}
std::string_view titleTR(KesraMetricKind metric) {
    return metricTexts(metric).titleTR;
}
std::string_view shortCode(KesraMetricKind metric) {
    return metricTexts(metric).shortCode;
}
std::string_view symbolName(KesraMetricKind metric) {
    return metricTexts(metric).symbolName;
}

}  // namespace vexo
