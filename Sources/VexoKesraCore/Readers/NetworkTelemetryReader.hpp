#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "Platform/NetworkInterfaceSource/NetworkInterfaceSource.hpp"
#include "VexoKesraCore/Models/NetworkSnapshot.hpp"

namespace vexo {

/// Receive and send rates over the wired, wireless and cellular interfaces, totals since the first
/// sample, the busiest of those interfaces and the machine's IPv4 address. Never fails: an unreadable
/// interface list gives a zero record and leaves the state alone.
class NetworkTelemetryReader {
public:
    explicit NetworkTelemetryReader(std::shared_ptr<platform::NetworkInterfaceSource> source);

    /// Rates are measured against the previous call's `now`; 0.05 s or less since then gives rates of 0.
    NetworkSnapshot sample(std::chrono::steady_clock::time_point now);

private:
    struct Totals {
        std::uint64_t down;
        std::uint64_t up;
    };
    struct PreviousSample {
        std::uint64_t down;
        std::uint64_t up;
        std::chrono::steady_clock::time_point timestamp;
    };

    std::shared_ptr<platform::NetworkInterfaceSource> source_;
    std::mutex lock_;
    std::optional<PreviousSample> prevSample_;
    std::optional<Totals> sessionStart_;
};

}  // namespace vexo
