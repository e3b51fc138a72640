/*
 * Exercises the JSON coding layer's rules. Integer decoding refuses values outside the target
 * width, fractions, strings and booleans. Encoding throws on non-finite doubles. Date text is
 * whole-second UTC, limited to what a 64-bit nanosecond clock holds, and secondsBetween spans that
 * whole clock. UUID and enum text round-trip, and JSONObjectReader tells required, optional and
 * defaulted fields apart. Each test builds input with Json::parse or Json and checks either the
 * decoded value or the JSONDecodingError or JSONEncodingError thrown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

enum class Shade { light, dark };

}  // namespace

// The specialization has to sit in namespace vexo, outside the anonymous one, because it
// specializes the kit's EnumTraits template; its cases array is the name table that toJSON,
// fromJSON and allCases read.
template <>
struct EnumTraits<Shade> {
    static constexpr std::array cases{EnumCase<Shade>{Shade::light, "light"}, EnumCase<Shade>{Shade::dark, "dark"}};
};

namespace {

TEST(JSONCoding, IntegerWidthsAreStrict) {
    EXPECT_EQ(fromJSON<std::int32_t>(Json::parse("2147483647")), 2147483647);
    // 2147483648 is one past the int32 maximum, so the decode throws rather than wrapping to a
    // negative value.
    EXPECT_THROW(fromJSON<std::int32_t>(Json::parse("2147483648")), JSONDecodingError);
    EXPECT_THROW(fromJSON<std::uint8_t>(Json::parse("256")), JSONDecodingError);
    // A negative number never fits an unsigned type; the same text "-1" decodes to int64 on the
    // next line.
    EXPECT_THROW(fromJSON<std::uint64_t>(Json::parse("-1")), JSONDecodingError);
    EXPECT_EQ(fromJSON<std::int64_t>(Json::parse("-1")), -1);
    EXPECT_EQ(fromJSON<std::uint64_t>(Json::parse("18446744073709551615")), std::numeric_limits<std::uint64_t>::max());
    // No coercion: a fraction, a quoted number and a boolean all fail as integers, while an
    // integer literal is accepted as a double.
    EXPECT_THROW(fromJSON<std::int64_t>(Json::parse("12.5")), JSONDecodingError);
    EXPECT_THROW(fromJSON<std::int64_t>(Json::parse("\"12\"")), JSONDecodingError);
    EXPECT_THROW(fromJSON<std::int64_t>(Json::parse("true")), JSONDecodingError);
    EXPECT_DOUBLE_EQ(fromJSON<double>(Json::parse("12")), 12.0);
}

TEST(JSONCoding, NonFiniteNumbersFailTheEncode) {
    EXPECT_THROW(toJSON(std::nan("")), JSONEncodingError);
    EXPECT_THROW(toJSON(std::numeric_limits<double>::infinity()), JSONEncodingError);
    JSONObjectWriter writer;
    // A present optional<double> goes through the same finiteness check in
    // JSONObjectWriter::field.
    EXPECT_THROW(writer.field("x", std::optional<double>(-std::numeric_limits<double>::infinity())), JSONEncodingError);
}

TEST(JSONCoding, DatesAreWholeSecondUTC) {
    // The 0.75 s fraction is dropped on encoding, so the text ends in whole seconds with Z.
    const Date date = dateFromUnixSeconds(1767225600.75);  // 2026-01-01T00:00:00.75Z
    EXPECT_EQ(toJSON(date), "2026-01-01T00:00:00Z");
    // The +03:00 offset is subtracted: 03:00 local at +03:00 is 00:00 UTC, the instant 1767225600.
    EXPECT_EQ(fromJSON<Date>(Json("2026-01-01T03:00:00+03:00")), dateFromUnixSeconds(1767225600));
    // The decode rejects fractional seconds, a space instead of T, a day the month lacks, free
    // text and an empty string.
    for (const char* bad : {"2026-01-01T00:00:00.5Z", "2026-01-01 00:00:00Z", "2026-02-30T00:00:00Z", "yesterday", ""}) {
        EXPECT_THROW(fromJSON<Date>(Json(bad)), JSONDecodingError) << bad;
    }
}

TEST(JSONCoding, DatesAtAndBeyondTheClockRange) {
    // A Date counts nanoseconds in 64 bits: 1677-09-21T00:12:43.145224192Z to
    // 2262-04-11T23:47:16.854775807Z. Text outside that range fails the decode; nothing wraps.
    struct Case {
        const char* text;
        std::optional<std::int64_t> unixSeconds;  // absent: the decode fails
    };
    // 2^63−1 ns is 9223372036.854775807 s, so whole second 9223372036 is the last inside the range
    // and the next one fails. The offset rows show the limit applies after the offset is removed.
    // A leap second :60 reads as the next second, 1483228800. A −23:59 offset adds 23·3600+59·60
    // s, while +24:00 and second 61 are refused.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2262-04-11T23:47:16Z", 9223372036},
        {"2262-04-11T23:47:17Z", std::nullopt},
        {"2262-04-12T01:47:16+02:00", 9223372036},
        {"2262-04-11T22:47:17-01:00", std::nullopt},
        {"1677-09-21T00:12:44Z", -9223372036},
        {"1677-09-21T00:12:43Z", std::nullopt},
        {"1677-09-20T23:12:44-01:00", -9223372036},
        {"1677-09-21T01:12:43+01:00", std::nullopt},
        {"9999-12-31T23:59:59Z", std::nullopt},
        {"0000-01-01T00:00:00Z", std::nullopt},
        {"0001-01-01T00:00:00+23:59", std::nullopt},
        {"2016-12-31T23:59:60Z", 1483228800},
        {"2016-12-31T23:59:60+00:00", 1483228800},
        {"2026-06-30T23:59:59-23:59", 1782863999 + 23 * 3600 + 59 * 60},
        {"2026-01-01T00:00:00+24:00", std::nullopt},
        {"2026-01-01T00:00:61Z", std::nullopt},
    };
    for (const Case& c : cases) {
        if (!c.unixSeconds) {
            EXPECT_THROW(fromJSON<Date>(Json(c.text)), JSONDecodingError) << c.text;
            continue;
        }
        const Date decoded = fromJSON<Date>(Json(c.text));
        EXPECT_EQ(decoded, Date{std::chrono::seconds{*c.unixSeconds}}) << c.text;
        // What was decoded encodes to text that decodes to the same instant.
        EXPECT_EQ(fromJSON<Date>(toJSON(decoded)), decoded) << c.text;
    }
}

TEST(JSONCoding, SecondsOutsideTheClockRangeStandAtItsLimits) {
    // Out-of-range seconds clamp to the clock's limits, whereas infinity yields a
    // default-constructed Date.
    EXPECT_EQ(dateFromUnixSeconds(1e300), Date::max());
    EXPECT_EQ(dateFromUnixSeconds(-1e300), Date::min());
    EXPECT_EQ(dateFromUnixSeconds(std::numeric_limits<double>::infinity()), Date{});
    // 9223372035 s lies just inside the range, so it survives the round trip to within 1 ms.
    EXPECT_NEAR(unixSeconds(dateFromUnixSeconds(9223372035.0)), 9223372035.0, 1e-3);
}

TEST(JSONCoding, SecondsBetweenAnyTwoDatesNeverOverflow) {
    // Dates a file may hold (1700, the clock's limits) lie more than 292 years from today: their
    // difference in nanoseconds does not fit 64 bits, so it is taken from their seconds instead.
    const Date today = *parseISO8601("2026-12-12T12:00:00Z");
    const Date y1700 = *parseISO8601("1700-01-01T00:00:00Z");
    const Date y2262 = *parseISO8601("2262-04-11T23:47:16Z");
    struct Case {
        Date from, to;
        double seconds;
        double tolerance;
    };
    // Rows with tolerance 0 stay within the nanosecond range and must be exact: 350 ms gives 0.35
    // and a reversed 1 ns gives −1e-9. The wider spans, up to the full clock in either order, are
    // compared loosely.
    const Case cases[] = {
        {today, today + std::chrono::milliseconds(350), 0.35, 0},  // exact within the range
        {today + std::chrono::nanoseconds(1), today, -1e-9, 0},
        {y1700, today, unixSeconds(today) - unixSeconds(y1700), 1e-6},
        {today, y1700, unixSeconds(y1700) - unixSeconds(today), 1e-6},
        {y1700, y2262, unixSeconds(y2262) - unixSeconds(y1700), 1e-6},
        {Date::min(), Date::max(), unixSeconds(Date::max()) - unixSeconds(Date::min()), 1e-3},
        {Date::max(), Date::min(), unixSeconds(Date::min()) - unixSeconds(Date::max()), 1e-3},
    };
    for (const Case& c : cases) {
        const double seconds = secondsBetween(c.from, c.to);
        if (c.tolerance == 0) {
            EXPECT_EQ(seconds, c.seconds);
        } else {
            EXPECT_NEAR(seconds, c.seconds, c.tolerance);
        }
    }
    // 326·365·86400 ≈ 1.03e10 s, which is more than the ≈9.22e9 s that 2^63 ns holds, so a
    // nanosecond subtraction would have overflowed here.
    EXPECT_GT(secondsBetween(y1700, today), 326 * 365.0 * 86'400);
}

TEST(JSONCoding, UUIDTextIsUpperCaseAndReadsEitherCase) {
    const auto id = UUID::random();
    const std::string text = id.uuidString();
    ASSERT_EQ(text.size(), 36u);
    // Index 14 is the UUID version digit; UUID::random gives version 4.
    EXPECT_EQ(text[14], '4');
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
    std::string lower = text;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(fromJSON<UUID>(Json(lower)), id);
    EXPECT_THROW(fromJSON<UUID>(Json("not-a-uuid")), JSONDecodingError);
    EXPECT_NE(UUID::random(), UUID::random());
}

TEST(JSONCoding, EnumerationsAreExactAndCaseSensitive) {
    EXPECT_EQ(toJSON(Shade::dark), "dark");
    EXPECT_EQ(fromJSON<Shade>(Json("light")), Shade::light);
    // Matching is exact, so "Light" with a capital is refused.
    EXPECT_THROW(fromJSON<Shade>(Json("Light")), JSONDecodingError);
    EXPECT_EQ(allCases<Shade>().size(), 2u);
}

TEST(JSONCoding, ObjectReaderDistinguishesRequiredOptionalAndTolerant) {
    const Json doc = Json::parse(R"({"a": 1, "b": null, "extra": "ignored"})");
    JSONObjectReader reader(doc);
    EXPECT_EQ(reader.required<std::int64_t>("a"), 1);
    // A null counts as absent for required, but optional maps it to nullopt, and value falls back
    // to its default for a missing key. The unknown "extra" key causes no error, and a non-object
    // throws in the constructor.
    EXPECT_THROW(reader.required<std::int64_t>("b"), JSONDecodingError);
    EXPECT_THROW(reader.required<std::int64_t>("c"), JSONDecodingError);
    EXPECT_EQ(reader.optional<std::int64_t>("b"), std::nullopt);
    EXPECT_EQ(reader.value<std::int64_t>("c", 7), 7);
    EXPECT_THROW(JSONObjectReader(Json::array()), JSONDecodingError);
}

}  // namespace
}  // namespace vexo
