#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace vexo {

class XWaylandPopupShield;

/// The popover under a tray item: a frameless popup window of the content's size, lowered where
/// the screen has no room for it (`frame`), that the window system closes on a click anywhere
/// else. Its content is made each time it opens and released each time it closes, so nothing of
/// the dashboard lives while it is hidden.
class MenuBarPopoverWindow : public QWidget {
    Q_OBJECT

public:
    /// The content's size, in points.
    static constexpr int contentWidth = 420;
    static constexpr int contentHeight = 590;
    /// Between the tray item and the popover.
    static constexpr int anchorGap = 4;
    /// Between the popover and the edges of the screen's corner it stands in.
    static constexpr int cornerMargin = 8;
    /// The lowest the popover is made beside the item: its header, its footer and a few rows of
    /// the column between them.
    static constexpr int minimumHeight = 240;

    /// Makes the content for one opening, as a child of the given window.
    using ContentFactory = std::function<QWidget*(QWidget* window)>;

    explicit MenuBarPopoverWindow(ContentFactory makeContent);
    ~MenuBarPopoverWindow() override;

    /// Makes the content and shows the window at `frame` of the item, the host's point or the
    /// pointer. With the activation token the host handed with the click, an application on
    /// XWayland also puts a shield under the window (`XWaylandPopupShield`) so that it closes on
    /// a click anywhere else and on Escape there too: over `availableArea` (under KWin over its
    /// whole monitor, the panels too, so that a click on an empty part of a panel closes it), and
    /// under mutter over each other area of `desktopAreas` (every screen's usable area) as well,
    /// so that a click on another monitor's desktop closes it too.
    void open(std::optional<QRect> anchor, std::optional<QPoint> hostPoint, QPoint pointer, QRect availableArea,
              const std::optional<std::string>& activationToken = std::nullopt,
              const std::vector<QRect>& desktopAreas = {});
    /// The content while open; none while closed.
    QWidget* content() const { return content_; }

    /// Asked for a press outside the window (at a global position), which closes it as the button
    /// comes up unless this says the press belongs to the click that opened it (the second press
    /// of a double click on the item); absent: every such press closes it.
    std::function<bool(QPoint position, Qt::MouseButton button)> keepsOpenOnPress;

    /// The top-left corner for a window of `size` opened from a tray item, moved inside
    /// `availableArea` in the end:
    /// - centred under the item's rectangle (above it when there is no room below), where the
    ///   tray reports one (an embedding tray);
    /// - else beside the point the host says the user clicked at (a StatusNotifierItem host),
    ///   on the side away from the edge of `availableArea` nearest that point, which is the
    ///   panel's (a left or right edge only where it is less than half as far as the top or
    ///   bottom one): under the point of a top panel, above it at the bottom, right of it on a
    ///   left panel and left of it on a right one, `anchorGap` from it and centred on it along
    ///   the panel;
    /// - else in the corner of `availableArea` nearest the pointer, `cornerMargin` from both
    ///   edges: the panel holding the item runs along the screen's edge, usually in a corner.
    static QPoint placement(std::optional<QRect> anchor, std::optional<QPoint> hostPoint, QPoint pointer,
                            QRect availableArea, QSize size);
    /// The window's rectangle for content of `size`: at `placement` where `availableArea` has room
    /// for the whole height on the side `placement` chooses (below or above the item, on the
    /// panel's side of the host's point, or between the corner margins). Where it has not, the
    /// window is as high as that room, so that it stays off the panel and the item, unless the
    /// room is lower than `minimumHeight`; then it is as high as the whole area at most, over the
    /// item. Never higher than `size`; its width is the content's.
    static QRect frame(std::optional<QRect> anchor, std::optional<QPoint> hostPoint, QPoint pointer,
                       QRect availableArea, QSize size);

signals:
    /// The window was closed, by the program or by a click elsewhere; its content is released.
    void closed();
    /// A press outside the window that closes it (as the button comes up), at a global position.
    void pressedOutside(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ContentFactory makeContent_;
    QPointer<QWidget> content_;
    /// Made as a host's activation token comes with a click on XWayland: the first, under the
    /// window, takes the focus; the others cover the other screens.
    std::vector<std::unique_ptr<XWaylandPopupShield>> shields_;
    /// The first shield, while it covers.
    XWaylandPopupShield* coveringShield() const;
    /// A press outside closes the window as its button comes up.
    bool closesOnRelease_ = false;
};

}  // namespace vexo
