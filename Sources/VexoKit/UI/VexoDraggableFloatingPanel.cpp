/*
 * Moves the panel when its background is dragged. It does this by filtering the native window's
 * mouse events before any child widget gets them. A left press records the pointer and the window
 * origin, unless it lands on a control that tracks drags itself. Moves then pass through to the
 * content until the pointer has travelled 4 points; after that they move the window by the
 * pointer's offset and are swallowed. The release that ends a drag is replaced by a synthetic
 * release far outside the content. Escape, deactivation and hiding reset the state and report a
 * cancel.
 */
#include "VexoKit/UI/VexoDraggableFloatingPanel.hpp"

#include <cmath>

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include "VexoKit/UI/VexoCustomDragTrackingView.hpp"
#include "VexoKit/UI/VexoPanelWindowHints.hpp"

namespace vexo {

VexoDraggableFloatingPanel::VexoDraggableFloatingPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every drag reads the pointer through this closure, so assigning another one changes the
    // source for both the press and the moves.
    screenMouseLocationProvider = [] { return VexoScreenCoordinates::pointFromQt(QCursor::pos()); };
    // Every mouse event of the panel's window passes here before the widget under the pointer
    // sees it, so the drag is decided for the whole content at one place.
    create();
    VexoPanelWindowHints::applyBeforeFirstShow(*this);
    watchWindow();
}

void VexoDraggableFloatingPanel::watchWindow() {
    // Installing twice keeps one filter; a recreated native window needs it anew.
    if (windowHandle() != nullptr) windowHandle()->installEventFilter(this);
}

void VexoDraggableFloatingPanel::showEvent(QShowEvent* event) {
    watchWindow();
    QWidget::showEvent(event);
}

// Without this, a drag still running at destruction would leave the closed-hand cursor on the
// application's override stack.
VexoDraggableFloatingPanel::~VexoDraggableFloatingPanel() {
    if (pushedClosedHandCursor_) QGuiApplication::restoreOverrideCursor();
}

VexoScreenRect VexoDraggableFloatingPanel::screenFrame() const {
    return VexoScreenCoordinates::fromQt(QRectF(frameGeometry()));
}

// Keeps the current size and converts the y-up rectangle to Qt's top-left placement, rounding each
// coordinate to the nearest pixel.
void VexoDraggableFloatingPanel::setScreenOrigin(const VexoScreenPoint& origin) {
    const VexoScreenRect frame = screenFrame();
    const QRectF target = VexoScreenCoordinates::toQt(VexoScreenRect{origin.x, origin.y, frame.width, frame.height});
    move(QPoint(static_cast<int>(std::lround(target.x())), static_cast<int>(std::lround(target.y()))));
}

// Checks the hit widget and its parents up to and including its window, never beyond. A scroll bar
// matches as a QAbstractSlider.
bool VexoDraggableFloatingPanel::isInteractiveControlThatTracksDrag(const QWidget* view) {
    for (const QWidget* w = view; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QTextEdit*>(w) != nullptr ||
            qobject_cast<const QPlainTextEdit*>(w) != nullptr || qobject_cast<const QAbstractSlider*>(w) != nullptr ||
            dynamic_cast<const VexoCustomDragTrackingView*>(w) != nullptr) {
            return true;
        }
        if (w->isWindow()) break;
    }
    return false;
}

// Only a drag that passed the threshold reports a cancel; a press still under it ends silently.
void VexoDraggableFloatingPanel::resetDragState(bool notifyCancelled) {
    const bool wasDragging = didStartDragging_;
    trackingPotentialDrag_ = false;
    didStartDragging_ = false;
    if (pushedClosedHandCursor_) {
        QGuiApplication::restoreOverrideCursor();
        pushedClosedHandCursor_ = false;
    }
    if (notifyCancelled && wasDragging && onDragCancelled) onDragCancelled();
}

bool VexoDraggableFloatingPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the panel's own native window is handled. The synthetic release sent below passes
    // straight through to the content.
    if (watched == windowHandle() && !sendingOwnRelease_) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
                return handleMouse(static_cast<QMouseEvent*>(event));
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool VexoDraggableFloatingPanel::handleMouse(QMouseEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        event->button() == Qt::LeftButton) {
        // Clears any state left from an earlier press. The handler always returns false here, so
        // the content still gets the press.
        trackingPotentialDrag_ = false;
        didStartDragging_ = false;
        if (pushedClosedHandCursor_) {
            QGuiApplication::restoreOverrideCursor();
            pushedClosedHandCursor_ = false;
        }
        const QWidget* hit = childAt(event->position().toPoint());
        if (hit != nullptr && isInteractiveControlThatTracksDrag(hit)) return false;
        trackingPotentialDrag_ = true;
        // The start point comes from the provider, not the event, so later offsets are in the same
        // y-up space as screenFrame.
        dragStartScreenPoint_ = screenMouseLocationProvider();
        const VexoScreenRect frame = screenFrame();
        dragStartWindowOrigin_ = VexoScreenPoint{frame.x, frame.y};
        return false;
    }
    if (type == QEvent::MouseMove && (event->buttons() & Qt::LeftButton)) {
        if (!trackingPotentialDrag_) return false;
        const VexoScreenPoint now = screenMouseLocationProvider();
        const double dx = now.x - dragStartScreenPoint_.x;
        // The origin follows the total offset from the press, not per-move steps, so rounding
        // never accumulates. For example, a press at (500, 300) with the window at (400, 250),
        // then the pointer at (510, 295), gives the origin (410, 245).
        const double dy = now.y - dragStartScreenPoint_.y;
        const VexoScreenPoint origin{dragStartWindowOrigin_.x + dx, dragStartWindowOrigin_.y + dy};
        if (didStartDragging_) {
            setScreenOrigin(origin);
            if (onDragMoved) onDragMoved(screenFrame());
            return true;
        }
        // Straight-line distance: an offset of (3, 3), about 4.24, starts a drag; an offset of (2,
        // 3), about 3.61, goes to the content.
        if (std::hypot(dx, dy) < 4) return false;
        didStartDragging_ = true;
        if (!pushedClosedHandCursor_) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::ClosedHandCursor));
            pushedClosedHandCursor_ = true;
        }
        setScreenOrigin(origin);
        const VexoScreenRect frame = screenFrame();
        if (onDragBegan) onDragBegan(frame);
        if (onDragMoved) onDragMoved(frame);
        return true;
    }
    if (type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
        // A release without a drag is an ordinary click and goes to the content.
        if (!didStartDragging_) {
            trackingPotentialDrag_ = false;
            return false;
        }
        // The frame is read before the synthetic release, and onDragEnded reports this origin.
        const VexoScreenRect frame = screenFrame();
        trackingPotentialDrag_ = false;
        didStartDragging_ = false;
        if (pushedClosedHandCursor_) {
            QGuiApplication::restoreOverrideCursor();
            pushedClosedHandCursor_ = false;
        }
        // A release far away ends whatever the pressed control began without counting as a click.
        const QPointF far(-10000, -10000);
        QMouseEvent release(QEvent::MouseButtonRelease, far, mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
                            event->modifiers());
        release.setTimestamp(event->timestamp());
        // The flag makes eventFilter pass the synthetic release on; the real release is then
        // swallowed by returning true.
        sendingOwnRelease_ = true;
        QCoreApplication::sendEvent(windowHandle(), &release);
        sendingOwnRelease_ = false;
        if (onDragEnded) onDragEnded(VexoScreenPoint{frame.x, frame.y});
        return true;
    }
    return false;
}

void VexoDraggableFloatingPanel::keyPressEvent(QKeyEvent* event) {
    // Escape cancels a running drag and is consumed, so it never reaches the parent.
    if (event->key() == Qt::Key_Escape) {
        resetDragState(true);
        if (onEscapePressed) onEscapePressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VexoDraggableFloatingPanel::changeEvent(QEvent* event) {
    // Only losing the active state cancels; gaining it changes nothing.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) resetDragState(true);
    QWidget::changeEvent(event);
}

void VexoDraggableFloatingPanel::hideEvent(QHideEvent* event) {
    resetDragState(true);
    QWidget::hideEvent(event);
}

}  // namespace vexo
