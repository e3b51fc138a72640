#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/IORegistry/IORegistry.hpp"
#include "Platform/IORegistry/RegistryValue.hpp"
#include "Platform/IOReport/IOReport.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "VexoKesraCore/Models/SiliconClockPowerSnapshot.hpp"

namespace vexo {

/// Measures the efficiency-cluster, performance-cluster and GPU clocks over the interval since the
/// previous call (from performance-state residencies), their maxima (from the power manager's
/// frequency tables) and the CPU, GPU, neural-engine and DRAM power (from energy counters).
///
/// The first call sets everything up once; when the report source, its energy group or the
/// subscription is missing, the reader stays unavailable for the rest of its life. Each later call
/// takes one raw sample and measures against the previous one.
class AppleSiliconIOReportReader {
public:
    AppleSiliconIOReportReader(std::shared_ptr<platform::IOReport> report,
                               std::shared_ptr<const platform::IORegistry> registry);

    SiliconClockPowerSnapshot sample(std::chrono::steady_clock::time_point now);

    /// A frequency table from 8-byte records (little-endian frequency, then 4 unused bytes), scaled
    /// to MHz by its largest entry (hertz above 50,000,000, kilohertz above 50,000) and limited to
    /// 100...8000 MHz, in stored order.
    static std::vector<double> parseFreqStates(const platform::RegistryValue::Data* bytes);
    /// An energy counter value in joules by its unit label; an unknown label counts as microjoules.
    static double convertToJoules(double value, std::string_view unit);
    /// The residency-weighted clock of a state channel over `table`; the table's first entry when
    /// the unit was idle throughout; none without states (or without a table to fall back on).
    static std::optional<double> weightedFrequency(const platform::IOReport::Channel& channel,
                                                   const platform::IOReport::Reading& reading,
                                                   const std::vector<double>& table);

private:
    void initializeIfNeededLocked();
    void loadPMGRFrequencyTablesLocked();
    SiliconClockPowerSnapshot maximaOnlyLocked() const;

    std::mutex lock_;
    std::shared_ptr<platform::IOReport> report_;
    std::shared_ptr<const platform::IORegistry> registry_;
    bool funcsBound_ = false;
    std::optional<platform::IOReport::ChannelSet> subscribedChannels_;
    std::optional<platform::IOReport::Sample> prevSample_;
    std::optional<std::chrono::steady_clock::time_point> prevTimestamp_;
    bool isInitialized_ = false;
    std::vector<double> eCoreFreqTableMHz_;
    std::vector<double> pCoreFreqTableMHz_;
    std::vector<double> gpuFreqTableMHz_;
};

}  // namespace vexo
