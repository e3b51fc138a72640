#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// A client of sway's IPC socket (`$SWAYSOCK`, the i3 IPC protocol). A message is the six bytes
/// "i3-ipc", the payload's length and the message's type as 32-bit integers in this machine's
/// byte order, then the payload; sway answers every command message with one message of the same
/// type whose payload is a JSON list, one `{"success": …}` object per command. Only commands are
/// sent, each answered before the next; no events are subscribed. The connection is made on first
/// use, only to a socket of this user (`SO_PEERCRED`), and made again after any failure. Each
/// exchange has a time limit, so a compositor that stops answering never holds the caller longer.
class SwayIPC {
public:
    static constexpr std::string_view magic = "i3-ipc";
    static constexpr std::size_t headerSize = 14;
    /// RUN_COMMAND.
    static constexpr std::uint32_t runCommandType = 0;
    /// GET_WORKSPACES.
    static constexpr std::uint32_t getWorkspacesType = 1;
    /// The longest answer read; a longer one breaks the connection.
    static constexpr std::uint32_t maximumPayload = 1u << 20;

    struct Header {
        std::uint32_t length = 0;
        std::uint32_t type = 0;
        bool operator==(const Header&) const = default;
    };

    /// What a command came to.
    struct Outcome {
        bool succeeded = false;
        /// The first error sway gave ("No matching node."), or what went wrong on the way; empty
        /// on success.
        std::string error;
        bool operator==(const Outcome&) const = default;
    };

    /// One whole message: header and payload.
    static std::string frame(std::uint32_t type, std::string_view payload);
    /// The header at the start of `bytes`; absent when there are fewer than 14 bytes, the magic
    /// is wrong or the length is over `maximumPayload`.
    static std::optional<Header> parseHeader(std::string_view bytes);
    /// The answer to a command list: succeeded only when it is a non-empty list whose every entry
    /// has "success" true.
    static Outcome commandOutcome(std::string_view payload);

    explicit SwayIPC(std::filesystem::path socket,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(500));
    ~SwayIPC();
    SwayIPC(const SwayIPC&) = delete;
    SwayIPC& operator=(const SwayIPC&) = delete;

    const std::filesystem::path& socket() const { return socket_; }
    /// Runs `command` (a command list, as `swaymsg` takes it) and waits for its answer.
    Outcome runCommand(std::string_view command);
    /// Sends a message of `type` and waits for its answer's payload; absent on failure, with the
    /// reason in `error`.
    std::optional<std::string> request(std::uint32_t type, std::string_view payload, std::string& error);

private:
    /// Connects when not connected; the reason on failure.
    std::optional<std::string> connect();
    void disconnect();

    std::filesystem::path socket_;
    std::chrono::milliseconds limit_;
    int fd_ = -1;
};

}  // namespace vexo
