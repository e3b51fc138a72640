#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace vexo {

/// Talking over a non-blocking socket with a deadline (the application's instance socket, sway's
/// IPC): each call waits with `poll` until the socket is ready, goes on after a signal, and gives
/// up when the deadline passes. Never blocks beyond the deadline, whatever the peer does.
struct DeadlineSocket {
    using Clock = std::chrono::steady_clock;

    /// True once `fd` is ready for `events` before `deadline`, or reports an error or a hang-up
    /// (which the next send or receive meets).
    static bool waitFor(int fd, short events, Clock::time_point deadline);
    /// Sends all of `bytes`; false when the peer is gone, sending fails or the deadline passes.
    static bool sendAll(int fd, std::string_view bytes, Clock::time_point deadline);
    /// Receives up to `size` bytes into `into`, waiting for the first; 0 when the peer has closed,
    /// receiving failed or the deadline passed.
    static std::size_t receiveSome(int fd, char* into, std::size_t size, Clock::time_point deadline);
};

}  // namespace vexo
