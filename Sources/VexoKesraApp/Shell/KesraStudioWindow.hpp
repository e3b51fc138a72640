#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "VexoKesraApp/Shell/KesraCommandMenuModel.hpp"
#include "VexoKesraApp/Shell/X11FrameExtentsRequest.hpp"
#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

class QMenu;
class QScreen;

namespace vexo {

class KesraStudioViewModel;
class VexoAppMenuController;
class MainKesraStudioView;
class MonitorWorkAreas;

/// The Studio window: "VexoKesra — by Morvane", 1240 × 790 at first, no smaller than 880 × 620,
/// under the window manager's own title bar, with the Studio root as its content and its main
/// menu (with the command menu) in its menu bar. Each time it is shown it is made to fit the
/// usable area of a monitor (`MonitorWorkAreas`), frame and all (`fit`): a screen too small for
/// either size gets a smaller window. An X11 window manager places the window anew at each
/// showing (closing even destroys the X window), on a monitor of its choosing: mutter and KWin on
/// the active one, by default the one under the pointer, as openbox can. So the window is fitted
/// to the monitor under the pointer before it shows, and once the window manager placed it, a
/// window not within the usable area of the monitor it is on (`placedOn`) is fitted to that
/// monitor at once and moved within it (`within`). On X11 the window manager is asked for the
/// frame it will give as soon as the window is made, and the answer read when it comes; an answer
/// that comes after the first showing fits the window again. Closing it only hides it.
class KesraStudioWindow : public QMainWindow {
public:
    static constexpr const char* title = "VexoKesra — by Morvane";
    static constexpr int defaultWidth = 1240;
    static constexpr int defaultHeight = 790;
    static constexpr int minimumWidth = 880;
    static constexpr int minimumHeight = 620;
    /// The room kept over the content for the window manager's title bar while the window's frame
    /// is not known (before it was first shown).
    static constexpr int assumedTitleBarHeight = 40;

    struct Fit {
        QSize size;
        QSize minimum;
        bool operator==(const Fit&) const = default;
    };
    /// The content's size and least size for content of `size` on a screen whose available area
    /// is `available`, the window manager's frame taking `frame` around the content: each no
    /// larger than the area less the frame (and no smaller than a point), so that the whole
    /// window fits on the screen.
    static Fit fit(QSize size, QSize available, QMargins frame);

    /// The frame to fit the window to while the window manager has not framed it: the side
    /// borders and the bottom of the frame it `announced` it would give, with room above and
    /// below together no less than `assumedTitleBarHeight`; without an announcement, that room
    /// above alone.
    static QMargins unframed(std::optional<QMargins> announced);

    /// The frame the window manager announced (`pixels` of the X screen) in the window's points on
    /// a screen of device pixel ratio `ratio` whose size is `screenPixels` (empty when unknown),
    /// rounded up; none for a frame that would leave none of the screen, or that is beyond the X
    /// protocol's coordinates: no window manager gives such a frame, so it counts as no answer.
    static std::optional<QMargins> announcedFrame(const X11FrameExtentsRequest::FrameExtents& pixels, double ratio,
                                                  QSize screenPixels);

    /// Which of `monitors` a frame the window manager put at `frame` is on: the one it covers most
    /// (the first of those that cover as much); none where it covers none.
    static std::optional<std::size_t> placedOn(QRect frame, const std::vector<QRect>& monitors);

    /// Where a frame of `size` put with its top-left corner at `placed` goes to lie within `area`:
    /// moved along each axis only as far as that takes; one larger than the area starts at the
    /// area's top or left edge.
    static QPoint within(QPoint placed, QSize size, QRect area);

    explicit KesraStudioWindow(KesraStudioViewModel& viewModel, MainKesraStudioView::Options options = {},
                               QWidget* parent = nullptr);
    ~KesraStudioWindow() override;

    MainKesraStudioView* root() const { return root_; }
    QMenu* commandMenu() const { return commandMenu_; }

    /// The window's main menu: application, Edit, the command menu and Window.
    VexoAppMenuController* mainMenu() const { return mainMenu_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The screen the window manager will put the window on as it shows.
    QScreen* screenToShowOn() const;
    /// Fits the window of `wanted` size with `frame` around it to `target`'s usable area; not one
    /// that is maximised or full screen. The size it has then.
    QSize fitToScreen(const QScreen* target, QSize wanted, QMargins frame);
    /// The window manager placed the window being shown: fitted again to the monitor it is on
    /// where it is not within that monitor's usable area.
    void placed();
    /// The window manager told the frame it will give.
    void frameAnnounced(const X11FrameExtentsRequest::FrameExtents& pixels);

    KesraStudioViewModel& viewModel_;
    MainKesraStudioView* root_;
    VexoAppMenuController* mainMenu_;
    QMenu* commandMenu_ = nullptr;
    std::optional<VexoLanguage> menuLanguage_;
    std::shared_ptr<MonitorWorkAreas> workAreas_;
    std::unique_ptr<X11FrameExtentsRequest> frameRequest_;
    std::optional<QMargins> announcedFrame_;
    /// The showings the application asked for so far.
    int showings_ = 0;
    /// The size the last showing asked for, before it was fitted, and the screen it was fitted to.
    QSize askedSize_;
    QPointer<QScreen> fittedTo_;
    /// Shown and not placed by the window manager yet (X11).
    bool awaitingPlacement_ = false;
};

}  // namespace vexo
