#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Services/BlackboxMinuteRecord.hpp"
#include "VexoKesraCore/Services/BlackboxWindowReport.hpp"
#include "VexoKesraCore/Services/UnreadableFileKeeper.hpp"

namespace vexo {

/// The always-on 24-hour recorder: condenses the recorded samples into one
/// `BlackboxMinuteRecord` per bucket, keeps at most 1440 records of at most the last 24 hours,
/// and mirrors them to the JSON Lines file "blackbox-24h.jsonl" (one compact object per line,
/// oldest first), rewritten whole and atomically each time a record is added.
///
/// A missing file gives no records and lines that do not decode (or are not UTF-8) are skipped.
/// A failed write leaves the records in memory (the next write rewrites the file whole) and is
/// kept for display as `lastSaveError`, until a write works again. A file that cannot be read
/// (whole or in part) keeps the records read before the failure and is moved aside as
/// "blackbox-24h.jsonl.invalid" before the first write replaces it or `clear` removes it, so
/// its other records are never overwritten. Every operation is safe on any thread; the file is
/// touched outside the record lock.
class TelemetryBlackboxStore {
public:
    static constexpr std::size_t maxRecords = 1440;
    static constexpr double retentionSeconds = 86'400;
    static constexpr double shortestBucketSeconds = 5;
    /// A line of the file longer than this is no record of ours and is skipped unread.
    static constexpr std::size_t maxLineBytes = 64 * 1024;

    /// Without a location the file is <Application Support>/VexoKesra/blackbox-24h.jsonl. The
    /// bucket is at least 5 s (5 s when not a number). `now` stamps flushes and prunes at load.
    /// `logger` (may be null) hears of a file moved aside, in category "blackbox". Reads the
    /// file before returning.
    explicit TelemetryBlackboxStore(
        std::optional<std::filesystem::path> fileURL = std::nullopt, double bucketDurationSeconds = 60,
        std::function<Date()> now = [] { return std::chrono::system_clock::now(); },
        std::shared_ptr<VexoAppLogger> logger = nullptr);

    TelemetryBlackboxStore(const TelemetryBlackboxStore&) = delete;
    TelemetryBlackboxStore& operator=(const TelemetryBlackboxStore&) = delete;

    const std::filesystem::path& fileURL() const { return fileURL_; }
    double bucketDurationSeconds() const { return bucketDurationSeconds_; }

    /// Folds the sample into the open bucket (opening one at it when none is open). The first
    /// sample stamped at least a bucket length after the opening closes the bucket: the record,
    /// stamped with that sample's time, is returned after the file was rewritten, and the next
    /// bucket opens at that sample without counting it.
    std::optional<BlackboxMinuteRecord> ingest(const SystemKesraSnapshot& snapshot);
    /// Closes an open bucket holding at least one sample into a record stamped now and rewrites
    /// the file; otherwise does nothing. No bucket is open afterwards.
    void flushPending();
    /// In stored order, oldest first.
    std::vector<BlackboxMinuteRecord> allRecords() const;
    /// Drops every record and the open bucket, and deletes the file.
    void clear();
    /// Every record as one pretty JSON array with sorted keys. Throws JSONEncodingError when a
    /// record holds a number that is not finite or a text that is not valid UTF-8.
    std::string exportJSON() const;

    /// The records stamped at or after `referenceDate` minus max(hours, 0.25) hours (0.25 when
    /// not a number), in stored order; records after the reference date count too.
    std::vector<BlackboxMinuteRecord> records(double withinLastHours, Date referenceDate) const;
    /// The report over exactly that window, computed outside the lock.
    BlackboxWindowReport analyze(double withinLastHours, Date referenceDate) const;

    /// Why the last write of the file failed ("<file>: <the system's reason>"); absent once a
    /// write has worked, and before any write.
    std::optional<std::string> lastSaveError() const;

private:
    struct MinuteAccumulator {
        Date startedAt{};
        std::int64_t sampleCount = 0;
        double cpuSum = 0;
        double cpuPeak = 0;
        double memSum = 0;
        double tempSum = 0;
        std::int64_t tempCount = 0;
        std::optional<double> tempPeak{};
        std::optional<double> fanPeak{};
        double wattsSum = 0;
        std::int64_t wattsCount = 0;
        std::optional<std::int64_t> lastBatteryPercent{};
        bool lastPluggedIn = true;
        SystemThermalState worstThermalState = SystemThermalState::nominal;
        std::optional<std::string> topCulpritName{};
        double topCulpritCPU = 0;
        std::optional<std::string> topRAMName{};
        std::int64_t topRAMBytes = 0;

        void fold(const SystemKesraSnapshot& snapshot);
        BlackboxMinuteRecord buildRecord(Date at) const;
    };

    /// A record with its line of the file, encoded once; empty when it cannot be encoded.
    struct StoredRecord {
        BlackboxMinuteRecord record;
        std::string line{};
    };

    /// Reads the file line by line, keeping only what pruning would keep.
    void loadFromDisk();
    /// Older than the 24 hours kept before `referenceDate` (dates centuries away included).
    static bool isExpired(Date timestamp, Date referenceDate);
    void appendLocked(BlackboxMinuteRecord record);
    void pruneLocked(Date referenceDate);
    void persistSnapshotToDisk();

    const std::filesystem::path fileURL_;
    const double bucketDurationSeconds_;
    const std::function<Date()> now_;

    mutable std::mutex lock_;
    std::vector<StoredRecord> records_;
    std::optional<MinuteAccumulator> accumulator_;
    std::optional<std::string> lastSaveError_;

    /// Serialises the file work, so the last rewrite to start writes the newest records.
    std::mutex fileLock_;
    /// Guarded by `fileLock_`.
    UnreadableFileKeeper unreadableFile_;
};

}  // namespace vexo
