#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace vexo::platform {

/// A NETLINK_ROUTE socket kept open for the kernel's table dumps (links, addresses): a dump costs
/// its request and its replies, not a new socket, as getifaddrs(3) opens one on every call. A dump
/// that fails closes the socket, and the next one opens a new socket. Dumps are serialised.
class RouteNetlinkSocket {
public:
    /// One reply of a dump: its message type and the bytes after the netlink header.
    struct Message {
        std::uint16_t type = 0;
        std::string_view payload;
    };

    RouteNetlinkSocket() = default;
    ~RouteNetlinkSocket();
    RouteNetlinkSocket(const RouteNetlinkSocket&) = delete;
    RouteNetlinkSocket& operator=(const RouteNetlinkSocket&) = delete;

    /// Asks for a dump of `type` (RTM_GETLINK, RTM_GETADDR…) with `request` as the message body
    /// (the ifinfomsg or ifaddrmsg that names the family) and hands each reply to `reply`, in the
    /// kernel's order. False when the dump could not be read to its end; the replies handed until
    /// then are not the whole table.
    bool dump(std::uint16_t type, std::string_view request, const std::function<void(const Message&)>& reply);

    /// The socket's descriptor; -1 while none is open.
    int descriptor() const;

private:
    bool open();
    void close();
    bool exchange(std::uint16_t type, std::string_view request, const std::function<void(const Message&)>& reply);

    mutable std::mutex mutex_;
    int fd_ = -1;
    std::uint32_t portID_ = 0;
    std::uint32_t sequence_ = 0;
    std::vector<char> buffer_;
};

}  // namespace vexo::platform
