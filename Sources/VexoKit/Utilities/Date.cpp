/*
 * Converts wall-clock instants to and from UTC date-time text and seconds since 1970. Anything
 * outside the nanosecond clock's range is clamped or refused. Parsing checks every character by
 * its position, then validates the calendar date with std::chrono.
 */
#include "VexoKit/Utilities/Date.hpp"

#include <cmath>
#include <cstdio>

namespace vexo {

namespace {

// Reads exactly `count` ASCII digits at `pos`, with no sign. On failure `out` is left as it was.
bool readDigits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// The whole seconds a Date can hold.
constexpr std::chrono::sys_seconds earliestWholeSecond = std::chrono::ceil<std::chrono::seconds>(Date::min());
constexpr std::chrono::sys_seconds latestWholeSecond = std::chrono::floor<std::chrono::seconds>(Date::max());

}  // namespace

std::string formatISO8601(Date date) {
    using namespace std::chrono;
    // Flooring, not truncating, keeps instants before 1970 right: one nanosecond before 1970 falls
    // on 1969-12-31T23:59:59Z.
    const auto secs = floor<seconds>(date);
    const auto days = floor<std::chrono::days>(secs);
    const year_month_day ymd{days};
    const hh_mm_ss<seconds> tod{secs - days};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                  static_cast<int>(tod.seconds().count()));
    return buf;
}

std::string formatISO8601WithMilliseconds(Date date) {
    using namespace std::chrono;
    const auto millis = floor<milliseconds>(date);
    const auto secs = floor<seconds>(millis);
    std::string text = formatISO8601(secs);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>((millis - secs).count()));
    // Replaces the trailing 'Z' with the fraction and its own 'Z'.
    text.replace(text.size() - 1, 1, fraction);
    return text;
}

std::optional<Date> parseISO8601(std::string_view text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Shorter text cannot hold the 19 fixed characters plus a zone; the two accepted forms are 20
    // or 25 characters long.
    if (text.size() < 20) return std::nullopt;
    if (!readDigits(text, 0, 4, y) || text[4] != '-' || !readDigits(text, 5, 2, mo) || text[7] != '-' ||
        !readDigits(text, 8, 2, d) || (text[10] != 'T' && text[10] != 't') || !readDigits(text, 11, 2, h) ||
        text[13] != ':' || !readDigits(text, 14, 2, mi) || text[16] != ':' || !readDigits(text, 17, 2, s)) {
        return std::nullopt;
    }
    int offsetSeconds = 0;
    const std::string_view zone = text.substr(19);
    if (zone == "Z" || zone == "z") {
        offsetSeconds = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        int oh = 0, om = 0;
        if (!readDigits(zone, 1, 2, oh) || !readDigits(zone, 4, 2, om) || oh > 23 || om > 59) return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // The day is left to ymd.ok() below, which knows month lengths and leap years, so "2025-02-29"
    // gives no value.
    if (mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    // Whole seconds cannot overflow for four-digit years; the instant must then fit the clock's
    // own (nanosecond) range, roughly 1677 to 2262, before it is converted.
    const sys_seconds tp = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} - seconds{offsetSeconds};
    if (tp < earliestWholeSecond || tp > latestWholeSecond) return std::nullopt;
    return time_point_cast<system_clock::duration>(tp);
}

Date dateFromUnixSeconds(double seconds) {
    using namespace std::chrono;
    // NaN and both infinities give the epoch.
    if (!std::isfinite(seconds)) return Date{};
    // Beyond the clock's range the conversion would overflow: such a value stands at the limit.
    constexpr double limit = static_cast<double>(latestWholeSecond.time_since_epoch().count());
    if (seconds >= limit) return Date::max();
    if (seconds <= -limit) return Date::min();
    // The conversion to nanoseconds drops any finer fraction toward zero: 1.5 gives 1500000000 ns.
    return Date{duration_cast<system_clock::duration>(duration<double>(seconds))};
}

double unixSeconds(Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

double secondsBetween(Date from, Date to) {
    Date::rep difference = 0;
    // Dates in 1700 and 2026 differ by more nanoseconds than Date::rep holds. The subtraction then
    // overflows and the seconds path below is taken.
    if (!__builtin_sub_overflow(to.time_since_epoch().count(), from.time_since_epoch().count(), &difference)) {
        return std::chrono::duration<double>(Date::duration(difference)).count();
    }
    return unixSeconds(to) - unixSeconds(from);
}

}  // namespace vexo
