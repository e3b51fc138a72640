#pragma once

#include <netdb.h>

#include <functional>
#include <memory>
#include <mutex>

#include "Platform/TCPHandshakeProbe/TCPHandshakeProbe.hpp"

namespace vexo::platform {

/// Non-blocking connect(2) timed with the monotonic clock. Numeric hosts are read in place; a host
/// name is resolved on a helper thread so that a slow resolver uses up the time-out instead of
/// stalling the caller. While an abandoned lookup is still running, further probes that need a
/// lookup fail at once rather than piling up threads.
class LinuxTCPHandshakeProbe : public TCPHandshakeProbe {
public:
    /// getaddrinfo(3)-shaped; its result is released with freeaddrinfo(3).
    using Resolver = std::function<int(const char* host, const char* service, const addrinfo* hints, addrinfo** out)>;

    LinuxTCPHandshakeProbe();
    explicit LinuxTCPHandshakeProbe(Resolver resolver);

    std::optional<double> measureMs(const std::string& host, std::uint16_t port, std::int32_t timeoutMs) override;

private:
    struct Lookup;
    Resolver resolver_;
    std::mutex mutex_;
    std::shared_ptr<Lookup> pending_;  // the last lookup that was abandoned, while it runs
};

}  // namespace vexo::platform
