/*
 * Records each call's arguments, then answers with the front of `results`, or no value once the
 * queue has run out.
 */
#include "Platform/TCPHandshakeProbe/FakeTCPHandshakeProbe.hpp"

namespace vexo::platform {

std::optional<double> FakeTCPHandshakeProbe::measureMs(const std::string& host, std::uint16_t port,
                                                       std::int32_t timeoutMs) {
    calls.push_back({host, port, timeoutMs});
    if (results.empty()) return std::nullopt;
    auto result = results.front();
    results.pop_front();
    return result;
}

}  // namespace vexo::platform
