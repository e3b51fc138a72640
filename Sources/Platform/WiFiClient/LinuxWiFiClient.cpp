/*
 * Finds the host's default Wi-Fi interface and its radio figures. When built with libnl and asked
 * to use netlink, one nl80211 session dumps the interfaces and picks the first station-type one,
 * else the first one. It then dumps that interface's station and survey data for signal, transmit
 * rate and noise. The static parsers walk raw netlink attribute buffers with forEachAttribute and
 * readValue and keep only the attributes they know. When the session cannot open or the interface
 * dump fails, the figures come from /proc/net/wireless, else from the sysfs network folders, which
 * give a name only.
 */
#include "Platform/WiFiClient/LinuxWiFiClient.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

#include <linux/nl80211.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "VexoKit/Text/UTF8Decoder.hpp"

#if VEXO_HAVE_LIBNL
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/netlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#endif

namespace vexo::platform {
namespace {

// Netlink attributes: a 16-bit length (header included), a 16-bit type, the payload, padding to 4.
constexpr std::size_t kAttributeHeader = 4;
// Clears the top two type bits, netlink's nested and network-byte-order flags, so flagged
// attributes compare equal to their plain type numbers.
constexpr std::uint16_t kAttributeTypeMask = 0x3FFF;

// Reads headers in host byte order, using memcpy so that unaligned buffers can be read. The walk
// stops on a size below 4, on a size beyond the bytes left, or on null data.
template <class Visit>
void forEachAttribute(const void* data, std::size_t length, Visit&& visit) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (bytes != nullptr && length >= kAttributeHeader) {
        std::uint16_t size = 0;
        std::uint16_t type = 0;
        std::memcpy(&size, bytes, 2);
        std::memcpy(&type, bytes + 2, 2);
        if (size < kAttributeHeader || size > length) return;
        visit(static_cast<std::uint16_t>(type & kAttributeTypeMask), bytes + kAttributeHeader,
              std::size_t{size} - kAttributeHeader);
        // Rounds up to the 4-byte padding: size 5 steps 8, size 8 steps 8. A step that reaches the
        // remaining length ends the walk, which also covers a last attribute without its padding.
        const std::size_t step = (std::size_t{size} + 3) & ~std::size_t{3};
        if (step >= length) return;
        bytes += step;
        length -= step;
    }
}

// Copies the first sizeof(T) bytes and ignores any extra; a shorter payload gives no value.
template <class T>
std::optional<T> readValue(const unsigned char* payload, std::size_t length) {
    if (length < sizeof(T)) return std::nullopt;
    T value{};
    std::memcpy(&value, payload, sizeof(T));
    return value;
}

}  // namespace

// A later attribute of the same type overwrites an earlier one. An interface without an index or a
// name is dropped.
std::optional<LinuxWiFiClient::InterfaceAttributes> LinuxWiFiClient::parseInterface(const void* attributes,
                                                                                    std::size_t length) {
    InterfaceAttributes info;
    bool hasIndex = false;
    forEachAttribute(attributes, length, [&](std::uint16_t type, const unsigned char* payload, std::size_t size) {
        switch (type) {
            case NL80211_ATTR_IFINDEX:
                if (auto v = readValue<std::uint32_t>(payload, size)) {
                    info.ifindex = *v;
                    hasIndex = true;
                }
                break;
            case NL80211_ATTR_IFNAME:
                // Reads the name up to its terminating NUL or to the end of the payload, whichever
                // comes first.
                info.name.assign(reinterpret_cast<const char*>(payload),
                                 strnlen(reinterpret_cast<const char*>(payload), size));
                break;
            case NL80211_ATTR_IFTYPE:
                if (auto v = readValue<std::uint32_t>(payload, size)) info.type = *v;
                break;
            case NL80211_ATTR_WIPHY_FREQ:
                if (auto v = readValue<std::uint32_t>(payload, size)) info.frequencyMHz = static_cast<int>(*v);
                break;
            default:
                break;
        }
    });
    if (!hasIndex || info.name.empty()) return std::nullopt;
    return info;
}

// The result is present once a STA_INFO attribute is seen, even if it holds neither signal nor
// rate. A second STA_INFO in the same message replaces the first through emplace.
std::optional<LinuxWiFiClient::StationAttributes> LinuxWiFiClient::parseStation(const void* attributes,
                                                                                std::size_t length) {
    std::optional<StationAttributes> station;
    forEachAttribute(attributes, length, [&](std::uint16_t type, const unsigned char* payload, std::size_t size) {
        if (type != NL80211_ATTR_STA_INFO) return;
        station.emplace();
        forEachAttribute(payload, size, [&](std::uint16_t infoType, const unsigned char* value, std::size_t valueSize) {
            if (infoType == NL80211_STA_INFO_SIGNAL) {
                // The signal is one signed byte in dBm, for example -52.
                if (auto v = readValue<std::int8_t>(value, valueSize)) station->signalDbm = *v;
            } else if (infoType == NL80211_STA_INFO_TX_BITRATE) {
                std::optional<std::uint32_t> rate32;
                std::optional<std::uint16_t> rate16;
                forEachAttribute(value, valueSize, [&](std::uint16_t rateType, const unsigned char* r, std::size_t n) {
                    if (rateType == NL80211_RATE_INFO_BITRATE32) rate32 = readValue<std::uint32_t>(r, n);
                    if (rateType == NL80211_RATE_INFO_BITRATE) rate16 = readValue<std::uint16_t>(r, n);
                });
                // Both are in units of 100 kbit/s; the 32-bit one is the one that does not overflow.
                if (rate32) {
                    // For example, 8667 gives 866.7 Mbit/s.
                    station->txRateMbps = *rate32 / 10.0;
                } else if (rate16) {
                    station->txRateMbps = *rate16 / 10.0;
                }
            }
        });
    });
    return station;
}

// Keeps the noise of a survey entry that carries the in-use flag, which is detected by its
// presence alone. Entries that are not in use or have no noise are ignored, and a later in-use
// entry replaces an earlier one.
std::optional<int> LinuxWiFiClient::parseSurveyNoiseInUse(const void* attributes, std::size_t length) {
    std::optional<int> noise;
    forEachAttribute(attributes, length, [&](std::uint16_t type, const unsigned char* payload, std::size_t size) {
        if (type != NL80211_ATTR_SURVEY_INFO) return;
        bool inUse = false;
        std::optional<int> value;
        forEachAttribute(payload, size, [&](std::uint16_t infoType, const unsigned char* v, std::size_t n) {
            if (infoType == NL80211_SURVEY_INFO_IN_USE) inUse = true;
            if (infoType == NL80211_SURVEY_INFO_NOISE) {
                if (auto dbm = readValue<std::int8_t>(v, n)) value = *dbm;
            }
        });
        if (inUse && value) noise = value;
    });
    return noise;
}

// Returns the first line that has a colon and a name without '|', which skips the header lines;
// later interfaces are never read. After the colon, field 0 is the status, 1 the link quality, 2
// the signal level and 3 the noise.
std::optional<WiFiClient::Interface> LinuxWiFiClient::parseProcNetWireless(std::string_view text) {
    // Two header lines, then "name: status quality level noise …"; a trailing '.' marks an updated value.
    // With dBm figures the kernel prints -256 for a value the driver does not give.
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline is still read, and the loop then ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = SysRoot::trim(line.substr(0, colon));
        if (name.empty() || name.find('|') != std::string_view::npos) continue;
        std::vector<std::string_view> fields;
        std::string_view rest = line.substr(colon + 1);
        while (!rest.empty()) {
            const auto start = rest.find_first_not_of(" \t");
            if (start == std::string_view::npos) break;
            rest.remove_prefix(start);
            const auto stop = rest.find_first_of(" \t");
            fields.push_back(rest.substr(0, stop));
            // rest keeps the separator after the field; the next find_first_not_of skips it.
            rest = stop == std::string_view::npos ? std::string_view{} : rest.substr(stop);
        }
        // Strips trailing '.' and '*' marks, then accepts only a whole integer from -255 to -1;
        // anything else, including positive figures, gives 0. "-40." gives -40.
        const auto dbm = [&](std::size_t index) {
            if (index >= fields.size()) return 0;
            std::string_view field = fields[index];
            while (!field.empty() && (field.back() == '.' || field.back() == '*')) field.remove_suffix(1);
            int value = 0;
            const auto parsed = std::from_chars(field.data(), field.data() + field.size(), value);
            if (parsed.ec != std::errc{} || parsed.ptr != field.data() + field.size()) return 0;
            if (value >= 0 || value <= -256) return 0;
            return value;
        };
        Interface wifi;
        wifi.interfaceName = UTF8Decoder::decodeReplacing(name);
        wifi.rssiValue = dbm(2);
        wifi.noiseMeasurement = dbm(3);
        return wifi;
    }
    return std::nullopt;
}

// With useNetlink false, defaultInterface goes straight to the /proc and sysfs readings.
LinuxWiFiClient::LinuxWiFiClient(SysRoot root, bool useNetlink) : root_(std::move(root)), useNetlink_(useNetlink) {}

#if VEXO_HAVE_LIBNL
namespace {

/// One generic-netlink socket bound to the nl80211 family for the length of one read.
class Nl80211Session {
public:
    using Visit = std::function<void(const void*, std::size_t)>;

    // Any failed step leaves isOpen false. A socket that failed to connect stays allocated and is
    // freed by the destructor.
    Nl80211Session() : socket_(nl_socket_alloc()) {
        if (socket_ == nullptr) return;
        if (genl_connect(socket_) != 0) return;
        // A driver that never answers must not hold the sampling thread.
        timeval timeout{1, 0};
        ::setsockopt(nl_socket_get_fd(socket_), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        family_ = genl_ctrl_resolve(socket_, "nl80211");
    }
    ~Nl80211Session() {
        if (socket_ != nullptr) nl_socket_free(socket_);
    }
    Nl80211Session(const Nl80211Session&) = delete;
    Nl80211Session& operator=(const Nl80211Session&) = delete;

    bool isOpen() const { return socket_ != nullptr && family_ >= 0; }

    /// Sends one dump request and hands each answer's attributes to `visit`; false when the request
    /// fails or the kernel reports an error.
    bool dump(std::uint8_t command, std::optional<unsigned> ifindex, const Visit& visit) {
        // Builds a dump request for the command, optionally limited to one interface. The message
        // is freed right after sending, whether or not sending succeeded.
        nl_msg* message = nlmsg_alloc();
        if (message == nullptr) return false;
        if (genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, family_, 0, NLM_F_DUMP, command, 0) == nullptr ||
            (ifindex && nla_put_u32(message, NL80211_ATTR_IFINDEX, *ifindex) < 0)) {
            nlmsg_free(message);
            return false;
        }
        nl_cb* callbacks = nl_cb_alloc(NL_CB_DEFAULT);
        if (callbacks == nullptr) {
            nlmsg_free(message);
            return false;
        }
        // Status 1 means still waiting. onFinish and onAck set 0 and onError sets a negative code;
        // the receive loop runs until one of these settles it.
        State state{1, &visit};
        nl_cb_set(callbacks, NL_CB_VALID, NL_CB_CUSTOM, &onValid, &state);
        nl_cb_set(callbacks, NL_CB_FINISH, NL_CB_CUSTOM, &onFinish, &state);
        nl_cb_set(callbacks, NL_CB_ACK, NL_CB_CUSTOM, &onAck, &state);
        nl_cb_err(callbacks, NL_CB_CUSTOM, &onError, &state);
        const int sent = nl_send_auto(socket_, message);
        nlmsg_free(message);
        if (sent >= 0) {
            while (state.status > 0) {
                // A receive error, such as the one-second timeout, sets -1 unless a callback has
                // already settled the status, so the loop cannot keep waiting on a silent socket.
                if (nl_recvmsgs(socket_, callbacks) < 0 && state.status > 0) state.status = -1;
            }
        } else {
            state.status = -1;
        }
        nl_cb_put(callbacks);
        return state.status == 0;
    }

private:
    struct State {
        int status;
        const Visit* visit;
    };

    // Passes the attributes after the generic-netlink header to the visitor and skips a message
    // that has none; NL_SKIP moves on to the next message.
    static int onValid(nl_msg* message, void* arg) {
        auto* state = static_cast<State*>(arg);
        const auto* header = static_cast<const genlmsghdr*>(nlmsg_data(nlmsg_hdr(message)));
        const int length = genlmsg_attrlen(header, 0);
        if (length > 0) (*state->visit)(genlmsg_attrdata(header, 0), static_cast<std::size_t>(length));
        return NL_SKIP;
    }
    static int onFinish(nl_msg*, void* arg) {
        static_cast<State*>(arg)->status = 0;
        return NL_SKIP;
    }
    static int onAck(nl_msg*, void* arg) {
        static_cast<State*>(arg)->status = 0;
        return NL_STOP;
    }
    static int onError(sockaddr_nl*, nlmsgerr* error, void* arg) {
        // The kernel reports a negative errno; any other value is stored as -1 so that the status
        // still reads as a failure.
        static_cast<State*>(arg)->status = error->error < 0 ? error->error : -1;
        return NL_STOP;
    }

    nl_sock* socket_;
    int family_ = -1;
};

}  // namespace
#endif

std::optional<WiFiClient::Interface> LinuxWiFiClient::defaultInterface() {
#if VEXO_HAVE_LIBNL
    if (useNetlink_) {
        Nl80211Session session;
        std::vector<InterfaceAttributes> interfaces;
        if (session.isOpen() &&
            session.dump(NL80211_CMD_GET_INTERFACE, std::nullopt, [&](const void* a, std::size_t n) {
                if (auto info = parseInterface(a, n)) interfaces.push_back(std::move(*info));
            })) {
            // A dump that succeeds with no interfaces answers none; the fallback is used only when
            // netlink could not be queried.
            if (interfaces.empty()) return std::nullopt;
            const InterfaceAttributes* chosen = &interfaces.front();
            for (const auto& info : interfaces) {
                if (info.type == NL80211_IFTYPE_STATION) {
                    chosen = &info;
                    break;
                }
            }
            Interface wifi;
            wifi.interfaceName = UTF8Decoder::decodeReplacing(chosen->name);
            if (chosen->frequencyMHz) wifi.wlanChannel = channelForFrequency(*chosen->frequencyMHz);
            std::optional<StationAttributes> station;
            // Failures of the station and survey dumps are ignored. Only the first message that
            // parses to a value is kept, and missing figures become 0.
            session.dump(NL80211_CMD_GET_STATION, chosen->ifindex, [&](const void* a, std::size_t n) {
                if (!station) station = parseStation(a, n);
            });
            if (station) {
                wifi.rssiValue = station->signalDbm.value_or(0);
                wifi.transmitRate = station->txRateMbps.value_or(0);
            }
            std::optional<int> noise;
            session.dump(NL80211_CMD_GET_SURVEY, chosen->ifindex, [&](const void* a, std::size_t n) {
                if (!noise) noise = parseSurveyNoiseInUse(a, n);
            });
            wifi.noiseMeasurement = noise.value_or(0);
            return wifi;
        }
    }
#else
    (void)useNetlink_;
#endif
    return readFallback();
}

std::optional<WiFiClient::Interface> LinuxWiFiClient::readFallback() const {
    // Reads at most 64 KiB. If no line is usable, the first network entry listed with a wireless
    // or phy80211 entry gives only the name.
    if (const auto text = root_.readText("proc/net/wireless", 64 * 1024)) {
        if (auto wifi = parseProcNetWireless(*text)) return wifi;
    }
    for (const auto& name : root_.list("sys/class/net")) {
        if (root_.exists("sys/class/net/" + name + "/wireless") ||
            root_.exists("sys/class/net/" + name + "/phy80211")) {
            Interface wifi;
            wifi.interfaceName = UTF8Decoder::decodeReplacing(name);
            return wifi;
        }
    }
    return std::nullopt;
}

}  // namespace vexo::platform
