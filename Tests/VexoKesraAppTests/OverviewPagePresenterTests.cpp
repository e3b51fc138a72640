/*
 * Tests the overview page presenter's static helpers. `windowedHistory` cuts a telemetry history
 * to the chart window by when each point was taken. `sparklineWindow` keeps the newest sixty
 * points, `scoreColor` maps a score to a colour band, and `showsSessionStrip` decides from the
 * sample count. `Series` pairs each history point with a steady-clock time, and `points` builds
 * such series one second apart so each point's `cpuPercent` doubles as its index.
 */
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Overview/OverviewPagePresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

// A fixed steady instant a thousand hours after the clock's epoch, far enough out that subtracting
// a day for the oldest test point still gives a valid time.
const SteadyTime kNow{std::chrono::hours(1000)};
/// The wall clock's reading at `kNow`, as the points' stamps go.
const Date kWallNow = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 9h;

/// A history with when each of its points was taken.
struct Series {
    std::vector<TelemetryHistoryPoint> history;
    std::vector<SteadyTime> times;

    /// Point `index` taken at `time`, its wall stamp moved by the same amount.
    void retime(std::size_t index, SteadyTime time) {
        // The wall stamp moves by the same offset as the steady time, so a retimed point stays
        // consistent with the others unless a case deliberately skews the stamps.
        history[index].timestamp += time - times[index];
        times[index] = time;
    }
};

/// `count` points one second apart, the newest `newestAge` before now; cpuPercent numbers them from 0.
Series points(int count, std::chrono::seconds newestAge) {
    Series series;
    for (int i = 0; i < count; ++i) {
        // The newest point (i = count - 1) is `newestAge` old and each earlier one a second older;
        // points(3, 1h) gives ages 1h+2s, 1h+1s and 1h.
        const auto age = newestAge + std::chrono::seconds(count - 1 - i);
        TelemetryHistoryPoint point;
        point.timestamp = kWallNow - age;
        point.cpuPercent = i;
        series.history.push_back(point);
        series.times.push_back(kNow - age);
    }
    return series;
}

std::vector<double> numbers(const std::vector<TelemetryHistoryPoint>& history) {
    std::vector<double> values;
    for (const auto& point : history) values.push_back(point.cpuPercent);
    return values;
}

std::vector<double> range(int first, int last) {
    std::vector<double> values;
    for (int i = first; i <= last; ++i) values.push_back(i);
    return values;
}

std::vector<TelemetryHistoryPoint> windowed(const Series& series, double windowSeconds) {
    return OverviewPagePresenter::windowedHistory(series.history, series.times, windowSeconds, kNow);
}

TEST(OverviewPagePresenter, WindowedHistory) {
    const auto old100 = points(100, 1h);
    auto oneInWindow = old100;
    oneInWindow.retime(99, kNow - 10s);
    auto atCutoff = points(3, 1h);
    atCutoff.retime(1, kNow - 120s);  // exactly at the cut-off: inside
    atCutoff.retime(2, kNow + 5s);    // taken after now: inside too
    auto mixed = points(500, 1h);
    for (int i = 0; i < 3; ++i) mixed.retime(static_cast<std::size_t>(497 + i), kNow - std::chrono::seconds(30 - i));
    // The wall clock stepped while the points were taken: the window goes by when they were
    // taken, not by their stamps.
    auto steppedForward = points(200, 0s);
    for (std::size_t i = 150; i < 200; ++i) steppedForward.history[i].timestamp += 25h;
    auto steppedBack = points(200, 0s);
    for (std::size_t i = 0; i < 150; ++i) steppedBack.history[i].timestamp += 1h;

    struct Case {
        const char* name;
        Series series;
        std::vector<double> expected;
    };
    // From these cases: when at least two points fall in the window, only those are returned; with
    // fewer, the newest sixty (or all, if fewer exist) are. So oneInWindow yields 40..99, while
    // atCutoff, whose points 1 and 2 are inside, yields exactly {1, 2}.
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"one point, however old", points(1, 24h), {0}},
        {"one point in the window of 100: the last 60", oneInWindow, range(40, 99)},
        {"all 100 older than the window: the last 60", old100, range(40, 99)},
        {"all 30 older than the window: all of them", points(30, 1h), range(0, 29)},
        {"a point exactly at the cut-off and one ahead of now", atCutoff, {1, 2}},
        {"three recent points among 500: exactly those", mixed, {497, 498, 499}},
        {"120 recent points: all", points(120, 0s), range(0, 119)},
        {"the last 50 stamped a day ahead", steppedForward, range(79, 199)},
        {"the first 150 stamped an hour ahead", steppedBack, range(79, 199)},
    };
    // The window is 120 s and its cut-off is inclusive. In the stepped cases point i was taken 199
    // - i seconds ago, so ages up to 120 keep i from 79 to 199, 121 points, whatever the shifted
    // stamps say.
    for (const auto& c : cases) EXPECT_EQ(numbers(windowed(c.series, 120)), c.expected) << c.name;
    // The window follows the chart window setting.
    EXPECT_EQ(windowed(points(120, 0s), 60).size(), 61u);
    EXPECT_EQ(windowed(points(700, 0s), 600).size(), 601u);
}

TEST(OverviewPagePresenter, SparklineWindowIsTheLastSixtyPoints) {
    // 600 points keep indices 540..599; a history shorter than sixty comes back whole, and an
    // empty one stays empty.
    EXPECT_EQ(numbers(OverviewPagePresenter::sparklineWindow(points(600, 0s).history)), range(540, 599));
    EXPECT_EQ(numbers(OverviewPagePresenter::sparklineWindow(points(12, 0s).history)), range(0, 11));
    EXPECT_TRUE(OverviewPagePresenter::sparklineWindow({}).empty());
}

// The bands split at 85 and 60: 85 and up is success, 60 to 84 warning, and below 60 danger.
TEST(OverviewPagePresenter, ScoreColours) {
    const struct {
        std::int64_t score;
        QColor color;
    } cases[] = {{100, VexoGlassTokens::success()}, {85, VexoGlassTokens::success()}, {84, VexoGlassTokens::warning()},
                 {60, VexoGlassTokens::warning()}, {59, VexoGlassTokens::danger()},  {5, VexoGlassTokens::danger()}};
    for (const auto& c : cases) EXPECT_EQ(OverviewPagePresenter::scoreColor(c.score), c.color) << c.score;
}

TEST(OverviewPagePresenter, SessionStripNeedsTwoSamples) {
    // Zero or one sample hides the strip; it shows from two samples on.
    for (const auto& [count, shown] : {std::pair{0, false}, {1, false}, {2, true}, {300, true}}) {
        SessionTelemetrySummary summary;
        summary.sampleCount = count;
        EXPECT_EQ(OverviewPagePresenter::showsSessionStrip(summary), shown) << count;
    }
}

}  // namespace
}  // namespace vexo
