/*
 * Turns a press, the moves after it and its release into tear-off reports. The press stores the
 * start point. Each move 8 points or more from it checks the pointer against the window frame
 * grown by 4, and reports only changes of side. The release resets all state through cleanup
 * before it reports a drop. The override cursor pushed on the first far move is popped by cleanup
 * or by the destructor, so each push has one pop.
 */
#include "VexoKit/UI/VexoTearOffDragRegion.hpp"

#include <cmath>

#include <QGuiApplication>
#include <QMouseEvent>

namespace vexo {

VexoTearOffDragRegion::VexoTearOffDragRegion(std::function<void(bool)> onTearOffStateChanged,
                                             std::function<void(const VexoScreenPoint&)> onTearOffDropped,
                                             QWidget* parent)
    : QWidget(parent),
      onTearOffStateChanged_(std::move(onTearOffStateChanged)),
      onTearOffDropped_(std::move(onTearOffDropped)) {
    setCursor(Qt::OpenHandCursor);
}

VexoTearOffDragRegion::~VexoTearOffDragRegion() {
    // Without this, a region destroyed in the middle of a drag would leave the closed hand on the
    // application's cursor stack.
    if (pushedCursor_) QGuiApplication::restoreOverrideCursor();
}

void VexoTearOffDragRegion::setCallbacks(std::function<void(bool)> onTearOffStateChanged,
                                         std::function<void(const VexoScreenPoint&)> onTearOffDropped) {
    onTearOffStateChanged_ = std::move(onTearOffStateChanged);
    onTearOffDropped_ = std::move(onTearOffDropped);
}

void VexoTearOffDragRegion::mousePressEvent(QMouseEvent* event) {
    isTracking_ = true;
    isOutsideHost_ = false;
    startScreenPoint_ = VexoScreenCoordinates::pointFromQt(event->globalPosition());
    event->accept();
}

void VexoTearOffDragRegion::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!isTracking_ || window() == nullptr || !window()->isVisible()) return;
    const VexoScreenPoint pointer = VexoScreenCoordinates::pointFromQt(event->globalPosition());
    // The distance is measured from the press on every move. A press at (100, 100) and a move to
    // (105, 106) give about 7.8, so nothing happens yet.
    if (std::hypot(pointer.x - startScreenPoint_.x, pointer.y - startScreenPoint_.y) < 8) return;
    if (!pushedCursor_) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::ClosedHandCursor));
        pushedCursor_ = true;
    }
    const VexoScreenRect frame = VexoScreenCoordinates::fromQt(QRectF(window()->frameGeometry()));
    const bool inside = pointer.x >= frame.x - 4 && pointer.x <= frame.x + frame.width + 4 &&
                        pointer.y >= frame.y - 4 && pointer.y <= frame.y + frame.height + 4;
    // Only crossings are reported, so moves that stay on one side send nothing.
    if (!inside != isOutsideHost_) {
        isOutsideHost_ = !inside;
        if (onTearOffStateChanged_) onTearOffStateChanged_(isOutsideHost_);
    }
}

void VexoTearOffDragRegion::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!isTracking_) return;
    // Read before cleanup, which clears the flag and reports false first.
    const bool wasOutside = isOutsideHost_;
    const VexoScreenPoint pointer = VexoScreenCoordinates::pointFromQt(event->globalPosition());
    cleanup();
    if (wasOutside && onTearOffDropped_) onTearOffDropped_(pointer);
}

void VexoTearOffDragRegion::cleanup() {
    isTracking_ = false;
    if (isOutsideHost_) {
        isOutsideHost_ = false;
        if (onTearOffStateChanged_) onTearOffStateChanged_(false);
    }
    if (pushedCursor_) {
        QGuiApplication::restoreOverrideCursor();
        pushedCursor_ = false;
    }
}

}  // namespace vexo
