#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// A wall-clock instant.
using Date = std::chrono::system_clock::time_point;

/// Internet date-time text in UTC with a trailing "Z" and no fractional seconds,
/// e.g. "2026-03-01T12:30:05Z". Fractions of a second are dropped (rounded down).
std::string formatISO8601(Date date);

/// The same text with three digits of milliseconds before the "Z", e.g.
/// "2026-03-01T12:30:05.250Z". Finer fractions are dropped (rounded down).
std::string formatISO8601WithMilliseconds(Date date);

/// Reads "YYYY-MM-DDTHH:MM:SSZ" or "YYYY-MM-DDTHH:MM:SS±HH:MM". Any other form,
/// fractional seconds included, gives no value; so does an instant a Date cannot hold
/// (before 1677-09-21T00:12:44Z or after 2262-04-11T23:47:16Z). A leap second (":60") reads
/// as the first second of the next minute.
std::optional<Date> parseISO8601(std::string_view text);

/// Seconds since 1970 as a Date; beyond the range a Date can hold, the nearest limit
/// (NaN gives 1970).
Date dateFromUnixSeconds(double seconds);

/// Seconds since 1970 (with fraction).
double unixSeconds(Date date);

/// `to` minus `from` in seconds (with fraction), for any two Dates: exact to the nanosecond
/// while they lie within about 292 years of each other, where their difference fits a Date's
/// duration; beyond that (a stored date of 1700 against today) from their seconds since 1970,
/// never overflowing. Use it wherever a date from outside (a file, a peer) is subtracted.
double secondsBetween(Date from, Date to);

}  // namespace vexo
