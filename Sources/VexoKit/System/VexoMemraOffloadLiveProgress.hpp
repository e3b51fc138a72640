#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The progress of one memory-offload run of VexoMemra, carried inside its live status.
struct VexoMemraOffloadLiveProgress {
    Date timestamp;
    bool isRunning = false;
    bool isCompletedSummary = false;
    /// Current step, counted from 1.
    std::int64_t stepIndex = 0;
    std::int64_t totalSteps = 0;
    /// Overall progress, 0...1.
    double fractionCompleted = 0;
    std::string phaseTitleEN;
    std::string phaseTitleTR;
    std::string detailEN;
    std::string detailTR;
    std::int64_t allocatedBytes = 0;
    std::int64_t targetBytes = 0;
    std::vector<std::string> frozenAppNames;
    /// The pressure word when written; "warning" and "critical" are told apart, anything else is normal.
    std::string livePressure;

    /// Builds a progress with `totalSteps` raised to at least 1 and `fractionCompleted` limited to
    /// 0...1 (not a number gives 0). Decoding keeps the values as written.
    static VexoMemraOffloadLiveProgress make(Date timestamp, bool isRunning, bool isCompletedSummary,
                                             std::int64_t stepIndex, std::int64_t totalSteps, double fractionCompleted,
                                             std::string phaseTitleEN, std::string phaseTitleTR, std::string detailEN,
                                             std::string detailTR, std::int64_t allocatedBytes,
                                             std::int64_t targetBytes, std::vector<std::string> frozenAppNames,
                                             std::string livePressure);

    bool operator==(const VexoMemraOffloadLiveProgress&) const = default;
};

/// All fourteen keys, always written and all required.
template <>
struct JSONCoder<VexoMemraOffloadLiveProgress> {
    static Json encode(const VexoMemraOffloadLiveProgress& value);
    static VexoMemraOffloadLiveProgress decode(const Json& json);
};

}  // namespace vexo
