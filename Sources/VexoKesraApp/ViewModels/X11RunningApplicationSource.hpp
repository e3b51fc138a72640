#pragma once

#include <optional>
#include <string>

#include "VexoKesraApp/ViewModels/KesraRunningApplicationSource.hpp"

namespace vexo {

/// The running applications of an X11 desktop: the windows the window manager lists in the root
/// window's _NET_CLIENT_LIST, one entry per process (_NET_WM_PID; windows without one count by
/// their class), named and identified by the class half of WM_CLASS (read whole and decoded as its
/// type says, `XcbTextProperty`), in the list's order. This
/// process's own windows are left out. No display, or no window manager list: no applications.
class X11RunningApplicationSource final : public KesraRunningApplicationSource {
public:
    /// `display` absent: $DISPLAY.
    explicit X11RunningApplicationSource(std::optional<std::string> display = std::nullopt);

    std::vector<Application> runningApplications() override;

private:
    std::optional<std::string> display_;
};

}  // namespace vexo
