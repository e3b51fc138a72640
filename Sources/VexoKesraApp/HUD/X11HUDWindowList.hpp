#pragma once

#include <memory>
#include <optional>
#include <string>

#include "VexoKesraApp/HUD/HUDWindowList.hpp"

namespace vexo {

class X11Connection;

/// The frontmost application and its window on an X11 desktop: the root window's
/// `_NET_ACTIVE_WINDOW`, its `_NET_WM_PID` and WM_CLASS class, its place on the root window and
/// whether its `_NET_WM_STATE` holds `_NET_WM_STATE_FULLSCREEN`. Desktop and dock windows lie on
/// a layer above 0. The list holds the active window alone (the only one the full-screen test
/// can match). Keeps one connection open, re-opened after the server broke it; without a display
/// nothing is frontmost and no list is read.
class X11HUDWindowList final : public HUDWindowList {
public:
    explicit X11HUDWindowList(std::optional<std::string> display = std::nullopt);
    ~X11HUDWindowList() override;

    std::optional<Application> frontmostApplication() override;
    std::optional<std::vector<Window>> onScreenWindows() override;

private:
    X11Connection* connection();

    std::optional<std::string> display_;
    std::unique_ptr<X11Connection> connection_;
};

}  // namespace vexo
