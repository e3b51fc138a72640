#pragma once

#include <functional>

#include <QWidget>

#include "VexoKit/System/VexoScreenRect.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"

namespace vexo {

/// A frameless floating panel (a tool window on top, shown without taking the active state) that
/// moves itself when dragged from any point of its content that is not a control tracking drags
/// of its own (text fields and views, sliders, scroll bars, VexoCustomDragTrackingView). A press
/// and a move of less than 4 points stays an ordinary click for the content; from 4 points on the
/// panel follows the pointer and the content sees nothing more of that press. Escape, losing the
/// active state or hiding cancels a drag. Frames and origins are screen coordinates (y up);
/// the pointer is read only through `screenMouseLocationProvider`. Main thread.
class VexoDraggableFloatingPanel : public QWidget {
public:
    explicit VexoDraggableFloatingPanel(QWidget* parent = nullptr);
    ~VexoDraggableFloatingPanel() override;

    std::function<void()> onEscapePressed;
    std::function<void(const VexoScreenRect& frame)> onDragBegan;
    std::function<void(const VexoScreenRect& frame)> onDragMoved;
    std::function<void(const VexoScreenPoint& origin)> onDragEnded;
    std::function<void()> onDragCancelled;
    /// The pointer in screen coordinates; by default the pointer's position.
    std::function<VexoScreenPoint()> screenMouseLocationProvider;

    /// Always false: only the panel's own drag moves it.
    bool isMovableByWindowBackground() const { return false; }
    void setMovableByWindowBackground(bool) {}

    /// The panel's frame in screen coordinates.
    VexoScreenRect screenFrame() const;

    bool isTrackingPotentialDrag() const { return trackingPotentialDrag_; }
    bool isDragging() const { return didStartDragging_; }

    /// Whether a press on `view` belongs to the view: it, or a widget above it, is a text field or
    /// view, a slider, a scroll bar, or a VexoCustomDragTrackingView.
    static bool isInteractiveControlThatTracksDrag(const QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void watchWindow();
    void resetDragState(bool notifyCancelled);
    void setScreenOrigin(const VexoScreenPoint& origin);
    bool handleMouse(QMouseEvent* event);

    bool trackingPotentialDrag_ = false;
    bool didStartDragging_ = false;
    bool pushedClosedHandCursor_ = false;
    bool sendingOwnRelease_ = false;
    VexoScreenPoint dragStartScreenPoint_{};
    VexoScreenPoint dragStartWindowOrigin_{};
};

}  // namespace vexo
