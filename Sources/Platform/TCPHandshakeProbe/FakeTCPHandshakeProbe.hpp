#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Platform/TCPHandshakeProbe/TCPHandshakeProbe.hpp"

namespace vexo::platform {

/// Scripted probe for tests: answers the queued results in order (an empty queue answers a failure)
/// and records every call.
class FakeTCPHandshakeProbe : public TCPHandshakeProbe {
public:
    struct Call {
        std::string host;
        std::uint16_t port;
        std::int32_t timeoutMs;
    };

    std::optional<double> measureMs(const std::string& host, std::uint16_t port, std::int32_t timeoutMs) override;

    std::deque<std::optional<double>> results;
    std::vector<Call> calls;
};

}  // namespace vexo::platform
