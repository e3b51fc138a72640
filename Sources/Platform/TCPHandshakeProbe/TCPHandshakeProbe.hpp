#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vexo::platform {

/// Times one TCP handshake: resolves the host, connects without sending anything and closes the
/// connection as soon as it is established.
class TCPHandshakeProbe {
public:
    virtual ~TCPHandshakeProbe() = default;

    /// Handshake time in milliseconds (never below 0.1), or no value when the host cannot be resolved,
    /// the connection fails or `timeoutMs` passes first. The time-out covers name resolution too.
    virtual std::optional<double> measureMs(const std::string& host, std::uint16_t port, std::int32_t timeoutMs) = 0;
};

}  // namespace vexo::platform
