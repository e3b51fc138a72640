#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Overview/OverviewPagePresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

const Date kNow = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 9h;

/// `count` points one second apart, the newest `newestAge` before now; cpuPercent numbers them from 0.
std::vector<TelemetryHistoryPoint> points(int count, std::chrono::seconds newestAge) {
    std::vector<TelemetryHistoryPoint> history;
    for (int i = 0; i < count; ++i) {
        TelemetryHistoryPoint point;
        point.timestamp = kNow - newestAge - std::chrono::seconds(count - 1 - i);
        point.cpuPercent = i;
        history.push_back(point);
    }
    return history;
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

TEST(OverviewPagePresenter, WindowedHistory) {
    const auto old100 = points(100, 1h);
    auto oneInWindow = old100;
    oneInWindow.back().timestamp = kNow - 10s;
    auto atCutoff = points(3, 1h);
    atCutoff[1].timestamp = kNow - 120s;  // exactly at the cut-off: inside
    atCutoff[2].timestamp = kNow + 5s;    // stamped after now: inside too
    auto mixed = points(500, 1h);
    for (int i = 0; i < 3; ++i) mixed[static_cast<std::size_t>(497 + i)].timestamp = kNow - std::chrono::seconds(30 - i);

    struct Case {
        const char* name;
        std::vector<TelemetryHistoryPoint> history;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"one point, however old", points(1, 24h), {0}},
        {"one point in the window of 100: the last 60", oneInWindow, range(40, 99)},
        {"all 100 older than the window: the last 60", old100, range(40, 99)},
        {"all 30 older than the window: all of them", points(30, 1h), range(0, 29)},
        {"a point exactly at the cut-off and one ahead of now", atCutoff, {1, 2}},
        {"three recent points among 500: exactly those", mixed, {497, 498, 499}},
        {"120 recent points: all", points(120, 0s), range(0, 119)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers(OverviewPagePresenter::windowedHistory(c.history, 120, kNow)), c.expected) << c.name;
    }
    // The window follows the chart window setting.
    EXPECT_EQ(OverviewPagePresenter::windowedHistory(points(120, 0s), 60, kNow).size(), 61u);
    EXPECT_EQ(OverviewPagePresenter::windowedHistory(points(700, 0s), 600, kNow).size(), 601u);
}

TEST(OverviewPagePresenter, SparklineWindowIsTheLastSixtyPoints) {
    EXPECT_EQ(numbers(OverviewPagePresenter::sparklineWindow(points(600, 0s))), range(540, 599));
    EXPECT_EQ(numbers(OverviewPagePresenter::sparklineWindow(points(12, 0s))), range(0, 11));
    EXPECT_TRUE(OverviewPagePresenter::sparklineWindow({}).empty());
}

TEST(OverviewPagePresenter, ScoreColours) {
    const struct {
        std::int64_t score;
        QColor color;
    } cases[] = {{100, VexoGlassTokens::success()}, {85, VexoGlassTokens::success()}, {84, VexoGlassTokens::warning()},
                 {60, VexoGlassTokens::warning()}, {59, VexoGlassTokens::danger()},  {5, VexoGlassTokens::danger()}};
    for (const auto& c : cases) EXPECT_EQ(OverviewPagePresenter::scoreColor(c.score), c.color) << c.score;
}

TEST(OverviewPagePresenter, SessionStripNeedsTwoSamples) {
    for (const auto& [count, shown] : {std::pair{0, false}, {1, false}, {2, true}, {300, true}}) {
        SessionTelemetrySummary summary;
        summary.sampleCount = count;
        EXPECT_EQ(OverviewPagePresenter::showsSessionStrip(summary), shown) << count;
    }
}

}  // namespace
}  // namespace vexo
