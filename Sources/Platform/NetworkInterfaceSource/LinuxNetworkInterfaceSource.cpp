#include "Platform/NetworkInterfaceSource/LinuxNetworkInterfaceSource.hpp"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo::platform {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

/// IPv4 labels ("eth0:1") belong to their interface.
std::string_view baseName(std::string_view name) {
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(0, colon);
}

bool isSafeName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool isTunnelName(std::string_view name) {
    for (std::string_view prefix : {"tun", "wg", "ppp", "ipsec"}) {
        if (startsWith(name, prefix)) return true;
    }
    return false;
}

bool isCounted(NetworkInterfaceSource::Kind kind) {
    return kind == NetworkInterfaceSource::Kind::wiredOrWireless || kind == NetworkInterfaceSource::Kind::cellular;
}

}  // namespace

LinuxNetworkInterfaceSource::LinuxNetworkInterfaceSource(SysRoot root) : root_(std::move(root)) {}

NetworkInterfaceSource::Kind LinuxNetworkInterfaceSource::classify(const std::string& name, unsigned ifindex) const {
    if (isTunnelName(name)) return Kind::tunnel;
    if (!isSafeName(name)) return Kind::other;
    const std::string dir = "sys/class/net/" + name;
    const auto sysIndex = root_.readUInt64(dir + "/ifindex");
    if (!sysIndex || *sysIndex != ifindex) return Kind::other;
    if (const auto uevent = root_.readText(dir + "/uevent", 16 * 1024)) {
        std::string_view rest = *uevent;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            if (SysRoot::trim(rest.substr(0, end)) == "DEVTYPE=wwan") return Kind::cellular;
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    if (root_.exists(dir + "/device")) return Kind::wiredOrWireless;
    return Kind::other;
}

NetworkInterfaceSource::Kind LinuxNetworkInterfaceSource::kindOf(const std::string& name, unsigned ifindex) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = kinds_.find(name); it != kinds_.end() && it->second.first == ifindex) return it->second.second;
    }
    const Kind kind = classify(name, ifindex);
    std::lock_guard lock(mutex_);
    kinds_[name] = {ifindex, kind};
    return kind;
}

std::optional<NetworkInterfaceSource::LinkCounters> LinuxNetworkInterfaceSource::readCounters(
    const std::string& name) const {
    if (!isSafeName(name)) return std::nullopt;
    const std::string dir = "sys/class/net/" + name + "/statistics/";
    const auto rx = root_.readUInt64(dir + "rx_bytes");
    const auto tx = root_.readUInt64(dir + "tx_bytes");
    if (!rx || !tx) return std::nullopt;
    return LinkCounters{*rx, *tx};
}

std::optional<std::vector<NetworkInterfaceSource::Entry>> LinuxNetworkInterfaceSource::list(bool withLinkCounters) {
    ifaddrs* head = nullptr;
    if (::getifaddrs(&head) != 0) return std::nullopt;
    if (head == nullptr) return std::vector<Entry>{};

    // First pass: the link entries give every interface its index and kind.
    struct Link {
        std::string name;
        Kind kind;
        unsigned ifindex;
    };
    std::vector<Link> links;
    for (const ifaddrs* ifa = head; ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_name == nullptr || ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_PACKET) continue;
        sockaddr_ll ll{};
        std::copy_n(reinterpret_cast<const unsigned char*>(ifa->ifa_addr), sizeof ll,
                    reinterpret_cast<unsigned char*>(&ll));
        const auto index = static_cast<unsigned>(ll.sll_ifindex);
        std::string name = ifa->ifa_name;
        const Kind kind = (ifa->ifa_flags & IFF_LOOPBACK) ? Kind::other : kindOf(name, index);
        links.push_back({std::move(name), kind, index});
    }
    const Link* primary = nullptr;
    for (const auto& link : links) {
        if (link.kind == Kind::wiredOrWireless && (primary == nullptr || link.ifindex < primary->ifindex)) {
            primary = &link;
        }
    }
    const auto linkNamed = [&](std::string_view name) -> const Link* {
        for (const auto& link : links) {
            if (link.name == name) return &link;
        }
        return nullptr;
    };

    std::vector<Entry> entries;
    entries.reserve(links.size() * 2);
    for (const ifaddrs* ifa = head; ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_name == nullptr || ifa->ifa_addr == nullptr) continue;
        const int family = ifa->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_PACKET) continue;
        Entry entry;
        entry.name = ifa->ifa_name;
        entry.flags = ifa->ifa_flags;
        const std::string_view base = baseName(entry.name);
        const Link* link = linkNamed(base);
        entry.kind = link ? link->kind : (isTunnelName(base) ? Kind::tunnel : Kind::other);
        entry.isPrimary = primary != nullptr && base == primary->name;
        if (family == AF_INET) {
            entry.family = Family::inet;
            std::array<char, 1025> host{};
            if (::getnameinfo(ifa->ifa_addr, sizeof(sockaddr_in), host.data(), host.size(), nullptr, 0,
                              NI_NUMERICHOST) == 0) {
                entry.address = host.data();
            }
        } else {
            entry.family = Family::link;
            if (withLinkCounters && isCounted(entry.kind) && (entry.flags & IFF_UP)) {
                entry.counters = readCounters(entry.name);
            }
        }
        // Interface names are any bytes but '/', ':' and white space; the readers get text.
        entry.name = UTF8Decoder::decodeReplacing(entry.name);
        entries.push_back(std::move(entry));
    }
    ::freeifaddrs(head);

    // Forget interfaces that are gone, so renamed or short-lived ones do not pile up.
    std::lock_guard lock(mutex_);
    std::erase_if(kinds_, [&](const auto& item) { return linkNamed(item.first) == nullptr; });
    return entries;
}

}  // namespace vexo::platform
