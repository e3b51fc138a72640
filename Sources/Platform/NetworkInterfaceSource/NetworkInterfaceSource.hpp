#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexo::platform {

/// The system's interface list as the network readers walk it: one entry per IPv4 address of an
/// interface and one link entry per interface (carrying its byte counters), in the system's order.
///
/// The readers never test interface names themselves: the source tells them what kind of link an
/// interface is (an Ethernet or Wi-Fi port, a cellular modem, a tunnel or anything else) and which
/// interface is the machine's primary one.
class NetworkInterfaceSource {
public:
    enum class Family { inet, link };

    enum class Kind {
        wiredOrWireless,  ///< a physical Ethernet or Wi-Fi port
        cellular,         ///< a cellular modem
        tunnel,           ///< a VPN or point-to-point tunnel
        other,            ///< loopback, bridges, virtual pairs and the like
    };

    /// Cumulative byte counters of one interface.
    struct LinkCounters {
        std::uint64_t receivedBytes = 0;
        std::uint64_t sentBytes = 0;
        bool operator==(const LinkCounters&) const = default;
    };

    struct Entry {
        std::string name;
        unsigned flags = 0;  ///< IFF_* bits of <net/if.h>
        Family family = Family::inet;
        /// inet entries: the address as numeric text; absent when it could not be converted.
        std::optional<std::string> address;
        /// link entries of counted kinds (wired, wireless, cellular) when counters were asked for;
        /// absent when the interface's counters cannot be read.
        std::optional<LinkCounters> counters;
        Kind kind = Kind::other;
        /// The machine's primary wired or wireless interface (the one a Mac calls "en0").
        bool isPrimary = false;
        bool operator==(const Entry&) const = default;
    };

    virtual ~NetworkInterfaceSource() = default;

    /// The current list; no value when the system's list cannot be read. Counters are read only when
    /// `withLinkCounters` is set, and only for wired, wireless and cellular interfaces.
    virtual std::optional<std::vector<Entry>> list(bool withLinkCounters) = 0;
};

}  // namespace vexo::platform
