#pragma once

// Entries of a stand-in network interface source.

#include <net/if.h>

#include <optional>
#include <string>
#include <utility>

#include "Platform/NetworkInterfaceSource/NetworkInterfaceSource.hpp"

namespace vexo::testing {

/// The flags of an interface that is up and running.
inline constexpr unsigned kUpAndRunning = IFF_UP | IFF_RUNNING;

/// The IPv4 address of interface `name`.
inline platform::NetworkInterfaceSource::Entry inet(std::string name, std::string address,
                                                    platform::NetworkInterfaceSource::Kind kind, bool primary = false,
                                                    unsigned flags = kUpAndRunning) {
    return platform::NetworkInterfaceSource::Entry{
        std::move(name), flags, platform::NetworkInterfaceSource::Family::inet, std::move(address), std::nullopt, kind,
        primary};
}

}  // namespace vexo::testing
