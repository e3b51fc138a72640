/*
 * Summarises a window of blackbox minute records. `analyze` picks the hottest and busiest minutes
 * and counts throttled minutes. It works out battery change and drain from the first and last
 * minutes that report a charge, and averages power over the minutes that have it. `rankCulprits`
 * tallies which process was busiest per minute and keeps the top ones. Everything comes from the
 * vector alone, and its order decides which minutes count as first and last.
 */
#include "VexoKesraCore/Services/BlackboxWindowReport.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

namespace vexo {

namespace {

/// The earliest record whose figure is the highest; a missing figure counts as -1.
template <class Figure>
const BlackboxMinuteRecord& earliestHighest(const std::vector<BlackboxMinuteRecord>& window, Figure figure) {
    // The window must not be empty; `analyze` returns before calling this when it is. Strict >
    // keeps the earlier record on a tie: peaks of 40, 55, 55 pick the second.
    const BlackboxMinuteRecord* best = &window.front();
    for (const auto& record : window) {
        if (figure(record) > figure(*best)) best = &record;
    }
    return *best;
}

std::vector<BlackboxCulpritSummary> rankCulprits(const std::vector<BlackboxMinuteRecord>& window) {
    std::vector<BlackboxCulpritSummary> tally;
    // The map only stores each name's slot in `tally`, so summaries stay in order of first
    // appearance, and the stable sort keeps that order among equal ranks.
    std::map<std::string, std::size_t, std::less<>> indexByName;
    for (const auto& record : window) {
        if (!record.topCulpritName || record.topCulpritName->empty()) continue;
        const std::string& name = *record.topCulpritName;
        auto [it, inserted] = indexByName.try_emplace(name, tally.size());
        if (inserted) tally.push_back(BlackboxCulpritSummary{.id = name, .name = name});
        BlackboxCulpritSummary& summary = tally[it->second];
        summary.appearances += 1;
        // A missing CPU figure counts as 0, so it never raises the peak.
        const double cpu = record.topCulpritCPUPercent.value_or(0);
        if (cpu > summary.peakCPUPercent) summary.peakCPUPercent = cpu;
        if (record.peakTempCelsius &&
            (!summary.peakTempCelsius || *record.peakTempCelsius > *summary.peakTempCelsius)) {
            summary.peakTempCelsius = record.peakTempCelsius;
        }
    }
    // Most appearances come first, then the higher peak CPU; full ties keep first-appearance
    // order.
    std::stable_sort(tally.begin(), tally.end(), [](const auto& a, const auto& b) {
        if (a.appearances != b.appearances) return a.appearances > b.appearances;
        return a.peakCPUPercent > b.peakCPUPercent;
    });
    if (tally.size() > BlackboxWindowReport::maxCulprits) tally.resize(BlackboxWindowReport::maxCulprits);
    return tally;
}

}  // namespace

BlackboxWindowReport BlackboxWindowReport::analyze(const std::vector<BlackboxMinuteRecord>& window) {
    BlackboxWindowReport report;
    if (window.empty()) return report;
    report.recordCount = static_cast<std::int64_t>(window.size());
    // Minutes without a temperature count as -1, so they win only when no minute has one, and then
    // the first record is chosen.
    report.hottestRecord = earliestHighest(window, [](const auto& r) { return r.peakTempCelsius.value_or(-1); });
    report.busiestRecord = earliestHighest(window, [](const auto& r) { return r.peakCPUPercent; });
    // Counts serious minutes and those in every state ordered above serious.
    report.throttledMinutes =
        std::ranges::count_if(window, [](const auto& r) { return r.thermalState >= SystemThermalState::serious; });

    const BlackboxMinuteRecord* firstCharged = nullptr;
    const BlackboxMinuteRecord* lastCharged = nullptr;
    std::size_t charged = 0;
    double wattsSum = 0;
    std::size_t wattsCount = 0;
    for (const auto& record : window) {
        if (record.batteryPercent) {
            if (!firstCharged) firstCharged = &record;
            lastCharged = &record;
            ++charged;
        }
        if (record.avgWatts) {
            wattsSum += *record.avgWatts;
            ++wattsCount;
        }
    }
    // At least two minutes with a charge are needed; only the earliest and latest of them are
    // used, whatever lies between.
    if (charged >= 2) {
        const std::int64_t first = *firstCharged->batteryPercent;
        const std::int64_t last = *lastCharged->batteryPercent;
        report.batteryDeltaPercent = last - first;
        const double hours =
            secondsBetween(firstCharged->timestamp, lastCharged->timestamp) / 3600;
        // A drain rate is given only for a falling charge over at least 0.08 h (4.8 minutes).
        // Example: 80 to 74 over 30 minutes gives 6 / 0.5 = 12 per hour.
        if (last < first && hours >= 0.08) report.batteryDrainPerHour = static_cast<double>(first - last) / hours;
    }
    // Minutes without a power figure are left out of the average rather than counted as 0.
    if (wattsCount > 0) report.avgWatts = wattsSum / static_cast<double>(wattsCount);
    report.topCulprits = rankCulprits(window);
    return report;
}

}  // namespace vexo
