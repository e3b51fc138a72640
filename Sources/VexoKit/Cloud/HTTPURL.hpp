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

    /// Reads an absolute URL with a scheme and a host; anything else gives no value.
    static std::optional<HTTPURL> parse(std::string_view text);

    /// "localhost", an address in 127.0.0.0/8, or ::1.
    bool isLoopbackHost() const;
    /// https anywhere, or http to a loopback host: an address that may carry a credential.
    bool isSecureOrLoopback() const;
};

}  // namespace vexo
