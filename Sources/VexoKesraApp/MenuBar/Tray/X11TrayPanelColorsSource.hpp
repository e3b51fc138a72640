#pragma once

#include <memory>
#include <optional>
#include <string>

#include <xcb/xcb.h>

#include "VexoKesraApp/Desktop/X11Connection.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayPanelColorsSource.hpp"

class QSocketNotifier;

namespace vexo {

/// The colours of the XEmbed tray of an X display and whether its icons have an alpha channel:
/// `_NET_SYSTEM_TRAY_COLORS` and `_NET_SYSTEM_TRAY_VISUAL` of the window that owns the screen's
/// `_NET_SYSTEM_TRAY_S<n>` selection. The answer is kept until the tray changes either, goes away
/// or a new tray takes the selection (which `onTrayStarted` hears of); the source hears of these
/// on a connection of its own, from the main loop. Main thread.
class X11TrayPanelColorsSource final : public TrayPanelColorsSource {
public:
    /// A source on `display` ($DISPLAY when absent); none without an X display.
    static std::unique_ptr<X11TrayPanelColorsSource> open(const std::optional<std::string>& display = std::nullopt);
    ~X11TrayPanelColorsSource() override;
    X11TrayPanelColorsSource(const X11TrayPanelColorsSource&) = delete;
    X11TrayPanelColorsSource& operator=(const X11TrayPanelColorsSource&) = delete;

    std::optional<TrayPanelColors> colors() override;
    bool offersTransparency() override;

private:
    /// What the tray says.
    struct Answer {
        std::optional<TrayPanelColors> colors;
        bool offersTransparency = true;
    };

    explicit X11TrayPanelColorsSource(std::unique_ptr<X11Connection> connection);
    /// Reads what the server sent: a change of a property, the tray's end, a new tray.
    void readEvents();
    /// The tray's answer, read again after a change.
    const Answer& answer();
    /// The depth of a visual of the connection's screen; 0 for one it does not know.
    int depthOfVisual(xcb_visualid_t visual) const;

    std::unique_ptr<X11Connection> x11_;
    xcb_connection_t* connection_;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    xcb_atom_t colorsAtom_ = XCB_ATOM_NONE;
    xcb_atom_t visualAtom_ = XCB_ATOM_NONE;
    xcb_atom_t managerAtom_ = XCB_ATOM_NONE;
    /// The tray window whose changes the source hears.
    xcb_window_t watched_ = XCB_WINDOW_NONE;
    /// The last answer, until something changes.
    std::optional<Answer> known_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vexo
