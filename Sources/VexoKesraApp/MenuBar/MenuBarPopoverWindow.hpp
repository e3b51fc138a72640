#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace vexo {

/// The popover under a tray item: a frameless popup window of the content's fixed size that the
/// window system closes on a click anywhere else. Its content is made each time it opens and
/// released each time it closes, so nothing of the dashboard lives while it is hidden.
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

    /// Makes the content for one opening, as a child of the given window.
    using ContentFactory = std::function<QWidget*(QWidget* window)>;

    explicit MenuBarPopoverWindow(ContentFactory makeContent);
    ~MenuBarPopoverWindow() override;

    /// Makes the content and shows the window at `placement` of the anchor (or the pointer).
    void open(std::optional<QRect> anchor, QPoint pointer, QRect availableArea);
    /// The content while open; none while closed.
    QWidget* content() const { return content_; }

    /// The top-left corner for a window of `size`: centred under the tray item's rectangle
    /// (above it when there is no room below), then moved inside `availableArea`. A tray that
    /// reports no rectangle (a StatusNotifierItem host) puts it in the corner of `availableArea`
    /// nearest the pointer, `cornerMargin` from both edges: the panel holding the item runs
    /// along the screen's edge, usually in a corner.
    static QPoint placement(std::optional<QRect> anchor, QPoint pointer, QRect availableArea, QSize size);

signals:
    /// The window was closed, by the program or by a click elsewhere; its content is released.
    void closed();
    /// A click outside the window (which closes it), at a global position.
    void pressedOutside(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ContentFactory makeContent_;
    QPointer<QWidget> content_;
};

}  // namespace vexo
