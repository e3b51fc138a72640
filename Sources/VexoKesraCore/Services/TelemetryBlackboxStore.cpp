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

namespace vexo {

namespace {

std::string encodeLine(const BlackboxMinuteRecord& record) {
    try {
        return toJSON(record).dump();
    } catch (const std::exception&) {
        // A number that is not finite, or a name that is not valid UTF-8: the line is left out.
        return {};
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
                                               double bucketDurationSeconds, std::function<Date()> now,
                                               std::shared_ptr<VexoAppLogger> logger)
    : fileURL_(fileURL ? std::move(*fileURL) : AppDirectories::productDirectory() / "blackbox-24h.jsonl"),
      bucketDurationSeconds_(std::isnan(bucketDurationSeconds)
                                 ? shortestBucketSeconds
                                 : std::max(bucketDurationSeconds, shortestBucketSeconds)),
      now_(std::move(now)),
      unreadableFile_(fileURL_, std::move(logger), "blackbox") {
    loadFromDisk();
}

void TelemetryBlackboxStore::loadFromDisk() {
    // Pruned as it is read: whatever the file's size, no more than the records kept are ever
    // held, and the file is never in memory whole.
    const Date reference = now_();
    std::deque<StoredRecord> loaded;
    const auto error = FileContents::readLines(fileURL_, maxLineBytes, [&](std::string_view line) {
        if (line.empty() || !UTF8::isValid(line)) return true;
        try {
            auto record = fromJSON<BlackboxMinuteRecord>(Json::parse(line));
            if (isExpired(record.timestamp, reference)) return true;
            std::string encoded = encodeLine(record);
            loaded.push_back(StoredRecord{std::move(record), std::move(encoded)});
            if (loaded.size() > maxRecords) loaded.pop_front();
        } catch (const std::exception&) {
            // A torn or foreign line: skipped.
        }
        return true;
    });
    if (error && error != std::errc::no_such_file_or_directory) {
        // What could not be read is still in the file: it is moved aside before it is replaced.
        std::lock_guard fileGuard(fileLock_);
        unreadableFile_.mark(UnreadableFileKeeper::readFailure(error));
    }
    std::lock_guard guard(lock_);
    records_.assign(std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
    pruneLocked(reference);
}

bool TelemetryBlackboxStore::isExpired(Date timestamp, Date referenceDate) {
    return secondsBetween(timestamp, referenceDate) > retentionSeconds;
}

void TelemetryBlackboxStore::appendLocked(BlackboxMinuteRecord record) {
    const Date reference = record.timestamp;
    std::string line = encodeLine(record);
    records_.push_back(StoredRecord{std::move(record), std::move(line)});
    pruneLocked(reference);
}

void TelemetryBlackboxStore::pruneLocked(Date referenceDate) {
    std::erase_if(records_,
                  [&](const StoredRecord& stored) { return isExpired(stored.record.timestamp, referenceDate); });
    if (records_.size() > maxRecords) {
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(records_.size() - maxRecords));
    }
}

std::optional<BlackboxMinuteRecord> TelemetryBlackboxStore::ingest(const SystemKesraSnapshot& snapshot) {
    std::optional<BlackboxMinuteRecord> closed;
    {
        std::lock_guard guard(lock_);
        if (!accumulator_) accumulator_ = MinuteAccumulator{.startedAt = snapshot.timestamp};
        accumulator_->fold(snapshot);
        if (secondsBetween(accumulator_->startedAt, snapshot.timestamp) >= bucketDurationSeconds_) {
            closed = accumulator_->buildRecord(snapshot.timestamp);
            appendLocked(*closed);
            accumulator_ = MinuteAccumulator{.startedAt = snapshot.timestamp};
        }
    }
    if (closed) persistSnapshotToDisk();
    return closed;
}

void TelemetryBlackboxStore::flushPending() {
    {
        std::lock_guard guard(lock_);
        std::optional<MinuteAccumulator> open = std::move(accumulator_);
        accumulator_.reset();
        if (!open || open->sampleCount < 1) return;
        appendLocked(open->buildRecord(now_()));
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
    if (!unreadableFile_.setAsideIfMarked()) return;
    std::error_code ignored;
    std::filesystem::remove(fileURL_, ignored);
}

void TelemetryBlackboxStore::persistSnapshotToDisk() {
    std::lock_guard fileGuard(fileLock_);
    if (!unreadableFile_.setAsideIfMarked()) return;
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
    try {
        return toJSON(copy).dump(2);
    } catch (const nlohmann::json::exception& error) {
        throw JSONEncodingError(error.what());
    }
}

std::vector<BlackboxMinuteRecord> TelemetryBlackboxStore::records(double withinLastHours, Date referenceDate) const {
    const double hours = std::isnan(withinLastHours) ? 0.25 : std::max(withinLastHours, 0.25);
    const double windowSeconds = hours * 3600;
    std::lock_guard guard(lock_);
    std::vector<BlackboxMinuteRecord> out;
    for (const auto& stored : records_) {
        if (secondsBetween(stored.record.timestamp, referenceDate) <= windowSeconds) out.push_back(stored.record);
    }
    return out;
}

BlackboxWindowReport TelemetryBlackboxStore::analyze(double withinLastHours, Date referenceDate) const {
    return BlackboxWindowReport::analyze(records(withinLastHours, referenceDate));
}

}  // namespace vexo
