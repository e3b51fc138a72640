/*
 * Checks that the models' `make` functions clamp out-of-range inputs, and that decoding from JSON
 * keeps stored values exactly as written. Together they pin down one split: `make` applies the
 * limits, while `fromJSON` applies only type and shape checks. The last two tests cover the
 * charge-limit resume figure and the seven-key JSON form of `HardwareChargeLimitSettings`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VexoKesraCore/Models/AutomationRule.hpp"
#include "VexoKesraCore/Models/ChargeCoachSettings.hpp"
#include "VexoKesraCore/Models/FanCurvePoint.hpp"
#include "VexoKesraCore/Models/HardwareChargeLimitSettings.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

// The clamp ranges are visible in the expectations. The charge coach target is held to 50–98. Fan
// percent is held to 0–100, with NaN becoming 100, while temperature is left alone (−300 passes
// through). The charge limit is held to 50–95, the sailing delta to 2–15 and the heat ceiling to
// 32–48 °C, with NaN becoming 48. Rule durations have floors: sustained seconds at least 0 and
// cooldown at least 15.
TEST(ClampingInitialisers, LimitTheirValues) {
    EXPECT_EQ(ChargeCoachSettings::make(true, 30).targetPercent, 50);
    EXPECT_EQ(ChargeCoachSettings::make(true, 99).targetPercent, 98);
    EXPECT_EQ(ChargeCoachSettings::make(true, 50).targetPercent, 50);
    EXPECT_EQ(ChargeCoachSettings::make(false, 98).targetPercent, 98);

    const UUID id = UUID::random();
    EXPECT_EQ(FanCurvePoint::make(id, 60, 120).fanPercent, 100);
    EXPECT_EQ(FanCurvePoint::make(id, 60, -5).fanPercent, 0);
    EXPECT_EQ(FanCurvePoint::make(id, 60, test::kNaN).fanPercent, 100);
    EXPECT_EQ(FanCurvePoint::make(id, -300, 42), (FanCurvePoint{id, -300, 42}));

    const auto low = HardwareChargeLimitSettings::make(true, 30, 1, true, 60.0, true, false);
    EXPECT_EQ(low.limitPercent, 50);
    EXPECT_EQ(low.sailingDeltaPercent, 2);
    EXPECT_EQ(low.heatProtectionMaxCelsius, 48.0);
    EXPECT_TRUE(low.topUpToFullActive);
    EXPECT_FALSE(low.restoreOnQuit);
    const auto high = HardwareChargeLimitSettings::make(false, 100, 20, false, 20.0, false, true);
    EXPECT_EQ(high.limitPercent, 95);
    EXPECT_EQ(high.sailingDeltaPercent, 15);
    EXPECT_EQ(high.heatProtectionMaxCelsius, 32.0);
    EXPECT_EQ(HardwareChargeLimitSettings::make(false, 80, 5, true, test::kNaN, false, true).heatProtectionMaxCelsius,
              48.0);

    const auto action = AutomationActionKind::notifyOnly();
    const auto rule =
        AutomationRule::make(id, "r", true, AutomationTriggerKind::highCPUTemperature, 250, -5, 5, action);
    // Inputs −5 and 5 rise to their floors of 0 and 15, while the threshold of 250 is kept as
    // given.
    EXPECT_EQ(rule.sustainedSeconds, 0);
    EXPECT_EQ(rule.cooldownSeconds, 15);
    EXPECT_EQ(rule.threshold, 250);
    const auto nan =
        AutomationRule::make(id, "r", true, AutomationTriggerKind::highCPUUsage, 1, test::kNaN, test::kNaN, action);
    EXPECT_EQ(nan.sustainedSeconds, 0);
    EXPECT_EQ(nan.cooldownSeconds, 15);
    // A cooldown of 30 is above the 15-second floor, so it is kept.
    EXPECT_EQ(AutomationRule::make(id, "r", true, AutomationTriggerKind::lowBattery, 1, 7, 30, action).cooldownSeconds,
              30);
}

// Every value here would be clamped by `make`, yet decoding returns each one as stored.
TEST(ClampingInitialisers, DecodingTakesStoredValuesUnchanged) {
    EXPECT_EQ(fromJSON<ChargeCoachSettings>(Json::parse(R"({"isEnabled": true, "targetPercent": 40})")).targetPercent,
              40);
    EXPECT_EQ(fromJSON<FanCurvePoint>(Json::parse(R"({"id": ")" + UUID::random().uuidString() +
                                                  R"(", "temperatureCelsius": 50, "fanPercent": 120})"))
                  .fanPercent,
              120);
    const auto limit = fromJSON<HardwareChargeLimitSettings>(Json::parse(
        R"({"isEnabled": true, "limitPercent": 30, "sailingDeltaPercent": 1, "heatProtectionEnabled": true,
            "heatProtectionMaxCelsius": 60, "topUpToFullActive": false, "restoreOnQuit": true})"));
    EXPECT_EQ(limit.limitPercent, 30);
    EXPECT_EQ(limit.sailingDeltaPercent, 1);
    EXPECT_EQ(limit.heatProtectionMaxCelsius, 60);
    // 30 − 1 = 29 falls below the floor, so the resume point is 45.
    EXPECT_EQ(limit.sailingResumePercent(), 45);
    const auto rule = fromJSON<AutomationRule>(
        Json::parse(R"({"id": ")" + UUID::random().uuidString() +
                    R"(", "name": "n", "isEnabled": true, "trigger": "highCPUUsage", "threshold": 250,
            "sustainedSeconds": -1, "cooldownSeconds": 5, "action": {"notifyOnly": {}}})"));
    EXPECT_EQ(rule.sustainedSeconds, -1);
    EXPECT_EQ(rule.cooldownSeconds, 5);
}

// The resume point is limit − delta, but never below 45: for example 80 − 5 gives 75, while 55 −
// 15 = 40 rises to 45. The extreme cases expect saturation, not wraparound: kMax − (−10) stays at
// kMax, and kMin − 10 gives the floor.
TEST(HardwareChargeLimitSettings, SailingResumeHasAFloorOf45) {
    struct Case {
        std::int64_t limit, delta, expected;
    };
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    for (const Case c : {Case{80, 5, 75}, Case{95, 15, 80}, Case{50, 2, 48}, Case{60, 15, 45}, Case{55, 15, 45},
                         Case{kMax, -10, kMax}, Case{kMin, 10, 45}}) {
        HardwareChargeLimitSettings s{false, c.limit, c.delta, true, 38, false, true};
        EXPECT_EQ(s.sailingResumePercent(), c.expected) << c.limit << " - " << c.delta;
    }
}

// Decoding is strict: a missing key, a fractional integer field or a null boolean each throw
// `JSONDecodingError`. The encoded form must also round-trip to an equal value.
TEST(HardwareChargeLimitSettings, StrictJSONWithSevenKeys) {
    const HardwareChargeLimitSettings d{false, 80, 5, true, 38.0, false, true};
    const Json json = toJSON(d);
    EXPECT_EQ(json.size(), 7u);
    EXPECT_TRUE(json["limitPercent"].is_number_integer());
    EXPECT_EQ(fromJSON<HardwareChargeLimitSettings>(json), d);
    Json missing = json;
    missing.erase("restoreOnQuit");
    EXPECT_THROW(fromJSON<HardwareChargeLimitSettings>(missing), JSONDecodingError);
    Json fractional = json;
    fractional["limitPercent"] = 80.5;
    EXPECT_THROW(fromJSON<HardwareChargeLimitSettings>(fractional), JSONDecodingError);
    Json nulled = json;
    nulled["isEnabled"] = nullptr;
    EXPECT_THROW(fromJSON<HardwareChargeLimitSettings>(nulled), JSONDecodingError);
}

}  // namespace
}  // namespace vexo
