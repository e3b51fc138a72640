/*
 * Wraps the machine's virtual-memory statistics so that each read is remembered for the reading
 * thread, and builds the engine's readers over that wrapper. After each engine sample, the reading
 * made on this thread during it is taken and attached to the sample. If no memory read happened on
 * this thread during the sample, it carries none, because takeLast clears what it returns. A
 * sample without top processes also tells the process table to release its kept files.
 */
#include "VexoKesraApp/ViewModels/SystemKesraEngineSampleSource.hpp"

#include <utility>

#include "Platform/ProcessTable/ProcessTable.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"

namespace vexo {

/// The machine's virtual-memory statistics, keeping for each thread the reading it took last
/// through them: a sample's memory reading, handed on with the sample.
class SystemKesraEngineSampleSource::RememberedMemoryStatistics final : public platform::VirtualMemoryStatistics {
public:
    explicit RememberedMemoryStatistics(std::shared_ptr<platform::VirtualMemoryStatistics> statistics)
        : statistics_(std::move(statistics)) {}

    Reading read() override {
        Reading reading = statistics_->read();
        // The owner is stored with the reading so that another instance's read on the same thread
        // is not taken as this one's.
        lastOfThisThread() = {this, reading};
        return reading;
    }

    /// The reading this thread took last through this object, if it took one since the last call.
    std::optional<Reading> takeLast() {
        Last& last = lastOfThisThread();
        if (last.owner != this) return std::nullopt;
        last.owner = nullptr;
        return std::move(last.reading);
    }

private:
    struct Last {
        const RememberedMemoryStatistics* owner = nullptr;
        Reading reading;
    };
    static Last& lastOfThisThread() {
        // One slot per thread, shared by all instances; the owner field says whose reading it
        // holds.
        thread_local Last last;
        return last;
    }

    std::shared_ptr<platform::VirtualMemoryStatistics> statistics_;
};

namespace {

MachineFacilities withMemoryStatistics(MachineFacilities machine,
                                       std::shared_ptr<platform::VirtualMemoryStatistics> statistics) {
    machine.virtualMemory = std::move(statistics);
    return machine;
}

}  // namespace

// The member memory_ is declared before engine_, so the wrapper already exists when the readers
// are built over it.
SystemKesraEngineSampleSource::SystemKesraEngineSampleSource(const MachineFacilities& machine, HardwareProfile profile)
    : memory_(std::make_shared<RememberedMemoryStatistics>(machine.virtualMemory)),
      processTable_(machine.processTable),
      engine_(profile,
              SystemReaders::make(withMemoryStatistics(machine, memory_), profile, SystemKesraEngine::Clock::system()),
              SystemKesraEngine::Clock::system()) {}

KesraSampleSource::Sample SystemKesraEngineSampleSource::sample(const SystemKesraEngine::SampleOptions& options,
                                                                TemperatureUnit unit) {
    // Braced initializers are evaluated left to right, so takeLast runs after engine_.sample and
    // sees the reading it caused.
    Sample sample{engine_.sample(options, unit), memory_->takeLast()};
    if (!options.includeTopProcesses && processTable_) processTable_->releaseKeptFiles();
    return sample;
}

}  // namespace vexo
