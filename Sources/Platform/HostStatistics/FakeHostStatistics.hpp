#pragma once

#include <deque>
#include <vector>

#include "Platform/HostStatistics/HostStatistics.hpp"

namespace vexo::platform {

/// Scripted processor counters for tests. Queued readings are handed out one per call; once the
/// queue is empty every call returns the last reading handed out (or a failed reading).
class FakeHostStatistics final : public HostStatistics {
public:
    void pushReading(LoadReading reading) { readings_.push_back(std::move(reading)); }
    /// The load averages getloadavg would report; -1 (failure) when `fail` is set.
    void setLoadAverage(std::vector<double> values, bool fail = false) {
        loadAverage_ = std::move(values);
        loadAverageFails_ = fail;
    }
    int readCount() const { return readCount_; }

    LoadReading readProcessorLoad() override {
        ++readCount_;
        if (!readings_.empty()) {
            last_ = std::move(readings_.front());
            readings_.pop_front();
        }
        return last_;
    }

    int loadAverage(double* values, int count) override {
        if (loadAverageFails_ || values == nullptr) return -1;
        int stored = 0;
        for (; stored < count && static_cast<std::size_t>(stored) < loadAverage_.size(); ++stored) {
            values[stored] = loadAverage_[static_cast<std::size_t>(stored)];
        }
        return stored;
    }

private:
    std::deque<LoadReading> readings_;
    LoadReading last_;
    std::vector<double> loadAverage_;
    bool loadAverageFails_ = false;
    int readCount_ = 0;
};

}  // namespace vexo::platform
