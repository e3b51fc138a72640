/*
 * Checks the in-memory history store, which turns each appended snapshot into a point with a fresh
 * id and figures derived from the snapshot. Once the store is full, each append drops the oldest
 * point. Each snapshot is tagged with a number in its download rate, so numbers() can read the
 * kept points and their order back. appendAt pairs each wall timestamp with the steady time
 * steadyAt gives for it; only the stepped-clock case calls append with its own steady times.
 * Capacity never goes below 30, and the per-sensor extremes outlive the points until clear().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Services/TelemetryHistoryStore.hpp"

namespace vexo {
namespace {

/// A snapshot `offset` after the sample instant with the given CPU load (user time only) and no
/// other reading.
SystemKesraSnapshot snapshotAt(std::chrono::milliseconds offset, double cpuPercent = 0) {
    // The placeholder leaves every optional figure absent, so only the CPU user share carries a
    // value.
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder(testing::sampleInstant() + offset);
    s.cpu.userPercent = cpuPercent;
    return s;
}

/// A snapshot that carries `number` as its download rate, so the tests can tell the points apart.
SystemKesraSnapshot numberedAt(std::chrono::milliseconds offset, double number) {
    SystemKesraSnapshot s = snapshotAt(offset);
    // The download rate is a plain figure copied into netDownBytesPerSec, which is what numbers()
    // reads back.
    s.network.downloadBytesPerSec = number;
    return s;
}

/// Appends the snapshot, taken at its timestamp on a wall clock that is never stepped.
TelemetryHistoryPoint appendAt(TelemetryHistoryStore& store, const SystemKesraSnapshot& snapshot) {
    // Both clocks then advance together, so the window queries and durations agree with the wall
    // timestamps.
    return store.append(snapshot, testing::steadyAt(snapshot.timestamp));
}

/// Appends one snapshot per second, numbered from `first`.
void appendNumbered(TelemetryHistoryStore& store, int first, int last) {
    // Point i sits i seconds after the sample instant and carries i.
    for (int i = first; i <= last; ++i) appendAt(store, numberedAt(std::chrono::seconds(i), i));
}

std::vector<double> numbers(const std::vector<TelemetryHistoryPoint>& points) {
    std::vector<double> out;
    for (const auto& point : points) out.push_back(point.netDownBytesPerSec);
    return out;
}

std::vector<double> range(int first, int last) {
    std::vector<double> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

SystemKesraSnapshot withSensor(std::chrono::milliseconds offset, const std::string& id, double celsius) {
    SystemKesraSnapshot s = snapshotAt(offset);
    s.thermal.sensors = {ThermalSensorReading{.id = id, .celsius = celsius}};
    return s;
}

TEST(TelemetryHistoryStore, CapacityIsAtLeastThirty) {
    // Requests below 30, including zero and negatives, become 30, while 31 and 600 are kept. The
    // loop checks both the constructor and setCapacity.
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 30}, {-5, 30}, {29, 30}, {31, 31}, {600, 600}};
    for (const auto& [asked, kept] : cases) {
        TelemetryHistoryStore store(asked);
        EXPECT_EQ(store.capacity(), kept) << asked;
        store.setCapacity(asked);
        EXPECT_EQ(store.capacity(), kept) << asked;
    }
}

TEST(TelemetryHistoryStore, SlidesOnceFullKeepingTheNewestOldestFirst) {
    TelemetryHistoryStore store(30);
    // 31 points into a capacity of 30 drop point 1. After 44 more, the newest 30 run from 75 − 30
    // + 1 = 46 to 75.
    appendNumbered(store, 1, 31);
    EXPECT_EQ(numbers(store.allPoints()), range(2, 31));
    appendNumbered(store, 32, 75);
    EXPECT_EQ(numbers(store.allPoints()), range(46, 75));
}

TEST(TelemetryHistoryStore, ChangingTheCapacityKeepsTheNewestPointsInOrder) {
    TelemetryHistoryStore store(100);
    appendNumbered(store, 1, 100);
    // Shrinking keeps the newest points: 40 leaves 61..100, and a request for 10 becomes 30,
    // leaving 71..100.
    store.setCapacity(40);
    EXPECT_EQ(numbers(store.allPoints()), range(61, 100));
    store.setCapacity(10);
    EXPECT_EQ(store.capacity(), 30);
    EXPECT_EQ(numbers(store.allPoints()), range(71, 100));

    // After the window has wrapped, growing keeps every point and later appends go after them.
    appendNumbered(store, 101, 115);
    // The 15 appends wrapped the 30-point window to 86..115. Growing to 50 keeps all 30 in order.
    // The next 25 appends make 55 points, so 5 are dropped: 91..140.
    store.setCapacity(50);
    EXPECT_EQ(numbers(store.allPoints()), range(86, 115));
    appendNumbered(store, 116, 140);
    EXPECT_EQ(numbers(store.allPoints()), range(91, 140));
}

TEST(TelemetryHistoryStore, AppendReturnsThePointItKeepsWithTheSnapshotsDerivedFigures) {
    TelemetryHistoryStore store(30);
    const SystemKesraSnapshot snapshot = testing::fullSnapshot();
    const TelemetryHistoryPoint point = appendAt(store, snapshot);
    ASSERT_EQ(store.allPoints(), std::vector<TelemetryHistoryPoint>{point});
    EXPECT_EQ(point.timestamp, snapshot.timestamp);
    EXPECT_EQ(point.cpuPercent, snapshot.cpu.totalPercent());
    EXPECT_EQ(point.cpuTempCelsius, snapshot.thermal.headlineCelsius());
    EXPECT_EQ(point.maxFanRPM, snapshot.thermal.maxFanRPM());
    EXPECT_EQ(point.systemWatts, snapshot.power.headlineWatts());
    // Each append gets a new id, even for an identical snapshot.
    EXPECT_NE(appendAt(store, snapshot).id, point.id);
}

TEST(TelemetryHistoryStore, RecentPoints) {
    TelemetryHistoryStore store(100);
    appendNumbered(store, 1, 50);
    // A zero or negative count gives nothing, a count above the number held gives everything, and
    // 3 gives the newest three in oldest-first order.
    EXPECT_TRUE(store.recentPoints(0).empty());
    EXPECT_TRUE(store.recentPoints(-4).empty());
    EXPECT_EQ(numbers(store.recentPoints(3)), range(48, 50));
    EXPECT_EQ(numbers(store.recentPoints(1000)), range(1, 50));

    TelemetryHistoryStore wrapped(30);
    appendNumbered(wrapped, 1, 45);
    // 45 appends into 30 wrap the buffer; the newest four, 42..45, must still be read in order
    // across the wrap.
    EXPECT_EQ(numbers(wrapped.recentPoints(4)), range(42, 45));
}

TEST(TelemetryHistoryStore, PointsWithinAWindowIncludeLaterOnes) {
    TelemetryHistoryStore store(30);
    for (int ms : {0, 8'000, 8'999, 9'000, 9'500, 10'000, 12'000})
        appendAt(store, numberedAt(std::chrono::milliseconds(ms), ms));
    // The window is measured back from 10 s. The point at 12 s lies after the reference and
    // appears in every case.
    const Date reference = testing::sampleInstant() + std::chrono::seconds(10);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double seconds;
        std::vector<double> expected;
    };
    // A zero or NaN span is raised to one second, so the cut is at 9 s: 9000 ms is kept (the edge
    // is inclusive) and 8999 ms is not. A 2 s span keeps 8000 ms; infinity keeps every point.
    const std::vector<Case> cases{
        {0, {9'000, 9'500, 10'000, 12'000}},  // at least one second
        {nan, {9'000, 9'500, 10'000, 12'000}},
        {2, {8'000, 8'999, 9'000, 9'500, 10'000, 12'000}},
        {inf, {0, 8'000, 8'999, 9'000, 9'500, 10'000, 12'000}},
    };
    for (const Case& c : cases) EXPECT_EQ(numbers(store.points(c.seconds, testing::steadyAt(reference))), c.expected) << c.seconds;
}

TEST(TelemetryHistoryStore, SummaryOfTheHeldPoints) {
    TelemetryHistoryStore store(30);
    // An empty store gives the default summary.
    EXPECT_EQ(store.sessionSummary(), SessionTelemetrySummary{});

    // Temperatures on two of three points, clocks and fans on one, no power at all.
    SystemKesraSnapshot first = snapshotAt(std::chrono::seconds(0), 10);
    first.thermal.cpuAverageCelsius = 50;
    SystemKesraSnapshot second = snapshotAt(std::chrono::seconds(30), 40);
    second.silicon.pCoreMHz = 3200;
    second.thermal.fans = {FanReading{.currentRPM = 2400}};
    SystemKesraSnapshot third = snapshotAt(std::chrono::seconds(90), 25);
    third.thermal.cpuAverageCelsius = 70;
    appendAt(store, first);
    appendAt(store, second);
    appendAt(store, third);
    // The average CPU is (10 + 40 + 25) / 3 = 25, and the duration is the 90 s from the first to
    // the last point. The temperature average counts only the two points that have one: (50 + 70)
    // / 2 = 60. The clock and fan peaks come from the single point carrying them, and the power
    // fields stay absent.
    EXPECT_EQ(store.sessionSummary(), (SessionTelemetrySummary{.sampleCount = 3,
                                                               .durationSeconds = 90,
                                                               .avgCPUPercent = 25,
                                                               .peakCPUPercent = 40,
                                                               .avgTempCelsius = 60,
                                                               .peakTempCelsius = 70,
                                                               .peakPCoreMHz = 3200,
                                                               .peakFanRPM = 2400}));
}

TEST(TelemetryHistoryStore, SummaryPowerAndDurationEdges) {
    const auto powered = [](std::chrono::milliseconds offset, double watts) {
        // Every point here is at 30 % CPU, with the given system watts.
        SystemKesraSnapshot s = snapshotAt(offset, 30);
        s.power.systemTotalWatts = watts;
        return s;
    };
    {
        TelemetryHistoryStore one(30);
        appendAt(one, powered(std::chrono::seconds(0), 20));
        const SessionTelemetrySummary summary = one.sessionSummary();
        EXPECT_EQ(summary.durationSeconds, 0);
        EXPECT_EQ(summary.avgCPUPercent, 30);
        EXPECT_EQ(summary.peakWatts, 20);
        // A single point spans no time, so there is no energy estimate.
        EXPECT_FALSE(summary.estimatedWattHours);
    }
    {
        TelemetryHistoryStore halfSecond(30);
        appendAt(halfSecond, powered(std::chrono::milliseconds(0), 20));
        appendAt(halfSecond, powered(std::chrono::milliseconds(500), 20));
        EXPECT_EQ(halfSecond.sessionSummary().durationSeconds, 0.5);
        // A half-second span still yields no energy estimate.
        EXPECT_FALSE(halfSecond.sessionSummary().estimatedWattHours);
    }
    {
        TelemetryHistoryStore hour(30);
        appendAt(hour, powered(std::chrono::seconds(0), 10));
        appendAt(hour, powered(std::chrono::seconds(3600), 30));
        const SessionTelemetrySummary summary = hour.sessionSummary();
        EXPECT_EQ(summary.avgWatts, 20);
        EXPECT_EQ(summary.peakWatts, 30);
        ASSERT_TRUE(summary.estimatedWattHours);
        // The average of 10 W and 30 W is 20 W, held for 3600 s, giving 20 Wh.
        EXPECT_DOUBLE_EQ(*summary.estimatedWattHours, 20);
    }
    {
        // The wall clock set back 200 s between two samples taken 100 s apart: the duration is
        // the 100 s that passed.
        TelemetryHistoryStore clockSetBack(30);
        const SteadyTime first = testing::steadyAt(testing::sampleInstant());
        // The wall timestamps go backwards (100 s, then 0 s) while the steady times move forward
        // by 100 s. The duration follows the steady clock: 100 s, and 20 W × 100/3600 h ≈ 0.556
        // Wh.
        clockSetBack.append(powered(std::chrono::seconds(100), 20), first);
        clockSetBack.append(powered(std::chrono::seconds(0), 20), first + std::chrono::seconds(100));
        EXPECT_EQ(clockSetBack.sessionSummary().durationSeconds, 100);
        EXPECT_DOUBLE_EQ(*clockSetBack.sessionSummary().estimatedWattHours, 100.0 / 3600 * 20);
        // allPointTimes returns the steady times the points were appended with, not their wall
        // timestamps.
        EXPECT_EQ(clockSetBack.allPointTimes(), (std::vector<SteadyTime>{first, first + std::chrono::seconds(100)}));
    }
}

TEST(TelemetryHistoryStore, SensorExtremesCoverTheWholeSessionUntilCleared) {
    TelemetryHistoryStore store(30);
    appendAt(store, withSensor(std::chrono::seconds(0), "smc:Tp01", 40));
    appendAt(store, withSensor(std::chrono::seconds(1), "smc:Tp01", 55));
    // The NaN reading is skipped, so it neither replaces the minimum nor the maximum.
    appendAt(store, withSensor(std::chrono::seconds(2), "smc:Tp01", std::numeric_limits<double>::quiet_NaN()));
    appendAt(store, withSensor(std::chrono::seconds(3), "smc:Tp01", 38));
    // Two readings of one sensor in one snapshot are folded in one after the other.
    SystemKesraSnapshot twice = withSensor(std::chrono::seconds(4), "hid:NAND", 41);
    twice.thermal.sensors.push_back(ThermalSensorReading{.id = "hid:NAND", .celsius = 44});
    appendAt(store, twice);
    // 56 further points push the five sensor-carrying points out of the 30-point window.
    appendNumbered(store, 5, 60);  // the points that carried the readings slide out

    // 38 from the fourth reading and 55 from the second; both are still held although no point
    // carrying them remains.
    EXPECT_EQ(store.sensorStats("smc:Tp01"), (SensorMinMaxStats{.minCelsius = 38, .maxCelsius = 55}));
    EXPECT_EQ(store.allSensorStats(), (std::map<std::string, SensorMinMaxStats>{
                                          {"hid:NAND", {.minCelsius = 41, .maxCelsius = 44}},
                                          {"smc:Tp01", {.minCelsius = 38, .maxCelsius = 55}},
                                      }));
    // A sensor that was never seen gives an empty optional.
    EXPECT_FALSE(store.sensorStats("smc:Tg05"));

    store.setCapacity(45);
    // clear() empties the points, the sensor extremes and the summary, but keeps the capacity set
    // just before it.
    store.clear();
    EXPECT_TRUE(store.allPoints().empty());
    EXPECT_TRUE(store.allSensorStats().empty());
    EXPECT_EQ(store.sessionSummary(), SessionTelemetrySummary{});
    EXPECT_EQ(store.capacity(), 45);
}

}  // namespace
}  // namespace vexo
