#pragma once

#include <deque>

#include "Platform/VirtualMemoryStatistics/VirtualMemoryStatistics.hpp"

namespace vexo::platform {

/// Scripted virtual-memory readings for tests: queued readings are handed out one per call,
/// then the last one is repeated.
class FakeVirtualMemoryStatistics final : public VirtualMemoryStatistics {
public:
    void pushReading(Reading reading) { readings_.push_back(reading); }

    Reading read() override {
        if (!readings_.empty()) {
            last_ = readings_.front();
            readings_.pop_front();
        }
        return last_;
    }

private:
    std::deque<Reading> readings_;
    Reading last_;
};

}  // namespace vexo::platform
