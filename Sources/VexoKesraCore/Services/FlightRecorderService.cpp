/*
 * Keeps a list of recorded runs both in memory and in a JSON file. The constructor loads the file.
 * `start` creates an accumulator, `ingest` updates it for each snapshot, and `stop` turns it into
 * a run, puts it first, trims the list and calls `persistToDisk`. `lock_` guards the runs, the
 * active accumulator and the save errors, while `fileLock_` serialises loading, saving and
 * removal; where both are held, `fileLock_` is taken first. A save copies the list under `lock_`
 * and does the disk work with only `fileLock_` held.
 */
#include "VexoKesraCore/Services/FlightRecorderService.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "VexoKesraCore/Readers/ReaderText.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {

namespace {

// Keeps the larger of the current peak and the value; the first value simply becomes the peak.
void raisePeak(std::optional<double>& peak, double value) {
    peak = peak ? std::max(*peak, value) : value;
}

/// "HH:mm:ss" on the 24-hour clock in the local time zone.
std::string localTimeOfDay(Date at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    // If a time cannot be converted to local time, the label falls back to "00:00:00" instead of
    // failing the start.
    if (::localtime_r(&seconds, &local) == nullptr) return "00:00:00";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<std::vector<FlightRecordingRun>> decodeRuns(const std::string& bytes) {
    try {
        // Any parse or decode failure gives nullopt, so bad JSON and a wrong shape are treated
        // alike.
        return fromJSON<std::vector<FlightRecordingRun>>(Json::parse(bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

FlightRecordingLiveState FlightRecorderService::ActiveAccumulator::liveState(SteadyTime until) const {
    return FlightRecordingLiveState{
        .isRecording = true,
        .label = label,
        .elapsedSeconds = std::max(secondsBetween(steadyStartedAt, until), 0.0),
        .sampleCount = sampleCount,
        .peakTempCelsius = tempPeak,
        .peakPCoreMHz = mhzPeak,
        .avgWatts = wattsCount >= 1 ? std::optional(wattsSum / static_cast<double>(wattsCount)) : std::nullopt,
        .totalWattHours = energyWattSeconds > 0 ? std::optional(energyWattSeconds / 3600) : std::nullopt,
    };
}

FlightRecorderService::FlightRecorderService(std::optional<std::filesystem::path> fileURL, ClockPair clock,
                                             std::shared_ptr<VexoAppLogger> logger)
    : fileURL_(fileURL ? std::move(*fileURL) : AppDirectories::productDirectory() / "flight-recordings.json"),
      clock_(std::move(clock)),
      unreadableFile_(fileURL_, std::move(logger), "flight-recorder") {
    loadFromDisk();
}

void FlightRecorderService::loadFromDisk() {
    std::string bytes;
    std::lock_guard fileGuard(fileLock_);
    if (const auto error = FileContents::read(fileURL_, bytes, maxFileBytes)) {
        // A missing file is an ordinary first start. Any other read failure marks the file, so it
        // is moved aside before a save can overwrite it.
        if (error != std::errc::no_such_file_or_directory) unreadableFile_.mark(UnreadableFileKeeper::readFailure(error));
        fileWasTooLarge_ = error == std::errc::file_too_large;
        return;
    }
    auto runs = decodeRuns(bytes);
    if (!runs) {
        // An empty file holds nothing worth keeping.
        if (!bytes.empty()) unreadableFile_.mark("is not a list of flight recordings");
        return;
    }
    // `lock_` is taken inside `fileLock_`, the same order persistToDisk uses.
    std::lock_guard guard(lock_);
    runs_ = std::move(*runs);
}

void FlightRecorderService::start(const std::string& label, ClockPair::Reading at) {
    const std::string_view trimmed = ReaderText::trimWhitespaceAndNewlines(label);
    ActiveAccumulator fresh{
        .label = trimmed.empty() ? "Run " + localTimeOfDay(at.wall) : FlightRecordingRun::labelLimit.fitted(trimmed),
        .startedAt = at.wall,
        .steadyStartedAt = at.steady,
        .lastSampledAt = at.steady,
    };
    std::lock_guard guard(lock_);
    // Replacing active_ discards any run in progress without saving it.
    active_ = std::move(fresh);
}

FlightRecordingLiveState FlightRecorderService::ingest(const SystemKesraSnapshot& snapshot, SteadyTime sampledAt) {
    std::lock_guard guard(lock_);
    if (!active_) return FlightRecordingLiveState::idle();
    ActiveAccumulator& a = *active_;

    // Each gap is capped at 10 s, so a long stall does not add minutes of energy or throttled
    // time. For example, a 25 s gap counts as 10 s, and a sample taken earlier than the previous
    // one counts as 0.
    const double dt = std::clamp(secondsBetween(a.lastSampledAt, sampledAt), 0.0, 10.0);
    // The first sample's interval is measured from the start, because lastSampledAt begins there.
    a.lastSampledAt = sampledAt;
    a.sampleCount += 1;

    const double cpu = snapshot.cpu.totalPercent();
    a.cpuSum += cpu;
    a.cpuPeak = std::max(a.cpuPeak, cpu);

    if (const auto mhz = snapshot.silicon.pCoreMHz) {
        a.mhzSum += *mhz;
        a.mhzCount += 1;
        raisePeak(a.mhzPeak, *mhz);
    }
    if (const auto celsius = snapshot.thermal.headlineCelsius()) {
        a.tempSum += *celsius;
        a.tempCount += 1;
        raisePeak(a.tempPeak, *celsius);
    }
    if (const auto rpm = snapshot.thermal.maxFanRPM()) raisePeak(a.fanPeak, *rpm);
    a.metalVRAMPeak = std::max({a.metalVRAMPeak, snapshot.metalMemory.gpuInUseBytes, snapshot.gpu.inUseMemoryBytes});

    if (const auto watts = snapshot.systemPowerWatts()) {
        a.wattsSum += *watts;
        a.wattsCount += 1;
        raisePeak(a.wattsPeak, *watts);
        // Energy adds power times the capped interval: 20 W over 2 s adds 40 watt-seconds.
        a.energyWattSeconds += dt * *watts;
    }
    // The interval before this sample counts as throttled when this sample's state is serious or
    // worse.
    if (snapshot.thermal.systemState >= SystemThermalState::serious) a.throttledSeconds += dt;
    a.minHealthScore = std::min(a.minHealthScore, snapshot.healthReport.score);
    if (snapshot.battery.hasBattery) {
        // The first sample that has a battery fixes the starting charge; later samples only update
        // the last value.
        if (!a.startBatteryPercent) a.startBatteryPercent = snapshot.battery.chargePercent;
        a.lastBatteryPercent = snapshot.battery.chargePercent;
    }
    return a.liveState(sampledAt);
}

std::optional<FlightRecordingRun> FlightRecorderService::stop(SteadyTime at) {
    std::optional<FlightRecordingRun> run;
    {
        std::lock_guard guard(lock_);
        // The active run is moved out and reset before the sample check, so the recording ends
        // even when the run is discarded for having no samples.
        std::optional<ActiveAccumulator> ended = std::move(active_);
        active_.reset();
        if (!ended || ended->sampleCount < 1) return std::nullopt;
        const ActiveAccumulator& a = *ended;
        const auto samples = static_cast<double>(a.sampleCount);
        // The duration is at least half a second, so a run stopped at once still has a positive
        // length.
        const double duration = std::max(secondsBetween(a.steadyStartedAt, at), 0.5);
        // Each average divides by its own count. For example, a temperature present in 3 of 4
        // samples is averaged over those 3.
        run = FlightRecordingRun{
            .id = UUID::random(),
            .label = a.label,
            .startedAt = a.startedAt,
            .endedAt = a.startedAt + std::chrono::round<Date::duration>(std::chrono::duration<double>(duration)),
            .durationSeconds = duration,
            .sampleCount = a.sampleCount,
            .avgCPUPercent = a.cpuSum / samples,
            .peakCPUPercent = a.cpuPeak,
            .avgPCoreMHz = a.mhzCount >= 1 ? std::optional(a.mhzSum / static_cast<double>(a.mhzCount)) : std::nullopt,
            .peakPCoreMHz = a.mhzPeak,
            .avgTempCelsius =
                a.tempCount >= 1 ? std::optional(a.tempSum / static_cast<double>(a.tempCount)) : std::nullopt,
            .peakTempCelsius = a.tempPeak,
            .peakFanRPM = a.fanPeak,
            .peakMetalVRAMBytes = a.metalVRAMPeak,
            .avgWatts =
                a.wattsCount >= 1 ? std::optional(a.wattsSum / static_cast<double>(a.wattsCount)) : std::nullopt,
            .peakWatts = a.wattsPeak,
            .totalWattHours = a.energyWattSeconds > 0 ? std::optional(a.energyWattSeconds / 3600) : std::nullopt,
            .throttledSeconds = a.throttledSeconds,
            .minHealthScore = a.minHealthScore,
            .batteryDeltaPercent = a.startBatteryPercent && a.lastBatteryPercent
                                       ? std::optional(*a.lastBatteryPercent - *a.startBatteryPercent)
                                       : std::nullopt,
        };
        // The newest run goes to the front; any runs beyond 50 are dropped from the end.
        runs_.insert(runs_.begin(), *run);
        if (runs_.size() > maxSavedRuns) runs_.resize(maxSavedRuns);
    }
    // The save runs after `lock_` is released, so disk work does not block ingest or readers.
    persistToDisk();
    return run;
}

std::vector<FlightRecordingRun> FlightRecorderService::allRuns() const {
    std::lock_guard guard(lock_);
    return runs_;
}

FlightRecordingLiveState FlightRecorderService::liveState() const {
    const SteadyTime now = clock_.steady();
    std::lock_guard guard(lock_);
    return active_ ? active_->liveState(now) : FlightRecordingLiveState::idle();
}

void FlightRecorderService::deleteRun(const UUID& id) {
    {
        std::lock_guard guard(lock_);
        std::erase_if(runs_, [&](const FlightRecordingRun& run) { return run.id == id; });
    }
    persistToDisk();
}

void FlightRecorderService::clearAll() {
    {
        std::lock_guard guard(lock_);
        runs_.clear();
        active_.reset();
    }
    std::lock_guard fileGuard(fileLock_);
    // An unreadable file that cannot be moved aside stays where it is: it is never removed unread.
    if (unreadableFile_.setAsideIfMarked()) return;
    std::error_code ignored;
    // A missing file or a failed removal is ignored here and sets no save error.
    std::filesystem::remove(fileURL_, ignored);
}

void FlightRecorderService::persistToDisk() {
    // Held across copy and write, so the last save to start writes the newest list.
    std::lock_guard fileGuard(fileLock_);
    std::vector<FlightRecordingRun> copy;
    {
        std::lock_guard guard(lock_);
        copy = runs_;
    }
    // Stores the outcome under `lock_`. A success clears both messages, and a Turkish text is kept
    // only where one is passed.
    const auto outcome = [this](std::optional<std::string> failure, std::optional<std::string> failureTR) {
        std::lock_guard guard(lock_);
        lastSaveError_ = std::move(failure);
        lastSaveErrorTR_ = std::move(failureTR);
    };
    std::string text;
    try {
        // A label that is not valid UTF-8 is written with U+FFFD where it is ill-formed.
        text = JSONText::dump(toJSON(copy), 2);
    } catch (const std::exception& error) {
        // A number that is not finite: nothing is written.
        outcome(fileURL_.string() + ": " + error.what(), std::nullopt);
        return;
    }
    // Runs the next start would not read are not written: the file in place stays.
    if (text.size() > maxFileBytes) {
        const std::string size = std::to_string(text.size());
        outcome(fileURL_.string() + ": the recordings take " + size +
                    " bytes, more than the 4 MiB a start reads; the file is left as it was",
                fileURL_.string() + ": görev kayıtları " + size +
                    " bayt tutuyor, bir açılışın okuduğu 4 MiB'tan fazla; dosya olduğu gibi bırakıldı");
        return;
    }
    // A file marked unusable at load is moved aside first. If that fails, the returned reason
    // becomes the save error and the file is not overwritten.
    if (auto heldBack = unreadableFile_.setAsideIfMarked()) {
        outcome(std::move(heldBack), std::nullopt);
        return;
    }
    // The file is written with mode 0600, readable and writable only by its owner.
    const std::error_code error = AtomicFileWriter::write(fileURL_, text, 0600);
    outcome(error ? std::optional(fileURL_.string() + ": " + error.message()) : std::nullopt, std::nullopt);
}

std::optional<std::string> FlightRecorderService::lastSaveError() const {
    std::lock_guard guard(lock_);
    return lastSaveError_;
}

std::optional<std::string> FlightRecorderService::lastSaveErrorTR() const {
    std::lock_guard guard(lock_);
    // Falls back to the English text when there is no Turkish wording, and gives nothing when
    // neither is set.
    return lastSaveErrorTR_ ? lastSaveErrorTR_ : lastSaveError_;
}

}  // namespace vexo
