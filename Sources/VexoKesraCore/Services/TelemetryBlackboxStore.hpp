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
#include "VexoKesraCore/Services/WallClockTrust.hpp"
#include "VexoKit/Utilities/ClockPair.hpp"

namespace vexo {

/// The always-on 24-hour recorder: condenses the recorded samples into one
/// `BlackboxMinuteRecord` per bucket, keeps at most 1440 records of at most the last 24 hours,
/// and mirrors them to the JSON Lines file "blackbox-24h.jsonl" (one compact object per line,
/// oldest first), rewritten whole and atomically each time a record is added.
///
/// Records are stamped with the wall clock, but how long a bucket has lasted and how old a
/// record is are measured on the steady clock, so a wall clock that is stepped (NTP, a user, a
/// virtual machine resuming) neither closes a bucket early or late nor ages a record: a record
/// written in this run is as old as the steady time since it was written; a record read from
/// the file is aged from its stamp by the wall clock as it read when it was least ahead (the
/// earliest wall reading seen, carried forward on the steady clock), counted from the start of
/// the run and again from the moment the wall clock is trusted. Records read from the file are
/// pruned by age only once the wall clock is trusted (`WallClockTrust`: the system reports it
/// synchronised, or it has run 15 minutes without a step), and never by the record written at
/// quit, so a clock that was hours ahead at start-up costs no record when it is set right before
/// it is trusted, whether the run lasts seconds or hours, and one that was behind keeps them no
/// longer than the first prune once it is trusted. Until then they stay as read (at most 1440),
/// and the records of this run are kept to 1440 of their own: the file holds at most 2880 lines.
///
/// A missing file gives no records. Only the last `maxReadBytes` of the file are read, and lines
/// that do not decode (torn, not UTF-8, longer than `maxLineBytes`, or of another layout, as an
/// older or newer build may write) are skipped; a file with such lines, or longer than that, is
/// moved aside as "blackbox-24h.jsonl.invalid" before the first write replaces it or `clear`
/// removes it, and the log says how many lines did not decode. The same holds for a file that
/// cannot be read (whole or in part), whose records read before the failure are kept: no line
/// the store could not read is ever overwritten. A failed write leaves the records in memory
/// (the next write rewrites the file whole) and is kept for display as `lastSaveError`, until a
/// write works again. Every operation is safe on any thread; the file is touched outside the
/// record lock.
class TelemetryBlackboxStore {
public:
    static constexpr std::size_t maxRecords = 1440;
    static constexpr double retentionSeconds = 86'400;
    static constexpr double shortestBucketSeconds = 5;
    /// A line of the file longer than this is no record of ours and is skipped unread. A record's
    /// line is under 1 KiB but for its two process names, which are file names (at most 255
    /// bytes, 1530 with every byte escaped): under 4 KiB in all, and 8 KiB leaves room for a
    /// few more fields of another build.
    static constexpr std::size_t maxLineBytes = 8 * 1024;
    /// What is read of the file, from its end: room for the records kept, each on a line of the
    /// longest kind, and one line more, so that the last `maxRecords` lines are read whole
    /// (11.8 MB). A longer file is moved aside, so that what was left unread is not overwritten.
    static constexpr std::size_t maxReadBytes = (maxRecords + 1) * (maxLineBytes + 1);

    /// Without a location the file is <Application Support>/VexoKesra/blackbox-24h.jsonl. The
    /// bucket is at least 5 s (5 s when not a number). `clock` stamps and ages flushes, and is
    /// read at load and once more when the wall clock is first trusted. `synchronisation` tells
    /// whether the system holds the wall clock synchronised; absent: it is never asked, and the
    /// settling time alone earns trust. `logger` (may be null) hears of a file moved aside, in
    /// category "blackbox". Reads the file before returning, keeping its last 1440 records; one
    /// found unusable is moved aside at the first write, not here.
    explicit TelemetryBlackboxStore(std::optional<std::filesystem::path> fileURL = std::nullopt,
                                    double bucketDurationSeconds = 60, ClockPair clock = ClockPair::system(),
                                    std::shared_ptr<platform::ClockSynchronisation> synchronisation = nullptr,
                                    std::shared_ptr<VexoAppLogger> logger = nullptr);

    TelemetryBlackboxStore(const TelemetryBlackboxStore&) = delete;
    TelemetryBlackboxStore& operator=(const TelemetryBlackboxStore&) = delete;

    const std::filesystem::path& fileURL() const { return fileURL_; }
    double bucketDurationSeconds() const { return bucketDurationSeconds_; }

    /// Folds the sample, taken at `sampledAt` on the steady clock, into the open bucket (opening
    /// one at it when none is open). The first sample taken at least a bucket length after the
    /// opening closes the bucket: the record, stamped with that sample's timestamp, is returned
    /// after the file was rewritten, and the next bucket opens at that sample without counting it.
    std::optional<BlackboxMinuteRecord> ingest(const SystemKesraSnapshot& snapshot, SteadyTime sampledAt);
    /// Closes an open bucket holding at least one sample into a record stamped now and rewrites
    /// the file; otherwise does nothing. No bucket is open afterwards.
    void flushPending();
    /// The same at quit, pruning no record read from the file, whatever the trust in the wall
    /// clock: a quit soon after start-up comes before a clock that was wrong at boot is set right,
    /// and the next run prunes them once its clock is trusted.
    void flushAtQuit();
    /// In stored order, oldest first.
    std::vector<BlackboxMinuteRecord> allRecords() const;
    /// Drops every record and the open bucket, and deletes the file.
    void clear();
    /// Every record as one pretty JSON array with sorted keys. Throws JSONEncodingError when a
    /// record holds a number that is not finite; a name that is not valid UTF-8 is written with
    /// U+FFFD where it is ill-formed (`JSONText`).
    std::string exportJSON() const;

    /// The records at most max(hours, 0.25) hours old (0.25 when not a number) at `now` on the
    /// steady clock, in stored order; records younger than nothing (stamped ahead) count too.
    std::vector<BlackboxMinuteRecord> records(double withinLastHours, SteadyTime now) const;
    /// The report over exactly that window, computed outside the lock.
    BlackboxWindowReport analyze(double withinLastHours, SteadyTime now) const;

    /// Why the last write of the file failed ("<file>: <the system's reason>"); absent once a
    /// write has worked, and before any write.
    /// A file read as unusable that could not be moved aside is not replaced: that is a failed
    /// save too ("<file>: <why it was unusable>; it is left as it is and not replaced, since it
    /// could not be moved aside…").
    std::optional<std::string> lastSaveError() const;

private:
    struct MinuteAccumulator {
        SteadyTime startedAt{};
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

    /// A record with its line of the file, encoded once (empty when it cannot be encoded), and
    /// when it was written on the steady clock (absent for a record read from the file).
    struct StoredRecord {
        BlackboxMinuteRecord record;
        std::string line{};
        std::optional<SteadyTime> writtenAt{};
    };

    /// Reads the file line by line, keeping its last `maxRecords` records, and marks it to be
    /// moved aside when it holds lines that are not records or is longer than `maxReadBytes`.
    void loadFromDisk();
    /// Takes in one reading of both clocks: the wall clock's lead over the steady clock is kept
    /// at its least, and the trust in the wall clock hears of it.
    void observeLocked(ClockPair::Reading reading);
    /// Whether the wall clock is trusted at the latest reading, so that records read from the
    /// file may be pruned by age. When trust is first given, the lead is taken afresh.
    bool wallClockTrustedLocked(ClockPair::Reading latest);
    /// Seconds from the record's writing to `now`, as the class comment says (dates centuries
    /// away included).
    double ageLocked(const StoredRecord& stored, SteadyTime now) const;
    /// Adds the record and prunes; records read from the file only when `mayPruneEarlierRuns`
    /// and the wall clock is trusted.
    void appendLocked(BlackboxMinuteRecord record, ClockPair::Reading writtenAt, bool mayPruneEarlierRuns);
    /// Drops the records more than a day old and the oldest beyond the records kept; records read
    /// from the file are left as they are unless `earlierRunsToo`, and this run's kept to 1440.
    void pruneLocked(SteadyTime now, bool earlierRunsToo);
    void flush(bool mayPruneEarlierRuns);
    void persistSnapshotToDisk();

    const std::filesystem::path fileURL_;
    const double bucketDurationSeconds_;
    const ClockPair clock_;

    mutable std::mutex lock_;
    std::vector<StoredRecord> records_;
    std::optional<MinuteAccumulator> accumulator_;
    std::optional<std::string> lastSaveError_;
    /// The least difference seen between a wall reading and the steady reading taken with it,
    /// since the start of the run and again since the wall clock was trusted.
    Date::duration wallLead_ = Date::duration::max();
    WallClockTrust wallClockTrust_;

    /// Serialises the file work, so the last rewrite to start writes the newest records.
    std::mutex fileLock_;
    /// Guarded by `fileLock_`.
    UnreadableFileKeeper unreadableFile_;
};

}  // namespace vexo
