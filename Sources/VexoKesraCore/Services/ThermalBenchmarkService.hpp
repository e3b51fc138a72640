#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vexo {

/// The thermal stress benchmark: one worker thread per online core, each spinning on its core
/// until the run's deadline or a stop, so temperatures, clocks and fans climb. It only makes the
/// load; its owner watches the temperature and stops the run at the safety cutoff.
class ThermalBenchmarkService {
public:
    /// A run lasts at least this long and at most `longestRunSeconds`.
    static constexpr double shortestRunSeconds = 3;
    static constexpr double longestRunSeconds = 60;
    /// The headline temperature, °C, at which a run must stop (the view model's guard stops it).
    static constexpr double safetyCutoffCelsius = 102;
    /// The workers' thread name, as process listings show it.
    static constexpr const char* workerThreadName = "vexo-benchmark";

    ThermalBenchmarkService();
    /// Stops a run and waits for its workers (at most one pass each); its `onFinished` is still
    /// called, before this returns.
    ~ThermalBenchmarkService();
    ThermalBenchmarkService(const ThermalBenchmarkService&) = delete;
    ThermalBenchmarkService& operator=(const ThermalBenchmarkService&) = delete;

    /// True from `start` until the run's completion has reset the state.
    bool isRunning() const;

    /// Starts `workerCount(threadCount, onlineProcessorCount())` workers for
    /// `runSeconds(durationSeconds)`, and returns at once. Once every worker has ended the
    /// service is idle again and `onFinished` is called, on a background thread. While a run is
    /// in progress this does nothing at all and never calls its `onFinished`. A start made while
    /// the last run's `onFinished` is still running waits for it to return (unless made from it).
    void start(std::int64_t threadCount, double durationSeconds, std::function<void()> onFinished);

    /// Asks the workers to end at their next pass; does not wait for them.
    void stop();

    /// min(threadCount, processors), at least 1.
    static std::int64_t workerCount(std::int64_t threadCount, std::int64_t processors);
    /// The run's length: the duration limited to 3…60 s; a duration that is not a number gives 3 s.
    static double runSeconds(double durationSeconds);
    /// The processors the system has online (at least 1).
    static std::int64_t onlineProcessorCount();

private:
    /// What the run's threads share with the service; it outlives the service while they run.
    struct Shared {
        /// Read by every worker on every pass, so no lock is taken there.
        std::atomic<bool> stopFlag{false};
        mutable std::mutex lock;
        bool running = false;
        /// The service is being released: no further run starts (not even from a completion).
        bool released = false;
    };

    static void runWorkers(const std::shared_ptr<Shared>& shared, std::int64_t workers,
                           std::chrono::steady_clock::time_point deadline, const std::function<void()>& onFinished);

    std::shared_ptr<Shared> shared_;
    /// The current (or last) run's thread, which starts the workers, waits for them and
    /// completes the run; guarded by `shared_->lock`.
    std::thread workerGroup_;
};

}  // namespace vexo
