/*
 * Builds the list of sleep-blocking power assertions from the per-process dictionaries the source
 * returns. An assertion is kept only when its "AssertType" is in one of the two static type sets.
 * Kept assertions are then named, filtered and deduplicated by a pid:type:name key, and given an
 * active time measured against the clock passed at construction. The result is stable-sorted so
 * display-sleep blockers come first and, within each group, longer active times come first.
 */
#include "VexoKesraCore/Readers/PowerAssertionsReader.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <variant>

#include "VexoKesraCore/Readers/ReaderText.hpp"

namespace vexo {
namespace {

using Dictionary = platform::PowerAssertionSource::Dictionary;

// Returns null when the key is absent or holds a non-string alternative, so callers can fall back
// to a default.
const std::string* stringValue(const Dictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : std::get_if<std::string>(&found->second);
}

char lowerASCII(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive substring test that folds only ASCII letters; an empty needle matches any
// non-empty text, because std::search then returns the start.
bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return lowerASCII(a) == lowerASCII(b); }) != text.end();
}

}  // namespace

PowerAssertionsReader::PowerAssertionsReader(std::shared_ptr<platform::PowerAssertionSource> source, WallClock clock)
    : source_(std::move(source)), clock_(std::move(clock)) {}

// Function-local statics are built once on first call and shared by every reader; the transparent
// comparator lets lookups take string views.
const std::set<std::string, std::less<>>& PowerAssertionsReader::systemSleepBlockingTypes() {
    static const std::set<std::string, std::less<>> types{"PreventUserIdleSystemSleep", "NoIdleSleepAssertion",
                                                          "PreventSystemSleep", "SystemWillSleep"};
    return types;
}

const std::set<std::string, std::less<>>& PowerAssertionsReader::displaySleepBlockingTypes() {
    static const std::set<std::string, std::less<>> types{"PreventUserIdleDisplaySleep", "NoDisplaySleepAssertion"};
    return types;
}

std::vector<PowerAssertionEntry> PowerAssertionsReader::sample() const {
    const auto byProcess = source_->copyAssertionsByProcess();
    // No readable answer from the source gives an empty list rather than an error.
    if (!byProcess) return {};

    // The clock is read once, so every entry's active time is measured against the same instant.
    const Date now = clock_();
    std::vector<PowerAssertionEntry> result;
    std::set<std::string, std::less<>> seen;
    for (const auto& process : *byProcess) {
        const auto pid = static_cast<std::int32_t>(process.pid);
        for (const auto& assertion : process.assertions) {
            const std::string* typeValue = stringValue(assertion, "AssertType");
            // A missing or non-string type becomes the empty string, which is in neither set and
            // so is skipped just below.
            const std::string type = typeValue ? *typeValue : std::string();
            const bool preventsSystemSleep = systemSleepBlockingTypes().contains(type);
            const bool preventsDisplaySleep = displaySleepBlockingTypes().contains(type);
            if (!preventsSystemSleep && !preventsDisplaySleep) continue;

            const std::string* nameValue = stringValue(assertion, "Process Name");
            // Falls back to "PID <n>" when the name is missing; e.g. pid 312 gives "PID 312".
            const std::string processName = nameValue ? std::string(ReaderText::trimWhitespaceAndNewlines(*nameValue))
                                                      : "PID " + std::to_string(pid);
            const std::string* assertNameValue = stringValue(assertion, "AssertName");
            const std::string assertionName =
                assertNameValue ? std::string(ReaderText::trimWhitespaceAndNewlines(*assertNameValue)) : type;
            // Skips powerd's own display-on hold, matched case-insensitively inside the trimmed
            // assertion name.
            if (processName == "powerd" && containsIgnoringCase(assertionName, "Prevent sleep while display is on")) {
                continue;
            }

            // Repeats of the same pid, type and name keep only the first one seen; the key is also
            // stored in the entry.
            std::string key = std::to_string(pid) + ":" + type + ":" + assertionName;
            if (!seen.insert(key).second) continue;

            std::optional<double> activeSeconds;
            const auto start = assertion.find("AssertStartWhen");
            const auto timedOut = assertion.find("AssertionTrueTimedOut");
            // A start date gives elapsed seconds, clamped at 0 for a start in the future;
            // otherwise a positive timeout value is used; with neither, the time stays empty.
            if (start != assertion.end() && std::holds_alternative<Date>(start->second)) {
                activeSeconds =
                    std::max(0.0, std::chrono::duration<double>(now - std::get<Date>(start->second)).count());
            } else if (timedOut != assertion.end() && std::holds_alternative<double>(timedOut->second) &&
                       std::get<double>(timedOut->second) > 0) {
                activeSeconds = std::get<double>(timedOut->second);
            }

            result.push_back({std::move(key), pid, processName, type, assertionName, preventsSystemSleep,
                              preventsDisplaySleep, activeSeconds});
        }
    }
    // Stable sort keeps source order among ties; a missing active time sorts as 0, so within one
    // group 30 s, none and 5 s order as 30, 5, none.
    std::stable_sort(result.begin(), result.end(), [](const PowerAssertionEntry& a, const PowerAssertionEntry& b) {
        if (a.preventsDisplaySleep != b.preventsDisplaySleep) return a.preventsDisplaySleep;
        return a.activeSeconds.value_or(0) > b.activeSeconds.value_or(0);
    });
    return result;
}

}  // namespace vexo
