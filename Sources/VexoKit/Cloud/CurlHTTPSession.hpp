#pragma once

#include <chrono>
#include <cstddef>

#include "VexoKit/Cloud/HTTPSession.hpp"

namespace vexo {

/// The HTTP session over libcurl: http and https only (also across redirects, which are
/// followed), no signals, proxies from the environment except for loopback addresses, the
/// reply decompressed. Each request has its own connection handle.
///
/// Besides the request's idle time-out, two rules end an exchange a peer keeps alive without
/// getting anywhere (both fail it as timed out):
/// - a low-speed limit: fewer than `lowSpeedBytesPerSecond` bytes per second moved (sent and
///   received) over the last `lowSpeedTime`, or twice the idle time-out when that is longer, so a
///   peer dripping a byte now and then does not hold it (a reply that comes within two idle
///   time-outs after a silence is never cut by it);
/// - a total deadline: the idle time-out plus `transferAllowance`, plus one second for every
///   `uploadBytesPerSecond` bytes of the request's body.
/// A streamed reply is under both rules only until its body begins: from then on its consumer
/// sees every byte and may cancel, and a long answer that keeps coming must not be cut, so only
/// the idle time-out applies.
/// Failure texts name the host last asked (after redirects), with its port unless it is the
/// scheme's default.
class CurlHTTPSession final : public HTTPSession {
public:
    struct Limits {
        std::size_t lowSpeedBytesPerSecond = 128;
        std::chrono::milliseconds lowSpeedTime{30'000};
        std::chrono::milliseconds transferAllowance{60'000};
        std::size_t uploadBytesPerSecond = 32 * 1024;
    };

    CurlHTTPSession();
    explicit CurlHTTPSession(Limits limits);

    HTTPResponse send(const HTTPRequest& request, const HTTPCancellation* cancellation = nullptr) override;
    HTTPResponse stream(const HTTPRequest& request, const StreamHandler& handler,
                        const HTTPCancellation* cancellation = nullptr) override;

private:
    Limits limits_;
};

}  // namespace vexo
