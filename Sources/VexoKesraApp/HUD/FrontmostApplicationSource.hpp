#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vexo {

/// Which application is frontmost, and word when another one comes to the front. On X11
/// (`X11FrontmostApplicationSource`) the frontmost application owns the active window, named and
/// identified by the class of that window (as the running-applications list names them); tests
/// script activations (`FakeFrontmostApplicationSource`).
class FrontmostApplicationSource {
public:
    struct Application {
        /// The name shown to the user; empty when the system reports none.
        std::string name;
        /// The application's identifier; empty when the system reports none.
        std::string identifier;
        /// The owning process, when known.
        std::optional<std::int32_t> pid;
        bool operator==(const Application&) const = default;
    };

    virtual ~FrontmostApplicationSource();

    /// Absent when no application is frontmost.
    virtual std::optional<Application> frontmostApplication() = 0;
    /// Calls `activated` on the main thread each time another application comes to the front,
    /// until `stopObserving`. Replaces an earlier observation.
    virtual void startObserving(std::function<void(const Application&)> activated) = 0;
    virtual void stopObserving() = 0;
};

}  // namespace vexo
