#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <QPoint>
#include <QRect>
#include <QStringView>
#include <QWidget>

#include "VexoKesraApp/HUD/HUDPanel.hpp"

class QPropertyAnimation;
class QTimer;

namespace vexo {

class DesktopHUDView;
class HUDCompositorPlacement;
class KesraStudioViewModel;
class X11Connection;

/// A HUD panel on the desktop: a frameless `Qt::Tool` window that never takes the focus and is
/// shown without activating the application, hosting a `DesktopHUDView`. Above application
/// windows it stays on top; as a desktop widget it stays below them (`_NET_WM_STATE_BELOW`). On
/// X11 it is on every desktop and off the task bar and pager (`_NET_WM_STATE_STICKY`,
/// `SKIP_TASKBAR`, `SKIP_PAGER`, `_NET_WM_DESKTOP` 0xFFFFFFFF), set again whenever a change of
/// flags re-creates the native window. Under KWin it is a toolbar leading a window group of its
/// own, which KWin neither hides nor minimises with the application's other windows.
/// Click-through is `Qt::WindowTransparentForInput` (an
/// empty input shape). Opacity is the window's opacity, which only a compositing manager
/// shows; without one the rounded corners are cut by a window shape. A platform without window
/// opacity (Qt's Wayland one) is never asked for it: there the panel stays opaque. A press on the
/// background held and dragged the desktop's drag distance hands the move to the window manager;
/// only such moves are reported.
///
/// Under a compositor that places its X11 windows by itself (`placement`, sway), the panel is
/// placed through it each time it is shown, and again whenever it stands elsewhere than put
/// without the user's drag; once placed, every new frame goes to the compositor alone, and Qt
/// follows what the compositor does with the window. A frame lower than the compositor's least
/// window gets a window of that height, reaching down from the frame's top or, on the lower half
/// of the screen, up from its bottom; the view keeps the frame's height at that edge of the
/// window, and the rest of the window stays clear. The panel's frame is the view's.
class QtHUDPanel final : public QWidget, public HUDPanel {
    Q_OBJECT

public:
    /// How often, and how far apart, a shown panel asks a compositor that does not show its
    /// window yet.
    static constexpr int placementAttempts = 50;
    static constexpr std::chrono::milliseconds placementRetryInterval{40};
    /// How often a panel is put back after the compositor moved it elsewhere, per frame set.
    static constexpr int placementCorrections = 3;

    explicit QtHUDPanel(KesraStudioViewModel& viewModel, std::shared_ptr<HUDCompositorPlacement> placement = nullptr);
    ~QtHUDPanel() override;

    void setLayer(Layer layer, bool visibleOverFullScreen) override;
    void setClickThrough(bool clickThrough) override;
    void setMovableByBackground(bool movable) override;
    double alpha() const override;
    void setAlpha(double alpha) override;
    void animateAlpha(double alpha, std::chrono::milliseconds duration) override;
    HUDGeometryCalculator::Size fittingSize() override;
    HUDGeometryCalculator::Rect frame() const override;
    void setFrame(const HUDGeometryCalculator::Rect& frame) override;
    bool isVisible() const override;
    void orderFront() override;
    void orderOut() override;
    std::optional<std::string> screenName() const override;

    DesktopHUDView& view() { return *view_; }
    /// The window flags for a layer and click-through.
    static Qt::WindowFlags windowFlags(Layer layer, bool clickThrough);
    /// Whether Qt's platform of that name sets a window's opacity. Of the Linux ones only X11's
    /// ("xcb") does; the others say on stderr that they cannot, each time they are asked.
    static bool setsWindowOpacity(QStringView platformName);

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWindowFlags();
    /// Writes the desktop hints on the native window (read by the window manager when it maps it),
    /// and asks for them again once it is mapped.
    void applyDesktopHints(bool mapped);
    /// The window's kind (`_NET_WM_WINDOW_TYPE`) where the compositor needs another than Qt's
    /// utility window (`CompositorRules::hudIsToolbar`), read by the window manager as it maps it.
    void applyWindowKind();
    /// The window's group (WM_HINTS' window group, WM_CLIENT_LEADER) where the compositor needs
    /// it apart from the application's other windows (`CompositorRules::hudLeadsItsOwnGroup`),
    /// read by the window manager as it maps it.
    void applyWindowGroup();
    /// Puts the view over the whole window, or at its top or bottom edge where the window is
    /// higher than the frame; whether it moved or changed size.
    bool layoutView();
    void updateShape();
    /// Asks the compositor to place the window now, and again shortly while it does not show it.
    void requestCompositorPlacement();
    void attemptCompositorPlacement();

    DesktopHUDView* view_;
    std::unique_ptr<X11Connection> x11_;
    QPropertyAnimation* fade_;
    /// The platform sets window opacity (`setsWindowOpacity`).
    bool setsOpacity_;
    Layer layer_ = Layer::floating;
    bool clickThrough_ = false;
    /// A move the window manager runs for the user's drag; set when it starts, cleared by the
    /// next programmatic placement.
    bool userMoveArmed_ = false;
    /// The frame the controller last set, and the window's geometry for it.
    QRect frame_;
    QRect placed_;
    /// The frame is on the lower half of its screen: the window reaches up from its bottom.
    bool fromBottom_ = false;
    std::shared_ptr<HUDCompositorPlacement> placement_;
    QTimer* placementRetry_ = nullptr;
    int placementAttemptsMade_ = 0;
    int placementCorrectionsMade_ = 0;
    /// The compositor placed the window since it was last shown.
    bool compositorPlaced_ = false;
};

}  // namespace vexo
