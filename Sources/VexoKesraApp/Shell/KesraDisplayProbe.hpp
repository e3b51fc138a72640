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

    /// What came of opening an X display.
    enum class X11Outcome {
        /// The server accepted the connection and completed its setup.
        opened,
        /// A server took the connection but refused the client (an authorization it lacks, its
        /// limit of clients reached).
        refused,
        /// No server took the connection: none listens at a local display's socket, or a remote
        /// display failed.
        failed,
        /// The connection's setup was not done within the deadline.
        unanswered,
    };

    /// Opens the X server of `display` and closes it again, within `limit`. A connection still
    /// waiting then is left to end with the process (or with the server's late answer); it is
    /// never used.
    static X11Outcome openX11(const std::string& display, std::chrono::milliseconds limit = deadline);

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
