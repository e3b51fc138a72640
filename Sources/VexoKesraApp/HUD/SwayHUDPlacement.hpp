#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKesraApp/HUD/HUDCompositorPlacement.hpp"
#include "VexoKesraApp/HUD/SwayIPC.hpp"

namespace vexo {

class VexoAppLogger;

/// The HUD's place under sway, which centres every floating X11 window when it maps it and again
/// at every size or position the window asks for: one command over sway's IPC names the window by
/// its X11 id and sets it floating, sticky (on every workspace), its size and its position in
/// sway's layout, whose coordinates are the X screen's under XWayland. The runtime log says once
/// that sway places the HUD, and once per cause when it cannot. Windows that must not take the
/// focus are named to sway once per title by this process's id and their title (`no_focus`).
/// sway tells the X screen nothing of its bars: the usable areas are its visible workspaces'
/// rectangles, which leave out what bars and panels keep for themselves. sway makes a floating
/// window at least 75 × 50 pixels, whatever it asked.
class SwayHUDPlacement final : public HUDCompositorPlacement {
public:
    /// A placement for a session under sway: the application runs on X11 (XWayland, Qt's "xcb")
    /// and `swaySocket` (`$SWAYSOCK`) names sway's socket. None otherwise.
    static std::shared_ptr<HUDCompositorPlacement> forSession(std::string_view platformName, const char* swaySocket,
                                                              std::shared_ptr<VexoAppLogger> logger);
    /// The command that places `window` at `rect`.
    static std::string command(std::uint32_t window, const QRect& rect);
    /// The command that keeps the windows of process `pid` titled `title` from the focus.
    static std::string noFocusCommand(std::int64_t pid, std::string_view title);
    /// The rectangles of the visible workspaces in sway's answer to GET_WORKSPACES.
    static std::vector<QRect> visibleWorkspaceAreas(std::string_view payload);

    SwayHUDPlacement(std::filesystem::path socket, std::shared_ptr<VexoAppLogger> logger);

    Result place(std::uint32_t window, const QRect& rect) override;
    void gaveUp(std::uint32_t window) override;
    void keepUnfocused(const std::string& title) override;
    std::vector<QRect> usableAreas() override;
    /// sway's `floating_minimum_size` unless its configuration changes it.
    QSize minimumWindowSize() const override { return {75, 50}; }

private:
    void warnOnce(const std::string& message);

    SwayIPC ipc_;
    std::shared_ptr<VexoAppLogger> logger_;
    bool announced_ = false;
    std::set<std::string> warned_;
    std::set<std::string> unfocusedTitles_;
};

}  // namespace vexo
