/*
 * Frames i3-ipc messages, reads answer headers and command results, and runs one request at a time
 * over a Unix socket to sway. `request` connects on first use through `connect`, which refuses a
 * peer run by another user. It then sends a frame, reads the 14-byte header and then the payload,
 * all against one deadline per exchange. Any failed step closes the socket, so the next request
 * connects again. `runCommand` wraps `request` for RUN_COMMAND and turns the JSON payload into an
 * `Outcome` with `commandOutcome`.
 */
#include "VexoKesraApp/HUD/SwayIPC.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "VexoKit/System/DeadlineSocket.hpp"

namespace vexo {

namespace {

using Clock = DeadlineSocket::Clock;

/// Reads exactly `size` bytes into `into`; false when the peer closes, fails or the deadline passes.
bool readExactly(int fd, std::size_t size, std::string& into, Clock::time_point deadline) {
    // Clearing and then resizing leaves exactly `size` zeroed bytes, so earlier contents such as
    // the header read before the payload are dropped.
    into.clear();
    into.resize(size);
    // `done` grows by whatever each partial read delivers; a 14-byte header arriving as 8 and then
    // 6 bytes takes two passes.
    for (std::size_t done = 0; done < size;) {
        const std::size_t count = DeadlineSocket::receiveSome(fd, into.data() + done, size - done, deadline);
        if (count == 0) return false;
        done += count;
    }
    return true;
}

// Copies the value's bytes as they lie in memory, which is the host byte order the protocol uses,
// with no alignment demand on the string.
void putNative(std::string& bytes, std::uint32_t value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof raw);
}

// The caller must pass at least four bytes; `parseHeader` only calls this after checking for
// `headerSize` bytes.
std::uint32_t getNative(std::string_view bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

}  // namespace

// The header is 6 magic bytes, a 4-byte length and a 4-byte type, 14 bytes in all; a 10-byte
// command gives a 24-byte frame.
std::string SwayIPC::frame(std::uint32_t type, std::string_view payload) {
    std::string bytes(magic);
    putNative(bytes, static_cast<std::uint32_t>(payload.size()));
    putNative(bytes, type);
    bytes.append(payload);
    return bytes;
}

std::optional<SwayIPC::Header> SwayIPC::parseHeader(std::string_view bytes) {
    // The length sits at offset 6 and the type at offset 10, both inside the 14 bytes checked
    // here.
    if (bytes.size() < headerSize || !bytes.starts_with(magic)) return std::nullopt;
    const Header header{getNative(bytes.substr(magic.size(), 4)), getNative(bytes.substr(magic.size() + 4, 4))};
    // Refusing longer lengths bounds the buffer that `readExactly` allocates for the payload.
    if (header.length > maximumPayload) return std::nullopt;
    return header;
}

SwayIPC::Outcome SwayIPC::commandOutcome(std::string_view payload) {
    // With exceptions off, malformed JSON parses to a discarded value, which is not an array and
    // so fails the first check.
    const auto answer = nlohmann::json::parse(payload, nullptr, false);
    if (!answer.is_array() || answer.empty()) return {false, "an answer that is not a list of results"};
    for (const auto& result : answer) {
        if (!result.is_object()) return {false, "an answer that is not a list of results"};
        const auto success = result.find("success");
        // Entries with "success" true are skipped, and the first other entry ends the scan;
        // [{"success":true},{"success":false,"error":"No matching node."}] gives {false, "No
        // matching node."}.
        if (success != result.end() && success->is_boolean() && success->get<bool>()) continue;
        const auto error = result.find("error");
        return {false, error != result.end() && error->is_string() ? error->get<std::string>() : "failed"};
    }
    return {true, {}};
}

SwayIPC::SwayIPC(std::filesystem::path socket, std::chrono::milliseconds limit)
    : socket_(std::move(socket)), limit_(limit) {}

SwayIPC::~SwayIPC() { disconnect(); }

void SwayIPC::disconnect() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<std::string> SwayIPC::connect() {
    // An open socket is reused; an empty result means no failure.
    if (fd_ >= 0) return std::nullopt;
    const std::string path = socket_.string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // `sun_path` must also hold the terminating null that the copy below includes, hence `>=`.
    if (path.empty() || path.size() >= sizeof address.sun_path) return "no usable socket path";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::string(std::strerror(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // `errno` is saved before `close`, which may change it.
        const int error = errno;
        ::close(fd);
        return std::string(std::strerror(error));
    }
    // Only the user's own compositor is told where the windows go.
    ucred peer{};
    socklen_t size = sizeof peer;
    // A failed `getsockopt` is refused the same way as a foreign uid.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        ::close(fd);
        return "the socket belongs to another user";
    }
    fd_ = fd;
    return std::nullopt;
}

std::optional<std::string> SwayIPC::request(std::uint32_t type, std::string_view payload, std::string& error) {
    if (const auto failure = connect()) {
        error = *failure;
        return std::nullopt;
    }
    // One deadline covers the send, the header and the payload together, so a whole exchange takes
    // at most `limit_`.
    const auto deadline = Clock::now() + limit_;
    std::string bytes;
    std::optional<Header> header;
    // The chain stops at the first failure, and an answer of another type counts as one. `header`
    // is set inside the chain so the payload read can use its length, and that read replaces the
    // header bytes in `bytes`.
    const bool answered = DeadlineSocket::sendAll(fd_, frame(type, payload), deadline) &&
                          readExactly(fd_, headerSize, bytes, deadline) && (header = parseHeader(bytes)) &&
                          header->type == type && readExactly(fd_, header->length, bytes, deadline);
    if (!answered) {
        // Whatever is left of a late or broken answer must not be read as the next one's.
        disconnect();
        error = "no answer";
        return std::nullopt;
    }
    return bytes;
}

SwayIPC::Outcome SwayIPC::runCommand(std::string_view command) {
    std::string error;
    const auto answer = request(runCommandType, command, error);
    // A transport failure carries the reason from `connect` or "no answer".
    if (!answer) return {false, error};
    return commandOutcome(*answer);
}

}  // namespace vexo
