/*
 * Turns one run of the per-process network tool into ranked per-process rates. parseNettopCSV
 * splits the output on ASCII and Unicode line breaks, reads "name.pid,in,out" fields and keeps the
 * last counters per pid in first-seen order. sample throttles runs by minRefreshSeconds and diffs
 * the new cumulative counters against those of the previous successful run. It then stores the new
 * counters and timestamp and ranks the kept entries with the tolerant merge sort. The mutex guards
 * previousCounters_, previousTimestamp_ and lastEntries_; the tool run and the parsing happen with
 * it released.
 */
#include "VexoKesraCore/Readers/ProcessNetworkReader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace vexo {
namespace {

std::string_view trimSpacesAndTabs(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Parses an unsigned decimal count, allowing surrounding spaces or tabs and one leading '+';
// empty, partly numeric or overflowing text gives 0, e.g. " +42 " gives 42 and "42k" gives 0.
std::uint64_t readCounter(std::string_view field) {
    field = trimSpacesAndTabs(field);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    std::uint64_t value = 0;
    const auto parsed = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || parsed.ec != std::errc{} || parsed.ptr != field.data() + field.size()) return 0;
    return value;
}

/// Line breaks: LF, VT, FF, CR, and NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR in UTF-8.
std::size_t lineBreakLength(std::string_view text, std::size_t at) {
    // Returns the byte length of the break starting at `at`, or 0; only the lead bytes 0xC2 and
    // 0xE2 can begin a multi-byte break, so other bytes skip the prefix checks.
    const char c = text[at];
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
    if (c != '\xC2' && c != '\xE2') return 0;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("\xC2\x85")) return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
    return 0;
}

// Clamps at the maximum instead of wrapping, so two huge totals still compare as large.
std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

/// Whether `a` ranks before `b`: by total rate when the rates differ by more than 1 B/s, else by
/// total bytes. The rate tolerance makes this no strict weak ordering, so it drives a merge sort
/// of our own rather than a library sort.
bool ranksBefore(const ProcessNetworkEntry& a, const ProcessNetworkEntry& b) {
    // Example: rates of 100.4 and 100.9 differ by only 0.5, so the entry with more total bytes
    // ranks first even if its rate is lower.
    const double rateA = a.downloadBytesPerSec + a.uploadBytesPerSec;
    const double rateB = b.downloadBytesPerSec + b.uploadBytesPerSec;
    if (std::abs(rateA - rateB) > 1) return rateA > rateB;
    return saturatingSum(a.totalInBytes, a.totalOutBytes) > saturatingSum(b.totalInBytes, b.totalOutBytes);
}

/// Stable merge sort: an element of the right half goes first only when it ranks strictly before.
void mergeSort(std::vector<ProcessNetworkEntry>& items) {
    if (items.size() < 2) return;
    std::vector<ProcessNetworkEntry> buffer;
    buffer.reserve(items.size());
    // Bottom-up passes: adjacent runs of `width` are merged into buffer, which is then swapped in,
    // and width doubles until one run covers all; e.g. 5 items take passes of width 1, 2 and 4.
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        buffer.clear();
        for (std::size_t left = 0; left < items.size(); left += 2 * width) {
            const std::size_t middle = std::min(left + width, items.size());
            const std::size_t right = std::min(left + 2 * width, items.size());
            std::size_t i = left;
            std::size_t j = middle;
            while (i < middle && j < right) {
                // On a tie the left element is taken, which keeps the earlier entry first and
                // makes the sort stable.
                if (ranksBefore(items[j], items[i])) {
                    buffer.push_back(std::move(items[j++]));
                } else {
                    buffer.push_back(std::move(items[i++]));
                }
            }
            while (i < middle) buffer.push_back(std::move(items[i++]));
            while (j < right) buffer.push_back(std::move(items[j++]));
        }
        // After the swap, buffer holds the moved-from elements; it is cleared at the start of the
        // next pass.
        items.swap(buffer);
    }
}

}  // namespace

ProcessNetworkReader::ProcessNetworkReader(std::shared_ptr<platform::NettopRunner> runner, MonotonicClock clock)
    : runner_(std::move(runner)), clock_(std::move(clock)) {}

ProcessNetworkReader::Counters ProcessNetworkReader::parseNettopCSV(std::string_view text) {
    Counters counters;
    std::unordered_map<std::int32_t, std::size_t> positions;  // process → its place in `counters`
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // `<=` lets a final line with no trailing break be read; text ending on a break yields one
    // extra empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = start;
        std::size_t breakLength = 0;
        while (end < text.size() && (breakLength = lineBreakLength(text, end)) == 0) ++end;
        const std::string_view line = trimSpacesAndTabs(text.substr(start, end - start));
        // After a break, skips its full byte length; at the end of the text, steps one past the
        // size to end the loop.
        start = end + (end < text.size() ? breakLength : 1);

        // Empty lines and the header, which starts with a comma, are skipped.
        if (line.empty() || line.front() == ',') continue;
        fields.clear();
        // Splits on every comma and keeps empty fields, so a trailing comma yields an empty last
        // field.
        for (std::size_t from = 0;;) {
            const auto comma = line.find(',', from);
            fields.push_back(
                line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        // Needs at least the label, bytes in and bytes out.
        if (fields.size() < 3) continue;

        const std::string_view label = fields[0];
        // The pid follows the last dot, so names containing dots stay whole; e.g.
        // "com.app.Helper.812" gives the name "com.app.Helper" and pid 812.
        const auto dot = label.rfind('.');
        if (dot == std::string_view::npos) continue;
        const std::string_view pidText = label.substr(dot + 1);
        std::int32_t pid = 0;
        const auto parsed = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
        // Rejects pids that are empty, out of range, followed by other text, or below 1; a
        // negative value parses and is then dropped by the last test.
        if (pidText.empty() || parsed.ec != std::errc{} || parsed.ptr != pidText.data() + pidText.size() || pid < 1) {
            continue;
        }
        const std::string_view name = trimSpacesAndTabs(label.substr(0, dot));
        if (name.empty()) continue;

        CounterSample sample{readCounter(fields[1]), readCounter(fields[2]), std::string(name)};
        // A repeated pid overwrites the counters and name in its first slot, so the order stays
        // that of first appearance.
        if (const auto [slot, inserted] = positions.try_emplace(pid, counters.size()); inserted) {
            counters.emplace_back(pid, std::move(sample));
        } else {
            counters[slot->second].second = std::move(sample);
        }
    }
    return counters;
}

// Clamps the limit into [0, size], so a negative limit gives nothing and a large one gives every
// cached entry; callers must hold lock_.
std::vector<ProcessNetworkEntry> ProcessNetworkReader::firstEntries(std::int64_t limit) const {
    const auto count =
        static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(lastEntries_.size())));
    return {lastEntries_.begin(), lastEntries_.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::vector<ProcessNetworkEntry> ProcessNetworkReader::sample(std::int64_t limit, double minRefreshSeconds) {
    // The clock is read here for the throttle check and again after the run, so rates use the time
    // the counters were taken.
    const auto now = clock_();
    {
        std::lock_guard guard(lock_);
        // Inside the refresh window the cached ranking is returned without running the tool; a
        // first call always runs it.
        if (previousTimestamp_ &&
            std::chrono::duration<double>(now - *previousTimestamp_).count() < minRefreshSeconds) {
            return firstEntries(limit);
        }
    }

    const auto output = runner_->runOneShot();
    // A failed run leaves the counters and timestamp untouched, so the next success is measured
    // against the last good run.
    if (!output) {
        std::lock_guard guard(lock_);
        return firstEntries(limit);
    }
    Counters counters = parseNettopCSV(*output);
    const auto sampleTime = clock_();

    std::lock_guard guard(lock_);
    // With no earlier timestamp, `since` is 0 and every rate stays 0.
    const double since =
        previousTimestamp_ ? std::chrono::duration<double>(sampleTime - *previousTimestamp_).count() : 0.0;
    std::vector<ProcessNetworkEntry> kept;
    for (const auto& [pid, counter] : counters) {
        double download = 0;
        double upload = 0;
        // Gaps of 0.2 s or less give rates of 0, and a counter that went down gives 0 for that
        // direction; e.g. 5000 to 15000 bytes in over 2 s gives 5000 B/s.
        if (since > 0.2) {
            if (const auto old = previousCounters_.find(pid); old != previousCounters_.end()) {
                if (counter.bytesIn >= old->second.bytesIn) {
                    download = static_cast<double>(counter.bytesIn - old->second.bytesIn) / since;
                }
                if (counter.bytesOut >= old->second.bytesOut) {
                    upload = static_cast<double>(counter.bytesOut - old->second.bytesOut) / since;
                }
            }
        }
        // Processes with zero totals and no rate above 1 B/s are left out of the ranking but are
        // still remembered below.
        if (download > 1 || upload > 1 || counter.bytesIn != 0 || counter.bytesOut != 0) {
            kept.push_back(
                ProcessNetworkEntry::make(pid, counter.name, download, upload, counter.bytesIn, counter.bytesOut));
        }
    }
    // The previous counters are replaced wholesale, so a pid absent from this run has no baseline
    // on the next one.
    previousCounters_.clear();
    for (auto& [pid, counter] : counters) previousCounters_.emplace(pid, std::move(counter));
    previousTimestamp_ = sampleTime;
    mergeSort(kept);
    lastEntries_ = std::move(kept);
    return firstEntries(limit);
}

}  // namespace vexo
