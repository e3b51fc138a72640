#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Services/FlightRecordingLiveState.hpp"
#include "VexoKesraCore/Services/FlightRecordingRun.hpp"
#include "VexoKesraCore/Services/UnreadableFileKeeper.hpp"
#include "VexoKit/Utilities/ClockPair.hpp"

namespace vexo {

/// Records named runs: between `start` and `stop` every ingested snapshot is folded into sums,
/// counts and peaks (no sample is kept); `stop` turns them into a `FlightRecordingRun` that joins
/// the saved runs, newest first, at most 50 after each stop, kept in "flight-recordings.json".
/// A run's start keeps the wall clock's stamp; its duration, its live elapsed time and the time
/// between its samples (energy, throttled time) are measured on the steady clock, and its end is
/// its start plus its duration, so a wall clock that is stepped during a run changes none of
/// them and the stored start and end always agree with the duration.
///
/// The runs in memory stay authoritative: a failed save leaves them as they are (the next save
/// writes them all) and is kept for display as `lastSaveError`. A file that cannot be read (one
/// larger than `maxFileBytes` is not read at all), or that is not empty and does not decode,
/// loads as no runs; before the first save replaces it
/// (or `clearAll` removes it) it is moved aside as "flight-recordings.json.invalid" (".invalid.2"
/// and on when that name is taken), so its runs are not lost. Every operation is safe on any
/// thread.
class FlightRecorderService {
public:
    static constexpr std::size_t maxSavedRuns = 50;
    /// The largest file read: 4 MiB. The 50 runs kept take under 100 KiB even with every label
    /// at `FlightRecordingRun::labelLimit` in its widest characters (a run is under 1 KiB but
    /// for its label), well under the cap.
    static constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;

    /// Without a location the file is <Application Support>/VexoKesra/flight-recordings.json.
    /// `clock` is the clock of `liveState()`. `logger` (may be null) hears of a file moved aside,
    /// in category "flight-recorder". Loads the saved runs.
    explicit FlightRecorderService(std::optional<std::filesystem::path> fileURL = std::nullopt,
                                   ClockPair clock = ClockPair::system(),
                                   std::shared_ptr<VexoAppLogger> logger = nullptr);

    FlightRecorderService(const FlightRecorderService&) = delete;
    FlightRecorderService& operator=(const FlightRecorderService&) = delete;

    const std::filesystem::path& fileURL() const { return fileURL_; }

    /// Begins a run, dropping any active one unsaved. The label is trimmed and cut to
    /// `FlightRecordingRun::labelLimit`; an empty one becomes "Run HH:mm:ss" with the start time
    /// in the local time zone.
    void start(const std::string& label, ClockPair::Reading at);
    /// Folds the snapshot, taken at `sampledAt` on the steady clock, into the active run; the
    /// idle state when none is active.
    FlightRecordingLiveState ingest(const SystemKesraSnapshot& snapshot, SteadyTime sampledAt);
    /// Ends the recording at `at` on the steady clock, in every case. Saves and returns the run,
    /// or nothing when no run was active or it had no sample (the file is not touched then).
    std::optional<FlightRecordingRun> stop(SteadyTime at);

    /// Newest first.
    std::vector<FlightRecordingRun> allRuns() const;
    /// The active run with its elapsed time up to the clock's now, or the idle state.
    FlightRecordingLiveState liveState() const;
    /// Removes every run with this identifier and saves, also when none matched.
    void deleteRun(const UUID& id);
    /// Forgets every run and the active one, and deletes the file.
    void clearAll();
    /// Why the last save failed ("<file>: <the system's reason>"); absent once a save has worked,
    /// and before any save.
    /// A file read as unusable that could not be moved aside is not replaced: that is a failed
    /// save too ("<file>: <why it was unusable>; it is left as it is and not replaced, since it
    /// could not be moved aside…"), and so are runs whose file would be larger than
    /// `maxFileBytes` (only labels an older build stored longer than `labelLimit` make one) and
    /// runs holding a number that is not finite ("<file>: <the encoder's reason>").
    std::optional<std::string> lastSaveError() const;
    /// The same in Turkish where it has words of its own (runs larger than `maxFileBytes`), else
    /// `lastSaveError()`.
    std::optional<std::string> lastSaveErrorTR() const;
    /// The file in place at the start was larger than `maxFileBytes`: it was not read (no runs
    /// are loaded), and is moved aside before the first save replaces it.
    bool fileWasTooLarge() const { return fileWasTooLarge_; }

private:
    struct ActiveAccumulator {
        std::string label{};
        Date startedAt{};
        SteadyTime steadyStartedAt{};
        /// When the last snapshot was taken (the start before the first).
        SteadyTime lastSampledAt{};
        std::int64_t sampleCount = 0;
        double cpuSum = 0;
        double cpuPeak = 0;
        double mhzSum = 0;
        std::int64_t mhzCount = 0;
        std::optional<double> mhzPeak{};
        double tempSum = 0;
        std::int64_t tempCount = 0;
        std::optional<double> tempPeak{};
        std::optional<double> fanPeak{};
        std::int64_t metalVRAMPeak = 0;
        double wattsSum = 0;
        std::int64_t wattsCount = 0;
        std::optional<double> wattsPeak{};
        double energyWattSeconds = 0;
        double throttledSeconds = 0;
        std::int64_t minHealthScore = 100;
        std::optional<std::int64_t> startBatteryPercent{};
        std::optional<std::int64_t> lastBatteryPercent{};

        FlightRecordingLiveState liveState(SteadyTime until) const;
    };

    void loadFromDisk();
    void persistToDisk();

    const std::filesystem::path fileURL_;
    const ClockPair clock_;

    mutable std::mutex lock_;
    std::vector<FlightRecordingRun> runs_;
    std::optional<ActiveAccumulator> active_;
    std::optional<std::string> lastSaveError_;
    std::optional<std::string> lastSaveErrorTR_;
    /// Set once, at the load in the constructor.
    bool fileWasTooLarge_ = false;

    /// Serialises the file work, so the last save to start writes the newest list.
    std::mutex fileLock_;
    /// Guarded by `fileLock_`.
    UnreadableFileKeeper unreadableFile_;
};

}  // namespace vexo
