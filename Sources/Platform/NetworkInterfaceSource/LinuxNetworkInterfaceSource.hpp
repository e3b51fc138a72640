#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "Platform/NetworkInterfaceSource/NetworkInterfaceSource.hpp"
#include "Platform/Support/RouteNetlinkSocket.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Interfaces as getifaddrs(3) lists them (a link entry for each interface with a link-layer
/// address, then the IPv4 addresses, named by their label), read from the kernel's link and
/// address tables over one route netlink socket kept open between calls; byte counters from the
/// 64-bit /sys/class/net/<if>/statistics/{rx,tx}_bytes under the root.
///
/// Kinds: names beginning "tun", "wg", "ppp" or "ipsec" are tunnels; an interface whose sysfs
/// entry has DEVTYPE=wwan is cellular; one with a `device` link is a wired or wireless port;
/// everything else (loopback, bridges, veth, dummy…) is other. A sysfs entry whose ifindex differs
/// from the interface's own belongs to another network namespace and is not trusted. The primary
/// interface is the wired or wireless port with the lowest interface index. Entries carry the
/// names as valid UTF-8 (malformed bytes replaced).
class LinuxNetworkInterfaceSource : public NetworkInterfaceSource {
public:
    explicit LinuxNetworkInterfaceSource(SysRoot root = SysRoot("/"));

    std::optional<std::vector<Entry>> list(bool withLinkCounters) override;

    /// The kind of interface `name` with index `ifindex` (kept per name and index, since sysfs
    /// does not change while an interface lives).
    Kind kindOf(const std::string& name, unsigned ifindex);

    /// Counters of `name` from sysfs; absent when either file is missing or unreadable.
    std::optional<LinkCounters> readCounters(const std::string& name) const;

private:
    Kind classify(const std::string& name, unsigned ifindex) const;

    SysRoot root_;
    RouteNetlinkSocket netlink_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::pair<unsigned, Kind>> kinds_;
};

}  // namespace vexo::platform
