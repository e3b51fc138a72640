#include "VexoKesraCore/Services/TelemetryBlackboxStore.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <string_view>
#include <system_error>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {

namespace {

/// Why a file some of whose lines are no records of ours is moved aside: how many lines did not
/// decode, and whether its start was left unread.
std::string unreadableLines(std::size_t foreignLines, bool unreadStart) {
    std::string reason;
    if (foreignLines > 0) {
        reason = "holds " + std::to_string(foreignLines) +
                 (foreignLines == 1 ? " line that is not a blackbox record" : " lines that are not blackbox records");
    }
    if (unreadStart) {
        reason += (reason.empty() ? "is" : " and is");
        reason += " longer than a blackbox file (only its last " +
                  std::to_string(TelemetryBlackboxStore::maxReadBytes) + " bytes were read)";
    }
    return reason;
}

std::string encodeLine(const BlackboxMinuteRecord& record) {
    try {
        return JSONText::dump(toJSON(record));
    } catch (const std::exception&) {
        // A number that is not finite: the line is left out. (A name that is not valid UTF-8 is
        // written with U+FFFD where it is ill-formed.)
        return {};
    }
}

/// The record of a line; none for a torn line, one that is not UTF-8, or one of another layout
/// (an older or newer build's).
std::optional<BlackboxMinuteRecord> decodeLine(std::string_view line) {
    if (!UTF8::isValid(line)) return std::nullopt;
    try {
        return fromJSON<BlackboxMinuteRecord>(Json::parse(line));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void TelemetryBlackboxStore::MinuteAccumulator::fold(const SystemKesraSnapshot& s) {
    sampleCount += 1;
    const double cpu = s.cpu.totalPercent();
    cpuSum += cpu;
    if (cpu >= cpuPeak) cpuPeak = cpu;
    memSum += s.memory.usedPercent();
    if (const auto celsius = s.thermal.headlineCelsius()) {
        tempSum += *celsius;
        tempCount += 1;
        tempPeak = tempPeak ? std::max(*tempPeak, *celsius) : *celsius;
    }
    if (const auto rpm = s.thermal.maxFanRPM()) fanPeak = fanPeak ? std::max(*fanPeak, *rpm) : *rpm;
    if (const auto watts = s.systemPowerWatts()) {
        wattsSum += *watts;
        wattsCount += 1;
    }
    if (s.battery.hasBattery) {
        lastBatteryPercent = s.battery.chargePercent;
        lastPluggedIn = s.battery.isPluggedIn;
    }
    worstThermalState = std::max(worstThermalState, s.thermal.systemState);
    if (!s.topCPUProcesses.empty() && s.topCPUProcesses.front().cpuPercent >= topCulpritCPU) {
        topCulpritName = s.topCPUProcesses.front().name;
        topCulpritCPU = s.topCPUProcesses.front().cpuPercent;
    }
    if (!s.topMemoryProcesses.empty() && s.topMemoryProcesses.front().memoryBytes >= topRAMBytes) {
        topRAMName = s.topMemoryProcesses.front().name;
        topRAMBytes = s.topMemoryProcesses.front().memoryBytes;
    }
}

BlackboxMinuteRecord TelemetryBlackboxStore::MinuteAccumulator::buildRecord(Date at) const {
    const auto n = static_cast<double>(std::max<std::int64_t>(sampleCount, 1));
    return BlackboxMinuteRecord{
        .id = UUID::random(),
        .timestamp = at,
        .avgCPUPercent = cpuSum / n,
        .peakCPUPercent = cpuPeak,
        .avgMemoryPercent = memSum / n,
        .avgTempCelsius = tempCount >= 1 ? std::optional(tempSum / static_cast<double>(tempCount)) : std::nullopt,
        .peakTempCelsius = tempPeak,
        .maxFanRPM = fanPeak,
        .avgWatts = wattsCount >= 1 ? std::optional(wattsSum / static_cast<double>(wattsCount)) : std::nullopt,
        .batteryPercent = lastBatteryPercent,
        .isPluggedIn = lastPluggedIn,
        .thermalState = worstThermalState,
        .topCulpritName = topCulpritName,
        .topCulpritCPUPercent = topCulpritName ? std::optional(topCulpritCPU) : std::nullopt,
        .topRAMName = topRAMName,
        .topRAMBytes = topRAMName ? std::optional(topRAMBytes) : std::nullopt,
    };
}

TelemetryBlackboxStore::TelemetryBlackboxStore(std::optional<std::filesystem::path> fileURL,
                                               double bucketDurationSeconds, ClockPair clock,
                                               std::shared_ptr<platform::ClockSynchronisation> synchronisation,
                                               std::shared_ptr<VexoAppLogger> logger)
    : fileURL_(fileURL ? std::move(*fileURL) : AppDirectories::productDirectory() / "blackbox-24h.jsonl"),
      bucketDurationSeconds_(std::isnan(bucketDurationSeconds)
                                 ? shortestBucketSeconds
                                 : std::max(bucketDurationSeconds, shortestBucketSeconds)),
      clock_(std::move(clock)),
      wallClockTrust_(std::move(synchronisation)),
      unreadableFile_(fileURL_, std::move(logger), "blackbox") {
    loadFromDisk();
}

void TelemetryBlackboxStore::loadFromDisk() {
    // Only the last records are kept as the file is read: whatever its size, no more than the
    // records kept are ever held, and the file is never in memory whole, nor read past its last
    // `maxReadBytes`. None is pruned by age here: the wall clock is the only measure of their
    // age, and at start-up it may still be hours off (see the class comment).
    const ClockPair::Reading loadedAt = clock_.now();
    std::deque<StoredRecord> loaded;
    std::size_t foreignLines = 0;
    FileContents::SkippedLines skipped;
    const auto error = FileContents::readLines(
        fileURL_, maxLineBytes,
        [&](std::string_view line) {
            if (line.empty()) return true;
            auto record = decodeLine(line);
            if (!record) {
                foreignLines += 1;
                return true;
            }
            std::string encoded = encodeLine(*record);
            loaded.push_back(StoredRecord{std::move(*record), std::move(encoded)});
            if (loaded.size() > maxRecords) loaded.pop_front();
            return true;
        },
        &skipped, maxReadBytes);
    foreignLines += skipped.overlong;
    std::optional<std::string> unusable;
    if (error && error != std::errc::no_such_file_or_directory) {
        unusable = UnreadableFileKeeper::readFailure(error);
    } else if (foreignLines > 0 || skipped.unreadStart) {
        unusable = unreadableLines(foreignLines, skipped.unreadStart);
    }
    if (unusable) {
        // What could not be read is still in the file: it is moved aside before it is replaced.
        std::lock_guard fileGuard(fileLock_);
        unreadableFile_.mark(std::move(*unusable));
    }
    std::lock_guard guard(lock_);
    records_.assign(std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
    observeLocked(loadedAt);
}

void TelemetryBlackboxStore::observeLocked(ClockPair::Reading reading) {
    wallClockTrust_.observe(reading);
    // A wall reading at the end of a Date's range: no lead can be told from it.
    if (const auto lead = reading.wallLead()) wallLead_ = std::min(wallLead_, *lead);
}

bool TelemetryBlackboxStore::wallClockTrustedLocked(ClockPair::Reading latest) {
    if (wallClockTrust_.isTrusted()) return true;
    if (!wallClockTrust_.earn(latest.steady)) return false;
    // The lead is taken afresh from the clock now trusted: the least one seen before may be that
    // of a clock that read behind at start-up and has been set right since. It is the lesser of
    // the latest reading and one taken after the system's answer, so that a step the time service
    // made as it synchronised the clock, after the latest reading was taken, is in it.
    wallLead_ = Date::duration::max();
    observeLocked(latest);
    observeLocked(clock_.now());
    return true;
}

double TelemetryBlackboxStore::ageLocked(const StoredRecord& stored, SteadyTime now) const {
    if (stored.writtenAt) return secondsBetween(*stored.writtenAt, now);
    const auto steady = std::chrono::duration_cast<Date::duration>(now.time_since_epoch()).count();
    Date::rep wallNow = 0;
    if (__builtin_add_overflow(steady, wallLead_.count(), &wallNow)) {
        wallNow = wallLead_.count() < 0 ? Date::duration::min().count() : Date::duration::max().count();
    }
    return secondsBetween(stored.record.timestamp, Date(Date::duration(wallNow)));
}

void TelemetryBlackboxStore::appendLocked(BlackboxMinuteRecord record, ClockPair::Reading writtenAt,
                                          bool mayPruneEarlierRuns) {
    observeLocked(writtenAt);
    std::string line = encodeLine(record);
    records_.push_back(StoredRecord{std::move(record), std::move(line), writtenAt.steady});
    pruneLocked(writtenAt.steady, mayPruneEarlierRuns && wallClockTrustedLocked(writtenAt));
}

void TelemetryBlackboxStore::pruneLocked(SteadyTime now, bool earlierRunsToo) {
    if (earlierRunsToo) {
        std::erase_if(records_, [&](const StoredRecord& stored) { return ageLocked(stored, now) > retentionSeconds; });
        if (records_.size() > maxRecords) {
            records_.erase(records_.begin(),
                           records_.begin() + static_cast<std::ptrdiff_t>(records_.size() - maxRecords));
        }
        return;
    }
    std::erase_if(records_, [&](const StoredRecord& stored) {
        return stored.writtenAt && secondsBetween(*stored.writtenAt, now) > retentionSeconds;
    });
    // This run's records follow those read from the file: the oldest of them beyond their own 1440 go.
    const auto ofThisRun = std::find_if(records_.begin(), records_.end(),
                                        [](const StoredRecord& stored) { return stored.writtenAt.has_value(); });
    const auto count = static_cast<std::size_t>(records_.end() - ofThisRun);
    if (count > maxRecords) records_.erase(ofThisRun, ofThisRun + static_cast<std::ptrdiff_t>(count - maxRecords));
}

std::optional<BlackboxMinuteRecord> TelemetryBlackboxStore::ingest(const SystemKesraSnapshot& snapshot,
                                                                   SteadyTime sampledAt) {
    std::optional<BlackboxMinuteRecord> closed;
    {
        std::lock_guard guard(lock_);
        if (!accumulator_) accumulator_ = MinuteAccumulator{.startedAt = sampledAt};
        accumulator_->fold(snapshot);
        if (secondsBetween(accumulator_->startedAt, sampledAt) >= bucketDurationSeconds_) {
            closed = accumulator_->buildRecord(snapshot.timestamp);
            appendLocked(*closed, {snapshot.timestamp, sampledAt}, true);
            accumulator_ = MinuteAccumulator{.startedAt = sampledAt};
        } else {
            observeLocked({snapshot.timestamp, sampledAt});
        }
    }
    if (closed) persistSnapshotToDisk();
    return closed;
}

void TelemetryBlackboxStore::flushPending() {
    flush(true);
}

void TelemetryBlackboxStore::flushAtQuit() {
    flush(false);
}

void TelemetryBlackboxStore::flush(bool mayPruneEarlierRuns) {
    {
        std::lock_guard guard(lock_);
        std::optional<MinuteAccumulator> open = std::move(accumulator_);
        accumulator_.reset();
        if (!open || open->sampleCount < 1) return;
        const ClockPair::Reading now = clock_.now();
        appendLocked(open->buildRecord(now.wall), now, mayPruneEarlierRuns);
    }
    persistSnapshotToDisk();
}

std::vector<BlackboxMinuteRecord> TelemetryBlackboxStore::allRecords() const {
    std::lock_guard guard(lock_);
    std::vector<BlackboxMinuteRecord> out;
    out.reserve(records_.size());
    for (const auto& stored : records_) out.push_back(stored.record);
    return out;
}

void TelemetryBlackboxStore::clear() {
    {
        std::lock_guard guard(lock_);
        records_.clear();
        accumulator_.reset();
    }
    std::lock_guard fileGuard(fileLock_);
    // An unreadable file that cannot be moved aside stays where it is: it is never removed unread.
    if (unreadableFile_.setAsideIfMarked()) return;
    std::error_code ignored;
    std::filesystem::remove(fileURL_, ignored);
}

void TelemetryBlackboxStore::persistSnapshotToDisk() {
    std::lock_guard fileGuard(fileLock_);
    if (auto heldBack = unreadableFile_.setAsideIfMarked()) {
        std::lock_guard guard(lock_);
        lastSaveError_ = std::move(heldBack);
        return;
    }
    std::string text;
    {
        // Joining the lines, each encoded once when its record was added, is the copy of the
        // records taken under the lock.
        std::lock_guard guard(lock_);
        std::size_t size = 0;
        for (const auto& stored : records_) size += stored.line.size() + 1;
        text.reserve(size);
        for (const auto& stored : records_) {
            if (stored.line.empty()) continue;
            text += stored.line;
            text += '\n';
        }
    }
    const std::error_code error = AtomicFileWriter::write(fileURL_, text, 0600);
    std::lock_guard guard(lock_);
    lastSaveError_ = error ? std::optional(fileURL_.string() + ": " + error.message()) : std::nullopt;
}

std::optional<std::string> TelemetryBlackboxStore::lastSaveError() const {
    std::lock_guard guard(lock_);
    return lastSaveError_;
}

std::string TelemetryBlackboxStore::exportJSON() const {
    const std::vector<BlackboxMinuteRecord> copy = allRecords();
    return JSONText::dump(toJSON(copy), 2);
}

std::vector<BlackboxMinuteRecord> TelemetryBlackboxStore::records(double withinLastHours, SteadyTime now) const {
    const double hours = std::isnan(withinLastHours) ? 0.25 : std::max(withinLastHours, 0.25);
    const double windowSeconds = hours * 3600;
    std::lock_guard guard(lock_);
    std::vector<BlackboxMinuteRecord> out;
    for (const auto& stored : records_) {
        if (ageLocked(stored, now) <= windowSeconds) out.push_back(stored.record);
    }
    return out;
}

BlackboxWindowReport TelemetryBlackboxStore::analyze(double withinLastHours, SteadyTime now) const {
    return BlackboxWindowReport::analyze(records(withinLastHours, now));
}

}  // namespace vexo
