/*
 * FanControlSettings maps a temperature to a target fan percent. Fixed modes return constants and
 * auto returns nothing. customCurve interpolates linearly between points taken from a copy of the
 * curve, stably sorted by temperature. The tests cover the default curve's values, unsorted and
 * duplicate temperatures, values held beyond the ends of the curve, NaN input, fresh point ids
 * from make(), and strict JSON decoding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/FanControlSettings.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

FanCurvePoint point(double celsius, double percent) {
    // Each point gets a random id, so two points with equal figures still compare unequal.
    return FanCurvePoint{UUID::random(), celsius, percent};
}

TEST(FanControlSettings, DefaultCurveInterpolatesBetweenItsPoints) {
    const FanControlSettings settings{FanControlMode::customCurve, FanControlSettings::defaultCurve()};
    // Below the first point and above the last, the percent is held at the end values, as 30 and
    // 95 show.
    const std::vector<std::pair<double, double>> expected = {{30, 25}, {45, 25},  {55, 37.5}, {72.5, 65},
                                                             {86, 90}, {92, 100}, {95, 100}};
    for (const auto& [celsius, percent] : expected) {
        ASSERT_TRUE(settings.targetPercent(celsius).has_value()) << celsius;
        EXPECT_DOUBLE_EQ(*settings.targetPercent(celsius), percent) << celsius;
    }
}

TEST(FanControlSettings, FixedModesIgnoreTheCurveAndAutoGivesNothing) {
    const std::vector<FanCurvePoint> empty;
    EXPECT_EQ((FanControlSettings{FanControlMode::auto_, empty}.targetPercent(80)), std::nullopt);
    EXPECT_EQ((FanControlSettings{FanControlMode::quiet, empty}.targetPercent(20)), 35);
    EXPECT_EQ((FanControlSettings{FanControlMode::balanced, empty}.targetPercent(20)), 55);
    EXPECT_EQ((FanControlSettings{FanControlMode::turbo, empty}.targetPercent(200)), 85);
    EXPECT_EQ((FanControlSettings{FanControlMode::maxCooling, empty}.targetPercent(-20)), 100);
    // An empty custom curve falls back to 50.
    EXPECT_EQ((FanControlSettings{FanControlMode::customCurve, empty}.targetPercent(70)), 50);
}

TEST(FanControlSettings, UnsortedAndDuplicateTemperaturesFollowTheStableOrder) {
    // Stored out of order: evaluation sorts a copy and leaves the stored curve alone.
    FanControlSettings settings{FanControlMode::customCurve, {point(80, 80), point(40, 20)}};
    // Between (40, 20) and (80, 80), 60 is halfway, so the result is 20 + 0.5 × 60 = 50.
    EXPECT_DOUBLE_EQ(*settings.targetPercent(60), 50);
    EXPECT_EQ(settings.curvePoints.front().temperatureCelsius, 80);

    // Equal temperatures keep their stored order.
    settings.curvePoints = {point(60, 40), point(60, 70)};
    EXPECT_EQ(settings.targetPercent(60), 40);  // first point wins at the low end
    settings.curvePoints = {point(60, 40), point(60, 70), point(50, 10)};
    EXPECT_EQ(settings.targetPercent(60), 70);  // 60 is the last temperature: last of the pair
    settings.curvePoints = {point(60, 40), point(60, 70), point(50, 10), point(90, 90)};
    EXPECT_EQ(settings.targetPercent(60), 40);  // the pair walk meets (50, first 60-point) first

    settings.curvePoints = {point(70, 33)};
    // A single point gives its percent at every temperature, below it, at it and above it.
    for (double t : {-10.0, 70.0, 200.0}) EXPECT_EQ(settings.targetPercent(t), 33);

    // A stored percent outside 0…100 comes through unchanged.
    settings.curvePoints = {point(40, 0), point(80, 140)};
    EXPECT_EQ(settings.targetPercent(100), 140);
    // A temperature that is not a number matches no pair.
    EXPECT_EQ(settings.targetPercent(std::nan("")), 140);
}

// make() builds a fresh default curve on each call. Settings equality includes the point ids, so
// the two differ only there; temperatures and percents match point by point.
TEST(FanControlSettings, DefaultCurveHasNewIdentifiersEveryTime) {
    const auto a = FanControlSettings::make(FanControlMode::auto_);
    const auto b = FanControlSettings::make(FanControlMode::auto_);
    ASSERT_EQ(a.curvePoints.size(), 4u);
    EXPECT_NE(a, b);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.curvePoints[i].temperatureCelsius, b.curvePoints[i].temperatureCelsius);
        EXPECT_EQ(a.curvePoints[i].fanPercent, b.curvePoints[i].fanPercent);
    }
}

// Encoding writes the mode as its raw string, and a percent of 120 round-trips without clamping.
// Decoding requires both top-level keys, the mode spelled in its exact case, every point key
// including fanPercent, and an id that parses as a UUID.
TEST(FanControlSettingsJSON, StrictKeysAndNoClampOnReading) {
    const FanControlSettings settings{FanControlMode::customCurve, {point(50, 120)}};
    const Json json = toJSON(settings);
    EXPECT_EQ(json["mode"], "customCurve");
    EXPECT_EQ(fromJSON<FanControlSettings>(json), settings);
    EXPECT_EQ(fromJSON<FanControlSettings>(Json::parse(R"({"mode": "auto", "curvePoints": []})")).mode,
              FanControlMode::auto_);

    const std::string id = UUID::random().uuidString();
    const std::vector<std::string> bad = {
        R"({"mode": "customCurve"})",
        R"({"curvePoints": []})",
        R"({"mode": "Auto", "curvePoints": []})",
        R"({"mode": "auto", "curvePoints": [{"id": ")" + id + R"(", "temperatureCelsius": 50}]})",
        R"({"mode": "auto", "curvePoints": [{"id": "x", "temperatureCelsius": 50, "fanPercent": 5}]})",
    };
    for (const auto& text : bad) {
        EXPECT_THROW(fromJSON<FanControlSettings>(Json::parse(text)), JSONDecodingError) << text;
    }
}

}  // namespace
}  // namespace vexo
