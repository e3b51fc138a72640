#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// Whether a display the application could start on is there, asked before the application
/// object exists (Qt aborts when its platform finds no display). Each check gives up after its
/// deadline, so a server that takes the connection and never answers cannot hold the start.
struct KesraDisplayProbe {
    /// How long one check may take.
    static constexpr std::chrono::milliseconds deadline{5000};

    /// The X server of `display` accepts a connection and completes its setup within `limit`.
    /// A connection still waiting then is left to end with the process (or with the server's
    /// late answer); it is never used.
    static bool x11Opens(const std::string& display, std::chrono::milliseconds limit = deadline);

    /// A Wayland compositor takes a connection at `display` within `limit`, looked for where
    /// libwayland (and so Qt) looks: `waylandSocket` of $XDG_RUNTIME_DIR. A connection the parent
    /// handed over in $WAYLAND_SOCKET is the one libwayland uses, so it counts as made.
    static bool waylandConnects(const std::string& display, std::chrono::milliseconds limit = deadline);

    /// The socket libwayland connects to for `display`: the name itself when it is an absolute
    /// path, else the name in `runtimeDirectory`, which must be absolute. None without such a
    /// folder, or when the path does not fit a socket address.
    static std::optional<std::string> waylandSocket(std::string_view display, std::string_view runtimeDirectory);
};

}  // namespace vexo
