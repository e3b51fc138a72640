#include "VexoKesraApp/Shell/KesraDisplayProbe.hpp"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

#include "VexoKesraApp/Desktop/X11Connection.hpp"

namespace vexo {

namespace {

/// Whether a server takes a connection at the local socket of X `display`, where libxcb looks for
/// it: the abstract socket, then the file in /tmp/.X11-unix. False for a remote display.
bool x11Listens(const std::string& display) {
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    if (xcb_parse_display(display.c_str(), &host, &number, &screen) == 0) return false;
    const std::string hostName = host != nullptr ? host : "";
    std::free(host);
    if (!hostName.empty() && hostName != "unix") return false;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte and is as long as the address says.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size() + 1);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (connected) return true;
    }
    return false;
}

}  // namespace

KesraDisplayProbe::X11Outcome KesraDisplayProbe::openX11(const std::string& display, std::chrono::milliseconds limit) {
    // libxcb waits for the server's answer to its setup without a deadline of its own, so the
    // connection is made on a thread of its own and waited for here. libxcb tells a refused
    // setup from a connection nobody took only on stderr: a server that still takes one refused.
    std::packaged_task<X11Outcome()> open([display] {
        if (X11Connection::open(display) != nullptr) return X11Outcome::opened;
        return x11Listens(display) ? X11Outcome::refused : X11Outcome::failed;
    });
    std::future<X11Outcome> opened = open.get_future();
    std::thread connecting(std::move(open));
    if (opened.wait_for(limit) != std::future_status::ready) {
        connecting.detach();
        return X11Outcome::unanswered;
    }
    connecting.join();
    return opened.get();
}

bool KesraDisplayProbe::waylandConnects(const std::string& display, std::chrono::milliseconds limit) {
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed != nullptr && *handed != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const auto path = waylandSocket(display, runtime != nullptr ? runtime : "");
    if (!path) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A compositor whose queue of new connections is full holds a blocking connect; the send
    // time-out bounds that wait.
    // (A time-out of zero would wait for ever.)
    const auto micros = std::max<std::int64_t>(1, std::chrono::duration_cast<std::chrono::microseconds>(limit).count());
    const timeval timeout{.tv_sec = static_cast<time_t>(micros / 1'000'000),
                          .tv_usec = static_cast<suseconds_t>(micros % 1'000'000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

std::optional<std::string> KesraDisplayProbe::waylandSocket(std::string_view display,
                                                            std::string_view runtimeDirectory) {
    std::string path;
    if (display.starts_with('/')) {
        path = display;
    } else if (runtimeDirectory.starts_with('/')) {
        path = std::string(runtimeDirectory) + "/" + std::string(display);
    } else {
        return std::nullopt;
    }
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
    return path;
}

}  // namespace vexo
