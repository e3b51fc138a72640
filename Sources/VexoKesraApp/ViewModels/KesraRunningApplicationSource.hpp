#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexo {

/// The applications the user is running, in the order the window system reports them. The X11
/// source reads the managed top-level windows; tests script the list.
class KesraRunningApplicationSource {
public:
    struct Application {
        /// The name shown to the user; may be empty.
        std::string name;
        /// The application's identifier (on X11 the class of its windows); absent when it has none.
        std::optional<std::string> identifier;
        /// An application with windows of its own on the desktop, not a background agent.
        bool isRegular = true;
        bool operator==(const Application&) const = default;
    };

    virtual ~KesraRunningApplicationSource();

    virtual std::vector<Application> runningApplications() = 0;
};

}  // namespace vexo
