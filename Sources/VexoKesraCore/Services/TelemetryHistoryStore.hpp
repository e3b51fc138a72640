#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCore/Services/SensorMinMaxStats.hpp"
#include "VexoKesraCore/Services/SessionTelemetrySummary.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// The session's history in memory: the newest points up to a capacity (never below 30), and the
/// extremes of every thermal sensor since the store was made or last cleared (those outlive the
/// points that carried them). Each point keeps, beside its wall-clock stamp, when its sample was
/// taken on the steady clock: windows and durations are measured on that, so a wall clock that
/// is stepped neither empties a window nor stretches a duration. Every operation is safe on any
/// thread and returns copies.
class TelemetryHistoryStore {
public:
    static constexpr std::int64_t minimumCapacity = 30;
    /// Room reserved up front is limited to this many points (a day at one sample a second), so
    /// an absurd stored capacity cannot fail the store's creation; beyond it the list grows as
    /// points come.
    static constexpr std::int64_t largestReservation = 86'400;

    /// Reserves room for the whole capacity (up to `largestReservation`), so appends up to it
    /// never reallocate.
    explicit TelemetryHistoryStore(std::int64_t capacity);

    TelemetryHistoryStore(const TelemetryHistoryStore&) = delete;
    TelemetryHistoryStore& operator=(const TelemetryHistoryStore&) = delete;

    std::int64_t capacity() const;
    /// Shrinking drops the oldest points; growing keeps every point. Sensor extremes stay.
    void setCapacity(std::int64_t capacity);

    /// Condenses the snapshot, taken at `sampledAt` on the steady clock (outside the lock), keeps
    /// the point, drops the oldest point when full, widens the extremes of every sensor reading,
    /// and returns the point.
    TelemetryHistoryPoint append(const SystemKesraSnapshot& snapshot, SteadyTime sampledAt);

    /// Oldest first.
    std::vector<TelemetryHistoryPoint> allPoints() const;
    /// When the sample of each point of `allPoints` was taken, in the same order.
    std::vector<SteadyTime> allPointTimes() const;
    /// The newest min(limit, count) points, oldest of them first; none for a limit below 1.
    std::vector<TelemetryHistoryPoint> recentPoints(std::int64_t limit) const;
    /// Every point taken at or after `now` − max(seconds, 1) s on the steady clock (a window
    /// that is not a number counts as 1 s), in stored order; points taken after `now` count too.
    std::vector<TelemetryHistoryPoint> points(double withinLastSeconds, SteadyTime now) const;

    std::optional<SensorMinMaxStats> sensorStats(const std::string& sensorID) const;
    std::map<std::string, SensorMinMaxStats> allSensorStats() const;

    /// Over the points held now; the duration runs from the first point's sample to the last's
    /// on the steady clock.
    SessionTelemetrySummary sessionSummary() const;

    /// Empties the points and the sensor table; the capacity stays.
    void clear();

private:
    struct Entry {
        TelemetryHistoryPoint point;
        SteadyTime sampledAt;
    };

    /// What `part` takes of each held entry, oldest first.
    template <typename Part>
    auto orderedLocked(Part part) const {
        std::vector<std::decay_t<std::invoke_result_t<Part, const Entry&>>> ordered;
        ordered.reserve(points_.size());
        for (std::size_t i = 0; i < points_.size(); ++i) ordered.push_back(part(atLocked(i)));
        return ordered;
    }
    const Entry& atLocked(std::size_t offsetFromOldest) const;

    mutable std::mutex lock_;
    std::int64_t capacity_;
    /// A ring: while not full the entries lie in order; once full, `oldest_` is where the next
    /// entry goes and where the oldest one lies.
    std::vector<Entry> points_;
    std::size_t oldest_ = 0;
    std::map<std::string, SensorMinMaxStats> sensorBounds_;
};

}  // namespace vexo
