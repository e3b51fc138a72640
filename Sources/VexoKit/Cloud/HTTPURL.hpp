#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// The parts of an absolute URL that the cloud services judge addresses by.
struct HTTPURL {
    /// Lower case, e.g. "https".
    std::string scheme;
    /// Lower case; an IPv6 address without its brackets.
    std::string host;
    /// The port given, else the scheme's default (0 for a scheme without one).
    int port = 0;

    /// Reads an absolute URL with a scheme and a host; anything else gives no value.
    static std::optional<HTTPURL> parse(std::string_view text);

    /// "localhost", an address in 127.0.0.0/8, or ::1.
    bool isLoopbackHost() const;
    /// https anywhere, or http to a loopback host: an address that may carry a credential.
    bool isSecureOrLoopback() const;
    /// The same scheme, host and port: the same service (a credential for one is for the other).
    bool isSameOrigin(const HTTPURL& other) const;
};

}  // namespace vexo
