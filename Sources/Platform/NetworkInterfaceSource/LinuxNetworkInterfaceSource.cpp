#include "Platform/NetworkInterfaceSource/LinuxNetworkInterfaceSource.hpp"

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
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

/// One interface of the kernel's link table.
struct RawLink {
    unsigned ifindex = 0;
    unsigned flags = 0;
    std::string name;
    /// It has a link-layer address (tunnels have none): getifaddrs lists a link entry only for
    /// those.
    bool hasLinkAddress = false;
};

/// One IPv4 address of the kernel's address table.
struct RawAddress {
    unsigned ifindex = 0;
    /// The address's label ("eth0", "eth0:1"); empty when the kernel gives none.
    std::string label;
    /// The entry carries an address: getifaddrs lists only those.
    bool hasAddress = false;
    /// The local address as numeric text; absent when it could not be converted.
    std::optional<std::string> text;
};

constexpr std::size_t aligned(std::size_t length) {
    return (length + RTA_ALIGNTO - 1) & ~std::size_t{RTA_ALIGNTO - 1};
}

/// Calls `visit` with the type and payload of each route attribute in `data`.
template <class Visit>
void forEachAttribute(std::string_view data, Visit visit) {
    while (data.size() >= sizeof(rtattr)) {
        rtattr attribute{};
        std::memcpy(&attribute, data.data(), sizeof attribute);
        constexpr std::size_t header = aligned(sizeof attribute);
        if (attribute.rta_len < header || attribute.rta_len > data.size()) return;
        visit(attribute.rta_type, data.substr(header, attribute.rta_len - header));
        data.remove_prefix(std::min(data.size(), aligned(attribute.rta_len)));
    }
}

/// Text up to the first NUL.
std::string cString(std::string_view bytes) {
    return std::string(bytes.substr(0, std::min(bytes.size(), bytes.find('\0'))));
}

void addLink(const RouteNetlinkSocket::Message& message, std::vector<RawLink>& links) {
    if (message.type != RTM_NEWLINK || message.payload.size() < sizeof(ifinfomsg)) return;
    ifinfomsg info{};
    std::memcpy(&info, message.payload.data(), sizeof info);
    RawLink link;
    link.ifindex = static_cast<unsigned>(info.ifi_index);
    link.flags = info.ifi_flags;
    forEachAttribute(message.payload.substr(aligned(sizeof info)), [&](unsigned short type, std::string_view value) {
        if (type == IFLA_IFNAME) link.name = cString(value);
        if (type == IFLA_ADDRESS) link.hasLinkAddress = true;
    });
    links.push_back(std::move(link));
}

void addAddress(const RouteNetlinkSocket::Message& message, std::vector<RawAddress>& addresses) {
    if (message.type != RTM_NEWADDR || message.payload.size() < sizeof(ifaddrmsg)) return;
    ifaddrmsg info{};
    std::memcpy(&info, message.payload.data(), sizeof info);
    if (info.ifa_family != AF_INET) return;
    RawAddress address;
    address.ifindex = info.ifa_index;
    // The local address; a point-to-point link's IFA_ADDRESS is its peer's.
    std::optional<std::string_view> local;
    std::optional<std::string_view> destination;
    forEachAttribute(message.payload.substr(aligned(sizeof info)), [&](unsigned short type, std::string_view value) {
        if (type == IFA_LOCAL) local = value;
        if (type == IFA_ADDRESS) destination = value;
        if (type == IFA_LABEL) address.label = cString(value);
    });
    const auto bytes = local ? local : destination;
    address.hasAddress = bytes.has_value();
    if (bytes && bytes->size() == sizeof(in_addr)) {
        std::array<char, INET_ADDRSTRLEN> text{};
        if (::inet_ntop(AF_INET, bytes->data(), text.data(), text.size())) address.text = text.data();
    }
    addresses.push_back(std::move(address));
}

/// The bytes of a request body.
template <class T>
std::string_view bytesOf(const T& body) {
    return std::string_view(reinterpret_cast<const char*>(&body), sizeof body);
}

/// The kernel's link table and IPv4 address table; false when they cannot be read. An interface
/// that comes between the two dumps may leave an address without its link: both are read again
/// then (a few times, as getifaddrs does).
bool readTables(RouteNetlinkSocket& netlink, std::vector<RawLink>& links, std::vector<RawAddress>& addresses) {
    ifinfomsg linkRequest{};
    linkRequest.ifi_family = AF_UNSPEC;
    ifaddrmsg addressRequest{};
    addressRequest.ifa_family = AF_INET;
    const auto onLink = [&](const RouteNetlinkSocket::Message& message) { addLink(message, links); };
    const auto onAddress = [&](const RouteNetlinkSocket::Message& message) { addAddress(message, addresses); };
    bool read = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        links.clear();
        addresses.clear();
        // A failed dump closed the socket; the next attempt opens a new one.
        read = netlink.dump(RTM_GETLINK, bytesOf(linkRequest), onLink) &&
               netlink.dump(RTM_GETADDR, bytesOf(addressRequest), onAddress);
        if (!read) continue;
        const bool complete = std::all_of(addresses.begin(), addresses.end(), [&](const RawAddress& address) {
            return std::any_of(links.begin(), links.end(),
                               [&](const RawLink& link) { return link.ifindex == address.ifindex; });
        });
        if (complete) return true;
    }
    return read;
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
    std::vector<RawLink> rawLinks;
    std::vector<RawAddress> rawAddresses;
    if (!readTables(netlink_, rawLinks, rawAddresses)) return std::nullopt;

    // First pass: the link entries give every interface its index and kind.
    struct Link {
        std::string name;
        Kind kind;
        unsigned ifindex;
    };
    std::vector<Link> links;
    for (const auto& raw : rawLinks) {
        if (!raw.hasLinkAddress) continue;
        const Kind kind = (raw.flags & IFF_LOOPBACK) ? Kind::other : kindOf(raw.name, raw.ifindex);
        links.push_back({raw.name, kind, raw.ifindex});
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
    const auto classified = [&](Entry entry) {
        const std::string_view base = baseName(entry.name);
        const Link* link = linkNamed(base);
        entry.kind = link ? link->kind : (isTunnelName(base) ? Kind::tunnel : Kind::other);
        entry.isPrimary = primary != nullptr && base == primary->name;
        return entry;
    };

    // The link entries, then the addresses, each in the kernel's order.
    std::vector<Entry> entries;
    entries.reserve(links.size() + rawAddresses.size());
    for (const auto& raw : rawLinks) {
        if (!raw.hasLinkAddress) continue;
        Entry entry;
        entry.name = raw.name;
        entry.flags = raw.flags;
        entry.family = Family::link;
        entry = classified(std::move(entry));
        if (withLinkCounters && isCounted(entry.kind) && (entry.flags & IFF_UP)) {
            entry.counters = readCounters(entry.name);
        }
        entries.push_back(std::move(entry));
    }
    for (auto& raw : rawAddresses) {
        const auto owner = std::find_if(rawLinks.begin(), rawLinks.end(),
                                        [&](const RawLink& link) { return link.ifindex == raw.ifindex; });
        if (owner == rawLinks.end() || !raw.hasAddress) continue;
        Entry entry;
        entry.name = raw.label.empty() ? owner->name : raw.label;
        entry.flags = owner->flags;
        entry.family = Family::inet;
        entry.address = std::move(raw.text);
        entries.push_back(classified(std::move(entry)));
    }
    // Interface names are any bytes but '/', ':' and white space; the readers get text.
    for (auto& entry : entries) entry.name = UTF8Decoder::decodeReplacing(entry.name);

    // Forget interfaces that are gone, so renamed or short-lived ones do not pile up.
    std::lock_guard lock(mutex_);
    std::erase_if(kinds_, [&](const auto& item) { return linkNamed(item.first) == nullptr; });
    return entries;
}

}  // namespace vexo::platform
