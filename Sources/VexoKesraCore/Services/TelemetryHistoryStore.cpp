/*
 * Keeps the telemetry points of this run in a fixed-capacity ring, each with the steady time it
 * was sampled at, guarded by lock_. Until the ring is full, points are appended. After that, each
 * new point overwrites the slot at oldest_, which then moves one on. atLocked turns an offset from
 * the oldest point into a slot index for every reader. Per-sensor minimum and maximum bounds are
 * kept beside the ring and are not trimmed when points are overwritten, so they cover every sample
 * since construction or the last clear.
 */
#include "VexoKesraCore/Services/TelemetryHistoryStore.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vexo {
namespace {

// Raises any capacity below minimumCapacity, negatives included, to that minimum.
std::int64_t limitedCapacity(std::int64_t capacity) {
    return std::max(capacity, TelemetryHistoryStore::minimumCapacity);
}

// Caps what is reserved up front, so a very large capacity does not allocate its whole ring at
// once.
std::size_t reservationFor(std::int64_t capacity) {
    return static_cast<std::size_t>(std::min(capacity, TelemetryHistoryStore::largestReservation));
}

/// Mean and largest of the present values of one optional figure.
struct OptionalSeries {
    double sum = 0;
    std::int64_t count = 0;
    std::optional<double> peak;

    void add(const std::optional<double>& value) {
        if (!value) return;
        sum += *value;
        ++count;
        // The first present value seeds the peak, so a series of all-negative values still gets
        // its true maximum.
        peak = peak ? std::max(*peak, *value) : *value;
    }
    std::optional<double> mean() const {
        if (count == 0) return std::nullopt;
        return sum / static_cast<double>(count);
    }
};

}  // namespace

TelemetryHistoryStore::TelemetryHistoryStore(std::int64_t capacity) : capacity_(limitedCapacity(capacity)) {
    points_.reserve(reservationFor(capacity_));
}

std::int64_t TelemetryHistoryStore::capacity() const {
    std::lock_guard guard(lock_);
    return capacity_;
}

void TelemetryHistoryStore::setCapacity(std::int64_t capacity) {
    std::lock_guard guard(lock_);
    capacity_ = limitedCapacity(capacity);
    // Rebuilds the ring in a straight line and resets oldest_ to 0. The full case in append relies
    // on oldest_ being 0 whenever the vector is still growing. Example: with ten entries and a new
    // capacity of 4, the last four entries of the ordered copy are kept. When the capacity grows,
    // every entry is kept.
    std::vector<Entry> ordered = orderedLocked([](const Entry& entry) { return entry; });
    const auto keep = std::min(ordered.size(), static_cast<std::size_t>(capacity_));
    std::vector<Entry> kept;
    kept.reserve(std::max(keep, reservationFor(capacity_)));
    kept.insert(kept.end(), std::make_move_iterator(ordered.end() - static_cast<std::ptrdiff_t>(keep)),
                std::make_move_iterator(ordered.end()));
    points_ = std::move(kept);
    oldest_ = 0;
}

TelemetryHistoryPoint TelemetryHistoryStore::append(const SystemKesraSnapshot& snapshot, SteadyTime sampledAt) {
    // Built before the lock is taken, so the conversion runs outside the critical section.
    Entry entry{TelemetryHistoryPoint::fromSnapshot(snapshot), sampledAt};
    std::lock_guard guard(lock_);
    if (points_.size() < static_cast<std::size_t>(capacity_)) {
        points_.push_back(entry);
    } else {
        // Full: the new point takes the oldest one's place.
        points_[oldest_] = entry;
        // Example: with capacity 3 holding [A,B,C] and oldest_ 0, adding D gives [D,B,C] with
        // oldest_ 1, so atLocked(0) is B.
        oldest_ = (oldest_ + 1) % points_.size();
    }
    // Updated for every sample, including those whose point later overwrites an older one.
    for (const ThermalSensorReading& reading : snapshot.thermal.sensors) {
        const auto found = sensorBounds_.find(reading.id);
        if (found == sensorBounds_.end()) {
            sensorBounds_.emplace(reading.id, SensorMinMaxStats::initial(reading.celsius));
        } else {
            found->second.record(reading.celsius);
        }
    }
    return entry.point;
}

const TelemetryHistoryStore::Entry& TelemetryHistoryStore::atLocked(std::size_t offsetFromOldest) const {
    // Requires a non-empty ring, since the modulo by a size of zero is undefined.
    return points_[(oldest_ + offsetFromOldest) % points_.size()];
}

std::vector<TelemetryHistoryPoint> TelemetryHistoryStore::allPoints() const {
    std::lock_guard guard(lock_);
    return orderedLocked([](const Entry& entry) { return entry.point; });
}

std::vector<SteadyTime> TelemetryHistoryStore::allPointTimes() const {
    std::lock_guard guard(lock_);
    return orderedLocked([](const Entry& entry) { return entry.sampledAt; });
}

std::vector<TelemetryHistoryPoint> TelemetryHistoryStore::recentPoints(std::int64_t limit) const {
    std::lock_guard guard(lock_);
    if (limit < 1) return {};
    const std::size_t count = std::min(points_.size(), static_cast<std::size_t>(limit));
    std::vector<TelemetryHistoryPoint> recent;
    recent.reserve(count);
    // Example: with a limit of 5 and 3 points, count is 3, so every point is returned, oldest
    // first.
    for (std::size_t i = points_.size() - count; i < points_.size(); ++i) recent.push_back(atLocked(i).point);
    return recent;
}

std::vector<TelemetryHistoryPoint> TelemetryHistoryStore::points(double withinLastSeconds, SteadyTime now) const {
    // A window that is not a number, or shorter than one second, becomes one second.
    const double window = std::isnan(withinLastSeconds) ? 1.0 : std::max(withinLastSeconds, 1.0);
    std::lock_guard guard(lock_);
    std::vector<TelemetryHistoryPoint> within;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Entry& entry = atLocked(i);
        // Compared as a distance in seconds, so an infinite window needs no time arithmetic.
        if (secondsBetween(entry.sampledAt, now) <= window) within.push_back(entry.point);
    }
    return within;
}

std::optional<SensorMinMaxStats> TelemetryHistoryStore::sensorStats(const std::string& sensorID) const {
    std::lock_guard guard(lock_);
    const auto found = sensorBounds_.find(sensorID);
    if (found == sensorBounds_.end()) return std::nullopt;
    return found->second;
}

std::map<std::string, SensorMinMaxStats> TelemetryHistoryStore::allSensorStats() const {
    std::lock_guard guard(lock_);
    return sensorBounds_;
}

SessionTelemetrySummary TelemetryHistoryStore::sessionSummary() const {
    std::lock_guard guard(lock_);
    SessionTelemetrySummary summary;
    if (points_.empty()) return summary;

    summary.sampleCount = static_cast<std::int64_t>(points_.size());
    // Measured on the steady clock between the oldest and newest points, and clamped so it is
    // never negative.
    const double duration = secondsBetween(atLocked(0).sampledAt, atLocked(points_.size() - 1).sampledAt);
    summary.durationSeconds = duration > 0 ? duration : 0;

    double cpuSum = 0;
    // Seeded from the first point, which the empty check above guarantees exists.
    double cpuPeak = atLocked(0).point.cpuPercent;
    OptionalSeries temperature;
    OptionalSeries clock;
    OptionalSeries fan;
    OptionalSeries watts;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const TelemetryHistoryPoint& point = atLocked(i).point;
        cpuSum += point.cpuPercent;
        cpuPeak = std::max(cpuPeak, point.cpuPercent);
        temperature.add(point.cpuTempCelsius);
        clock.add(point.pCoreMHz);
        fan.add(point.maxFanRPM);
        watts.add(point.systemWatts);
    }
    summary.avgCPUPercent = cpuSum / static_cast<double>(summary.sampleCount);
    summary.peakCPUPercent = cpuPeak;
    summary.avgTempCelsius = temperature.mean();
    summary.peakTempCelsius = temperature.peak;
    summary.peakPCoreMHz = clock.peak;
    summary.peakFanRPM = fan.peak;
    summary.avgWatts = watts.mean();
    summary.peakWatts = watts.peak;
    // Example: 1800 s at an average of 20 W gives 0.5 × 20 = 10 Wh. No estimate is made when the
    // span is under a second or no watt reading is present.
    if (summary.durationSeconds >= 1 && summary.avgWatts) {
        summary.estimatedWattHours = summary.durationSeconds / 3600.0 * *summary.avgWatts;
    }
    return summary;
}

// Capacity is kept, and the sensor bounds are dropped with the points.
void TelemetryHistoryStore::clear() {
    std::lock_guard guard(lock_);
    points_.clear();
    oldest_ = 0;
    sensorBounds_.clear();
}

}  // namespace vexo
