#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "VexoKesraApp/Shell/KesraDisplayProbe.hpp"

namespace vexo {

/// The application: one Studio window scene with the command menu, its delegate and the one view
/// model the delegate makes. A second start hands its reopen request to the running instance and
/// ends with 0; one that cannot (the running instance did not answer, or the instance folder failed
/// its check while another instance writes the files) says why in one line and ends with 1.
/// SIGINT and SIGTERM run the quit sequence and end the program with 0, and so does the end of the
/// session bus (said in one line of the log); closing the last window never quits. Without a
/// display to start on it says so in one line and ends with 1.
struct VexoKesraApp {
    /// What the start chooses the windowing system by, empty when absent: the user's own Qt
    /// platform (a `-platform` argument, else $QT_QPA_PLATFORM), the Wayland display
    /// ($WAYLAND_DISPLAY) and the X display (a `-display` argument, else $DISPLAY).
    struct Environment {
        std::string qtPlatform;
        std::string waylandDisplay;
        std::string x11Display;

        static Environment current(int argc, char** argv);
    };

    /// How the application starts on this desktop.
    struct Start {
        /// The Qt platform the application object is made with; none: the user's own choice.
        std::optional<std::string> platform{};
        /// Set when there is no display to start on: the line for stderr (the program ends with 1).
        std::optional<std::string> failure{};
        /// Set when the start falls back from XWayland to native Wayland: what failed at the X
        /// display ("X display :0 refused the connection").
        std::optional<std::string> xwaylandFailure{};

        bool operator==(const Start&) const = default;
    };

    /// How the start finds out whether a display is there (each check within a deadline).
    struct DisplayChecks {
        /// Opens the X display.
        std::function<KesraDisplayProbe::X11Outcome(const std::string&)> openX11;
        /// Connects to the Wayland display.
        std::function<bool(const std::string&)> waylandConnects;
    };

    /// Decided before the application object exists. A user's own platform always stands (an
    /// X11 one still needs its X display to open, a Wayland one its Wayland display, "wayland-0"
    /// when none is named). Otherwise a Wayland display with an X display that opens means
    /// XWayland ("xcb"): the floating HUD's place, stacking and window hints work there, under
    /// mutter and KWin as on X11. A Wayland display alone (or beside an X display that does not
    /// open, which `xwaylandFailure` tells) runs natively ("wayland") and must connect; an X
    /// display alone runs on X11 ("xcb") and must open.
    static Start decideStart(const Environment& environment, const DisplayChecks& checks);

    /// The start's line in the runtime log: the platform in use and the display it runs on, and
    /// why not XWayland where the start fell back from it.
    static std::string platformDescription(std::string_view platformName, const Environment& environment,
                                           const Start& start);

    /// What the hot-key report adds for a native Wayland client, whose keys no X11 grab can see:
    /// why it runs as one where XWayland failed, that no X display is there, or else (the user's
    /// own platform) that the default one brings the keys back.
    static std::string nativeWaylandNote(const Environment& environment, const Start& start);

    /// Qt's raster engine cuts each fill of more than about a hundred spans into slices for the
    /// global thread pool and waits for them. With one pool thread the slices run in turn on a
    /// thread that stays warm instead of waking a thread per slice, which costs the HUD's and the
    /// tray's small pictures about a third less CPU. Nothing else of the program uses that pool.
    static void limitPaintThreads();

    /// The program's entry: returns the exit status.
    static int run(int argc, char** argv);
};

}  // namespace vexo
